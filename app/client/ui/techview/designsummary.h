// The design summary panel of the design windows: for one ship or starbase
// design, or a bare hull, the name, the four costs of one unit, the hull icon,
// the slot picture, the three build counters and a column of derived values
// (mass, fuel, cargo, armour, shields, weapons, scanner range, estimated
// range, battle speed, design rate and others) drawn into the vSummary image.
// The main window's starbase summary image "pnSumSB_imgDesign" gets only the
// stretched slot picture.
//
// The panel reads the design, the technology list of the owner of what is
// shown (the player the caller names) and the catalogue's descriptions and
// pictures; it writes only controls. The operation the model's design list
// offers for it (PaintSummary) is a free function here, as the model carries
// no windows.
//
// Design fields read, by their offset in the design record: 0 u8 race type
// (the icons' band), 1 u8 kind (bit 0 ship) and hull index (bits 1-7), 4/8/12
// u32 build counters, 16 u16 mass, 18 4 x i16 costs, 26 i32 cargo (ship) or
// dock capacity (starbase, negative unlimited), 30 u16 fuel capacity, 32 u16
// fuel generation, 34 f32 rating, 38 u32 beam total, 42 i32 armour, 46 u16
// cloak points, 48/52 i32 scanner ranges.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace Game {

class TBaseTechnology;
class TDesignItem;
class TDesignSlotMap;
class TPlayer;

// The category value that says a design is given rather than a bare hull.
constexpr uint8_t DesignCategory = 255;
// The compact form's image.
constexpr const char* CompactDesignImageName = "pnSumSB_imgDesign";

// One line of the value column: the label ("Mass:"), in black, and the value,
// in navy, right-aligned. A name line (a mine kind) has its text in navy at
// the label's place and no value.
struct TSummaryLine {
  std::string Label;
  std::string Value;
  bool NameOnly = false;
};

// The value column's lines for a design, or for a bare hull when design is
// null. Items are looked up in the owner's technology list (none without an
// owner); a placed component it lacks counts for nothing.
std::vector<TSummaryLine> DesignSummaryLines(const TPlayer* owner, const TBaseTechnology* hull,
                                             const TDesignItem* design);

// Fills the panel on the component (a form holding the controls, or the
// compact image) for owner, the player whose design or hull is shown (a
// design preview's temporary player for a design of a battle record).
// category 255: the design is given; otherwise the bare hull (category,
// index) of owner's list. The map, when given, is reset and filled with where
// the slots lie; highlighted names the selected slot (255 none).
void PaintDesignSummary(QWidget* component, const TPlayer* owner, uint8_t category, uint8_t index, TDesignSlotMap* map,
                        const TDesignItem* design, uint8_t highlighted);

// The design list's form of it for owner's list: with category 255 the design
// numbered index of the list (none beyond the list), else the bare hull.
void PaintSummary(const TPlayer& owner, QWidget* form, uint8_t category, uint8_t index, TDesignSlotMap* map,
                  uint8_t highlighted);

}  // namespace Game
