#include "client/model/players/tech/technology.h"

#include <cstdio>
#include <cstring>

#include "client/foundation/config/settings.h"

namespace Game {

const char* const TechnologyCategoryNames[TechnologyCategoryCount] = {
    "ShipHull",         "ShipEngine",       "ShipShield",
    "ShipArmor",        "ShipScanner",      "ShipBeamWeapon",
    "ShipTorpedo",      "ShipBomb",         "ShipMineBlow",
    "ShipMiningRobot",  "ShipMechanical",   "ShipElectrical",
    "OrbitalHull",      "OrbitalStargate",  "OrbitalMassDrive",
    "PlanetaryScanner", "PlanetaryDefence", "PlanetaryTerraforming",
    "PlanetaryQueue"};

namespace {

constexpr uint8_t SectionTag[4] = {'T', 'E', 'C', 'H'};

bool Has(uint16_t mask, int bit) { return (mask >> bit) & 1; }

}  // namespace

std::unique_ptr<TBaseTechnology> CreateTechnologyItem(uint32_t category) {
  switch (category) {
    case tcShipHull:
      return std::make_unique<TShipHull>();
    case tcShipEngine:
      return std::make_unique<TShipEngine>();
    case tcShipShield:
      return std::make_unique<TShipShield>();
    case tcShipArmor:
      return std::make_unique<TShipArmor>();
    case tcShipScanner:
      return std::make_unique<TShipScanner>();
    case tcShipBeamWeapon:
      return std::make_unique<TShipBeamWeapon>();
    case tcShipTorpedo:
      return std::make_unique<TShipTorpedo>();
    case tcShipBomb:
      return std::make_unique<TShipBomb>();
    case tcShipMineBlow:
      return std::make_unique<TShipMineBlow>();
    case tcShipMiningRobot:
      return std::make_unique<TShipMiningRobot>();
    case tcShipMechanical:
      return std::make_unique<TShipMechanical>();
    case tcShipElectrical:
      return std::make_unique<TShipElectrical>();
    case tcOrbitalHull:
      return std::make_unique<TOrbitalHull>();
    case tcOrbitalStargate:
      return std::make_unique<TOrbitalStargate>();
    case tcOrbitalMassDrive:
      return std::make_unique<TOrbitalMassDrive>();
    case tcPlanetaryScanner:
      return std::make_unique<TPlanetaryScanner>();
    case tcPlanetaryDefence:
      return std::make_unique<TPlanetaryDefence>();
    case tcPlanetaryTerraforming:
      return std::make_unique<TPlanetaryTerraforming>();
    case tcPlanetaryQueue:
      return std::make_unique<TPlanetaryQueue>();
    default:
      return nullptr;
  }
}

std::unique_ptr<TBaseDescribe> CreateTechnologyDescribe(uint32_t category) {
  switch (category) {
    case tcShipHull:
      return std::make_unique<TDShipHull>();
    case tcShipEngine:
      return std::make_unique<TDShipEngine>();
    case tcShipShield:
      return std::make_unique<TDShipShield>();
    case tcShipArmor:
      return std::make_unique<TDShipArmor>();
    case tcShipScanner:
      return std::make_unique<TDShipScanner>();
    case tcShipBeamWeapon:
      return std::make_unique<TDShipBeamWeapon>();
    case tcShipTorpedo:
      return std::make_unique<TDShipTorpedo>();
    case tcShipBomb:
      return std::make_unique<TDShipBomb>();
    case tcShipMineBlow:
      return std::make_unique<TDShipMineBlow>();
    case tcShipMiningRobot:
      return std::make_unique<TDShipMiningRobot>();
    case tcShipMechanical:
      return std::make_unique<TDShipMechanical>();
    case tcShipElectrical:
      return std::make_unique<TDShipElectrical>();
    case tcOrbitalHull:
      return std::make_unique<TDOrbitalHull>();
    case tcOrbitalStargate:
      return std::make_unique<TDOrbitalStargate>();
    case tcOrbitalMassDrive:
      return std::make_unique<TDOrbitalMassDrive>();
    case tcPlanetaryScanner:
      return std::make_unique<TDPlanetaryScanner>();
    case tcPlanetaryDefence:
      return std::make_unique<TDPlanetaryDefence>();
    case tcPlanetaryTerraforming:
      return std::make_unique<TDPlanetaryTerraforming>();
    case tcPlanetaryQueue:
      return std::make_unique<TDPlanetaryQueue>();
    default:
      return nullptr;
  }
}

TTechnology::TTechnology() { PlayerState().Technology = this; }

TTechnology::~TTechnology() {
  if (PlayerState().Technology == this) PlayerState().Technology = nullptr;
}

bool TTechnology::Save(TByteWriter& out) const {
  out.Bytes(SectionTag, sizeof SectionTag);
  for (const TTechnologyCategory& list : m_Items) {
    out.U8(list.Count());
    for (uint32_t i = 0; i < list.Count(); ++i) {
      const TBaseTechnology* item = list.Item(i);
      if (item == nullptr) return false;
      item->Save(out);
    }
  }
  return true;
}

namespace {
using TCatalogueItems = std::vector<std::unique_ptr<TBaseTechnology>>;
bool ReadCatalogueItems(TByteReader& in, TCatalogueItems (&items)[TechnologyCategoryCount]) {
  uint8_t tag[4] = {};
  if (!in.Bytes(tag, sizeof tag) || std::memcmp(tag, SectionTag, sizeof tag) != 0) return false;
  for (uint32_t c = 0; c < TechnologyCategoryCount; ++c) {
    uint8_t count = 0;
    if (!in.U8(count)) return false;
    items[c].reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      std::unique_ptr<TBaseTechnology> item = CreateTechnologyItem(c);
      if (!item->Load(in)) return false;
      items[c].push_back(std::move(item));
    }
  }
  return true;
}
}  // namespace

