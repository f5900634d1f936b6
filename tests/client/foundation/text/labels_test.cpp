/*
 * Checks the label tables filled from a language's ELEMENT.TXT: their sizes, which keys are
 * accepted, and whether the shipped ENG and RUS texts suit the code that formats them. Tests point
 * LangPath at a folder, call LoadElementLabels and walk ElementLabelTables, whose entries lead to
 * the global lbl arrays. Those arrays outlive a test, so each test that reads label texts loads
 * its own folder first. The last test turns to the list of languages and runs LoadLanguages on a
 * copy of it.
 */
#include "client/foundation/text/labels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "client/foundation/config/settings.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/language.h"
#include "platform/ini/inifile.h"
#include "platform/text/codepage.h"
#include "support/tempdir.h"

using namespace Game;
using TestSupport::TempDir;
using TestSupport::WriteFileBytes;

namespace {

// Builds the key an entry is read under: the table's letter and a two-digit index, so variant F
// with index 3 gives "F03".
std::string Key(const TLabelTable& table, int i) {
  char key[8];
  std::snprintf(key, sizeof key, "%c%02d", table.variant, i);
  return key;
}

// LangPath must be set first, because LoadElementLabels takes no folder argument. It keeps the new
// value after the call.
void LoadFrom(const std::string& folder) {
  LangPath = folder.c_str();
  LoadElementLabels();
}

TEST(ElementLabels, TablesHaveTheirSectionsKeysAndSizes) {
  int arrays = 0;
  int entries = 0;
  for (int t = 0; t < ElementLabelTableCount; ++t) {
    ++arrays;
    entries += ElementLabelTables[t].count;
  }
  // Fixed totals, so adding or removing a table or an entry means changing these numbers too.
  EXPECT_EQ(arrays, 50);
  EXPECT_EQ(entries, 448);
  EXPECT_EQ(lblObjectTypeCount, 10);
  EXPECT_EQ(lblSlotMaskCount, 24);
  EXPECT_EQ(lblNetErrorCount, 20);
  EXPECT_EQ(lblCommonCount, 19);
  EXPECT_EQ(lblActionTransportTaskTCount, 4);
}

TEST(ElementLabels, OnlyExactKeysAreReadAndTheRestIsEmpty) {
  TempDir dir;
  // Sections and keys match in either case, as "[objecttype]" and "f01" show. The object type
  // table has 10 entries, F00 to F09, so F10 falls outside it; F2 lacks its second digit.
  ASSERT_TRUE(WriteFileBytes(dir.File("ELEMENT.TXT"),
                             "[Time]\nF03=day\nM03=days\n"
                             "[objecttype]\nf01=Deep space\nF10=beyond the table\nF2=short key\n"
                             "[TIME]\nrt=Real time\n"));  // a second Time section is not read
  LoadFrom(dir.Path());
  EXPECT_STREQ(lblTimeF[3].c_str(), "day");
  EXPECT_STREQ(lblTimeM[3].c_str(), "days");
  EXPECT_STREQ(lblObjectTypeF[1].c_str(), "Deep space");
  EXPECT_TRUE(lblTimeRT.IsEmpty());
  for (int t = 0; t < ElementLabelTableCount; ++t) {
    const TLabelTable& table = ElementLabelTables[t];
    for (int i = 0; i < table.count; ++i) {
      // The three filled entries are recognised by address, not by text, so a value stored in a
      // wrong slot still fails the check.
      if (&table.entries[i] == &lblTimeF[3] || &table.entries[i] == &lblTimeM[3] ||
          &table.entries[i] == &lblObjectTypeF[1]) {
        continue;
      }
      EXPECT_TRUE(table.entries[i].IsEmpty()) << table.section << " " << Key(table, i);
    }
  }

  // A missing file empties every label again.
  LoadFrom(dir.File("NO_SUCH_LANGUAGE"));
  EXPECT_TRUE(lblTimeF[3].IsEmpty());
  EXPECT_TRUE(lblObjectTypeF[1].IsEmpty());
}

// The kinds of arguments the callers pass when they use a Common entry as a
// format (a file path, or two); the others are shown as they are.
const char* CommonArguments(int i) {
  // An index missing here gets no arguments, so a Common label that gains a conversion fails the
  // test until its case is added.
  switch (i) {
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
    case 17:
      return "s";
    case 13:
      return "ss";
    default:
      return "";
  }
}

// The parameter is the name of the language's folder under TEXT.
class ShippedLanguage : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedLanguage, FillsEveryLabelAndCarriesTheCallersConversions) {
  LoadFrom(std::string(ORVANE_PROGRAM_DIR) + "/TEXT/" + GetParam());
  for (int t = 0; t < ElementLabelTableCount; ++t) {
    const TLabelTable& table = ElementLabelTables[t];
    for (int i = 0; i < table.count; ++i) {
      EXPECT_FALSE(table.entries[i].IsBlank()) << table.section << " " << Key(table, i);
    }
  }
  // Its key "rt" is not a letter with two digits, so this label is checked apart from the tables.
  EXPECT_FALSE(lblTimeRT.IsBlank());
  for (int i = 0; i < lblCommonCount; ++i) {
    const std::string kinds = CommonArguments(i);
    EXPECT_TRUE(LabelFormatFits(lblCommonF[i].c_str(), kinds)) << "Common F" << i;
    // A label may leave out trailing arguments, so fitting alone would accept one without a "%s".
    // Taking one kind away must break the fit: for "ss", a label with a single "%s" would still
    // fit "s" and be caught here.
    if (!kinds.empty()) {  // every argument is shown, none left out
      EXPECT_FALSE(LabelFormatFits(lblCommonF[i].c_str(), kinds.substr(1))) << "Common F" << i;
    }
  }
  // The file errors: the write failure (file, reason), another client's
  // folder, a file set aside (file, its new name), a folder that cannot be
  // locked, the received journal set aside; the rest are reasons.
  const char* const fileErrorArguments[lblFileErrorCount] = {"ss", "", "", "", "", "s", "ss", "s", "ss"};
  // A new FileError entry needs its own element in the array above: an omitted one would be a null
  // pointer, from which no std::string can be built.
  for (int i = 0; i < lblFileErrorCount; ++i) {
    const std::string kinds = fileErrorArguments[i];
    EXPECT_TRUE(LabelFormatFits(lblFileErrorF[i].c_str(), kinds)) << "FileError F" << i;
    if (!kinds.empty()) {
      EXPECT_FALSE(LabelFormatFits(lblFileErrorF[i].c_str(), kinds.substr(1))) << "FileError F" << i;
    }
  }
  // The other labels are shown as they are or passed as arguments: no
  // conversion, nor a stray '%', that would fail a caller using one as a format.
  for (int t = 0; t < ElementLabelTableCount; ++t) {
    const TLabelTable& table = ElementLabelTables[t];
    // These two tables take arguments and were checked against them above.
    if (table.entries == lblCommonF || table.entries == lblFileErrorF) continue;
    for (int i = 0; i < table.count; ++i) {
      EXPECT_TRUE(LabelFormatFits(table.entries[i].c_str(), "")) << table.section << " " << Key(table, i);
    }
  }
  EXPECT_TRUE(LabelFormatFits(lblTimeRT.c_str(), ""));
}

