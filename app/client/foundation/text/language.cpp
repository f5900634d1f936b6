/*
 * Keeps the INI list of installed languages in step with the folders under TEXT. LoadLanguages
 * first merges the add-on files, which may create the list, and then counts the entries that fail
 * the check. Depending on that count it deletes the list, leaves it alone or rewrites it without
 * the bad entries. The state lives in the files rather than in memory, so the helpers take the
 * root folder or an open INI file. Merging and cleaning share IsGoodLanguage and
 * LanguageEntriesPresent, so both judge and enumerate entries alike.
 */
#include "client/foundation/text/language.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "client/foundation/base/report.h"
#include "client/foundation/base/tfile.h"
#include "platform/ini/inifile.h"
#include "platform/text/codepage.h"

namespace Game {

namespace {

constexpr const char* kNotFound = "Language resources not found...";

struct TLanguageEntry {
  std::string id;
  std::string name;
  int32_t charSet;
  std::string creator;
};

std::string TextFolder(const char* root) { return std::string(root) + "/TEXT"; }

std::string EntrySection(int index) { return "Lang" + std::to_string(index); }

// An entry is good when its Id is a plain folder name and the folder holds the
// label file.
bool IsGoodLanguage(const char* root, const std::string& id) {
  // The Id is checked before it becomes part of a path, so no separator or dot from a file can
  // lead out of TEXT. A std::string picks the string_view overload, which also sees bytes behind a
  // NUL that c_str() would cut off.
  return IsValidLanguageId(id) && TFile::Exists((TextFolder(root) + "/" + id + "/ELEMENT.TXT").c_str());
}

TLanguageEntry ReadEntry(Platform::TIniFile& ini, const std::string& section, const char* idDefault) {
  TLanguageEntry e;
  // The default "Error" is itself a plain Id. An entry without an Id is therefore turned down by
  // the missing label file, not by the character check.
  e.id = ini.ReadString(section, "Id", idDefault);
  e.name = ini.ReadString(section, "Name", "Error");
  e.charSet = ini.ReadInteger(section, "CharSet", 1);
  e.creator = ini.ReadString(section, "Creator", "");
  return e;
}

void WriteEntry(Platform::TIniFile& ini, const std::string& section, const TLanguageEntry& e) {
  ini.WriteString(section, "Id", e.id);
  ini.WriteString(section, "Name", e.name);
  ini.WriteInteger(section, "CharSet", e.charSet);
  ini.WriteString(section, "Creator", e.creator);
}

bool SameId(const std::string& a, const std::string& b) {
  // With equal sizes settled here, the loop can index both strings by i. Letter case is ignored,
  // so "eng" and "ENG" count as one language.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Platform::ToUpperChar(a[i]) != Platform::ToUpperChar(b[i])) return false;
  }
  return true;
}

// The plain files "ADDON.*" of the TEXT folder (any letter case), sorted so
// that several add-ons merge in a repeatable order.
std::vector<std::string> AddonFiles(const char* root) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code overloads keep a missing or unreadable folder from throwing; the scan just ends
  // with the names found so far.
  for (fs::directory_iterator it(TextFolder(root), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < 6 || name[0] == '.') continue;
    bool match = true;
    for (size_t i = 0; i < 6; ++i) {
      // The code page is named explicitly, so the match does not depend on the default one that
      // SameId uses.
      if (Platform::ToUpperChar(name[i], Platform::CodePageWestern) != "ADDON."[i]) match = false;
    }
    std::error_code typeError;
    if (match && it->is_regular_file(typeError)) names.push_back(name);
  }
  // The order is by byte value, so "ADDON.B" comes before "addon.a".
  std::sort(names.begin(), names.end());
  return names;
}

void MergeAddon(const char* root, const std::string& addonPath, const std::string& listPath) {
  TLanguageEntry addon;
  {
    // The inner scope ends the life of the INI object before its file is removed below.
    Platform::TIniFile file(addonPath);
    addon = ReadEntry(file, "Info", "Error");
  }
  // Removed before the entry is judged, so a bad or duplicate add-on is also gone and is not read
  // again at the next start.
  TFile::Remove(addonPath.c_str());
  if (!IsGoodLanguage(root, addon.id)) return;

  if (!TFile::Exists(listPath.c_str())) {
    TFile create;
    if (!create.Open(listPath.c_str(), fmCreate)) return;
    create.Close();
    Platform::TIniFile list(listPath);
    list.WriteInteger("Head", "Counter", 1);
    // The first language ever listed is entry 0 and becomes the current one.
    list.WriteInteger("Head", "Current", 0);
    WriteEntry(list, EntrySection(0), addon);
    return;
  }
  Platform::TIniFile list(listPath, true);
  const int32_t n = list.ReadInteger("Head", "Counter", 0);
  const int32_t current = list.ReadInteger("Head", "Current", 0);
  // Entries without a section in the file have no Id to compare.
  for (int32_t i : LanguageEntriesPresent(list, n)) {
    // The default "Error2" differs from the "Error" used for add-ons, so a listed entry without an
    // Id is not taken for an ordinary language.
    if (SameId(list.ReadString(EntrySection(i), "Id", "Error2"), addon.id)) return;
  }
  if (n == std::numeric_limits<int32_t>::max()) return;  // no room for one more
  list.WriteInteger("Head", "Counter", n + 1);
  list.WriteInteger("Head", "Current", current);
  // Indices start at 0, so the old Counter is the index of the new entry: with Counter 3 it
  // becomes "Lang3" and Counter 4.
  WriteEntry(list, EntrySection(n), addon);
}

}  // namespace

