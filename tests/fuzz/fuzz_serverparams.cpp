// Fuzz target of the server parameters and the game-time texts. The input is
// a u16 file version, three u32 times, then the record as it lies in the local
// database (the version's low bit: as in a star-map file instead). A record
// that loads is saved and loads again to the same bytes; the time texts of any
// time are bounded, terminated texts, whatever calendar the record brought.
#include <cstdint>
#include <cstring>
#include <string>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/text/gametime.h"
#include "fuzz/fuzzsupport.h"

namespace {

std::string Saved(const std::string& path) {
  Game::TFile out;
  FUZZ_CHECK(out.Open(path.c_str(), Game::fmCreate | Game::fmBinary));
  FUZZ_CHECK(Game::SaveServerParams(out));
  out.Close();
  return Fuzz::ReadFile(path);
}

void CheckText(const char* text) {
  FUZZ_CHECK(text != nullptr);
  FUZZ_CHECK(std::strlen(text) < 256);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 14) return 0;
  Fuzz::QuietReports();
  Game::ResetServerParams();
  const uint16_t version = Game::GetLE16(data);
  uint32_t times[3];
  for (int i = 0; i < 3; ++i) times[i] = Game::GetLE32(data + 2 + 4 * i);
  const std::string path = Fuzz::Path("PARAMS.DAT");
  Fuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data) + 14, size - 14));

  Game::TFile file;
  FUZZ_CHECK(file.Open(path.c_str(), Game::fmRead | Game::fmBinary));
  const bool starMap = (version & 1) != 0;
  const bool loaded = starMap ? Game::LoadStarMapServerParams(file, version) : Game::LoadServerParams(file, version);
  file.Close();

  for (uint32_t ticks : times) {
    CheckText(Game::FormatGameDate(ticks));
    CheckText(Game::FormatGameSpan(ticks));
    CheckText(Game::FormatRealTime(ticks));
  }
  if (!loaded) return 0;

  // Saved in the database's full form, it loads as the same record.
  const std::string first = Saved(Fuzz::Path("SAVED.DAT"));
  FUZZ_CHECK(first.size() == Game::ServerParamsSize);
  Game::ResetServerParams();
  FUZZ_CHECK(file.Open(Fuzz::Path("SAVED.DAT").c_str(), Game::fmRead | Game::fmBinary));
  FUZZ_CHECK(Game::LoadServerParams(file, 7u << 11));
  file.Close();
  FUZZ_CHECK(Saved(Fuzz::Path("AGAIN.DAT")) == first);
  return 0;
}
