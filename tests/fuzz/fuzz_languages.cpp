// Fuzz target of the language list: the input is "TEXT/LANGUAGE.INI", and the
// part after a line "#ADDON" an add-on file beside it. The program folder has
// the language folders ENG and RUS, a folder "Error" without labels and a
// folder DIR whose "ELEMENT.TXT" is itself a folder.
//
// After the load the list is either gone (no language) or every entry it
// counts has a section and a plain Id whose folder holds the labels, so that a
// second load finds nothing to drop and leaves the file as it is.
#include <cstdint>
#include <string>

#include "client/foundation/text/language.h"
#include "fuzz/fuzzsupport.h"
#include "platform/ini/inifile.h"

namespace {

void LayOut() {
  Fuzz::EmptyFolder();
  Fuzz::MakeFolder("TEXT/ENG");
  Fuzz::MakeFolder("TEXT/RUS");
  Fuzz::MakeFolder("TEXT/Error");
  Fuzz::MakeFolder("TEXT/DIR/ELEMENT.TXT");
  Fuzz::WriteFile(Fuzz::Path("TEXT/ENG/ELEMENT.TXT"), "[Common]\nF00=Orvane\n");
  Fuzz::WriteFile(Fuzz::Path("TEXT/RUS/ELEMENT.TXT"), "[Common]\nF00=Orvane\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietReports();
  LayOut();
  const auto [list, addon] = Fuzz::Split(std::string_view(reinterpret_cast<const char*>(data), size), "\n#ADDON\n");
  const std::string listPath = Fuzz::Path("TEXT/LANGUAGE.INI");
  Fuzz::WriteFile(listPath, list);
  if (!addon.empty()) Fuzz::WriteFile(Fuzz::Path("TEXT/ADDON.FZ"), addon);

  const bool loaded = Game::LoadLanguages(Fuzz::Folder().c_str());
  FUZZ_CHECK(!Fuzz::FileExists(Fuzz::Path("TEXT/ADDON.FZ")));
  if (!loaded) {
    FUZZ_CHECK(!Fuzz::FileExists(listPath));
    return 0;
  }
  Platform::TIniFile ini(listPath);
  const int32_t counter = ini.ReadInteger("Head", "Counter", 0);
  FUZZ_CHECK(counter > 0);
  const std::vector<int32_t> present = Game::LanguageEntriesPresent(ini, counter);
  FUZZ_CHECK(present.size() == static_cast<size_t>(counter));
  for (int32_t i : present) {
    const std::string id = ini.ReadString("Lang" + std::to_string(i), "Id", "Error");
    FUZZ_CHECK(Game::IsValidLanguageId(id));
    // The only folders with labels (the file system tells case apart).
    FUZZ_CHECK(id == "ENG" || id == "RUS");
  }

  const std::string before = Fuzz::ReadFile(listPath);
  const size_t reports = Fuzz::Reports().size();
  FUZZ_CHECK(Game::LoadLanguages(Fuzz::Folder().c_str()));
  FUZZ_CHECK(Fuzz::Reports().size() == reports);
  FUZZ_CHECK(Fuzz::ReadFile(listPath) == before);
  return 0;
}
