/*
 * Tests the catalogue as a whole: loading and saving its binary section, lookups, the choice of
 * the best item for a race, and the icon pictures. Helpers build items with recognisable field
 * values, turn them into a section and load it through a byte reader, so the results can be traced
 * back to single bytes. The fixture must be in place before a load, since loading also reads the
 * texts. Pictures are loaded only while a picture loader is registered, so the earlier tests run
 * without them and the icon tests register a fake one.
 */
#include "client/model/players/tech/technology.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/model/players/tech/techfixture.h"
#include "support/technology.h"

using namespace Game;
using TestSupport::PatternRecord;
using TestSupport::TechItem;
using TestSupport::TechSection;

namespace {

// Gives the fields values that show up mistakes in width or sign, such as a negative first cost
// and masks with the top bit set. The default restriction of kind 3 with mask 0x8001 makes an item
// unusable for a race without advantages, so tests that want a freely usable item must reset the
// kind.
TechItem Item(uint8_t category, uint8_t index, std::vector<uint8_t> own = {}) {
  TechItem item;
  item.category = category;
  item.index = index;
  item.number = static_cast<uint8_t>(index + 1);
  item.flags = static_cast<uint16_t>(0x0100 + category);
  for (int i = 0; i < 6; ++i) item.required[i] = static_cast<int16_t>(i - 1);
  item.cost[0] = static_cast<int16_t>(-300 + category);
  item.cost[3] = 25;
  item.mass = static_cast<uint16_t>(1000 + index);
  item.restrictionKind = 3;
  item.restrictionMask = 0x8001;
  item.groupMask = 0x4002;
  // An empty vector stands for the default pattern, whose first byte is 0x40 plus the category; a
  // record with no bytes of its own therefore cannot be requested here.
  item.own = own.empty() ? PatternRecord(category, static_cast<uint8_t>(0x40 + category)) : std::move(own);
  return item;
}

// One item of every category; the ship hulls with and without slot entries.
std::vector<TechItem> EveryCategory() {
  std::vector<TechItem> items;
  for (uint8_t c = 0; c < 19; ++c) items.push_back(Item(c, 0));
  // The last two arguments are the owner flag and the slot count. Entries follow the record only
  // when the flag is 1 and the count is above zero. These extra hulls come after category 18 in
  // the list although they belong to categories 0 and 12, so the section builder has to group by
  // category.
  items.push_back(Item(0, 1, PatternRecord(0, 0x10, 0, 5)));  // 41 bytes: no entries behind count 5
  items.push_back(Item(0, 2, PatternRecord(0, 0x20, 1, 3)));
  items.push_back(Item(0, 3, PatternRecord(0, 0x30, 1, 0)));
  items.push_back(Item(12, 1, PatternRecord(12, 0x50, 1, 2)));
  return items;
}

std::vector<uint8_t> Saved(const TTechnology& catalogue) {
  TByteWriter out;
  EXPECT_TRUE(catalogue.Save(out));
  return out.Take();
}

bool LoadBytes(TTechnology& catalogue, const std::vector<uint8_t>& bytes) {
  TByteReader in(bytes);
  return catalogue.Load(in);
}

}  // namespace

