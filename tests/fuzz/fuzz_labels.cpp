// Fuzz target of the label tables: the input is the language's "ELEMENT.TXT".
// Every entry of every table is the file's value for its key, and the loaded
// labels used as formats (the way the program uses them) never take an
// argument they are not given.
#include <cstdint>
#include <cstdio>
#include <string>

#include "client/foundation/config/settings.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "fuzz/fuzzsupport.h"
#include "platform/ini/inifile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietReports();
  Fuzz::MakeFolder("ENG");
  const std::string path = Fuzz::Path("ENG/ELEMENT.TXT");
  Fuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  Game::LangPath = Fuzz::Path("ENG").c_str();
  Game::LoadElementLabels();

  Platform::TIniFile file(path);
  for (int t = 0; t < Game::ElementLabelTableCount; ++t) {
    const Game::TLabelTable& table = Game::ElementLabelTables[t];
    for (int i = 0; i < table.count; ++i) {
      char key[16];
      std::snprintf(key, sizeof key, "%c%02d", table.variant, i);
      // A TString ends at the first NUL of the value.
      const std::string value = file.ReadString(table.section, key, "");
      FUZZ_CHECK(std::string(table.entries[i].c_str()) == std::string(value.c_str()));
      // Each label as the format of a number and a text: it is taken or the
      // fallback is, never anything in between.
      const Game::TString text = Game::FormatLabel(table.entries[i], "%d:%s", 42, "x");
      if (!Game::LabelFormatFits(table.entries[i].c_str(), "is")) FUZZ_CHECK(text == Game::TString("42:x"));
    }
  }
  return 0;
}
