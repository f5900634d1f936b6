// Fuzz target of the game session's dispatcher: every input is one received
// block over a model built from a small galaxy (with objects of every
// installed kind added first). The update step must neither crash nor break
// the model's invariants, whatever the block holds.
#include <cstdint>
#include <cstring>

#include "client/foundation/net/netistream.h"
#include "session_world.h"

namespace {

SessionFuzz::World& TheWorld() {
  static SessionFuzz::World world;
  return world;
}

void Feed(const uint8_t* data, size_t size) {
  auto* copy = new uint8_t[size];
  std::memcpy(copy, data, size);
  Game::Universe->Received().AddBlock(new Game::TNetIStream::TBlock(copy, static_cast<uint32_t>(size)), 1);
}

// A few objects for the messages to meet.
void Populate(const TestSupport::Galaxy& g) {
  const auto block = TestSupport::Block({TestSupport::DebrisFullInfo(g, 0, 7, 1200, 3400),
                                         TestSupport::DebrisFullInfo(g, 2, 8, 9000, 100),
                                         TestSupport::DebrisFullInfo(g, 1, 9, 5000, 5000)});
  Feed(block.data(), block.size());
  Game::Universe->ProcessUniverse();
}

int g_Runs = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SessionFuzz::World& world = TheWorld();
  // A fresh model now and then, and whenever a message closed the last one.
  if (Game::Universe == nullptr || Game::ObjectDatabase == nullptr || ++g_Runs % 500 == 0) {
    world.OpenGame();
    if (Game::ObjectDatabase == nullptr) return 0;
    Populate(world.galaxy);
  }
  if (size == 0 || size > 1 << 20) return 0;
  Feed(data, size);
  // Bounded: each pass consumes a message or drops the block.
  for (int pass = 0; pass < 64 && !Game::Universe->Received().IsEmpty(); ++pass) Game::Universe->ProcessUniverse();
  while (!Game::Universe->Received().IsEmpty()) Game::Universe->Received().SkipBlock();
  SessionFuzz::CheckModel();
  return 0;
}