// A further shipped language joins these checks by adding its folder name here.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedLanguage, ::testing::Values("ENG", "RUS"));

TEST(ShippedLanguages, RussianTextsArriveInWindows1251AsTheirUtf8Source) {
  LoadFrom(std::string(ORVANE_PROGRAM_DIR) + "/TEXT/RUS");
  Platform::TIniFile source(std::string(ORVANE_SOURCE_DIR) + "/data-cp1251/TEXT/RUS/ELEMENT.TXT");
  const uint16_t codePage = Platform::CodePageForCharSet(204);
  ASSERT_EQ(codePage, 1251);
  for (int t = 0; t < ElementLabelTableCount; ++t) {
    const TLabelTable& table = ElementLabelTables[t];
    for (int i = 0; i < table.count; ++i) {
      // The default "?" keeps a key missing from the source from passing as equal to an empty
      // label.
      EXPECT_EQ(Platform::ToUtf8(table.entries[i].c_str(), codePage),
                source.ReadString(table.section, Key(table, i), "?"))
          << table.section << " " << Key(table, i);
    }
  }
  EXPECT_EQ(Platform::ToUtf8(lblObjectTypeF[2].c_str(), codePage), "Планета");
  // One byte per letter: loading leaves the text in its code page, and converting it is up to the
  // reader.
  EXPECT_EQ(std::string(lblObjectTypeF[2].c_str()), "\xCF\xEB\xE0\xED\xE5\xF2\xE0");
}

TEST(ShippedLanguages, ListNamesBothLanguagesAndPassesValidation) {
  TempDir root;
  // Works on a copy, since LoadLanguages can rewrite or delete the list and removes add-on files.
  std::filesystem::copy(std::string(ORVANE_PROGRAM_DIR) + "/TEXT", root.File("TEXT"),
                        std::filesystem::copy_options::recursive);
  const std::string list = root.File("TEXT/LANGUAGE.INI");
  const std::string before = TestSupport::ReadFileBytes(list);
  EXPECT_TRUE(LoadLanguages(root.Path().c_str()));
  EXPECT_EQ(TestSupport::ReadFileBytes(list), before);
  Platform::TIniFile ini(list);
  EXPECT_EQ(ini.ReadInteger("Head", "Counter", 0), 2);
  EXPECT_EQ(ini.ReadString("Lang0", "Id", ""), "ENG");
  EXPECT_EQ(ini.ReadString("Lang1", "Id", ""), "RUS");
  EXPECT_EQ(ini.ReadInteger("Lang1", "CharSet", 0), 204);
  EXPECT_EQ(Platform::ToUtf8(ini.ReadString("Lang1", "Name", ""), 1251), "Русский");
}

}  // namespace
