/*
 * Tests the texts attached to catalogue items: names, memos and parameter captions, read from a
 * file of sections and keys in the language folder. A fixture points the language path at a small
 * text file, the catalogue loads a generated section, and the texts come in as part of that load.
 * Memo lookup then follows a reference to another item's memo, and formatting puts the caller's
 * values in place of the placeholders. A parameterised test takes the same path over the program's
 * own language folders and checks that the texts are complete.
 */
#include "client/model/players/tech/techdescribe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/foundation/text/labels.h"
#include "client/model/players/tech/techfixture.h"
#include "client/model/players/tech/technology.h"
#include "support/technology.h"

using namespace Game;

namespace {

// Items numbered 1 .. count in each listed category.
std::vector<uint8_t> Numbered(std::initializer_list<std::pair<uint8_t, uint8_t>> counts) {
  std::vector<TestSupport::TechItem> items;
  for (const auto& [category, count] : counts) {
    for (uint8_t i = 0; i < count; ++i) {
      TestSupport::TechItem item;
      item.category = category;
      item.index = i;
      // Text keys go by this number, counted from 1, while catalogue lookups go by the index from
      // 0: index 6 belongs to the key ID07.
      item.number = static_cast<uint8_t>(i + 1);
      item.own = TestSupport::PatternRecord(category, 1);
      items.push_back(item);
    }
  }
  return TestSupport::TechSection(items);
}

bool Load(TTechnology& catalogue, const std::vector<uint8_t>& section) {
  TByteReader in(section);
  return catalogue.Load(in);
}

// The gaps matter: ID02 and PM03 are absent to exercise the fallbacks. MM03 holds a backslash
// followed by an n, two characters that come out of the memo lookup as a line break.
const char* const MemoFile =
    "[Common]\nMass=Mass\nUnlimit=Unlimited\n"
    "[ShipBeamWeapon]\nPM01=Damage\nPM02=Range\n"
    "ID01=Laser\n"
    "MM01=Range {PM1}, bonus {PM2}, spare {PM3}, open {PM1\n"
    "MM02={MM03}\n"
    "ID03=Phaser\n"
    "MM03=a\\nb\n"
    "MM04={MM99}\n"
    "MM05=\"   \"\n"
    "MM06={MM02}\n"
    "MM07={PM2}{PM1}}{P{PM}{PM0}{PM12}\n"
    "MM08=Loop {PM1} and {PM2}\n";

}  // namespace

TEST(TechnologyTexts, NamesMemosAndCaptions) {
  // The folder has to be set up before the load, because its constructor sets the language path
  // the texts are read from.
  ModelTest::TechFolder folder(MemoFile);
  TTechnology catalogue;
  ASSERT_TRUE(Load(catalogue, Numbered({{5, 8}, {10, 1}})));
  EXPECT_STREQ(catalogue.Describe(5, 0)->Name.c_str(), "Laser");
  EXPECT_STREQ(catalogue.Describe(5, 6)->Name.c_str(), "ID07");  // no key: the key itself
  EXPECT_STREQ(catalogue.Describe(10, 0)->Name.c_str(), "ID01");
  EXPECT_STREQ(catalogue.Item(5, 0)->GetName(), "Laser");
  EXPECT_STREQ(catalogue.Describe(5, 3)->Caption(2).c_str(), "Range");
  EXPECT_STREQ(catalogue.Describe(5, 3)->Caption(3).c_str(), "");  // PM03 absent
  EXPECT_STREQ(catalogue.Describe(5, 3)->Caption(5).c_str(), "");  // beyond the class's four
  EXPECT_EQ(catalogue.Describe(10, 0)->CaptionCount(), 0);
  EXPECT_STREQ(TechnologyLabels[tlUnlimit].c_str(), "Unlimited");
  EXPECT_STREQ(TechnologyLabels[tlJammer].c_str(), "");
}

TEST(TechnologyTexts, MemoConventions) {
  ModelTest::TechFolder folder(MemoFile);
  TTechnology catalogue;
  ASSERT_TRUE(Load(catalogue, Numbered({{5, 8}})));
  const char* const values[] = {"12", "5%"};
  // Index 5 is MM06, which refers to MM02, so the lookup returns MM02's own text, {MM03}, as it
  // stands. In the row for index 6 only {PM2} and {PM1} match a value; {PM0}, {PM12} and the
  // broken braces stay as written.
  const struct {
    uint32_t index;
    const char* memo;       // GetTechnologyMemo
    const char* formatted;  // FormatTechnologyMemo with the two values
  } cases[] = {
      {0, "Range {PM1}, bonus {PM2}, spare {PM3}, open {PM1", "Range 12, bonus 5%, spare {PM3}, open {PM1"},
      {1, "a\nb", "a\nb"},      // {MM03}: the memo of item number 3
      {3, "", ""},              // {MM99}: no such item
      {4, "", ""},              // blank
      {5, "{MM03}", "{MM03}"},  // a reference is followed once only
      {6, "{PM2}{PM1}}{P{PM}{PM0}{PM12}", "5%12}{P{PM}{PM0}{PM12}"},
      {8, "", ""},  // past the end of the category
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(GetTechnologyMemo(catalogue, 5, c.index).c_str(), c.memo) << c.index;
    EXPECT_STREQ(FormatTechnologyMemo(catalogue, 5, c.index, values, 2).c_str(), c.formatted) << c.index;
  }
  EXPECT_STREQ(GetTechnologyMemo(catalogue, 19, 0).c_str(), "");

  // A value that itself looks like a placeholder is not expanded again, and
  // texts far past the old display buffer come out whole.
  const std::string big(3000, 'x');
  // The {PM2} brought in by the first value stays literal, while the memo's own {PM2} becomes the
  // 3000 characters.
  const char* const looping[] = {"{PM1}{PM2}", big.c_str()};
  EXPECT_EQ(std::string(FormatTechnologyMemo(catalogue, 5, 7, looping, 2).c_str()), "Loop {PM1}{PM2} and " + big);
}

