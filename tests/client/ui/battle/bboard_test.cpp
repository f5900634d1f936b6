// The battle viewer window, headless: the history page and its memo, the
// tabs, opening and playing a battle on the board, deleting, and the
// neighbours of a cell.
#include "client/ui/battle/bboard.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/gametime.h"
#include "client/ui/battle/battlerecord.h"
#include "platform/gdi/colors.h"
#include "support/freshgame.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

using namespace Game;
using namespace BattleTest;

// Binary mode keeps every byte as it is on disk, so two readings can be compared by offset. A file
// that cannot be opened reads as an empty vector.
std::vector<uint8_t> ReadAllBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Answers the next message box with the button.
void AnswerNextBox(QMessageBox::StandardButton answer) {
  // Has to be called before the click that opens the box, because that click returns only once the
  // box is closed. The box's own event loop keeps the timer firing; ticks that find no active
  // message box do nothing, and the first one that finds it presses the button and gives up the
  // timer. The box must offer that button.
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    box->button(answer)->click();
    timer->deleteLater();
  });
  timer->start(10);
}

// Gives each test a temporary folder as the game path, fixed viewer settings and a server whose
// game number matches the records written here. Tests write their records first, then set the
// wanted battle and game on the window, and only then show it.
class BattleViewer : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    GamePath = temp.Path().c_str();
    LangPath = ORVANE_SOURCE_DIR "/data/TEXT/ENG";
    // The settings are global to the process, so the whole word is kept and put back in TearDown.
    savedSets = CommonSets;
    // Clears the csSound bit alone; the other bits stay as the process had them.
    CommonSets &= ~(1u << csSound);
    // The playback test expects the speed control to start at this value.
    BattleViewerSpeed = 5;
    BattleViewerMove = 0;
    BattleViewerAttack = 0;
    // The same number is written into every record and set as m_uGameId by the tests that open a
    // battle directly.
    m_Game.Server.ServerParams.StarMapId = 0x1234;
  }
  void TearDown() override {
    CommonSets = savedSets;
    GamePath = "";
    LangPath = "";
  }
  // Battle 77 of game 0x1234: two rounds of a blue stack closing in on a red
  // one and shooting it; the red stack's design is not in the record.
  std::string WriteBattle(const std::string& name = "77.BTL", int rounds = 2, const char* title = "Old memo") {
    // The record always says battle 77, whatever the file is called. With rounds at 0 the loop
    // below adds nothing and a record without rounds is written.
    TRecord record(77, 0x1234);
    std::snprintf(record.history.Title, sizeof record.history.Title, "%s", title);
    record.AddPlayer(1, "Blue", {{"Scout", 100}});
    record.AddPlayer(2, "Red", {});
    for (int r = 0; r < rounds; ++r) {
      TStream s;
      // Three events a round, which the phase display counts as "0/3" to "3/3". The blue stack
      // starts round r at x = 1 + r and moves to 2 + r: from 1 to 2 in round 0, then from 2 to 3
      // in round 1, so each round begins where the last one ended.
      s.Move(1, 1, static_cast<uint8_t>(2 + r), 3).Beam(2, 1, 2, 0, 30).Salvo(3, 2, 1, 4, 1, 0, 10);
      // The rounds are stamped 100, 101 and so on. Stacks 2 and 3 share cell (8, 3), which gives
      // the click test something to cycle through. Stack 3 belongs to player 9, who is never added
      // to the record, and stack 2 uses design 5, which Red does not have.
      record.AddRound(
          static_cast<uint32_t>(r), 100u + r,
          {{.id = 1, .owner = 1, .design = 0, .x = static_cast<uint8_t>(1 + r), .y = 3, .ships = {100, 100}},
           {.id = 2, .owner = 2, .design = 5, .x = 8, .y = 3, .ships = {100, 100, 100}},
           {.id = 3, .owner = 9, .design = 0, .x = 8, .y = 3, .ships = {10}}},
          1, 2, s.Bytes());
    }
    const std::string path = temp.File(name);
    record.Write(path);
    return path;
  }
  // Only the red, green and blue bits are compared, so a difference in alpha alone does not count.
  // An image without pixels gives false.
  static bool SomePixelOtherThan(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF)) return true;
    return false;
  }

  TestSupport::TFreshGame m_Game;
  TestSupport::TempDir temp;
  uint32_t savedSets = 0;
};

