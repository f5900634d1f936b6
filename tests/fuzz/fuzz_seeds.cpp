// Writes the starting corpus of every reader's fuzz target, each seed made by
// the project's own writers: fuzz_seeds <corpus folder> fills
// <folder>/<target>/ with files named seed-*. The checked-in corpus holds
// these and every finding since.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/report.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/config/racerecord.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/netistream.h"
#include "client/foundation/net/netsendblocks.h"
#include "client/foundation/startup/startup.h"
#include "fuzz/fuzzsupport.h"
#include "platform/ini/inifile.h"
#include "support/freshgame.h"

namespace {

namespace fs = std::filesystem;
// Set in main from the first argument before any seed function runs, because Seed puts it in front
// of each path it writes.
std::string g_Corpus;

// The folder may already exist, so many seeds can share one target. Target and name together make
// the path, so two seeds of one target need different names; the loops below number theirs.
void Seed(const std::string& target, const std::string& name, std::string_view bytes) {
  fs::create_directories(g_Corpus + "/" + target);
  Fuzz::WriteFile(g_Corpus + "/" + target + "/seed-" + name, bytes);
}

// An INI file made by the INI writer.
std::string Ini(const std::vector<std::vector<std::string>>& entries) {
  // Each call uses the same scratch path, so the old file is removed first; otherwise the sections
  // of the previous call could turn up in the next seed. On the first call there is nothing to
  // remove, and the result is ignored.
  const std::string path = Fuzz::Path("SEED.INI");
  std::remove(path.c_str());
  Platform::TIniFile ini(path);
  // Each entry needs all three strings, section, key and value, since they are taken by index
  // without a check. The file is read back while ini is still in scope, so this relies on
  // WriteString having put its values on disk by then.
  for (const auto& e : entries) ini.WriteString(e[0], e[1], e[2]);
  return Fuzz::ReadFile(path);
}

// The ids {"ENG", "RUS"} with current 1 give Counter=2 and Current=1, then Lang0 with CharSet 1
// and Lang1 with CharSet 204. The current index is written as given, with no check against the
// number of ids.
std::string LanguageList(const std::vector<std::string>& ids, int current) {
  std::vector<std::vector<std::string>> entries = {{"Head", "Counter", std::to_string(ids.size())},
                                                   {"Head", "Current", std::to_string(current)}};
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::string section = "Lang" + std::to_string(i);
    entries.push_back({section, "Id", ids[i]});
    entries.push_back({section, "Name", "Language " + std::to_string(i)});
    entries.push_back({section, "CharSet", i % 2 ? "204" : "1"});
    entries.push_back({section, "Creator", "Orvane team"});
  }
  return Ini(entries);
}

void IniSeeds() {
  Seed("ini", "sections",
       Ini({{"Head", "Counter", "2"},
            {"Head", "Current", "1"},
            {"Lang0", "Id", "ENG"},
            {"Lang1", "Id", "RUS"},
            {"Skin", "Name", "VaroVivov"}}));
  // Written by hand because Ini can express only section, key and value: this text has a comment
  // line, spaces around an equals sign, a quoted value with blanks inside the quotes, and a
  // section without keys.
  Seed("ini", "comments", "; a comment\r\n[Public]\r\nPort = 26777\r\nName=\"  quoted  \"\r\n\r\n[Empty]\r\n");
}

void LanguageSeeds() {
  Seed("languages", "valid", LanguageList({"ENG", "RUS"}, 1));
  Seed("languages", "bad-entries", LanguageList({"ENG", "GONE", "RUS", "DIR", "Error"}, 2));
  // Both halves are built in the same scratch file, but each call returns its text as a string of
  // its own, so neither half disturbs the other, whichever is built first.
  Seed("languages", "addon",
       LanguageList({"ENG"}, 0) + "\n#ADDON\n" +
           Ini({{"Info", "Id", "RUS"}, {"Info", "Name", "Russian"}, {"Info", "CharSet", "204"}}));
}

void LabelSeeds(const std::string& source) {
  const std::string element = Fuzz::ReadFile(source + "/data/TEXT/ENG/ELEMENT.TXT");
  Seed("labels", "element-eng", element);
  Seed("labels", "small", Ini({{"Common", "F00", "Orvane"}, {"Time", "F00", "%d second"}, {"Time", "RT", "%s"}}));
  // Formats of the shipped labels, with the argument kinds their callers pass.
  const struct {
    // The low two bits count the arguments, and each following pair of bits is the kind of one
    // argument: 0 for %d and %c, 1 for %u and %X, 2 for %f and %g, 3 for %s. So 1 | 3 << 2 is 13,
    // one argument of kind 3. Three arguments fill the byte.
    uint8_t kinds;
    const char* label;
  } formats[] = {{1 | 0 << 2, "%d second"},
                 {1 | 3 << 2, "Cannot open %s"},
                 {2 | 0 << 2 | 3 << 4, "%5d: %-10s"},
                 {1 | 2 << 2, "%.1f years"},
                 {3 | 0 << 2 | 1 << 4 | 2 << 6, "%d of %u, %g%%"},
                 {1 | 1 << 2, "%08X"},
                 {0, "plain text"},
                 {1 | 0 << 2, "%c"}};
  for (const auto& f : formats) {
    static int n = 0;
    // The kinds byte goes first and the label follows. The count constructor keeps a kinds byte of
    // zero, where a C string would end at it.
    Seed("labelformat", std::to_string(n++), std::string(1, static_cast<char>(f.kinds)) + f.label);
  }
}

