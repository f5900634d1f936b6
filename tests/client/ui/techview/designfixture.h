// A small game for the design picture and summary tests: a catalogue of chosen
// items with the shipped pictures and texts of our own, the own player
// (number 1) holding the items asked for, another player (number 2), and a
// form with the controls of the design windows.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/technology.h"
#include "client/ui/main/map/qtpictures.h"
#include "platform/ui/imagecontrol.h"
#include "support/capturedreports.h"
#include "support/freshgame.h"
#include "support/technology.h"
#include "support/tempdir.h"

namespace DesignTest {

// Texts of our own: every label and caption the panel reads.
inline const char* const kTexts =
    "[Common]\nMass=Mass\nUnlimit=Unlimited\nNeed=Needs\nUpTo=Up to\nCanHold=Can hold\nReqExactly=Requires exactly\n"
    "SUnlimit=unlim.\nSDockCap=Dock\nSCargoCap=Cargo\nFuelGenerate=Fuel making\nDesignRate=Rate\n"
    "BattleRate=Battle rating\nBDeflector=Deflection\nJammer=Jamming\nCloak=Cloak\nEstRange=Range\n"
    "BattleSpeed=Speed\n"
    "[ShipHull]\nPM01=Fuel\nPM02=Hold\nPM03=Armour\nPM04=Initiative\nID01=Skiff\nID02=Hauler\nID03=Long\n"
    "[ShipShield]\nPM01=Shields\n[ShipScanner]\nPM01=Scan\n"
    "[ShipBeamWeapon]\nPM01=Damage\nPM02=Reach\nPM03=Third\nPM04=Firepower\n"
    "[ShipBomb]\nPM01=Kill\nPM02=Wreck\nPM03=Dent\n[ShipMineBlow]\nPM01=Mines\nPM02=x\nPM03=y\nPM04=z\n"
    "[ShipMiningRobot]\nPM01=Mining\n[OrbitalHull]\nPM01=Dock space\nPM02=Hull\nPM03=Worth\nID01=Ring\n";

// Column and row share one byte in the packed record, so each must stay within 0 to 15; the
// capacity is also cut to a byte.
struct Slot {
  int column, row, capacity;
  uint16_t mask;
};

// Joins the hull's own fields, a byte 1, the slot count and four bytes per slot. The count is a
// single byte, so a list may hold at most 255 slots.
inline std::vector<uint8_t> Record(const std::vector<uint8_t>& fields, const std::vector<Slot>& cells) {
  Game::TByteWriter w;
  w.Bytes(fields.data(), fields.size());
  w.U8(1).U8(static_cast<uint8_t>(cells.size()));
  // The column goes in the low four bits and the row in the high four: column 2, row 3 gives 2 |
  // 48 = 50.
  for (const Slot& s : cells)
    w.U8(static_cast<uint8_t>(s.column | s.row << 4)).U8(static_cast<uint8_t>(s.capacity)).U16(s.mask);
  return w.Take();
}

// Lets a lambda write fields of mixed widths in place and hands back the bytes; the writer is
// passed by reference, so the lambda must take it as auto&.
template <typename F>
std::vector<uint8_t> Fields(F write) {
  Game::TByteWriter w;
  write(w);
  return w.Take();
}

inline TestSupport::TechItem Item(uint8_t category, uint8_t index, std::vector<uint8_t> own, uint16_t flags = 0) {
  TestSupport::TechItem item;
  item.category = category;
  item.index = index;
  // Numbers run one ahead of indexes: index 0 gets number 1.
  item.number = static_cast<uint8_t>(index + 1);
  item.flags = flags;
  item.own = std::move(own);
  return item;
}

// A ship hull: fuel, cargo, armour, hull value, then the slots.
inline TestSupport::TechItem ShipHull(uint8_t index, std::vector<Slot> cells, int16_t cargo = 0, uint16_t flags = 0) {
  return Item(0, index, Record(Fields([&](auto& w) { w.I16(300).I16(cargo).I16(40).I8(3); }), cells), flags);
}

// Category 12, against 0 for ship hulls, and only five bytes of fields before the slots. A dock of
// -1 stands for unlimited.
inline TestSupport::TechItem OrbitalHull(uint8_t index, std::vector<Slot> cells, int16_t dock) {
  return Item(12, index, Record(Fields([&](auto& w) { w.I16(dock).I16(500).I8(2); }), cells));
}

// Sets its state up in the test's game, which outlives it.
class SmallGame {
 public:
  // own: the (category, index) places the own player holds.
  SmallGame(TestSupport::TFreshGame& game, const std::vector<TestSupport::TechItem>& items,
            const std::vector<std::pair<uint8_t, uint8_t>>& own)
      : m_OldRoot(Game::RootPath), m_OldLang(Game::LangPath) {
    // Both paths are global. Their old values were taken in the initialiser list, before this
    // line, and the destructor puts them back.
    Game::RootPath = ORVANE_PROGRAM_DIR;
    Game::LangPath = m_Folder.File("TEXT/ENG").c_str();
    std::filesystem::create_directories(m_Folder.File("TEXT/ENG"));
    TestSupport::WriteFileBytes(m_Folder.File("TEXT/ENG/TECHNLGY.TXT"), kTexts);
    Game::InstallQtPictureLoader();
    const std::vector<uint8_t> section = TestSupport::TechSection(items);
    Game::TByteReader in(section);
    // The result is kept, not asserted, because gtest's ASSERT macros cannot be used in a
    // constructor; a test checks it itself.
    loaded = catalogue.Load(in);
    // Each mask bit gets its own text, so a caption shows which bits were read: mask 0x0004 is bit
    // 2, and the picture tests expect "one1" for one such item and "one12" for mask 0x2000, bit
    // 13.
    for (int k = 0; k < Game::lblSlotMaskCount; ++k) {
      Game::lblSlotMaskF[k] = ("one" + std::to_string(k)).c_str();
      Game::lblSlotMaskM[k] = ("many" + std::to_string(k)).c_str();
      Game::lblSlotMaskS[k] = ("S" + std::to_string(k)).c_str();
    }
    Game::lblTypeMineBlowF[0] = "Light field";
    Game::lblTypeMineBlowF[1] = "Heavy field";
    game.Server.ServerParams.MaxPlayers = 4;
    game.Server.ServerParams.UniverseSize = 1000;
    game.Server.ServerParams.UnitsPerYear = 1440;
    game.Server.HalfSectorSize = 50 * 1440;  // half a sector: 50 light years
    // The players must exist before the loop below, which reaches the own player through
    // SelfPlayer.
    players = std::make_unique<Game::TPlayers>(nullptr);
    Game::RaceRecord race;
    players->SetPlayer(std::make_unique<Game::TSelfPlayer>(1, race));
    players->SetPlayer(std::make_unique<Game::TPlayer>(2));
    game.PlayerState.SelfNumber = 1;
    // Catalogue items left out of the list stay unheld, which is how tests get a hull or component
    // the own player lacks.
    for (const auto& [c, i] : own)
      game.PlayerState.SelfPlayer->Technologies.AddItem(*game.PlayerState.SelfPlayer, c, i);
  }
  // Members are destroyed only after this body, so the players are released here by hand while the
  // paths still lead to the test's folder. The folder itself goes later, when LangPath no longer
  // names it.
  ~SmallGame() {
    players.reset();
    Game::RootPath = m_OldRoot;
    Game::LangPath = m_OldLang;
  }

