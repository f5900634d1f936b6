// Fuzz target of the INI reader: any bytes as an INI file. Every section and
// key it lists reads back, and a write changes the one value it writes and no
// other value of the file.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "platform/ini/inifile.h"
#include "platform/text/codepage.h"

namespace {

// Names the file can hold as they are: a write cleans line breaks and NUL out
// of a name, so such a name is not one a write can reach.
bool Writable(const std::string& name) {
  return !name.empty() && name.find_first_of(std::string("\r\n\0", 3)) == std::string::npos &&
         name.find('=') == std::string::npos;
}

// Names compare as the INI file compares them: without regard to case.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Platform::ToUpperChar(a[i], Platform::GetCodePage()) != Platform::ToUpperChar(b[i], Platform::GetCodePage()))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Fuzz::Path("FUZZ.INI");
  Fuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  Platform::TIniFile ini(path);

  // What the file says, first occurrence of each name winning.
  std::vector<std::pair<std::string, std::string>> keys;
  std::vector<std::string> values;
  const std::vector<std::string> sections = ini.ReadSections();
  for (size_t s = 0; s < sections.size() && s < 32; ++s) {
    FUZZ_CHECK(ini.SectionExists(sections[s]));
    const std::vector<std::string> names = ini.ReadSection(sections[s]);
    for (size_t k = 0; k < names.size() && k < 32; ++k) {
      FUZZ_CHECK(ini.ValueExists(sections[s], names[k]));
      keys.emplace_back(sections[s], names[k]);
      values.push_back(ini.ReadString(sections[s], names[k], "<missing>"));
      const int32_t number = ini.ReadInteger(sections[s], names[k], 7);
      (void)number;
    }
  }

  // One write, to the first key a write can reach.
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!Writable(keys[i].first) || !Writable(keys[i].second)) continue;
    if (!ini.WriteString(keys[i].first, keys[i].second, "fuzz value")) break;
    Platform::TIniFile again(path);
    for (size_t j = 0; j < keys.size(); ++j) {
      const std::string now = again.ReadString(keys[j].first, keys[j].second, "<missing>");
      const bool written = SameName(keys[j].first, keys[i].first) && SameName(keys[j].second, keys[i].second);
      FUZZ_CHECK(now == (written ? std::string("fuzz value") : values[j]));
    }
    break;
  }
  return 0;
}