TEST(TechnologyCatalogue, SectionRoundTripsByteForByte) {
  ModelTest::TechFolder folder;
  const std::vector<uint8_t> section = TechSection(EveryCategory());
  TTechnology catalogue;
  ASSERT_TRUE(LoadBytes(catalogue, section));
  // Comparing whole sections also covers fields that are not checked one by one below.
  EXPECT_EQ(Saved(catalogue), section);

  // Each category got its own class, and the fields landed where they belong.
  for (uint32_t c = 0; c < 19; ++c) {
    const TBaseTechnology* item = catalogue.Item(c, 0);
    ASSERT_NE(item, nullptr) << c;
    EXPECT_EQ(item->Category, c);
    EXPECT_EQ(item->Flags, 0x0100 + c);
    EXPECT_EQ(item->Cost[0], -300 + static_cast<int>(c));
    EXPECT_EQ(item->Required[0], -1);
    EXPECT_EQ(item->RestrictionMask, 0x8001);
    EXPECT_EQ(item->GroupMask, 0x4002);
    EXPECT_EQ(catalogue.DescribeCount(c), catalogue.Count(c));
  }
  EXPECT_NE(dynamic_cast<TPlanetaryQueue*>(catalogue.Item(18, 0)), nullptr);
  const auto* engine = dynamic_cast<TShipEngine*>(catalogue.Item(1, 0));
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->EconomicWarp, 0x41);
  // The pattern rises by one per byte. Three one-byte warp fields come first, so Fuel[9] takes
  // bytes 21 and 22 of the record, counted from 0 as 3 + 18 and 3 + 19; read with the low byte
  // first, 0x56 and 0x57 make 0x5756.
  EXPECT_EQ(engine->Fuel[9], (0x41 + 3 + 18) | (0x41 + 3 + 19) << 8);

  const auto* bare = dynamic_cast<TShipHull*>(catalogue.Item(0, 1));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->SlotCount(), 5);
  EXPECT_EQ(bare->Slot(0), nullptr);  // nothing to point at until ShareSlots
  const auto* slotted = dynamic_cast<TShipHull*>(catalogue.Item(0, 2));
  ASSERT_NE(slotted, nullptr);
  ASSERT_NE(slotted->Slot(2), nullptr);
  // Slot entries count up from the seed plus 100 and take four bytes each, so entry 2 begins at
  // offset 8: 0x20 + 108 is 0x8C. Its group mask lies two bytes further on, in 0x8E and 0x8F.
  EXPECT_EQ(slotted->Slot(2)->Position, 0x20 + 100 + 8);
  EXPECT_EQ(slotted->Slot(2)->GroupMask, (0x20 + 100 + 10) | (0x20 + 100 + 11) << 8);
  EXPECT_EQ(slotted->Slot(3), nullptr);
}

TEST(TechnologyCatalogue, HullWithoutEntriesIsFortyOneBytes) {
  TByteWriter out;
  // Writes a bare item without the section around it, so that the size is that of the hull record
  // alone.
  TestSupport::PutTechItem(out, Item(0, 0, PatternRecord(0, 1, 0, 5)));
  ASSERT_EQ(out.Size(), 41u);
  TShipHull hull;
  TByteReader in(out.Span());
  ASSERT_TRUE(hull.Load(in));
  // The reader must stop after the 41 bytes: trying to read five entries because of the count
  // would run past the end.
  EXPECT_TRUE(in.AtEnd());
  TByteWriter again;
  hull.Save(again);
  EXPECT_EQ(again.Vector(), out.Vector());

  // An owner flag of 1 with count 0 writes no entries either.
  TShipHull empty;
  TByteWriter none;
  TestSupport::PutTechItem(none, Item(0, 0, PatternRecord(0, 1, 1, 0)));
  TByteReader emptyIn(none.Span());
  ASSERT_TRUE(empty.Load(emptyIn));
  TByteWriter emptyOut;
  empty.Save(emptyOut);
  EXPECT_EQ(emptyOut.Size(), 41u);
}

TEST(TechnologyCatalogue, ShortOrDamagedSectionLeavesThePreviousCatalogue) {
  ModelTest::TechFolder folder;
  const std::vector<uint8_t> good = TechSection(EveryCategory());
  TTechnology catalogue;
  ASSERT_TRUE(LoadBytes(catalogue, good));

  std::vector<std::vector<uint8_t>> bad;
  // Takes each proper prefix of the section, from no bytes at all to one byte short, so the load
  // is cut off inside each field in turn.
  for (size_t cut = 0; cut < good.size(); ++cut) bad.emplace_back(good.begin(), good.begin() + cut);
  std::vector<uint8_t> wrongTag = good;
  // The tag fills bytes 0 to 3, and byte 4 is the item count of category 0.
  wrongTag[3] = 'X';
  bad.push_back(wrongTag);
  std::vector<uint8_t> countTooHigh = good;
  countTooHigh[4] = 200;  // category 0 promises far more items than follow
  bad.push_back(countTooHigh);

  for (const std::vector<uint8_t>& bytes : bad) {
    ASSERT_FALSE(LoadBytes(catalogue, bytes)) << bytes.size();
    // Saving again proves that a failed load changed nothing, so new items must not replace the
    // old ones before the whole section has been read.
    ASSERT_EQ(Saved(catalogue), good) << bytes.size();
  }
  // The descriptions have to survive along with the items; Scout comes from the fixture's default
  // text.
  EXPECT_STREQ(catalogue.Describe(0, 0)->Name.c_str(), "Scout");
}