TEST_F(BattleViewer, TheHistoryPageListsRecordsAndSavesOnlyTheMemo) {
  const std::string path = WriteBattle();
  // The mixed-case extension must still be recognised, while notes.txt below must stay out of the
  // list.
  WriteBattle("older.BtL", 1, "");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the window lists the folder.
  std::ofstream(temp.File("notes.txt")) << "not a battle";
  TFBattle window;
  window.show();
  EXPECT_EQ(window.BBoardTabs->currentIndex(), 0);
  EXPECT_EQ(window.windowTitle(), "Battle history");
  ASSERT_EQ(window.fBattleList->count(), 2);
  EXPECT_EQ(window.fBattleList->item(0)->text(), "77.BTL");
  EXPECT_EQ(window.fBattleList->item(1)->text(), "older.BtL");
  EXPECT_FALSE(window.pnFileHistory->isVisible());

  window.fBattleList->setCurrentRow(0);
  EXPECT_TRUE(window.pnFileHistory->isVisible());
  EXPECT_EQ(window.vRounds->text(), "2");
  EXPECT_EQ(window.vRaces->text(), "2");
  EXPECT_EQ(window.eMemo->text(), "Old memo");
  // The date shown is that of the first round, stamped 100, not of the second, stamped 101.
  EXPECT_EQ(window.vTimeStamp->text().toStdString(), FormatGameDate(100));
  EXPECT_TRUE(window.BBoardTabs->isTabVisible(1));
  EXPECT_TRUE(window.bnOpen->isEnabled());
  EXPECT_FALSE(window.bnSave->isEnabled());

  // Typing enables Save; the loaded text again disables it.
  window.eMemo->setText("Old memo!");
  EXPECT_TRUE(window.bnSave->isEnabled());
  window.eMemo->setText("Old memo");
  EXPECT_FALSE(window.bnSave->isEnabled());
  // Read after the edits above but before Save, so it also serves as the reference for what saving
  // may change.
  const std::vector<uint8_t> before = ReadAllBytes(path);
  window.eMemo->setText("The siege of Vega");
  window.bnSave->click();
  EXPECT_FALSE(window.bnSave->isEnabled());
  const std::vector<uint8_t> after = ReadAllBytes(path);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    // The memo occupies bytes 22 to 71, 50 in all. Everything outside that range must be
    // untouched, and the size check above rules out a file that grew or shrank.
    if (i < 22 || i >= 72) {
      ASSERT_EQ(after[i], before[i]) << i;
    }
  }
  // The string is read up to the first zero byte, so this also checks that the new text is
  // terminated: its 17 characters fill bytes 22 to 38 and the zero is at 39.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.data()) + 22), "The siege of Vega");

  // A record without rounds cannot be opened.
  window.fBattleList->setCurrentRow(1);
  EXPECT_TRUE(window.pnFileHistory->isVisible());
  EXPECT_EQ(window.vRounds->text(), "1");
  window.close();
}

TEST_F(BattleViewer, ARecordWithoutRoundsHidesTheShowPage) {
  WriteBattle("5.BTL", 0);
  TFBattle window;
  window.show();
  window.fBattleList->setCurrentRow(0);
  EXPECT_TRUE(window.pnFileHistory->isVisible());
  EXPECT_EQ(window.vRounds->text(), "0");
  // The record can still be looked at and its memo page shows, but there is no round to put on a
  // board, so both ways to the show page are closed.
  EXPECT_FALSE(window.BBoardTabs->isTabVisible(1));
  EXPECT_FALSE(window.bnOpen->isEnabled());
}

TEST_F(BattleViewer, ABattleWhoseFileIsMissingOpensTheEmptyHistoryPage) {
  WriteBattle();
  TFBattle window;
  // No record carries this number. Showing the window then falls back to the history page with
  // nothing selected, even though 77.BTL is there to be listed, and resets the number to 0.
  window.m_uBattleId = 999;
  window.show();
  EXPECT_EQ(window.BBoardTabs->currentIndex(), 0);
  EXPECT_EQ(window.fBattleList->currentItem(), nullptr);
  EXPECT_FALSE(window.pnFileHistory->isVisible());
  EXPECT_EQ(window.m_uBattleId, 0u);
}