void CacheInSeeds() {
  const std::string path = Fuzz::Path("CACHE.IN");
  const std::vector<std::vector<std::string>> streams = {{}, {"one block"}, {"first", "second block", "3"}};
  int n = 0;
  for (const auto& blocks : streams) {
    Game::TNetIStream stream;
    stream.Init(path.c_str());
    // Tags start again at 7 for each stream, so the three blocks of the last one get 7, 8 and 9.
    uint16_t tag = 7;
    for (const std::string& b : blocks) {
      // Nothing here deletes the buffer or the block around it: both are handed over with
      // AddBlock.
      uint8_t* data = new uint8_t[b.size()];
      std::memcpy(data, b.data(), b.size());
      stream.AddBlock(new Game::TNetIStream::TBlock(data, static_cast<uint32_t>(b.size())), tag++);
    }
    uint8_t byte;
    if (!blocks.empty()) stream.Read(&byte, 1);  // saved with a read position inside the first
    stream.Save();
    Seed("cachein", std::to_string(n++), Fuzz::ReadFile(path));
  }
}

void SendQueueSeeds() {
  const std::string cache = Fuzz::Path("CACHE.OUT");
  const std::string database = Fuzz::Path("QUEUE.DAT");
  const struct {
    int commands;
    bool pending;
    // The plan byte as the send queue's target reads it: the low three bits are damage pairs, the
    // next three are picks, and 0x40 cancels each pick instead of confirming it. So 3 << 3 | 2
    // asks for three picks and two damaged bytes.
    uint8_t plan;
  } cases[] = {{0, false, 0}, {3, false, 2 << 3}, {12, true, 3 << 3 | 2}, {5, false, 0x40 | 2 << 3 | 3}};
  int n = 0;
  for (const auto& c : cases) {
    uint32_t counters[3] = {};
    Game::TNetSendBlocks queue(&counters[0], &counters[1], &counters[2]);
    queue.Init(cache.c_str());
    for (int i = 0; i < c.commands; ++i) {
      // The dots vary the block lengths: command 6 gets six of them and command 7 none.
      const std::string command = "command " + std::to_string(i) + std::string(i % 7, '.');
      queue.AddBlock(std::vector<uint8_t>(command.begin(), command.end()));
    }
    // Takes the first block without a MarkSent or CancelSend after it, so the queue is saved with
    // a send still open.
    if (c.pending) queue.Block();
    {
      // The inner scope ends the file's life before ReadFile opens the same path.
      Game::TFile file(database.c_str(), Game::fmCreate | Game::fmBinary);
      queue.Save(file);
    }
    Seed("sendqueue", std::to_string(n++), std::string(1, static_cast<char>(c.plan)) + Fuzz::ReadFile(database));
  }
}

void ServerParamsSeeds() {
  const std::string path = Fuzz::Path("PARAMS.DAT");
  // The parameters are the game's global state, so they are reset first; fields not set below then
  // keep their reset values. The derived constants are computed once the fields stand and before
  // the record is saved.
  Game::ResetServerParams();
  Game::TServerParams& p = TestSupport::ProgramGame().Server.ServerParams;
  p.StarMapId = 77;
  std::strcpy(p.GameName, "Orvane test galaxy");
  p.MaxPlayers = 16;
  p.UniverseSize = 800;
  p.MapScale = 4;
  p.SectorCount = 64;
  p.PlanetCount = 400;
  p.UnitsPerYear = 3600;
  p.HoursPerYear = 1.0f;
  // Each unit is a multiple of the one before, by 60, 60, 24, 30 and 12, which makes a year of 360
  // days.
  const uint32_t units[6] = {1, 60, 3600, 86400, 2592000, 31104000};
  std::memcpy(p.TimeUnits, units, sizeof units);
  p.ModelTime = 123456789;
  Game::DeriveGameConstants();
  {
    Game::TFile file(path.c_str(), Game::fmCreate | Game::fmBinary);
    Game::SaveServerParams(file);
  }
  const std::string record = Fuzz::ReadFile(path);
  // Two bytes of version and three times of four bytes make the 14 bytes that the target takes off
  // before the record.
  const auto head = [](uint16_t version, uint32_t a, uint32_t b, uint32_t c) {
    return Game::TByteWriter().U16(version).U32(a).U32(b).U32(c).String();
  };
  // The version's low bit chooses the loader in the target: 7 << 11 leaves it clear for the
  // database form, while 16 << 11 | 1 sets it for the star-map form. The short seed pairs version
  // 6 << 11 with a record cut to ServerParamsShortSize.
  Seed("serverparams", "database", head(7u << 11, 123456789, 86400 * 3, 31104000) + record);
  Seed("serverparams", "short", head(6u << 11, 0, 59, 1) + record.substr(0, Game::ServerParamsShortSize));
  Seed("serverparams", "starmap", head(16u << 11 | 1, 4000000000u, 2592000, 7) + record);
}