TEST(TechnologyCatalogue, LookupsPastTheEndFindNothing) {
  ModelTest::TechFolder folder;
  TTechnology catalogue;
  ASSERT_TRUE(LoadBytes(catalogue, TechSection({Item(3, 0), Item(3, 1)})));
  EXPECT_NE(catalogue.Item(3, 1), nullptr);
  EXPECT_EQ(catalogue.Item(3, 2), nullptr);
  EXPECT_EQ(catalogue.Item(19, 0), nullptr);
  EXPECT_EQ(catalogue.Describe(3, 2), nullptr);
  EXPECT_EQ(catalogue.Count(200), 0);

  // An empty category is just its count byte, and has no best item.
  const std::vector<uint8_t> saved = Saved(catalogue);
  EXPECT_EQ(saved[4], 0);  // category 0
  TRaceDefinition race;
  // 255 means that no item was found, so it cannot serve as an item index.
  EXPECT_EQ(catalogue.FindBestItem(race, 0, 0xFFFF), 255);
  EXPECT_EQ(catalogue.FindBestItem(race, 3, 0xFFFF), 255);  // kind 3 needs a shared advantage
}

TEST(TechnologyCatalogue, PublishesItselfWhileItLives) {
  {
    // The player state holds a plain pointer to the catalogue, and the destructor has to clear it,
    // or it would point to a dead object after this block.
    TTechnology catalogue;
    EXPECT_EQ(PlayerState().Technology, &catalogue);
  }
  EXPECT_EQ(PlayerState().Technology, nullptr);
}

// ---- FindBestItem

