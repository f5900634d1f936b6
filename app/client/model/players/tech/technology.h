// The technology catalogue: every technology of the current game, 19
// categories of items with a parallel list of descriptions, and the pictures
// the technology, design and map views draw from. It arrives with the star
// map of a new game and is kept in the local database; one catalogue at a
// time, reachable through Technology.
//
// Stored section (star-map file and local database), little-endian:
//   4 bytes "TECH"
//   for category 0 .. 18: u8 item count n, then n stored items (the item's
//   Save: the 32-byte base record, then its class's own record)
// No category count, length or trailer; descriptions and pictures are not
// stored (they come from the language file and IMAGES/ at every load).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "client/model/players/tech/basetechnology.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/playersstate.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/players/tech/techpictures.h"

namespace Game {

// Section names of the categories in "TECHNLGY.TXT".
extern const char* const TechnologyCategoryNames[TechnologyCategoryCount];
// The number of item icons in each category picture (category 18 has none).
constexpr uint8_t CategoryIconCount[TechnologyCategoryCount] = {35, 15, 8, 12, 13, 24, 12, 14, 7, 6,
                                                                15, 18, 9, 7,  9,  8,  5,  20, 0};

// One category's items; the list owns them. An index at or past the count is
// no item.
class TTechnologyCategory {
 public:
  uint8_t Count() const { return static_cast<uint8_t>(m_Items.size()); }
  TBaseTechnology* Item(uint32_t index) const { return index < m_Items.size() ? m_Items[index].get() : nullptr; }
  std::vector<std::unique_ptr<TBaseTechnology>>& Items() { return m_Items; }

 private:
  std::vector<std::unique_ptr<TBaseTechnology>> m_Items;
};

// One category's descriptions, parallel to its items.
class TTechnologyDescribe {
 public:
  uint8_t Count() const { return static_cast<uint8_t>(m_Items.size()); }
  TBaseDescribe* Item(uint32_t index) const { return index < m_Items.size() ? m_Items[index].get() : nullptr; }
  std::vector<std::unique_ptr<TBaseDescribe>>& Items() { return m_Items; }

 private:
  std::vector<std::unique_ptr<TBaseDescribe>> m_Items;
};

// A new item of the category's class; null for a category above 18.
std::unique_ptr<TBaseTechnology> CreateTechnologyItem(uint32_t category);
// A new, empty description of the category's class; null above 18.
std::unique_ptr<TBaseDescribe> CreateTechnologyDescribe(uint32_t category);

class TTechnology {
 public:
  // Publishes itself in Technology.
  TTechnology();
  // Clears Technology when it is this catalogue.
  ~TTechnology();
  TTechnology(const TTechnology&) = delete;
  TTechnology& operator=(const TTechnology&) = delete;

  // Appends the section; false when an item place below a count is empty.
  bool Save(TByteWriter& out) const;
  // Reads the section, then makes the descriptions, loads the pictures and
  // reads the texts. A wrong tag or a section that ends early (a count that
  // promises more items than there are bytes) answers false and leaves the
  // catalogue as it was; a picture that cannot be loaded is reported and
  // answers false (PictureFailed() then tells the session to end the
  // program); a missing text file answers false after the items are in place.
  bool Load(TByteReader& in);
  // Reads a section as Load reads it and keeps nothing: false where Load
  // would refuse the section's bytes. A new map is checked whole before the
  // game in play is given up for it.
  static bool SectionReads(TByteReader& in);
  bool PictureFailed() const { return m_bPictureFailed; }

  // The highest index of the category whose item the race may use and whose
  // flags hold every bit of mask (0xFFFF: any); 255 when there is none.
  uint8_t FindBestItem(const TRaceDefinition& race, uint32_t category, uint16_t mask) const;
  // True when the race may use the item (its category rule and its
  // restriction kind); the hidden flag and masks are the caller's.
  static bool RaceMayUse(const TBaseTechnology& item, uint32_t category, const TRaceDefinition& race);

  // Count of a category (0 for a category above 18).
  uint8_t Count(uint32_t category) const { return category < TechnologyCategoryCount ? m_Items[category].Count() : 0; }
  // The item or description at (category, index); null past either end.
  TBaseTechnology* Item(uint32_t category, uint32_t index) const {
    return category < TechnologyCategoryCount ? m_Items[category].Item(index) : nullptr;
  }
  TBaseDescribe* Describe(uint32_t category, uint32_t index) const {
    return category < TechnologyCategoryCount ? m_Describes[category].Item(index) : nullptr;
  }
  uint8_t DescribeCount(uint32_t category) const {
    return category < TechnologyCategoryCount ? m_Describes[category].Count() : 0;
  }
  const TTechnologyCategory& Category(uint32_t category) const { return m_Items[category]; }

  // The category picture (null for category 18, or when none is loaded).
  const TPicture* CategoryPicture(uint32_t category) const {
    return category < 18 ? m_pCategoryPictures[category].get() : nullptr;
  }
  const TPicture* BoltPicture() const { return m_pBolt.get(); }
  const TPicture* CargoPicture() const { return m_pCargo.get(); }
  const TPicture* MineFieldPicture(int heavy) const { return heavy ? m_pMineFieldHeavy.get() : m_pMineFieldStd.get(); }
  const TPicture* SlotPicture() const { return m_pSlots.get(); }
  // The icon cell of the item in its category picture for a race picture
  // style; false when the category has no loaded picture or no such cell.
  bool IconCell(const TBaseTechnology& item, uint32_t style, TRect& cell) const;

 private:
  bool LoadPictures();

  std::unique_ptr<TPicture> m_pBolt;
  std::unique_ptr<TPicture> m_pCargo;
  std::unique_ptr<TPicture> m_pMineFieldStd;
  std::unique_ptr<TPicture> m_pMineFieldHeavy;
  std::unique_ptr<TPicture> m_pSlots;
  std::unique_ptr<TPicture> m_pCategoryPictures[18];
  TTechnologyCategory m_Items[TechnologyCategoryCount];
  TTechnologyDescribe m_Describes[TechnologyCategoryCount];
  bool m_bPictureFailed = false;
};

}  // namespace Game
