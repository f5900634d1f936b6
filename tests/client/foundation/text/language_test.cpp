/*
 * Exercises LoadLanguages, which checks the entries of TEXT/LANGUAGE.INI against the language
 * folders beside it. Each test of the fixture builds a temporary TEXT tree, writes a list, add-on
 * files or both, loads, and then compares the files left on disk and the captured reports. Add-ons
 * are merged before entries are judged; a list with bad entries is rewritten without them, and one
 * with no good entry is deleted and the load returns false. Reports accumulate, so loops clear
 * them before each load.
 */
#include "client/foundation/text/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/foundation/base/report.h"
#include "platform/ini/inifile.h"
#include "support/capturedreports.h"
#include "support/tempdir.h"

using namespace Game;
using Platform::TIniFile;
using TestSupport::ReadFileBytes;
using TestSupport::TempDir;
using TestSupport::WriteFileBytes;

namespace {

// Each test gets an empty TEXT folder in its own temporary directory, so lists, backups and
// add-ons do not carry over between tests.
class LanguageList : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(dir_.File("TEXT")); }

  // Makes an installed language, a folder holding an ELEMENT.TXT. A failed ASSERT in a helper
  // returns only from the helper; the test itself goes on, marked as failed.
  void AddFolder(const std::string& id) {
    std::filesystem::create_directories(dir_.File("TEXT/" + id));
    ASSERT_TRUE(WriteFileBytes(dir_.File("TEXT/" + id + "/ELEMENT.TXT"), "[Time]\nF00=second\n"));
  }
  std::string List() const { return dir_.File("TEXT/LANGUAGE.INI"); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_.File(name)); }
  bool Load() { return LoadLanguages(dir_.Path().c_str()); }

  // A list of the given Ids, with names "Name<i>", CharSet 200 + i and creators.
  void WriteList(const std::vector<std::string>& ids, int current) {
    // Values differ by index, so an entry can be traced after renumbering: old entry 2 carries
    // Name2, CharSet 202 and "Team 2" wherever it ends up.
    std::string text = "[Head]\nCounter=" + std::to_string(ids.size()) + "\nCurrent=" + std::to_string(current) + "\n";
    for (size_t i = 0; i < ids.size(); ++i) {
      text += "[Lang" + std::to_string(i) + "]\nId=" + ids[i] + "\nName=Name" + std::to_string(i) +
              "\nCharSet=" + std::to_string(200 + i) + "\nCreator=Team " + std::to_string(i) + "\n";
    }
    ASSERT_TRUE(WriteFileBytes(List(), text));
  }
  // CharSet 204 and Creator "Us" differ from the values written for missing keys, 1 and empty, so
  // a lost value would be noticed.
  void WriteAddon(const std::string& file, const std::string& id, const std::string& name) {
    ASSERT_TRUE(WriteFileBytes(dir_.File("TEXT/" + file),
                               "[Info]\nId=" + id + "\nName=" + name + "\nCharSet=204\nCreator=Us\n"));
  }

  TempDir dir_;
  TestSupport::CapturedReports reports{Game::Program()};
};

TEST_F(LanguageList, ValidListIsLeftUntouched) {
  AddFolder("ENG");
  AddFolder("RUS");
  WriteList({"ENG", "RUS"}, 1);
  const std::string before = ReadFileBytes(List());
  EXPECT_TRUE(Load());
  EXPECT_EQ(ReadFileBytes(List()), before);
  // Equal bytes alone could also come from rewriting the same content; the absent backup shows
  // that no rewrite took place.
  EXPECT_FALSE(Exists("TEXT/LANGUAGE.BAK"));
  EXPECT_TRUE(reports.All().empty());
}

