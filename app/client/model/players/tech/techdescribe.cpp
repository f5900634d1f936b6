#include "client/model/players/tech/techdescribe.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/foundation/base/tfile.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/tech/technology.h"
#include "platform/ini/inifile.h"

namespace Game {

TString TechnologyLabels[TechnologyLabelCount];

const char* const TechnologyLabelKeys[TechnologyLabelCount] = {
    "OnlyForADV", "OnlyForDIS", "ExcludeFor", "Mass",     "Unlimit",     "None",         "Need",       "UpTo",
    "CanHold",    "ReqExactly", "SUnlimit",   "SDockCap", "SCargoCap",   "FuelGenerate", "DesignRate", "BattleRate",
    "BDeflector", "Jammer",     "Cloak",      "EstRange", "BattleSpeed", "DestroyBld"};

namespace {

const char* SectionOf(const TBaseTechnology& item) {
  return item.Category < TechnologyCategoryCount ? TechnologyCategoryNames[item.Category] : "";
}

std::string Key(const char* prefix, int number) {
  char key[16];
  std::snprintf(key, sizeof key, "%s%02d", prefix, number);
  return key;
}

// The decimal number at text (after optional blanks and a sign, as atoi reads it).
long ReadNumber(const char* text) { return std::strtol(text, nullptr, 10); }

}  // namespace

const TString& TBaseDescribe::Caption(int k) const {
  static const TString empty;
  return k >= 1 && k <= CaptionCount() ? Captions()[k - 1] : empty;
}

bool TBaseDescribe::LoadTexts(Platform::TIniFile& ini, const TBaseTechnology& item) {
  const char* section = SectionOf(item);
  const std::string nameKey = Key("ID", item.Number);
  Name = ini.ReadString(section, nameKey, nameKey).c_str();
  Memo = ini.ReadString(section, Key("MM", item.Number), "").c_str();
  return true;
}

template <int N>
bool TCaptionDescribe<N>::LoadTexts(Platform::TIniFile& ini, const TBaseTechnology& item) {
  if (!TBaseDescribe::LoadTexts(ini, item)) return false;
  if (!m_Captions[0].IsBlank()) return true;
  for (int k = 0; k < N; ++k) m_Captions[k] = ini.ReadString(SectionOf(item), Key("PM", k + 1), "").c_str();
  return true;
}

template class TCaptionDescribe<1>;
template class TCaptionDescribe<2>;
template class TCaptionDescribe<3>;
template class TCaptionDescribe<4>;

bool LoadTechnologyTexts(TTechnology& catalogue) {
  const TString path = LangPath + "/TECHNLGY.TXT";
  if (!TFile::Exists(path.c_str())) {
    ReportLabel(lblCommonF[3], "Cannot open the file %s", path);
    return false;
  }
  // A thousand reads of a file no one changes meanwhile: read it once.
  Platform::TIniFile ini(path.c_str(), true);
  for (int i = 0; i < TechnologyLabelCount; ++i)
    TechnologyLabels[i] = ini.ReadString("Common", TechnologyLabelKeys[i], "").c_str();
  for (uint32_t c = 0; c < TechnologyCategoryCount; ++c) {
    for (uint32_t i = 0; i < catalogue.DescribeCount(c); ++i) {
      TBaseDescribe* describe = catalogue.Describe(c, i);
      const TBaseTechnology* item = catalogue.Item(c, i);
      if (describe == nullptr || item == nullptr) continue;
      if (!describe->LoadTexts(ini, *item)) return false;
    }
  }
  return true;
}

TString GetTechnologyMemo(const TTechnology& catalogue, uint32_t category, uint32_t index) {
  const TBaseDescribe* describe = catalogue.Describe(category, index);
  if (describe == nullptr || describe->Memo.IsBlank()) return TString();

  const char* memo = describe->Memo.c_str();
  if (std::strncmp(memo, "{MM", 3) == 0) {
    const long number = ReadNumber(memo + 3);
    memo = nullptr;
    for (uint32_t i = 0; i < catalogue.Count(category); ++i) {
      const TBaseTechnology* item = catalogue.Item(category, i);
      if (item != nullptr && item->Number == number) {
        const TBaseDescribe* referenced = catalogue.Describe(category, i);
        memo = referenced ? referenced->Memo.c_str() : "";
        break;
      }
    }
    if (memo == nullptr) return TString();
  }

  std::string text;
  for (const char* p = memo; *p; ++p) {
    if (p[0] == '\\' && p[1] == 'n') {
      text += '\n';
      ++p;
    } else {
      text += *p;
    }
  }
  return TString(text.c_str());
}

TString FormatTechnologyMemo(const TTechnology& catalogue, uint32_t category, uint32_t index, const char* const* values,
                             int count) {
  const TString memo = GetTechnologyMemo(catalogue, category, index);
  const std::string source = memo.c_str();
  std::string text;
  size_t pos = 0;
  while (pos < source.size()) {
    const size_t brace = source.find('{', pos);
    if (brace == std::string::npos) break;
    text.append(source, pos, brace - pos);
    pos = brace + 1;
    if (source.compare(brace, 3, "{PM") != 0) {
      text += '{';
      continue;
    }
    const long k = ReadNumber(source.c_str() + brace + 3);
    const size_t close = source.find('}', brace + 3);
    if (k < 1 || k > count || close == std::string::npos || values == nullptr) {
      text += '{';
      continue;
    }
    text += values[k - 1] ? values[k - 1] : "";
    pos = close + 1;
  }
  if (pos < source.size()) text.append(source, pos, std::string::npos);
  return TString(text.c_str());
}

}  // namespace Game
