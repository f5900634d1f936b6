// Fuzz target of the start-up settings: the input is "STARTUP.INI" of a
// program folder that has one good language. The load always succeeds (the
// language choice picks that language when the file names none), leaves a
// file that holds what is in memory, and a second load reads back the same
// settings and leaves the file as it was.
#include <cstdint>
#include <string>
#include <vector>

#include "client/foundation/config/settings.h"
#include "client/foundation/startup/startup.h"
#include "fuzz/fuzzsupport.h"
#include "platform/ini/inifile.h"
#include "support/freshgame.h"

namespace {

std::string Program() { return Fuzz::Path("PROG"); }

void LayOut() {
  static bool done = false;
  if (done) return;
  done = true;
  Fuzz::MakeFolder("PROG/TEXT/ENG");
  Fuzz::WriteFile(Program() + "/TEXT/LANGUAGE.INI", "[Head]\nCounter=1\nCurrent=0\n[Lang0]\nId=ENG\nName=English\n");
  Fuzz::WriteFile(Program() + "/TEXT/ENG/ELEMENT.TXT", "[Common]\nF00=Orvane\n");
}

void ChooseEnglish() { Game::LangPath = (Program() + "/TEXT/ENG").c_str(); }

// The settings in memory, as text.
std::vector<std::string> Settings() {
  using namespace Game;
  return {RootPath.c_str(),
          LangPath.c_str(),
          LastRace.c_str(),
          HelpFile.c_str(),
          std::to_string(Port),
          std::to_string(CommonSets),
          std::to_string(DataTimeout),
          std::to_string(AutoSave),
          std::to_string(SvrTimeout),
          std::to_string(PCSSize),
          std::to_string(MFFR),
          std::to_string(SaveMailY),
          SkinName.c_str(),
          std::to_string(HueOffset),
          std::to_string(Saturation),
          std::to_string(MainFormPlacement.IsMaximized),
          std::to_string(MainFormPlacement.Left),
          std::to_string(MainFormPlacement.Top),
          std::to_string(MainFormPlacement.Width),
          std::to_string(MainFormPlacement.Height),
          std::to_string(LoadedLanguage)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietReports();
  LayOut();
  const std::string ini = Program() + "/STARTUP.INI";
  Fuzz::WriteFile(ini, std::string_view(reinterpret_cast<const char*>(data), size));
  Game::SetProgramFolder(Program().c_str());
  TestSupport::ProgramGame().Program.ChooseLanguageHook = ChooseEnglish;
  TestSupport::ProgramGame().Program.RepairFilesHook = nullptr;

  FUZZ_CHECK(Game::LoadStartupSettings());
  const std::vector<std::string> first = Settings();
  {
    Platform::TIniFile file(ini);
    FUZZ_CHECK(file.ReadInteger("Public", "Port", -1) == Game::Port);
    FUZZ_CHECK(file.ReadInteger("Public", "DataTimeout", -1) == Game::DataTimeout);
    FUZZ_CHECK(file.ReadInteger("Public", "SvrTimeout", -1) == Game::SvrTimeout);
    FUZZ_CHECK(file.ReadInteger("Public", "Crush", 0) == 0);
    FUZZ_CHECK(file.ReadString("Public", "RootPath", "") == Game::RootPath.c_str());
  }
  const std::string written = Fuzz::ReadFile(ini);
  FUZZ_CHECK(Game::LoadStartupSettings());
  FUZZ_CHECK(Settings() == first);
  FUZZ_CHECK(Fuzz::ReadFile(ini) == written);
  Game::SetProgramFolder("");
  return 0;
}