TEST_F(LanguageList, RewriteDropsBadEntriesAndKeepsCurrentOnItsLanguage) {
  struct Case {
    std::vector<std::string> ids;  // "-" marks an entry whose folder is missing
    int current;
    std::vector<int> keptOld;  // old indices of the kept entries, in order
    int expectedCurrent;
  };
  // Current drops by the number of bad entries before it, and a result outside the new list
  // becomes 0. With ENG, bad, RUS: 2 becomes 1 (one bad entry before it), 1 stays 1 and now names
  // RUS, 5 becomes 4, which is past the two entries left, so 0. With the bad entry last, 2 has
  // none before it and stays 2, again past the end, so 0. A negative value also gives 0.
  const Case cases[] = {
      {{"ENG", "-", "RUS"}, 2, {0, 2}, 1},  // bad entry before Current
      {{"ENG", "-", "RUS"}, 1, {0, 2}, 1},  // at Current: now names old entry 2
      {{"ENG", "-", "RUS"}, 0, {0, 2}, 0},      {{"ENG", "-", "RUS"}, 5, {0, 2}, 0},  // beyond the new count
      {{"ENG", "RUS", "-"}, 1, {0, 1}, 1},                                            // after Current
      {{"ENG", "RUS", "-"}, 2, {0, 1}, 0},  // Current on the dropped last entry
      {{"-", "-", "ENG", "RUS"}, 3, {2, 3}, 1}, {{"ENG", "-", "RUS"}, -4, {0, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "current " << c.current << ", " << c.ids.size() << " entries");
    // A root per case instead of dir_, so folders and backups of one case cannot affect the next.
    TempDir root;
    std::filesystem::create_directories(root.File("TEXT"));
    std::vector<std::string> ids;
    for (size_t i = 0; i < c.ids.size(); ++i) {
      if (c.ids[i] == "-") {
        // No folder is created for this Id, which is what makes the entry bad. The index keeps
        // several such names distinct.
        ids.push_back("GONE" + std::to_string(i));
      } else {
        ids.push_back(c.ids[i]);
        std::filesystem::create_directories(root.File("TEXT/" + c.ids[i]));
        ASSERT_TRUE(WriteFileBytes(root.File("TEXT/" + c.ids[i] + "/ELEMENT.TXT"), ""));
      }
    }
    std::string text =
        "[Head]\nCounter=" + std::to_string(ids.size()) + "\nCurrent=" + std::to_string(c.current) + "\n";
    for (size_t i = 0; i < ids.size(); ++i) {
      text += "[Lang" + std::to_string(i) + "]\nId=" + ids[i] + "\nName=Name" + std::to_string(i) +
              "\nCharSet=" + std::to_string(200 + i) + "\nCreator=Team " + std::to_string(i) + "\n";
    }
    const std::string list = root.File("TEXT/LANGUAGE.INI");
    ASSERT_TRUE(WriteFileBytes(list, text));
    // An older backup must give way to the list as it was before this load.
    ASSERT_TRUE(WriteFileBytes(root.File("TEXT/LANGUAGE.BAK"), "stale"));
    reports.Clear();

    EXPECT_TRUE(LoadLanguages(root.Path().c_str()));
    const int bad = static_cast<int>(ids.size() - c.keptOld.size());
    // The wording stays singular whatever the number.
    EXPECT_EQ(reports.All(), std::vector<std::string>{"Removed " + std::to_string(bad) + " bad language label"});
    EXPECT_EQ(ReadFileBytes(root.File("TEXT/LANGUAGE.BAK")), text);
    // No LANGUAGE.NEW may remain beside the list once the rewrite is done.
    EXPECT_FALSE(std::filesystem::exists(root.File("TEXT/LANGUAGE.NEW")));
    TIniFile ini(list);
    EXPECT_EQ(ini.ReadInteger("Head", "Counter", -1), static_cast<int>(c.keptOld.size()));
    EXPECT_EQ(ini.ReadInteger("Head", "Current", -1), c.expectedCurrent);
    for (size_t k = 0; k < c.keptOld.size(); ++k) {
      const std::string section = "Lang" + std::to_string(k);
      // k is the new index and old the former one. In the first case Lang1 must hold old entry 2:
      // RUS, Name2, 202, "Team 2".
      const int old = c.keptOld[k];
      EXPECT_EQ(ini.ReadString(section, "Id", ""), ids[old]);
      EXPECT_EQ(ini.ReadString(section, "Name", ""), "Name" + std::to_string(old));
      EXPECT_EQ(ini.ReadInteger(section, "CharSet", -1), 200 + old);
      EXPECT_EQ(ini.ReadString(section, "Creator", ""), "Team " + std::to_string(old));
    }
    // Kept entries are numbered without gaps from Lang0, so the section just past the new count
    // must not exist.
    EXPECT_FALSE(ini.SectionExists("Lang" + std::to_string(c.keptOld.size())));
    // Head first (Counter, then Current), then each entry's four keys in order.
    std::string layout =
        "[Head]\nCounter=" + std::to_string(c.keptOld.size()) + "\nCurrent=" + std::to_string(c.expectedCurrent) + "\n";
    for (size_t k = 0; k < c.keptOld.size(); ++k) {
      const int old = c.keptOld[k];
      layout += "[Lang" + std::to_string(k) + "]\nId=" + ids[old] + "\nName=Name" + std::to_string(old) +
                "\nCharSet=" + std::to_string(200 + old) + "\nCreator=Team " + std::to_string(old) + "\n";
    }
    // Reading by key cannot reveal the order of keys or leftover lines, so the whole file is
    // compared as well.
    EXPECT_EQ(ReadFileBytes(list), layout);
  }
}

TEST_F(LanguageList, AnIdThatIsNotAPlainNameIsBad) {
  AddFolder("ENG");
  // Each of these reaches an existing "ELEMENT.TXT" through the path, yet is refused.
  std::filesystem::create_directories(dir_.File("ELSEWHERE"));
  ASSERT_TRUE(WriteFileBytes(dir_.File("ELSEWHERE/ELEMENT.TXT"), ""));
  // One good Id among seven, hence the six removals reported below. The empty Id counts as bad
  // too.
  WriteList({"ENG", "../ELSEWHERE", "ENG/", "./ENG", "..", "", "E NG"}, 0);
  EXPECT_TRUE(Load());
  TIniFile ini(List());
  EXPECT_EQ(ini.ReadInteger("Head", "Counter", -1), 1);
  EXPECT_EQ(ini.ReadString("Lang0", "Id", ""), "ENG");
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Removed 6 bad language label"});

  // Letters of either case, digits, hyphen and underscore are accepted. Dots, separators, colons
  // and bytes beyond ASCII are refused, and the length may be 1 to 32.
  for (const char* id : {"ENG", "rus", "pt-BR", "zh_Hans", "A1"}) EXPECT_TRUE(IsValidLanguageId(id)) << id;
  const std::string tooLong(33, 'A');
  for (const char* id : {"", "a/b", "a\\b", "..", ".", "a.b", "C:", tooLong.c_str(), "\xC0"}) {
    EXPECT_FALSE(IsValidLanguageId(id)) << id;
  }
  EXPECT_TRUE(IsValidLanguageId(std::string(32, 'A').c_str()));
  EXPECT_FALSE(IsValidLanguageId(nullptr));
}

// "ENG\0@" looks like ENG up to its NUL, but a rewrite would store "ENG@",
// which the next start refuses: it is a bad entry at once.
TEST_F(LanguageList, AnIdWithANulInsideIsBad) {
  AddFolder("ENG");
  AddFolder("RUS");
  // The NUL is added as a std::string of length one, because a literal converted from a char
  // pointer would end at it.
  ASSERT_TRUE(WriteFileBytes(List(), "[Head]\nCounter=2\nCurrent=1\n[Lang0]\nId=ENG" + std::string(1, '\0') +
                                         "@\nName=E\n[Lang1]\nId=RUS\nName=R\n"));
  EXPECT_TRUE(Load());
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Removed 1 bad language label"});
  // RUS moves from index 1 to 0 and Current follows it. Keys the entry lacked are written out with
  // their defaults, CharSet 1 and an empty Creator.
  EXPECT_EQ(ReadFileBytes(List()), "[Head]\nCounter=1\nCurrent=0\n[Lang0]\nId=RUS\nName=R\nCharSet=1\nCreator=\n");
  EXPECT_TRUE(Load());  // and the next start is content
  // The explicit lengths keep the NUL inside the view. Even a NUL at the very end makes the Id
  // invalid.
  EXPECT_FALSE(IsValidLanguageId(std::string_view("ENG\0@", 5)));
  EXPECT_FALSE(IsValidLanguageId(std::string_view("ENG\0", 4)));
}

TEST_F(LanguageList, EmptyOrAllBadListIsDeleted) {
  AddFolder("ENG");
  // Zero, missing and negative counters, and a single entry without a folder, end alike: no list,
  // one report and a false result. The ENG folder exists throughout, so a folder alone does not
  // put a language on the list.
  for (const std::string text : {"[Head]\nCounter=0\nCurrent=0\n", "[Head]\nCurrent=0\n",
                                 "[Head]\nCounter=1\n[Lang0]\nId=GONE\n", "[Head]\nCounter=-3\n"}) {
    ASSERT_TRUE(WriteFileBytes(List(), text));
    reports.Clear();
    EXPECT_FALSE(Load()) << text;
    EXPECT_FALSE(Exists("TEXT/LANGUAGE.INI"));
    EXPECT_EQ(reports.All(), std::vector<std::string>{"Language resources not found..."});
  }
  reports.Clear();
  // The loop's last load deleted the list, so this one starts with none.
  EXPECT_FALSE(Load());  // no list at all
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Language resources not found..."});
}

// A damaged Counter once made the start read the file two billion times: only
// the entries whose section is in the file are looked at, the rest are bad.
TEST_F(LanguageList, HugeCounterOnlyCountsTheEntriesTheFileHolds) {
  AddFolder("ENG");
  AddFolder("RUS");
  AddFolder("DEU");
  AddFolder("Error");  // what an entry without a section would name
  const std::string head = "[Head]\nCounter=2000000000\n";
  const std::string entries = "[Lang0]\nId=ENG\nName=English\n[Lang1]\nId=RUS\nName=Russian\n";
  struct Case {
    const char* name;
    std::string list;
    const char* addon;  // the Id of an add-on to merge first, or null
    bool result;
    std::string after;  // the list afterwards ("" when deleted)
    std::string report;
  };
  // Entries claimed by Counter but absent from the file still count as removed: 2000000000 claimed
  // less 2 kept gives 1999999998. The add-on raises the claim to 2000000001, so with ENG and DEU
  // kept 1999999999 are removed, and DEU, appended at index 2000000000, is stored as Lang1.
  const Case cases[] = {
      {"current on a present entry", head + "Current=1\n" + entries, nullptr, true,
       "[Head]\nCounter=2\nCurrent=1\n[Lang0]\nId=ENG\nName=English\nCharSet=1\nCreator=\n"
       "[Lang1]\nId=RUS\nName=Russian\nCharSet=1\nCreator=\n",
       "Removed 1999999998 bad language label"},
      {"current far past the sections", head + "Current=1999999999\n" + entries, nullptr, true,
       "[Head]\nCounter=2\nCurrent=0\n[Lang0]\nId=ENG\nName=English\nCharSet=1\nCreator=\n"
       "[Lang1]\nId=RUS\nName=Russian\nCharSet=1\nCreator=\n",
       "Removed 1999999998 bad language label"},
      {"no sections at all", head, nullptr, false, "", "Language resources not found..."},
      {"an add-on appended at the claimed end", head + "[Lang0]\nId=ENG\nName=English\n", "DEU", true,
       "[Head]\nCounter=2\nCurrent=0\n[Lang0]\nId=ENG\nName=English\nCharSet=1\nCreator=\n"
       "[Lang1]\nId=DEU\nName=Deutsch\nCharSet=204\nCreator=Us\n",
       "Removed 1999999999 bad language label"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WriteFileBytes(List(), c.list));
    // The load consumes the add-on file, so it cannot reach a later case.
    if (c.addon) WriteAddon("ADDON.NEW", c.addon, "Deutsch");
    reports.Clear();
    EXPECT_EQ(Load(), c.result);
    EXPECT_EQ(Exists("TEXT/LANGUAGE.INI") ? ReadFileBytes(List()) : "", c.after);
    EXPECT_EQ(reports.All(), std::vector<std::string>{c.report});
  }
}

TEST_F(LanguageList, AddonsCreateAndExtendTheList) {
  AddFolder("ENG");
  AddFolder("RUS");
  // There is no list yet, so the add-ons must create it: ADDON.001 becomes Lang0 and addon.rus,
  // matched despite its lower case, Lang1.
  WriteAddon("ADDON.001", "ENG", "English");
  WriteAddon("addon.rus", "RUS", "Russian");
  std::filesystem::create_directories(dir_.File("TEXT/ADDON.DIR"));  // not a file: left alone
  EXPECT_TRUE(Load());
  // Merged add-ons are deleted, so the next start does not meet them again.
  EXPECT_FALSE(Exists("TEXT/ADDON.001"));
  EXPECT_FALSE(Exists("TEXT/addon.rus"));
  EXPECT_TRUE(Exists("TEXT/ADDON.DIR"));
  TIniFile ini(List());
  EXPECT_EQ(ini.ReadInteger("Head", "Counter", -1), 2);
  EXPECT_EQ(ini.ReadInteger("Head", "Current", -1), 0);
  EXPECT_EQ(ini.ReadString("Lang0", "Id", ""), "ENG");
  EXPECT_EQ(ini.ReadString("Lang1", "Id", ""), "RUS");
  EXPECT_EQ(ini.ReadString("Lang1", "Name", ""), "Russian");
  EXPECT_EQ(ini.ReadInteger("Lang1", "CharSet", -1), 204);
  EXPECT_EQ(ini.ReadString("Lang1", "Creator", ""), "Us");
  EXPECT_EQ(ReadFileBytes(List()),
            "[Head]\nCounter=2\nCurrent=0\n"
            "[Lang0]\nId=ENG\nName=English\nCharSet=204\nCreator=Us\n"
            "[Lang1]\nId=RUS\nName=Russian\nCharSet=204\nCreator=Us\n");
  // Merging add-ons is silent; reports come only from removed entries or a missing list.
  EXPECT_TRUE(reports.All().empty());
}

TEST_F(LanguageList, AddonsNeverDuplicateOrAddBadFolders) {
  AddFolder("ENG");
  AddFolder("DEU");
  ASSERT_TRUE(WriteFileBytes(List(), "[Head]\nCounter=1\n[Lang0]\nId=ENG\nName=English\n"));
  // "eng" counts as the ENG already listed, and the listed entry wins: its name stays "English"
  // below. Only DEU is new, has a folder and has a plain name, so Counter goes from 1 to 2.
  WriteAddon("ADDON.A", "eng", "Other English");  // differs only in case
  WriteAddon("ADDON.B", "FRA", "French");         // no folder
  WriteAddon("ADDON.C", "../DEU", "Sneaky");      // not a plain name
  WriteAddon("ADDON.D", "DEU", "Deutsch");
  EXPECT_TRUE(Load());
  // Refused add-ons are deleted just like the merged one, so they are not tried again at each
  // start.
  for (const char* f : {"TEXT/ADDON.A", "TEXT/ADDON.B", "TEXT/ADDON.C", "TEXT/ADDON.D"}) {
    EXPECT_FALSE(Exists(f)) << f;
  }
  TIniFile ini(List());
  EXPECT_EQ(ini.ReadInteger("Head", "Counter", -1), 2);
  EXPECT_EQ(ini.ReadInteger("Head", "Current", -1), 0);  // written although it was missing
  EXPECT_EQ(ini.ReadString("Lang0", "Name", ""), "English");
  EXPECT_EQ(ini.ReadString("Lang1", "Id", ""), "DEU");
  EXPECT_EQ(ini.ReadInteger("Lang1", "CharSet", -1), 204);
}

TEST_F(LanguageList, AddonForAMissingFolderLeavesNoList) {
  // The only add-on is refused for want of a folder, so no list is created and the load ends as if
  // there had been nothing to merge.
  WriteAddon("ADDON.X", "FRA", "French");
  EXPECT_FALSE(Load());
  EXPECT_FALSE(Exists("TEXT/ADDON.X"));
  EXPECT_FALSE(Exists("TEXT/LANGUAGE.INI"));
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Language resources not found..."});
}

}  // namespace
