/*
 * Checks the two small production pickers, one for a target planet and one for an alias letter.
 * Each is first driven as a plain dialog object: its fields are preset, FormShow fills the
 * controls, and the test reads them back. It is then driven through the function that callers use,
 * which blocks in a modal dialog, so the answer has to be scheduled before the call. The chosen
 * value comes back through a reference that changes on OK and keeps its value on Escape. The last
 * part reaches the alias picker through the interface installed for the production model.
 */
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/players/players/players.h"
#include "client/model/players/production/productionqueue.h"
#include "client/model/world/planets/planetnames.h"
#include "client/ui/dialogs/designs/daliace.h"
#include "client/ui/dialogs/production/prodpickers.h"
#include "client/ui/dialogs/production/setdirct.h"
#include "platform/text/textfolder.h"
#include "support/freshgame.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

using namespace Game;

class Pickers : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    // Three planets with three names make 0 to 2 the valid numbers, and the count and the list
    // have to match.
    m_Game.Server.ServerParams.PlanetCount = 3;
    m_Game.World.PlanetNames = {"Alpha", "Beta", "Gamma"};
  }
  // Runs work on the modal dialog once it is up.
  static void WhenModal(std::function<void(QWidget*)> work) {
    // The zero timer fires only once an event loop runs, which here is the dialog's own. It must
    // therefore be set before the blocking call. If no modal widget is up at that moment, work is
    // skipped and a dialog opened later would wait for an answer.
    QTimer::singleShot(0, qApp, [work] {
      if (QWidget* modal = QApplication::activeModalWidget()) work(modal);
    });
  }
  static void Escape(QWidget* w) {
    // The key goes straight to the dialog and is handled before sendEvent returns, so keyboard
    // focus plays no part.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &key);
  }

  TestSupport::TFreshGame m_Game;
};

TEST_F(Pickers, TargetPlanetNumberShowsTheNameAndGuardsOK) {
  TFSetDirect dialog;
  // Both members have to be set before FormShow, which uses them. The planet's own number stands
  // for no redirection, so the field starts empty and the label shows the text given here.
  dialog.m_PlanetNumber = 1;
  dialog.m_sDirDisable = "no redirection";
  dialog.FormShow();
  EXPECT_TRUE(dialog.eIdPlanet->text().isEmpty());
  EXPECT_EQ(dialog.sName->text(), "no redirection");
  EXPECT_TRUE(dialog.bnOK->isEnabled());

  struct Case {
    const char* typed;
    const char* name;
    bool ok;
  } cases[] = {
      {"2", "Gamma", true}, {"1", "no redirection", true}, {"3", "???", false},
      {"-1", "???", false}, {" 0xyz", "Alpha", true},      {"abc", "Alpha", true},
  };
  for (const Case& c : cases) {
    dialog.eIdPlanet->setText(c.typed);
    EXPECT_EQ(dialog.sName->text().toStdString(), c.name) << c.typed;
    EXPECT_EQ(dialog.bnOK->isEnabled(), c.ok) << c.typed;
  }
  EXPECT_EQ(dialog.eIdPlanet->maxLength(), 5);
}

// The picker has no texts of its own for its Exit button and its no-target
// text: they are the research window's and the production window's, whatever
// a section of its own name would say.
TEST_F(Pickers, TargetPlanetTakesItsTextsFromTheResearchAndProductionSections) {
  // The folder is static so that the lambda below can use it without a capture.
  static TestSupport::TempDir folder;
  ASSERT_TRUE(TestSupport::WriteFileBytes(folder.File("CONTROLS.TXT"),
                                          "[FSetDirect]\nbnOK=Take\nbnExit=Own exit\nsDirDisable=own no target\n"
                                          "[FResearch]\nbnExit=Leave\n"
                                          "[FPlanetProduct]\nsDirDisable=(stays here)\n"));
  Platform::SetLanguageFolderSource([] { return folder.Path(); });
  // The language source is global, so the guard clears it however the test ends, even when an
  // ASSERT leaves early. Being declared before the dialog, it is also destroyed after it.
  struct TRestore {
    ~TRestore() { Platform::SetLanguageFolderSource(nullptr); }
  } restore;
  // The dialog takes its texts while it is built, so the source must already be set.
  TFSetDirect dialog;
  EXPECT_EQ(dialog.bnOK->text().toStdString(), "Take");
  EXPECT_EQ(dialog.bnExit->text().toStdString(), "Leave");
  EXPECT_EQ(dialog.m_sDirDisable.toStdString(), "(stays here)");
  dialog.FormShow();
  EXPECT_EQ(dialog.sName->text().toStdString(), "(stays here)");
  // A planet's name is shown as it is.
  m_Game.World.PlanetNames[2] = "<b>R&D</b>";
  dialog.eIdPlanet->setText("2");
  EXPECT_EQ(dialog.sName->text().toStdString(), "<b>R&D</b>");
  // With Qt's automatic format the label would treat the tags in this name as markup and not show
  // them.
  EXPECT_EQ(dialog.sName->textFormat(), Qt::PlainText);
}

