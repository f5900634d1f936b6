// Technology texts: the name and explanation (memo) of every catalogue item
// and the property captions of each category, read from the current
// language's "TECHNLGY.TXT", plus the 22 general property labels of its
// section "Common". The catalogue loads them at every load of its own.
//
// File layout (INI): section "Common" with the label keys; one section per
// category, named as the catalogue names the category ("ShipHull" ..
// "PlanetaryQueue"), holding "ID%02d" (name) and "MM%02d" (memo) for each item
// number and "PM%02d" (captions, from 1) for the category.
//
// Memo conventions, applied when a memo is prepared for display:
//   "{MM<n>" at the start: the memo of the category's item numbered n is shown
//   instead, as stored (a reference in it is not followed again);
//   backslash-n: a line break;
//   "{PM<k>}": the k-th value the showing panel supplies.
#pragma once
#include <cstdint>

#include "client/foundation/base/tstring.h"

namespace Platform {
class TIniFile;
}

namespace Game {

class TBaseTechnology;
class TTechnology;

class TBaseDescribe {
 public:
  virtual ~TBaseDescribe() = default;
  TBaseDescribe() = default;
  TBaseDescribe(const TBaseDescribe&) = delete;
  TBaseDescribe& operator=(const TBaseDescribe&) = delete;

  // Reads the name (default: the key itself, so a missing name shows as
  // "ID07") and the memo (default empty) of the item's number from the
  // section of the item's category; classes with captions then read them once.
  virtual bool LoadTexts(Platform::TIniFile& ini, const TBaseTechnology& item);
  // The category's property captions (none for the base class).
  virtual int CaptionCount() const { return 0; }
  virtual const TString* Captions() const { return nullptr; }
  // Caption k counted from 1; the empty text when the class has no such caption.
  const TString& Caption(int k) const;

  TString Name;
  TString Memo;
};

// A description class whose category has N property captions (PM01 ..).
template <int N>
class TCaptionDescribe : public TBaseDescribe {
 public:
  bool LoadTexts(Platform::TIniFile& ini, const TBaseTechnology& item) override;
  int CaptionCount() const override { return N; }
  const TString* Captions() const override { return m_Captions; }

 private:
  TString m_Captions[N];
};

class TDShipHull : public TCaptionDescribe<4> {};
class TDShipEngine : public TCaptionDescribe<2> {};
class TDShipShield : public TCaptionDescribe<1> {};
class TDShipArmor : public TCaptionDescribe<1> {};
class TDShipScanner : public TCaptionDescribe<1> {};
class TDShipBeamWeapon : public TCaptionDescribe<4> {};
class TDShipTorpedo : public TCaptionDescribe<4> {};
class TDShipBomb : public TCaptionDescribe<3> {};
class TDShipMineBlow : public TCaptionDescribe<4> {};
class TDShipMiningRobot : public TCaptionDescribe<1> {};
class TDShipMechanical : public TBaseDescribe {};
class TDShipElectrical : public TBaseDescribe {};
class TDOrbitalHull : public TCaptionDescribe<3> {};
class TDOrbitalStargate : public TCaptionDescribe<2> {};
class TDOrbitalMassDrive : public TCaptionDescribe<1> {};
class TDPlanetaryScanner : public TBaseDescribe {};
class TDPlanetaryDefence : public TCaptionDescribe<2> {};
class TDPlanetaryTerraforming : public TBaseDescribe {};
class TDPlanetaryQueue : public TBaseDescribe {};

// The general property labels of section "Common", by index.
enum TTechnologyLabel : int {
  tlOnlyForADV,
  tlOnlyForDIS,
  tlExcludeFor,
  tlMass,
  tlUnlimit,
  tlNone,
  tlNeed,
  tlUpTo,
  tlCanHold,
  tlReqExactly,
  tlSUnlimit,
  tlSDockCap,
  tlSCargoCap,
  tlFuelGenerate,
  tlDesignRate,
  tlBattleRate,
  tlBDeflector,
  tlJammer,
  tlCloak,
  tlEstRange,
  tlBattleSpeed,
  tlDestroyBld,
  TechnologyLabelCount
};
// Empty until "TECHNLGY.TXT" is first read; an absent key gives an empty label.
extern TString TechnologyLabels[TechnologyLabelCount];
// The keys of the labels in section "Common".
extern const char* const TechnologyLabelKeys[TechnologyLabelCount];

// Reads LangPath + "/TECHNLGY.TXT" into the labels and into every description
// of the catalogue. A missing file is reported with the language's "Cannot
// open the file" label and answers false.
bool LoadTechnologyTexts(TTechnology& catalogue);

// The memo of description (category, index) ready for display: empty when
// there is no such description or its memo is blank; a leading "{MM<n>"
// replaced by the memo of the item numbered n (empty when there is none);
// backslash-n turned into line feeds. The text has no length limit; the panel
// that shows it cuts what does not fit.
TString GetTechnologyMemo(const TTechnology& catalogue, uint32_t category, uint32_t index);

// GetTechnologyMemo, then each "{PM<k>" with 1 <= k <= count and a "}" after
// it is replaced, from its "{" up to the first "}" after it, by values[k - 1].
// Other braces stay as they are; a supplied value is never scanned again.
TString FormatTechnologyMemo(const TTechnology& catalogue, uint32_t category, uint32_t index, const char* const* values,
                             int count);

}  // namespace Game
