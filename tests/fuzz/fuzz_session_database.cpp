// Fuzz target of the local database load: every input becomes "ORVANE.DAT"
// and a session opens it. An input with an even first byte keeps a valid
// head (magic, version and the galaxy's server parameters) before its bytes,
// so that the body is reached; an odd one is the whole file. A load must
// either fail cleanly or give a model that holds its invariants.
#include <cstdint>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "session_world.h"

namespace {

SessionFuzz::World& TheWorld() {
  static SessionFuzz::World world;
  return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SessionFuzz::World& world = TheWorld();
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
  const std::string path = world.folder + "/ORVANE.DAT";
  SessionFuzz::WriteFile(path, file.data(), file.size());
  std::filesystem::remove(world.folder + "/ORVANE.DTB");
  std::filesystem::remove(world.folder + "/CACHE.IN");
  Game::ResetServerParams();
  world.WriteStarMap();
  new Game::TUniverse(world.entry, false, world.seams.Model());
  SessionFuzz::CheckModel();
  // Closing saves nothing new: the load left the database clean or unloaded.
  SessionFuzz::FuzzGame.Server.UniverseState |= Game::usDatabaseClean;
  delete Game::Session().Universe;
  return 0;
}