namespace {

// One item set against one race. The first fields describe the item, the advantage, disadvantage
// and immunity fields the race, and mask is the filter passed to FindBestItem; usable says whether
// the item may be chosen.
struct RaceRuleCase {
  const char* name;
  uint8_t category;
  uint16_t flags;
  uint8_t kind;
  uint16_t restrictionMask;
  uint16_t advantage;
  uint16_t disadvantage;
  bool immune[3];
  uint16_t mask;
  bool usable;
};

// The shift is done in a wider type, so the result is cast back to fit the 16-bit fields without a
// narrowing error in the table.
uint16_t Bit(int b) { return static_cast<uint16_t>(1u << b); }

// Rows often come in pairs that differ in one condition, so keep both halves when changing a rule.
// A filter of 0xFFFF lets even an item with flags 0 through, whereas 0x0040 demands that flag. For
// kind 3 one shared bit is enough: 0x0006 holds bits 1 and 2, so a race with bit 2 passes and one
// with bit 3 does not. In the row with flags 0x00A0, 0x0020 decides before 0x0080, so immunity to
// the third parameter does not matter.
const RaceRuleCase RaceRuleCases[] = {
    {"plain item", 2, 0, 0, 0, 0, 0, {}, 0xFFFF, true},
    {"kind 5 counts as none", 2, 0, 5, 0, 0, 0xFFFF, {}, 0xFFFF, true},
    {"hidden", 2, 0x0001, 0, 0, 0, 0, {}, 0xFFFF, false},
    {"mask met", 17, 0x0060, 0, 0, 0, 0, {}, 0x0040, true},
    {"mask missed", 17, 0x0020, 0, 0, 0, 0, {}, 0x0040, false},
    {"hull 0x1000, no minefields", 0, 0x1000, 0, 0, 0, Bit(2), {}, 0xFFFF, false},
    {"hull 0x2000, basic warships only", 0, 0x2000, 0, 0, 0, Bit(7), {}, 0xFFFF, false},
    {"hull 0x2000 of kind 1 stays", 0, 0x2000, 1, 0, 0, Bit(7), {}, 0xFFFF, true},
    {"ramscoop refused", 1, 0x0020, 0, 0, 0, Bit(3), {}, 0xFFFF, false},
    {"ramscoop kept by advantage 13", 1, 0x0020, 0, Bit(13), Bit(13), Bit(3), {}, 0xFFFF, true},
    {"smart bomb refused", 7, 0x0020, 0, 0, 0, Bit(4), {}, 0xFFFF, false},
    {"mine layer refused", 8, 0, 0, 0, 0, Bit(2), {}, 0xFFFF, false},
    {"stargate refused", 13, 0, 0, 0, 0, Bit(0), {}, 0xFFFF, false},
    {"mass driver refused", 14, 0, 0, 0, 0, Bit(1), {}, 0xFFFF, false},
    {"gravity item for gravity-immune race", 17, 0x0020, 0, 0, 0, 0, {true, false, false}, 0xFFFF, false},
    {"radiation item for gravity-immune race", 17, 0x0080, 0, 0, 0, 0, {true, false, false}, 0xFFFF, true},
    {"first flag names the parameter", 17, 0x00A0, 0, 0, 0, 0, {false, false, true}, 0xFFFF, true},
    {"kind 3 terraforming, immune to all", 17, 0, 3, Bit(9), Bit(9), 0, {true, true, true}, 0xFFFF, false},
    {"kind 3 terraforming, immune to two", 17, 0, 3, Bit(9), Bit(9), 0, {true, true, false}, 0xFFFF, true},
    {"kind 1 terraforming, total terraforming race", 17, 0, 1, 0, Bit(9), 0, {}, 0xFFFF, false},
    {"kind 1 elsewhere", 2, 0, 1, 0, Bit(9), 0, {}, 0xFFFF, true},
    {"kind 2 hull 0x0100, basic freighters", 0, 0x0100, 2, 0, 0, Bit(6), {}, 0xFFFF, false},
    {"kind 2 hull 0x0800, basic warships", 0, 0x0800, 2, 0, 0, Bit(7), {}, 0xFFFF, false},
    {"kind 2 hull 0x0200, basic mining", 0, 0x0200, 2, 0, 0, Bit(8), {}, 0xFFFF, false},
    {"kind 2 hull, other disadvantage", 0, 0x0200, 2, 0, 0, Bit(6), {}, 0xFFFF, true},
    {"kind 2 armour", 3, 0, 2, 0, 0, Bit(10), {}, 0xFFFF, false},
    {"kind 2 planetary scanner", 15, 0, 2, 0, 0, Bit(9), {}, 0xFFFF, false},
    {"kind 2 mining robot", 9, 0, 2, 0, 0, Bit(8), {}, 0xFFFF, false},
    {"kind 2 defence", 16, 0, 2, 0, 0, Bit(11), {}, 0xFFFF, false},
    {"kind 2 torpedo", 6, 0, 2, 0, 0, 0xFFFF, {}, 0xFFFF, true},
    {"kind 3 shared advantage", 5, 0, 3, 0x0006, Bit(2), 0, {}, 0xFFFF, true},
    {"kind 3 without", 5, 0, 3, 0x0006, Bit(3), 0, {}, 0xFFFF, false},
    {"kind 4 shared disadvantage", 5, 0, 4, Bit(12), 0, Bit(12), {}, 0xFFFF, true},
    {"kind 4 without", 5, 0, 4, Bit(12), 0, Bit(11), {}, 0xFFFF, false},
};

}  // namespace

TEST(TechnologyCatalogue, FindBestItemAppliesTheRaceRules) {
  ModelTest::TechFolder folder;
  for (const RaceRuleCase& c : RaceRuleCases) {
    // The item's default flags and restriction are replaced completely, so that nothing but the
    // row decides the outcome.
    TechItem item = Item(c.category, 0);
    item.flags = c.flags;
    item.restrictionKind = c.kind;
    item.restrictionMask = c.restrictionMask;
    TTechnology catalogue;
    ASSERT_TRUE(LoadBytes(catalogue, TechSection({item}))) << c.name;
    TRaceDefinition race;
    race.Advantage = c.advantage;
    race.Disadvantage = c.disadvantage;
    // Immunity is expressed through the minimum alone; 10 is an ordinary value that leaves the
    // race sensitive to that parameter.
    for (int e = 0; e < 3; ++e) race.EnvMin[e] = c.immune[e] ? EnvironmentImmune : 10;
    // The section holds a single item, so the answer is either index 0 or 255.
    EXPECT_EQ(catalogue.FindBestItem(race, c.category, c.mask), c.usable ? 0 : 255) << c.name;
  }
}