TEST(TechnologyTexts, CaptionsAreReadOnce) {
  ModelTest::TechFolder folder(MemoFile);
  TTechnology catalogue;
  ASSERT_TRUE(Load(catalogue, Numbered({{5, 1}})));
  TestSupport::WriteFileBytes(folder.File("TEXT/ENG/TECHNLGY.TXT"),
                              "[ShipBeamWeapon]\nPM01=Other\nPM02=Other\nID01=Beam\n");
  // Reading the texts a second time renews the name but keeps the captions of the first load, so
  // Damage survives the new PM01.
  ASSERT_TRUE(LoadTechnologyTexts(catalogue));
  EXPECT_STREQ(catalogue.Describe(5, 0)->Name.c_str(), "Beam");
  EXPECT_STREQ(catalogue.Describe(5, 0)->Caption(1).c_str(), "Damage");
}

TEST(TechnologyTexts, MissingFileIsReportedAndFailsTheLoad) {
  ModelTest::TechFolder folder;
  // The fixture's constructor writes a default file, so it has to be removed to provoke the
  // failure.
  std::filesystem::remove(folder.File("TEXT/ENG/TECHNLGY.TXT"));
  lblCommonF[3] = "No file %s here";
  TTechnology catalogue;
  // An ASSERT here would leave the test before the shared label is reset on the next line.
  EXPECT_FALSE(Load(catalogue, Numbered({{5, 1}})));
  lblCommonF[3] = "";
  EXPECT_EQ(catalogue.Count(5), 1);  // the items are in place
  EXPECT_EQ(folder.reports.All(),
            std::vector<std::string>{"No file " + folder.File("TEXT/ENG/TECHNLGY.TXT") + " here"});
}

// ---- the shipped texts

namespace {

// How many values the panel of each category puts into its memo.
constexpr int MemoValueCount[19] = {0, 0, 0, 0, 2, 4, 0, 3, 0, 1, 2, 2, 0, 0, 0, 2, 0, 3, 0};

}  // namespace

class ShippedTechnologyTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedTechnologyTexts, NameEveryItemThePicturesHold) {
  const TString oldLang = LangPath;
  LangPath = (std::string(ORVANE_PROGRAM_DIR) + "/TEXT/" + GetParam()).c_str();
  std::vector<std::pair<uint8_t, uint8_t>> counts;
  TTechnology catalogue;
  {
    std::vector<TestSupport::TechItem> items;
    for (uint8_t c = 0; c < 19; ++c) {
      // Categories 0 to 17 get as many items as they have icons; category 18 has no picture, so
      // its number is written out here.
      const uint8_t count = c < 18 ? CategoryIconCount[c] : 13;
      for (uint8_t i = 0; i < count; ++i) {
        TestSupport::TechItem item;
        item.category = c;
        item.index = i;
        item.number = static_cast<uint8_t>(i + 1);
        item.own = TestSupport::PatternRecord(c, 1);
        items.push_back(item);
      }
    }
    const std::vector<uint8_t> section = TestSupport::TechSection(items);
    TByteReader in(section);
    ASSERT_TRUE(catalogue.Load(in));
  }
  LangPath = oldLang;

  for (int i = 0; i < TechnologyLabelCount; ++i) EXPECT_FALSE(TechnologyLabels[i].IsBlank()) << TechnologyLabelKeys[i];
  const char* const values[] = {"1", "2", "3", "4"};
  for (uint32_t c = 0; c < 19; ++c) {
    for (uint32_t i = 0; i < catalogue.Count(c); ++i) {
      const TBaseDescribe* d = catalogue.Describe(c, i);
      const std::string where = std::string(TechnologyCategoryNames[c]) + " " + std::to_string(i + 1);
      EXPECT_FALSE(d->Name.IsBlank()) << where;
      // With position 0, rfind looks at the beginning alone. A name starting with ID is the key
      // itself, which is what a missing entry yields.
      EXPECT_NE(std::string(d->Name.c_str()).rfind("ID", 0), 0u) << where << ": " << d->Name.c_str();
      for (int k = 1; k <= d->CaptionCount(); ++k) EXPECT_FALSE(d->Caption(k).IsBlank()) << where << " PM" << k;
      // Every memo resolves to a text, and every placeholder in it is one the
      // panel fills.
      const std::string memo = GetTechnologyMemo(catalogue, c, i).c_str();
      EXPECT_FALSE(memo.empty()) << where;
      // An unknown reference gives an empty memo, whereas a reference to another reference leaves
      // {MM in the text, so the two checks catch different mistakes.
      EXPECT_EQ(memo.find("{MM"), std::string::npos) << where;
      // Passing no more values than the panel supplies makes a {PM3} in a category with two values
      // keep its brace, and the next check finds it.
      const std::string shown = FormatTechnologyMemo(catalogue, c, i, values, MemoValueCount[c]).c_str();
      EXPECT_EQ(shown.find('{'), std::string::npos) << where << ": " << shown;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedTechnologyTexts, ::testing::Values("ENG", "RUS"));
