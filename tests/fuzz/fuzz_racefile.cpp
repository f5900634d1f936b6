// Fuzz target of the race file reader: any bytes as a race file. The load
// always reads something (the file exists), keeps every text terminated inside
// its field, and a save of what it read, with the password protected, reads
// back as the same record and never holds that password in the clear.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "client/foundation/config/secrets.h"
#include "client/foundation/config/settings.h"
#include "client/session/racefile.h"
#include "fuzz/fuzzsupport.h"
#include "support/freshgame.h"

namespace {

bool Seal(const std::string& clear, std::string& stored) {
  stored = "sealed:" + std::string(clear.rbegin(), clear.rend());
  return true;
}

bool Open(const std::string& stored, std::string& clear) {
  if (stored.rfind("sealed:", 0) != 0) return false;
  clear.assign(stored.rbegin(), stored.rend() - 7);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietReports();
  Fuzz::EmptyFolder();
  Fuzz::MakeFolder("DATA");
  Game::RootPath = Fuzz::Folder().c_str();
  Game::TProgramState& program = TestSupport::ProgramGame().Program;
  program.ProtectSecretHook = Seal;
  program.UnprotectSecretHook = Open;
  const std::string in = Fuzz::Path("DATA/IN.URC");
  Fuzz::WriteFile(in, std::string_view(reinterpret_cast<const char*>(data), size));

  Game::RaceRecord race;
  FUZZ_CHECK(Game::LoadRaceFile(in, race));
  FUZZ_CHECK(std::memchr(race.LognName, 0, sizeof race.LognName) != nullptr);
  FUZZ_CHECK(std::memchr(race.Password, 0, sizeof race.Password) != nullptr);
  FUZZ_CHECK(std::memchr(race.RaceName, 0, sizeof race.RaceName) != nullptr);
  // What the session fills is never read from a file.
  FUZZ_CHECK(race.ClientVersion == 0 && race.StarMapId == 0 && race.CacheMarker == 0 && race.Language[0] == 0);

  // Written and read again, every number is the same; the texts may lose what
  // the file cannot carry (control characters, blanks at their ends), after
  // which a second round changes nothing.
  const std::string out = Fuzz::Path("DATA/OUT.URC");
  FUZZ_CHECK(Game::SaveRaceFile(out, race));
  Game::RaceRecord back;
  FUZZ_CHECK(Game::LoadRaceFile(out, back));
  Game::RaceRecord numbers = back;
  std::memcpy(numbers.RaceName, race.RaceName, sizeof race.RaceName);
  std::memcpy(numbers.LognName, race.LognName, sizeof race.LognName);
  std::memcpy(numbers.Password, race.Password, sizeof race.Password);
  FUZZ_CHECK(numbers == race);
  const std::string again = Fuzz::Path("DATA/AGAIN.URC");
  FUZZ_CHECK(Game::SaveRaceFile(again, back));
  Game::RaceRecord twice;
  FUZZ_CHECK(Game::LoadRaceFile(again, twice));
  FUZZ_CHECK(twice == back);
  if (back.Password[0] != 0) {
    // No password line holds it in the clear (another field may hold the
    // same letters, a race named like its password).
    const std::string text = "\n" + Fuzz::ReadFile(again);
    const std::string clear = std::string("Password=") + back.Password;
    for (size_t at = text.find("\nPassword="); at != std::string::npos; at = text.find("\nPassword=", at + 1)) {
      const size_t end = text.find_first_of("\r\n", at + 1);
      FUZZ_CHECK(text.compare(at + 1, end == std::string::npos ? std::string::npos : end - at - 1, clear) != 0);
    }
  }
  program.ProtectSecretHook = nullptr;
  program.UnprotectSecretHook = nullptr;
  return 0;
}