  // Declared first, so it is already capturing while the constructor body loads the catalogue, and
  // it is destroyed last.
  TestSupport::CapturedReports reports{Game::Program()};
  // Declared before the players, so it outlives them even if the constructor throws partway.
  Game::TTechnology catalogue;
  std::unique_ptr<Game::TPlayers> players;
  bool loaded = false;

 private:
  TestSupport::TempDir m_Folder;
  Game::TString m_OldRoot, m_OldLang;
};

// A design on a hull with slot entries (category, index, count); index 255 empty.
inline std::unique_ptr<Game::TDesignItem> Design(bool ship, uint8_t hull,
                                                 const std::vector<Game::TDesignSlot>& entries) {
  auto design = std::make_unique<Game::TDesignItem>();
  // Bit 0 tells a ship from a starbase and the hull index sits above it: a ship on hull 5 gives
  // 11, a starbase on hull 0 gives 0. Indexes above 127 would not fit.
  design->Kind = static_cast<uint8_t>(hull << 1 | (ship ? 1 : 0));
  design->Slots = entries;
  design->SlotCount = static_cast<uint8_t>(entries.size());
  design->Name = "Test design";
  return design;
}

// The controls of the design window, by name.
struct Form {
  // Leaving out the build panel or the name label gives the other window layouts; pointers to
  // controls not made stay null, so a test must know which form it asked for.
  explicit Form(bool withBuild = true, bool withName = true) {
    widget.resize(800, 450);
    // Returns a plain QWidget*, so each caller casts back to the type it has just created.
    auto add = [](QWidget* control, const char* name, int w, int h) {
      control->setObjectName(name);
      control->resize(w, h);
      return control;
    };
    if (withName) name = static_cast<QLabel*>(add(new QLabel(&widget), "vName", 200, 20));
    else edit = static_cast<QLineEdit*>(add(new QLineEdit(&widget), "eName", 200, 20));
    canHold = static_cast<QLabel*>(add(new QLabel(&widget), "vCanHold", 300, 20));
    for (int k = 0; k < 4; ++k)
      costs[k] = static_cast<QLabel*>(add(new QLabel(&widget), ("vDMnr" + std::to_string(k)).c_str(), 50, 16));
    tech = static_cast<Platform::TImage*>(add(new Platform::TImage(&widget), "imgTech", 64, 64));
    picture = static_cast<Platform::TImage*>(add(new Platform::TImage(&widget), "imgSlots", 320, 320));
    summary = static_cast<Platform::TImage*>(add(new Platform::TImage(&widget), "vSummary", 200, 260));
    if (withBuild) {
      // The counters are children of this panel, not of the form itself, so they are found only by
      // a search that goes below direct children.
      QWidget* panel = add(new QWidget(&widget), "pnBuild", 200, 60);
      for (int k = 0; k < 3; ++k)
        counters[k] = static_cast<QLabel*>(add(new QLabel(panel),
                                               k == 0   ? "vBeBuild"
                                               : k == 1 ? "vWasIsBuild"
                                                        : "vIsUsed",
                                               50, 16));
    }
  }
  // Owns every control through Qt's parent links; the pointers below are only borrowed and must
  // not be deleted or used after the form is gone.
  QWidget widget;
  QLabel* name = nullptr;
  QLineEdit* edit = nullptr;
  QLabel* canHold = nullptr;
  QLabel* costs[4] = {};
  QLabel* counters[3] = {};  // vBeBuild, vWasIsBuild, vIsUsed
  Platform::TImage* tech = nullptr;
  Platform::TImage* picture = nullptr;
  Platform::TImage* summary = nullptr;
};

}  // namespace DesignTest