// The explicit string_view is needed: passing id itself would choose this overload again and
// recurse without end. The null test comes first because a string_view must not be built from a
// null pointer.
bool IsValidLanguageId(const char* id) { return id != nullptr && IsValidLanguageId(std::string_view(id)); }

bool IsValidLanguageId(std::string_view id) {
  const size_t length = id.size();
  if (length == 0 || length > 32) return false;
  for (size_t i = 0; i < length; ++i) {
    const char c = id[i];
    const bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

TString LanguageListPath(const char* root) { return TString((TextFolder(root) + "/LANGUAGE.INI").c_str()); }

// The id is joined as it stands and must not be null; checking it with IsValidLanguageId is up to
// the caller.
TString LanguageFolder(const char* root, const char* id) { return TString((TextFolder(root) + "/" + id).c_str()); }

std::vector<int32_t> LanguageEntriesPresent(Platform::TIniFile& list, int32_t counter) {
  std::vector<int32_t> present;
  for (const std::string& name : list.ReadSections()) {
    // "Lang" in any letter case and a decimal index without leading zeros.
    if (name.size() < 5 || name.size() > 14 || !SameId(name.substr(0, 4), "LANG")) continue;
    // "Lang07" would yield index 7, but EntrySection(7) reads "Lang7"; "Lang0" itself passes.
    if (name[4] == '0' && name.size() > 5) continue;
    int64_t index = 0;
    bool digits = true;
    for (size_t i = 4; i < name.size() && digits; ++i) {
      digits = name[i] >= '0' && name[i] <= '9';
      index = index * 10 + (name[i] - '0');
    }
    // Being below counter, the index also fits 32 bits, which makes the cast lossless.
    if (digits && index < counter) present.push_back(static_cast<int32_t>(index));
  }
  std::sort(present.begin(), present.end());
  // Section names that differ in letter case, such as "LANG1" and "Lang1", give the same index,
  // which must be counted once.
  present.erase(std::unique(present.begin(), present.end()), present.end());
  return present;
}

bool LoadLanguages(const char* root) {
  const std::string listPath = TextFolder(root) + "/LANGUAGE.INI";
  for (const std::string& name : AddonFiles(root)) {
    MergeAddon(root, TextFolder(root) + "/" + name, listPath);
  }
  if (!TFile::Exists(listPath.c_str())) {
    LogMessage("%s", kNotFound);
    return false;
  }

  // Read once: a damaged Counter may claim far more entries than the file
  // holds, and those without a section are bad entries without a look.
  Platform::TIniFile list(listPath, true);
  const int32_t n = list.ReadInteger("Head", "Counter", 0);
  const std::vector<int32_t> present = LanguageEntriesPresent(list, n);
  // Entries without a section are bad from the start. With Counter 5 and sections 0 and 1 this
  // gives 3; if entry 1 then fails the check, bad is 4, still below 5, and the list is rewritten
  // with one entry.
  int64_t bad = static_cast<int64_t>(n) - static_cast<int64_t>(present.size());
  for (int32_t i : present) {
    if (!IsGoodLanguage(root, list.ReadString(EntrySection(i), "Id", "Error"))) ++bad;
  }
  // Also true for a Counter of zero or less, where no entry is present and bad equals n.
  if (bad >= n) {
    TFile::Remove(listPath.c_str());
    LogMessage("%s", kNotFound);
    return false;
  }
  if (bad == 0) return true;

  const std::string newPath = TextFolder(root) + "/LANGUAGE.NEW";
  const std::string backupPath = TextFolder(root) + "/LANGUAGE.BAK";
  {
    TFile create;
    // Without the new file the old list stays in use, bad entries included.
    if (!create.Open(newPath.c_str(), fmCreate)) return true;
    create.Close();
  }
  {
    Platform::TIniFile newList(newPath);
    int64_t current = list.ReadInteger("Head", "Current", 0);
    // A placeholder: the numbers of kept entries are known after the loop, which writes the final
    // Counter.
    newList.WriteInteger("Head", "Counter", 0);
    newList.WriteInteger("Head", "Current", static_cast<int32_t>(current));
    // Current keeps naming the same language when an entry before it goes:
    // each bad entry i < current lowers it by one. The entries without a
    // section are all bad; a run of them is stepped over at once.
    int64_t next = 0;  // the first entry not yet looked at
    const auto dropRun = [&](int64_t end) {
      // Closed form of stepping through the run: each step raises the index and lowers current by
      // one, so the gap shrinks by two. From next 2 and current 5, a run up to 10 takes min(8, 2)
      // = 2 steps and leaves current at 3.
      if (current > next) current -= std::min<int64_t>(end - next, (current - next + 1) / 2);
    };
    int32_t kept = 0;
    for (int32_t i : present) {
      dropRun(i);
      next = static_cast<int64_t>(i) + 1;
      const TLanguageEntry e = ReadEntry(list, EntrySection(i), "Error");
      if (IsGoodLanguage(root, e.id)) {
        // Kept entries are renumbered without gaps: if 0 and 5 survive, they become "Lang0" and
        // "Lang1".
        WriteEntry(newList, EntrySection(kept), e);
        ++kept;
      } else if (i < current) {
        --current;
      }
    }
    dropRun(n);
    newList.WriteInteger("Head", "Counter", kept);
    newList.WriteInteger("Head", "Current", (current > 0 && current < kept) ? static_cast<int32_t>(current) : 0);
  }
  LogMessage("Removed %d bad language label", static_cast<int>(bad));
  // The old backup makes way first, then the old list takes its name, and last the new list moves
  // into the freed place.
  TFile::Remove(backupPath.c_str());
  TFile::Rename(listPath.c_str(), backupPath.c_str());
  TFile::Rename(newPath.c_str(), listPath.c_str());
  return true;
}

}  // namespace Game