void RaceSeeds() {
  Game::RaceRecord race;
  race.ClientVersion = 0x0B21;
  std::strcpy(race.LognName, "PILOT7");
  std::strcpy(race.RaceName, "Orvanites");
  std::strcpy(race.Language, "ENG");
  race.EnvMin[0] = 15;
  race.EnvMax[0] = 85;
  race.EnvMin[1] = 102;
  race.EnvMax[1] = 102;
  race.EnvMin[2] = 30;
  race.EnvMax[2] = 70;
  race.MaxGrowthYRate = 15;
  race.NColonistYTo1Resource = 1000;
  race.NResourceYFrom10Factory = 10;
  race.NResourceBuildFactory = 10;
  race.NFactoryWork10000 = 10;
  race.NMineralYFrom10Mine = 10;
  race.NResourceBuildMine = 5;
  race.NMineWork10000 = 10;
  race.Advantage = 0x0011;
  race.Disadvantage = 0x0004;
  uint8_t bytes[Game::RaceRecordSize];
  race.ToBytes(bytes);
  // The size is given explicitly because the record may contain zero bytes. The buffer can be used
  // again for the empty race, as this seed has been written by then.
  Seed("racerecord", "race", std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
  Game::RaceRecord empty;
  empty.ToBytes(bytes);
  Seed("racerecord", "empty", std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

void StartupSeeds() {
  // The file a first start writes, and one after a crash with a placement.
  const std::string program = Fuzz::Path("PROG");
  Fuzz::MakeFolder("PROG/TEXT/ENG");
  Fuzz::WriteFile(program + "/TEXT/LANGUAGE.INI", "[Head]\nCounter=1\nCurrent=0\n[Lang0]\nId=ENG\nName=English\n");
  Fuzz::WriteFile(program + "/TEXT/ENG/ELEMENT.TXT", "[Common]\nF00=Orvane\n");
  Game::SetProgramFolder(program.c_str());
  // The folder, the language files and this hook have to be in place before LoadStartupSettings
  // runs; the hook then names the language folder without asking anyone.
  TestSupport::ProgramGame().Program.ChooseLanguageHook = [] {
    Game::LangPath = (Fuzz::Path("PROG") + "/TEXT/ENG").c_str();
  };
  Game::LoadStartupSettings();
  Game::MainFormPlacement = {0, 10, 20, 800, 600};
  Game::SaveWindowState(false);
  // Read before the second SaveWindowState, which writes to the same file.
  std::string file = Fuzz::ReadFile(program + "/STARTUP.INI");
  Seed("startup", "first-start", file);
  Game::SaveWindowState(true);
  Seed("startup", "crashed", Fuzz::ReadFile(program + "/STARTUP.INI"));
  // Values too large for narrow fields: 92313 cut to 16 bits is 26777, and 300, 256 and 512 cut to
  // a byte are 44, 0 and 0.
  Seed("startup", "odd-values",
       Ini({{"Public", "Port", "92313"},
            {"Public", "AutoSave", "300"},
            {"Public", "DataTimeout", "256"},
            {"Public", "CommonSets", "512"},
            {"Public", "LangPath", "/nowhere"},
            {"Public", "LoginKeyTable", "zz"}}));
  // The program folder and the hook are global, so both are put back once the seeds are written.
  Game::SetProgramFolder("");
  TestSupport::ProgramGame().Program.ChooseLanguageHook = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s corpus-folder source-folder\n", argv[0]);
    return 2;
  }
  g_Corpus = argv[1];
  Fuzz::QuietReports();
  IniSeeds();
  LanguageSeeds();
  LabelSeeds(argv[2]);
  CacheInSeeds();
  SendQueueSeeds();
  ServerParamsSeeds();
  RaceSeeds();
  StartupSeeds();
  // Comes last, because the seed functions build their files in this scratch folder before Seed
  // copies the bytes into the corpus.
  Fuzz::EmptyFolder();
  return 0;
}