TEST(TechnologyCatalogue, FindBestItemPrefersTheHighestUsableIndex) {
  ModelTest::TechFolder folder;
  std::vector<TechItem> items;
  for (uint8_t i = 0; i < 5; ++i) {
    items.push_back(Item(4, i));
    // Without this the default kind 3 would rule out all five items for a race that has no
    // advantages.
    items.back().restrictionKind = 0;
  }
  TTechnology all;
  ASSERT_TRUE(LoadBytes(all, TechSection(items)));
  TRaceDefinition race;
  EXPECT_EQ(all.FindBestItem(race, 4, 0xFFFF), 4);

  // Four of the five drop out: 4 and 0 are hidden, while 3 and 2 ask for an advantage the race
  // lacks. The search must go on past them down to index 1.
  items[4].flags = tfHidden;  // hidden items never count, even at the top
  items[3].restrictionKind = 3;
  items[2].restrictionKind = 3;
  items[0].flags = tfHidden;
  TTechnology onlyOne;
  ASSERT_TRUE(LoadBytes(onlyOne, TechSection(items)));
  EXPECT_EQ(onlyOne.FindBestItem(race, 4, 0xFFFF), 1);
}

// ---- pictures and icon cells

TEST(TechnologyIcons, CellFollowsTheBandOfThePictureStyle) {
  struct Case {
    uint32_t icons, number, style;
    int32_t width, height;
    bool ok;
    TRect cell;
  };
  // Cells are 64 pixels square. Icon 12 in a picture 320 wide has position 11 counted from 0,
  // which is row 2, column 1. Style 4 mod 3 bands gives band 1, starting at 1 * 3 * 64 = 192, so
  // the cell's top is 192 + 128 = 320 and its left is 64.
  const Case cases[] = {
      // 5 cells a row, 12 icons: 3 rows a band; 576 high: 3 bands; style 4 -> band 1.
      {12, 1, 4, 320, 576, true, {0, 192, 64, 256}},
      {12, 12, 4, 320, 576, true, {64, 320, 128, 384}},
      {12, 7, 0, 320, 576, true, {64, 64, 128, 128}},
      {12, 7, 3, 320, 576, true, {64, 64, 128, 128}},     // 3 mod 3 = band 0
      {12, 7, 2, 359, 600, true, {64, 448, 128, 512}},    // leftover pixels do not count
      {35, 35, 9, 640, 256, true, {256, 192, 320, 256}},  // one band: every style uses it
      {12, 0, 0, 320, 576, false, {}},                    // numbers start at 1
      {12, 1, 0, 63, 576, false, {}},                     // narrower than a cell
      {12, 1, 0, 320, 191, false, {}},                    // lower than one band
      {0, 1, 0, 320, 576, false, {}},                     // no icons
  };
  for (const Case& c : cases) {
    // The impossible start value shows that a refused call leaves the caller's rectangle
    // untouched.
    TRect cell{-1, -1, -1, -1};
    ASSERT_EQ(TechnologyIconCell(c.icons, c.number, c.style, c.width, c.height, cell), c.ok)
        << c.icons << " " << c.number << " " << c.width << "x" << c.height;
    if (c.ok) EXPECT_EQ(cell, c.cell) << c.number << " style " << c.style;
    else EXPECT_EQ(cell, (TRect{-1, -1, -1, -1}));
  }
}

namespace {

// Stands in for the drawing layer: a picture file holds its own size as text
// ("320x576"); the four resources exist.
class FakePictures : public TPictureLoader {
 public:
  // Registers itself for as long as it lives. A test must create it before loading a catalogue,
  // and declaring it first also means that the catalogue is destroyed before the loader is.
  FakePictures() { SetPictureLoader(this); }
  ~FakePictures() override { SetPictureLoader(nullptr); }

  class Picture : public TPicture {
   public:
    Picture(int32_t w, int32_t h) : m_W(w), m_H(h) {}
    int32_t Width() const override { return m_W; }
    int32_t Height() const override { return m_H; }

   private:
    int32_t m_W, m_H;
  };