TEST_F(Pickers, TargetPlanetAnswers) {
  uint32_t id = 1;
  // OK on the empty field keeps the preset number.
  WhenModal([](QWidget* w) { w->findChild<QPushButton*>("bnOK")->click(); });
  EXPECT_TRUE(PickTargetPlanet(nullptr, "Route", id));
  EXPECT_EQ(id, 1u);
  WhenModal([](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Route");
    // 12 is beyond the last planet and blocks OK; the second text, read as 2, has to release it
    // again, since a click on a disabled button does nothing.
    w->findChild<QLineEdit*>("eIdPlanet")->setText("12ab");
    w->findChild<QLineEdit*>("eIdPlanet")->setText("2zz");
    w->findChild<QPushButton*>("bnOK")->click();
  });
  EXPECT_TRUE(PickTargetPlanet(nullptr, "Route", id));
  EXPECT_EQ(id, 2u);
  WhenModal([](QWidget* w) {
    // The typed 0 is a valid choice, yet Escape discards it and id stays 2.
    w->findChild<QLineEdit*>("eIdPlanet")->setText("0");
    Escape(w);
  });
  EXPECT_FALSE(PickTargetPlanet(nullptr, "Route", id));
  EXPECT_EQ(id, 2u);
}

TEST_F(Pickers, AliasLetterChoice) {
  m_Game.Server.ServerParams.MaxPlayers = 2;
  auto players = std::make_unique<TPlayers>(nullptr);
  RaceRecord race;
  players->SetPlayer(std::make_unique<TSelfPlayer>(1, race));
  auto design = std::make_unique<TDesignItem>();
  design->Name = "Scout";
  design->Alias = 'C';
  // The design sits in slot 4 and carries the letter C; the list below must show both facts in one
  // entry.
  PlayerState().SelfPlayer->Designs.SetDesign(4, std::move(design));

  TFDesignAliace dialog;
  dialog.m_Letter = 'C';
  dialog.FormShow();
  ASSERT_EQ(dialog.cbAliaces->count(), 26);
  EXPECT_EQ(dialog.cbAliaces->itemText(0), "{A}");
  EXPECT_EQ(dialog.cbAliaces->currentText(), "{C} = Scout");
  // An entry's data holds the letter in the low byte and the design's slot above it: 67 + 4 x 256
  // = 1091. The shift binds tighter than the bitwise or.
  EXPECT_EQ(dialog.cbAliaces->currentData().toInt(), 'C' | 4 << 8);
  EXPECT_TRUE(dialog.bnOK->isEnabled());
  // The dialog itself is never shown here, so the button is asked whether it would be visible
  // within it.
  EXPECT_FALSE(dialog.bnSend->isVisibleTo(&dialog));

  // The production code's picker: a letter another design carries is taken
  // without a question; Escape cancels.
  uint8_t letter = 255;
  // The preset 255 is no letter, so the list stands on its first entry. Index 2 is then C, the
  // letter Scout carries.
  WhenModal([](QWidget* w) {
    auto* list = w->findChild<QComboBox*>("cbAliaces");
    EXPECT_EQ(list->currentIndex(), 0);
    list->setCurrentIndex(2);
    w->findChild<QPushButton*>("bnOK")->click();
  });
  EXPECT_TRUE(PickAliasLetter(nullptr, "Design entry", letter));
  EXPECT_EQ(letter, 'C');
  WhenModal([](QWidget* w) { Escape(w); });
  EXPECT_FALSE(PickAliasLetter(nullptr, "Design entry", letter));
  EXPECT_EQ(letter, 'C');

  // Installed, the dialogs answer the production model's questions.
  InstallProductionPickers(nullptr);
  // OK without touching the list must return the preset letter, so E comes back unchanged.
  WhenModal([](QWidget* w) { w->findChild<QPushButton*>("bnOK")->click(); });
  uint8_t chosen = 'E';
  ASSERT_NE(ProductionPickers(), nullptr);
  EXPECT_TRUE(ProductionPickers()->PickAliasLetter("x", chosen));
  EXPECT_EQ(chosen, 'E');
  RemoveProductionPickers();
  EXPECT_EQ(ProductionPickers(), nullptr);
  players.reset();
}

}  // namespace
