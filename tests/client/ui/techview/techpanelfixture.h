// Surroundings of the technology panel tests: the shipped pictures (program
// folder) with a language folder of the test's own texts, a catalogue of
// chosen items, the own player (number 1) with research and one other player,
// and a form holding the panel's named controls.
#pragma once
#include <QLabel>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/model/players/players/players.h"
#include "client/model/players/players/research.h"
#include "client/model/players/tech/technology.h"
#include "client/ui/main/map/qtpictures.h"
#include "platform/gdi/canvas.h"
#include "platform/ui/imagecontrol.h"
#include "platform/ui/qtext.h"
#include "support/freshgame.h"
#include "support/qtapp.h"
#include "support/technology.h"
#include "support/tempdir.h"

namespace PanelTest {

inline TestSupport::TechItem Item(uint8_t category, uint8_t index, std::vector<uint8_t> own) {
  TestSupport::TechItem item;
  item.category = category;
  item.index = index;
  // Numbers count from 1 where indexes count from 0, so index 0 goes with the text key "ID01".
  item.number = static_cast<uint8_t>(index + 1);
  item.own = std::move(own);
  return item;
}

// The category record from field writes, e.g. Own([](auto& w) { w.I16(5); }).
template <typename F>
std::vector<uint8_t> Own(F write) {
  Game::TByteWriter w;
  write(w);
  return w.Take();
}

struct FormLayout {
  bool researchNeed = true;       // vReschCost and sReschCost
  bool descr = true;              // vDescr
  // Applies to the labels and imgTech; vDescr is left out through descr instead.
  const char* without = nullptr;  // a control left out
  QSize iconSize{64, 64};
  QSize descrSize{300, 220};
};

// SetUp prepares only the paths and the picture loader. A test has to call Load itself before it
// uses catalogue, research or players; MakeForm needs none of them.
class PanelFixture : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    // These paths are global, so they are saved before being changed and put back in TearDown for
    // the tests that follow.
    m_OldRoot = Game::RootPath;
    m_OldLang = Game::LangPath;
    Game::InstallQtPictureLoader();
    Game::RootPath = ORVANE_PROGRAM_DIR;
    Game::LangPath = m_Lang.Path().c_str();
  }
  void TearDown() override {
    // Released in the reverse of the order in which Load makes them, and while m_Game still
    // exists.
    players.reset();
    research.reset();
    catalogue.reset();
    Game::SetPictureLoader(nullptr);
    Game::RootPath = m_OldRoot;
    Game::LangPath = m_OldLang;
  }

  // Loads the catalogue with the texts given, then the players: the own
  // player (advantages A, disadvantages D) and player 2.
  void Load(const std::vector<TestSupport::TechItem>& items, const std::string& texts, uint16_t A = 0, uint16_t D = 0) {
    // Written before the catalogue is loaded, so that the texts are in place whenever names are
    // looked up.
    TestSupport::WriteFileBytes(m_Lang.File("TECHNLGY.TXT"), texts);
    catalogue = std::make_unique<Game::TTechnology>();
    // Kept in a variable of its own, so the bytes outlast the reader made on them.
    const std::vector<uint8_t> section = TestSupport::TechSection(items);
    Game::TByteReader in(section);
    ASSERT_TRUE(catalogue->Load(in));
    m_Game.Server.ServerParams.MaxPlayers = 4;
    research = std::make_unique<Game::TResearch>();
    players = std::make_unique<Game::TPlayers>(nullptr);
    Game::RaceRecord race;
    race.Advantage = A;
    race.Disadvantage = D;
    players->SetPlayer(std::make_unique<Game::TSelfPlayer>(1, race));
    players->SetPlayer(std::make_unique<Game::TPlayer>(2));
    // Has to agree with the number given to TSelfPlayer above.
    m_Game.PlayerState.SelfNumber = 1;
  }

  // A form with the information panel's controls.
  static std::unique_ptr<QWidget> MakeForm(const FormLayout& layout = {}) {
    auto form = std::make_unique<QWidget>();
    form->resize(640, 480);
    const auto label = [&](const std::string& name) {
      // Skips one control by its exact name, which lets a test see how the panel reacts to its
      // absence.
      if (layout.without != nullptr && name == layout.without) return;
      // The form is the parent and deletes its controls, so nothing else has to free them.
      auto* control = new QLabel(form.get());
      control->setObjectName(QString::fromStdString(name));
    };
    label("vFullName");
    label("vShortMemo");
    for (int i = 0; i < 6; ++i) {
      label("vFS" + std::to_string(i));
      label("sFS" + std::to_string(i));
    }
    for (int j = 0; j < 4; ++j) label("vMineral" + std::to_string(j));
    if (layout.researchNeed) {
      label("vReschCost");
      label("sReschCost");
    }
    // The icon is not a label and does not pass through the lambda, so the left-out name is
    // checked again here.
    if (layout.without == nullptr || std::string(layout.without) != "imgTech") {
      auto* icon = new Platform::TImage(form.get());
      icon->setObjectName("imgTech");
      icon->resize(layout.iconSize);
    }
    if (layout.descr) {
      auto* descr = new Platform::TImage(form.get());
      descr->setObjectName("vDescr");
      descr->resize(layout.descrSize);
    }
    return form;
  }

  static QLabel* Label(QWidget* form, const char* name) { return form->findChild<QLabel*>(name); }
  // findChild gives null for an absent control, so Text and Colour may be called only for labels
  // the form has.
  static std::string Text(QWidget* form, const char* name) { return Platform::FromQString(Label(form, name)->text()); }
  static Platform::TColor Colour(QWidget* form, const char* name) {
    // Reads the palette's text colour, so it sees a caption colour that was set through the
    // palette.
    return Platform::FromQColor(Label(form, name)->palette().color(QPalette::WindowText));
  }
  static Platform::TImage* Image(QWidget* form, const char* name) { return form->findChild<Platform::TImage*>(name); }

  // Declared first and therefore destroyed last, after the objects below that were made while it
  // was in force.
  TestSupport::TFreshGame m_Game;
  std::unique_ptr<Game::TTechnology> catalogue;
  std::unique_ptr<Game::TResearch> research;
  std::unique_ptr<Game::TPlayers> players;

 private:
  // Holds the test's TECHNLGY.TXT; LangPath points here until TearDown.
  TestSupport::TempDir m_Lang;
  Game::TString m_OldRoot;
  Game::TString m_OldLang;
};

}  // namespace PanelTest
