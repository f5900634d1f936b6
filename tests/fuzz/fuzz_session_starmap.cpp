// Fuzz target of the star-map file load: every input becomes the galaxy's
// star-map file and a new game is built from it. An input with an even first
// byte keeps a valid head (magic, version and the galaxy's server parameters)
// before its bytes; an odd one is the whole file. A build must either fail
// cleanly or give a model that holds its invariants.
#include <cstdint>
#include <string>
#include <vector>

#include "session_world.h"

namespace {

SessionFuzz::World& TheWorld() {
  static SessionFuzz::World world;
  return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SessionFuzz::World& world = TheWorld();
  if (Game::Session().Universe == nullptr) {
    std::filesystem::remove(world.folder + "/ORVANE.DAT");
    std::filesystem::remove(world.StarMapPath());
    new Game::TUniverse(world.entry, true, world.seams.Model());
    Game::Session().Universe->Received().Init((world.folder + "/CACHE.IN").c_str());
  }
  std::vector<uint8_t> file;
  if (size == 0 || (data[0] & 1) == 0) {
    TestSupport::Message head;
    head.Raw("OVNA").U16(world.galaxy.version);
    world.galaxy.Params(head);
    file = head.Take();
    if (size > 0) file.insert(file.end(), data + 1, data + size);
  } else {
    file.assign(data + 1, data + size);
  }
  SessionFuzz::WriteFile(world.StarMapPath(), file.data(), file.size());
  // The program never sets the parameters back while a game's model lives: a
  // model an earlier input left keeps the ones it was built by, and a load
  // that fails must leave them so.
  if (Game::World().ObjectDatabase == nullptr) Game::ResetServerParams();
  SessionFuzz::FuzzGame.Session.Universe->Registration.StarMapId = world.galaxy.generation;
  Game::Session().Universe->LoadStarMap(false);
  SessionFuzz::CheckModel();
  return 0;
}