bool TTechnology::SectionReads(TByteReader& in) {
  TCatalogueItems items[TechnologyCategoryCount];
  return ReadCatalogueItems(in, items);
}

bool TTechnology::Load(TByteReader& in) {
  // The whole section is read before anything changes: a section that ends
  // early leaves the catalogue as it was.
  TCatalogueItems items[TechnologyCategoryCount];
  if (!ReadCatalogueItems(in, items)) return false;

  for (uint32_t c = 0; c < TechnologyCategoryCount; ++c) {
    m_Items[c].Items() = std::move(items[c]);
    std::vector<std::unique_ptr<TBaseDescribe>>& describes = m_Describes[c].Items();
    describes.clear();
    for (uint32_t i = 0; i < m_Items[c].Count(); ++i) describes.push_back(CreateTechnologyDescribe(c));
  }

  if (!LoadPictures()) return false;
  return LoadTechnologyTexts(*this);
}

bool TTechnology::LoadPictures() {
  m_bPictureFailed = false;
  if (PictureLoader() == nullptr) return true;  // no drawing layer: no pictures
  auto resource = [this](std::unique_ptr<TPicture>& slot, const char* name) {
    if (m_bPictureFailed) return;
    slot = LoadPictureResource(name);
    if (!slot) m_bPictureFailed = true;
  };
  auto file = [this](std::unique_ptr<TPicture>& slot, const TString& path) {
    if (m_bPictureFailed) return;
    slot = LoadPictureFile(path.c_str());
    if (!slot) m_bPictureFailed = true;
  };
  resource(m_pBolt, "Bolt");
  resource(m_pCargo, "Cargo");
  resource(m_pMineFieldStd, "MFLD_STD");
  resource(m_pMineFieldHeavy, "MFLD_HVI");
  file(m_pSlots, RootPath + "/IMAGES/SLOTS.BMP");
  for (int c = 0; c < 18; ++c) {
    char name[32];
    std::snprintf(name, sizeof name, "/IMAGES/TECH%02d.JPG", c);
    file(m_pCategoryPictures[c], RootPath + name);
  }
  return !m_bPictureFailed;
}

bool TTechnology::IconCell(const TBaseTechnology& item, uint32_t style, TRect& cell) const {
  const TPicture* picture = CategoryPicture(item.Category);
  if (picture == nullptr) return false;
  return TechnologyIconCell(CategoryIconCount[item.Category], item.Number, style, picture->Width(), picture->Height(),
                            cell);
}

bool TTechnology::RaceMayUse(const TBaseTechnology& item, uint32_t category, const TRaceDefinition& race) {
  const uint16_t flags = item.Flags;
  const uint16_t A = race.Advantage;
  const uint16_t D = race.Disadvantage;

  // The rules of the category.
  switch (category) {
    case tcShipHull:
      if ((flags & 0x1000) && Has(D, 2)) return false;
      if (!(flags & 0x1000) && (flags & 0x2000) && Has(D, 7) && item.RestrictionKind != rkOpen) return false;
      break;
    case tcShipEngine:
      if ((flags & 0x0020) && Has(D, 3) && !(Has(item.RestrictionMask, 13) && Has(A, 13))) return false;
      break;
    case tcShipBomb:
      if ((flags & 0x0020) && Has(D, 4)) return false;
      break;
    case tcShipMineBlow:
      if (Has(D, 2)) return false;
      break;
    case tcOrbitalStargate:
      if (Has(D, 0)) return false;
      break;
    case tcOrbitalMassDrive:
      if (Has(D, 1)) return false;
      break;
    case tcPlanetaryTerraforming:
      if (item.RestrictionKind == rkOnlyForAdvantage) {
        if (race.Immune(0) && race.Immune(1) && race.Immune(2)) return false;
      } else {
        for (int e = 0; e < 3; ++e) {
          if (flags & (0x20 << e)) {
            if (race.Immune(e)) return false;
            break;
          }
        }
      }
      break;
    default:
      break;
  }

  // The restriction kind.
  switch (item.RestrictionKind) {
    case rkOpen:
      return !(category == tcPlanetaryTerraforming && Has(A, 9));
    case rkFixedExclusion:
      switch (category) {
        case tcShipHull:
          return !(Has(D, 6) && (flags & 0x0100)) && !(Has(D, 7) && (flags & (0x0800 | 0x2000))) &&
                 !(Has(D, 8) && (flags & 0x0200));
        case tcShipShield:
        case tcShipArmor:
          return !Has(D, 10);
        case tcShipScanner:
        case tcPlanetaryScanner:
          return !Has(D, 9);
        case tcShipMiningRobot:
          return !Has(D, 8);
        case tcPlanetaryDefence:
          return !Has(D, 11);
        default:
          return true;
      }
    case rkOnlyForAdvantage:
      return (item.RestrictionMask & A) != 0;
    case rkOnlyForDisadvantage:
      return (item.RestrictionMask & D) != 0;
    default:
      return true;
  }
}

uint8_t TTechnology::FindBestItem(const TRaceDefinition& race, uint32_t category, uint16_t mask) const {
  const uint8_t count = Count(category);
  for (uint32_t i = count; i-- > 0;) {
    const TBaseTechnology* item = Item(category, i);
    if (item == nullptr || (item->Flags & tfHidden)) continue;
    if (mask != 0xFFFF && !item->HasFlags(mask)) continue;
    if (!RaceMayUse(*item, category, race)) continue;
    return static_cast<uint8_t>(i);
  }
  return 255;
}

}  // namespace Game