  // Names outside these four give null, so a request for an unexpected resource counts as a failed
  // load.
  std::unique_ptr<TPicture> LoadResource(const char* name) override {
    const std::string n = name;
    if (n == "Bolt" || n == "Cargo" || n == "MFLD_STD" || n == "MFLD_HVI") return std::make_unique<Picture>(8, 8);
    return nullptr;
  }
  // Content that does not parse as two numbers yields null, the same answer as for a picture that
  // cannot be loaded.
  std::unique_ptr<TPicture> LoadFile(const char* path) override {
    const std::string text = TestSupport::ReadFileBytes(path);
    int w = 0, h = 0;
    if (std::sscanf(text.c_str(), "%dx%d", &w, &h) != 2) return nullptr;
    return std::make_unique<Picture>(w, h);
  }
};

// Writes one picture for each of the categories 0 to 17 and skips the one given in missing; -1
// matches none and leaves the set complete. Category 18 gets no file because it has no picture.
void WriteImages(const ModelTest::TechFolder& folder, int missing) {
  std::filesystem::create_directories(folder.File("IMAGES"));
  TestSupport::WriteFileBytes(folder.File("IMAGES/SLOTS.BMP"), "256x384");
  for (int c = 0; c < 18; ++c) {
    char name[32];
    std::snprintf(name, sizeof name, "IMAGES/TECH%02d.JPG", c);
    if (c != missing) TestSupport::WriteFileBytes(folder.File(name), "320x576");
  }
}

}  // namespace

TEST(TechnologyIcons, CatalogueLoadsThePicturesAndFindsTheCell) {
  ModelTest::TechFolder folder;
  WriteImages(folder, -1);
  FakePictures pictures;
  TTechnology catalogue;
  TechItem item = Item(3, 0);
  // The index stays 0 while the number is 12, so the cell found below shows that the icon is
  // picked by number.
  item.number = 12;
  ASSERT_TRUE(LoadBytes(catalogue, TechSection({item, Item(18, 0)})));
  EXPECT_FALSE(catalogue.PictureFailed());
  ASSERT_NE(catalogue.SlotPicture(), nullptr);
  EXPECT_EQ(catalogue.SlotPicture()->Height(), 384);
  EXPECT_NE(catalogue.BoltPicture(), nullptr);
  EXPECT_NE(catalogue.MineFieldPicture(1), nullptr);
  TRect cell{};
  ASSERT_TRUE(catalogue.IconCell(*catalogue.Item(3, 0), 4, cell));  // 12 icons for armour
  // This is the cell worked out in the table above for icon 12 in style 4, since the fake picture
  // is 320x576 as well.
  EXPECT_EQ(cell, (TRect{64, 320, 128, 384}));
  EXPECT_FALSE(catalogue.IconCell(*catalogue.Item(18, 0), 0, cell));  // production entries have no picture
}

TEST(TechnologyIcons, MissingCategoryPictureIsReportedWithItsPath) {
  ModelTest::TechFolder folder;
  WriteImages(folder, 5);
  FakePictures pictures;
  TTechnology catalogue;
  // The pictures belong to the load, so one absent file makes it fail even though the section
  // itself is sound and holds no item of category 5.
  EXPECT_FALSE(LoadBytes(catalogue, TechSection({Item(3, 0)})));
  EXPECT_TRUE(catalogue.PictureFailed());
  EXPECT_EQ(folder.reports.All(),
            std::vector<std::string>{"Could not load resource: " + folder.File("IMAGES/TECH05.JPG")});
  // Pictures are loaded in ascending order of category, so 6 is never reached after 5 has failed.
  EXPECT_EQ(catalogue.CategoryPicture(6), nullptr);  // loading stopped at the first failure
}

TEST(TechnologyIcons, WithoutADrawingLayerNoPicturesAreLoaded) {
  ModelTest::TechFolder folder;
  TTechnology catalogue;
  // Having no loader is not an error: the load succeeds, the pictures stay null and nothing is
  // reported. IconCell then has to refuse, because it has no picture size to work from.
  ASSERT_TRUE(LoadBytes(catalogue, TechSection({Item(3, 0)})));
  EXPECT_EQ(catalogue.CategoryPicture(3), nullptr);
  TRect cell{};
  EXPECT_FALSE(catalogue.IconCell(*catalogue.Item(3, 0), 0, cell));
  EXPECT_TRUE(folder.reports.All().empty());
}