TEST_F(BattleViewer, AChosenBattlePlaysRoundByRoundOnTheBoard) {
  WriteBattle();
  TFBattle window;
  // Both numbers must be set before show(), which uses them to decide which page comes up and
  // which record is loaded.
  window.m_uBattleId = 77;
  window.m_uGameId = 0x1234;
  window.show();
  ASSERT_EQ(window.BBoardTabs->currentIndex(), 1);
  // The timer runs as soon as the show page is up, even though playback has not started and Pause
  // is still disabled.
  EXPECT_TRUE(window.AnimTimer->isActive());
  EXPECT_TRUE(window.windowTitle().endsWith("round 1 of 2")) << window.windowTitle().toStdString();
  EXPECT_EQ(window.vPhase->text(), "0/3");
  EXPECT_EQ(window.udSpeed->Position(), 5);
  EXPECT_FALSE(window.bnPause->isEnabled());
  EXPECT_FALSE(window.bnBackward->isEnabled());
  ASSERT_TRUE(window.bnPlay->isEnabled());
  // The board: the grid in the button face, the red stack's missing design
  // as the sheet's default picture at (8, 3), nothing at an empty cell.
  const QImage start = window.BoardImage.copy();
  // Cells are 35 pixels apart, so x = 34 is the last column of the first cell, where the grid line
  // runs.
  EXPECT_EQ(start.pixel(34, 5) & 0xFFFFFF, Platform::ToQRgb(Platform::clBtnFace) & 0xFFFFFF);
  // The 32 by 24 area starts one pixel inside cell (8, 3), at (281, 106), and must hold something
  // that is not black.
  EXPECT_TRUE(SomePixelOtherThan(start.copy(8 * 35 + 1, 3 * 35 + 1, 32, 24), qRgb(0, 0, 0)));

  window.bnPlay->click();
  EXPECT_TRUE(window.bnPause->isEnabled());
  EXPECT_FALSE(window.bnDelete->isEnabled());
  bool sawAttack = false, sawSalvo = false;
  // The timer's handler is called directly, so the test does not wait for real time. The limit of
  // 200 ticks turns a playback that never ends into a failed check below instead of a hang.
  for (int tick = 0; tick < 200 && window.Play.m_bPlaying; ++tick) {
    window.AnimTimerTimer();
    // Both effects are visible only during some ticks, so what was seen is gathered over the whole
    // playback.
    sawAttack |= window.sPhase->text() == "Firing" &&
                 SomePixelOtherThan(window.AttackImage, Platform::ToQRgb(Platform::clBtnFace));
    sawSalvo |= !window.Play.m_Shots.empty();
  }
  EXPECT_FALSE(window.Play.m_bPlaying);
  // Rounds count from 0 here and from 1 in the title. One press of Play carried on from the first
  // round into the second and stopped at its end.
  EXPECT_EQ(window.Play.m_iRound, 1);
  EXPECT_EQ(window.vPhase->text(), "3/3");
  EXPECT_TRUE(window.windowTitle().endsWith("round 2 of 2")) << window.windowTitle().toStdString();
  EXPECT_TRUE(sawAttack);
  EXPECT_TRUE(sawSalvo);
  EXPECT_TRUE(window.bnDelete->isEnabled());
  EXPECT_FALSE(window.bnPlay->isEnabled());
  EXPECT_TRUE(window.bnBackward->isEnabled());
  // The red stack fired last and is selected; its panel shows it.
  EXPECT_EQ(window.vSelCoord->text(), "(9:4)");
  EXPECT_NE(window.BoardImage, start);
  EXPECT_TRUE(SomePixelOtherThan(window.SelectionImage, Platform::ToQRgb(Platform::clBtnFace)));

  // Leaving the show page stops the timer.
  window.BBoardTabs->setCurrentIndex(0);
  EXPECT_FALSE(window.AnimTimer->isActive());
  window.close();
}

TEST_F(BattleViewer, ClicksCycleTheCellAndTheMenuListsParticipantsOnly) {
  WriteBattle();
  TFBattle window;
  window.m_uBattleId = 77;
  window.m_uGameId = 0x1234;
  window.show();
  // All three clicks fall in cell (8, 3): x = 283, 310 and 290 all give 8 when divided by 35, and
  // y = 108, 135 and 115 give 3. Repeated clicks walk through the stacks of the cell and return to
  // the first after the last.
  window.imgBBoardMouseDown(Qt::LeftButton, QPoint(8 * 35 + 3, 3 * 35 + 3), QPoint());
  ASSERT_NE(window.Play.m_pSelToken, nullptr);
  EXPECT_EQ(window.Play.m_pSelToken->Id, 2u);
  window.imgBBoardMouseDown(Qt::LeftButton, QPoint(8 * 35 + 30, 3 * 35 + 30), QPoint());
  EXPECT_EQ(window.Play.m_pSelToken->Id, 3u);
  window.imgBBoardMouseDown(Qt::LeftButton, QPoint(8 * 35 + 10, 3 * 35 + 10), QPoint());
  EXPECT_EQ(window.Play.m_pSelToken->Id, 2u);
  // Coordinates are shown counted from 1, so cell (8, 3) reads 9:4.
  EXPECT_EQ(window.vSelCoord->text(), "(9:4)");
  // Player 9 took no part: only the red stack is offered.
  const auto items = window.NeighbourItems(8, 3);
  ASSERT_EQ(items.size(), 1u);
  // The question marks stand in for the design missing from the record, and 3 is the number of
  // ships in the stack.
  EXPECT_EQ(std::string(items[0].second.c_str()), "Red - ??? * 3");
  EXPECT_TRUE(window.NeighbourItems(0, 0).empty());
  // Clicks below and right of the board fall into its last cells.
  window.imgBBoardMouseDown(Qt::LeftButton, QPoint(489, 489), QPoint());
  // In whole numbers 489 / 35 is 13, on both axes.
  EXPECT_EQ(window.Play.m_iSelX, 13);
  EXPECT_EQ(window.Play.m_iSelY, 13);
}

// The playback goes on while the neighbours menu is open: the next round's
// tokens replace those the menu was made from. An item selects the stack of
// its token number on the board shown now.
TEST_F(BattleViewer, TheNeighboursMenuOutlivesTheRoundItWasMadeFrom) {
  WriteBattle();
  TFBattle window;
  window.m_uBattleId = 77;
  window.m_uGameId = 0x1234;
  window.show();
  ASSERT_EQ(window.BBoardTabs->currentIndex(), 1);
  const auto items = window.NeighbourItems(8, 3);
  ASSERT_EQ(items.size(), 1u);
  // The number is kept rather than a token pointer, since loading a round replaces the tokens.
  const uint32_t id = items.front().first;
  // The call returns with the menu still open, so its action can be kept and triggered later.
  window.imgBBoardMouseDown(Qt::RightButton, QPoint(8 * 35 + 3, 3 * 35 + 3), QPoint());
  ASSERT_EQ(window.MNeighbours->actions().size(), 1);
  QAction* item = window.MNeighbours->actions().first();
  window.MNeighbours->hide();
  // The same round loaded afresh, then the next: new tokens each time.
  ASSERT_TRUE(window.Play.LoadBattleRound(0));
  ASSERT_TRUE(window.Play.LoadBattleRound(1));
  // Looks the stack up again by number through the chains of every cell. Stack 2 is part of both
  // rounds, so it has a token in the newly loaded one.
  const TBBToken* now = nullptr;
  for (int x = 0; x < BoardSide; ++x)
    for (int y = 0; y < BoardSide; ++y)
      for (const TBBToken* t = window.Play.Round()->Head(x, y); t != nullptr; t = t->Next)
        if (t->Id == id) now = t;
  // Without clearing it, a selection left from before could satisfy the check although the item
  // did nothing.
  window.Play.m_pSelToken = nullptr;
  item->trigger();
  EXPECT_EQ(window.Play.m_pSelToken, now);
  window.close();
}

TEST_F(BattleViewer, DeletingAsksFirstAndThenLeavesTheWayItCame) {
  const std::string path = WriteBattle();
  {
    // The inner scope destroys this window before the record is written again for the second half.
    TFBattle window;
    window.show();
    window.fBattleList->setCurrentRow(0);
    AnswerNextBox(QMessageBox::Cancel);
    window.bnDelete0->click();
    EXPECT_TRUE(std::filesystem::exists(path));
    AnswerNextBox(QMessageBox::Ok);
    window.bnDelete0->click();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(window.fBattleList->count(), 0);
    EXPECT_FALSE(window.pnFileHistory->isVisible());
    // Deleting from the history page only empties the list; the window stays open.
    EXPECT_TRUE(window.isVisible());
  }
  // Opened for the battle, deleting from the show page closes the window.
  WriteBattle();
  TFBattle window;
  window.m_uBattleId = 77;
  window.m_uGameId = 0x1234;
  window.show();
  ASSERT_EQ(window.BBoardTabs->currentIndex(), 1);
  AnswerNextBox(QMessageBox::Ok);
  window.bnDelete->click();
  EXPECT_FALSE(std::filesystem::exists(path));
  // Here the battle was the reason for opening the window, so nothing is left to return to.
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
