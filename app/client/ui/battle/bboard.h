// The battle viewer (modal): its history page lists the battle records of a
// folder and shows the header of the chosen one (time, rounds, participants,
// memo) with buttons to save the memo, open the battle and delete the file;
// its show page replays the battle on the 14 x 14 board with the playback
// controls, the attack panel and the selected-token panel. The replay itself
// is TBattlePlayback, the drawing boarddraw.
//
// Created hidden at start and kept until the program ends. Opened from the
// main menu (no battle chosen: the list), by a fresh battle of the player
// (its battle), and through OpenBattleViewer by any window that offers a
// battle (the summary panel and the events window).
#pragma once
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <memory>
#include <string>

#include "client/foundation/base/tstring.h"
#include "client/model/world/battles/battle.h"
#include "client/ui/battle/battleplay.h"
#include "client/ui/battle/boarddraw.h"
#include "client/ui/main/frame/battleviewerlink.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;

namespace Game {

class TBattle;
class TSoundRender;
class TListObject;

// The small horizontal up-down of the speed: two arrows and a position.
class TSpeedUpDown : public QWidget {
  Q_OBJECT
 public:
  explicit TSpeedUpDown(QWidget* parent);
  int Position() const { return m_Position; }
  void SetPosition(int p);
  // One step: +1 right, -1 left (within the range, no wrap).
  void Click(int direction);
  int Min = 1, Max = 5;
 Q_SIGNALS:
  void Clicked();

 private:
  int m_Position = 1;
};

// An image control that reports its mouse presses.
class TBattleImage : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 Q_SIGNALS:
  void MouseDown(Qt::MouseButton button, QPoint at, QPoint global);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

// The dialogs the viewer opens that live in other windows' units: the
// battle-plan editor and the design preview of a participant's design. The
// game context implements them (orvane/gamecontext.cpp) and installs itself
// while the program runs; with none installed the buttons do nothing.
class TBattleViewerDialogs {
 public:
  virtual ~TBattleViewerDialogs() = default;
  // caption, owner, design index, fleet (null for a starbase)
  virtual void BattlePlan(QWidget* owner, const TString& caption, uint8_t design, TListObject* fleet) = 0;
  virtual void DesignPreview(QWidget* owner, const TBattleHistory& record, uint8_t player, uint8_t design,
                             QPoint at) = 0;
};
// The dialogs in force; null while none is installed.
TBattleViewerDialogs* BattleViewerDialogs();
void SetBattleViewerDialogs(TBattleViewerDialogs* dialogs);

class TFBattle : public QDialog, public TBattleSink {
  Q_OBJECT

 public:
  explicit TFBattle(QWidget* owner = nullptr);
  ~TFBattle() override;

  // Entry points of the rest of the client.
  void ForgetBattleObject();
  void RefreshBattleList();
  void OnBattleUpdated(const TBattleHistory& record);

  // Handlers, named after their controls.
  void FormShow();
  void FormHide();
  void BBoardTabsChange(int page);
  void fBattleListChange();
  void dBattleListClick(const QString& name);
  void eMemoChange();
  void bnSaveClick();
  void bnOpenClick();
  void bnDelete0Click();
  void bnDeleteClick();
  void bnBattlePlanClick();
  void imgBBoardMouseDown(Qt::MouseButton button, QPoint at, QPoint global);
  // An item of the neighbours menu: the stack of that token number, found
  // again on the board shown now (playback goes on while the menu is open).
  void MNeighboursClick(uint32_t tokenId, const std::string& record);
  void imgSInfoMouseDown(QPoint global);
  void AnimTimerTimer();
  void bnPlayClick();
  void bnPauseClick();
  void bnBackwardClick();
  void bnForwardClick();
  void chSBSmovingClick();
  void chSBSAttackClick();
  void udSpeedClick();

  void LoadBattleTexts();
  void SelectBattle(int page);
  void ResetBattleView();
  void UpdateBattlePlanButton();
  void UpdatePlaybackButtons();
  // The battle's file in the list (case-insensitive); false when absent.
  bool SelectFile(const std::string& name);
  std::string SelectedPath() const;
  // The neighbours menu's items of a cell: the tokens whose owner took part,
  // by their token numbers.
  std::vector<std::pair<uint32_t, TString>> NeighbourItems(int x, int y) const;

  // The sink of the engine.
  void SetCaption(const TString& text) override;
  void SetPhase(const TString& text, bool attack) override;
  void SetProgress(const TString& text) override;
  void ClearAttackPanel() override;
  void AttackLine(TPanelLine kind, const TString& text) override;
  void ShowMoveStep() override;
  void ShowAttackStep() override;
  void ShowRoundStart() override;
  void UpdateButtons() override { UpdatePlaybackButtons(); }
  bool RenderFrame(bool advance) override;
  void Paused() override;

  // State.
  uint32_t m_uGameId = 0;
  uint32_t m_uBattleId = 0;
  TBattle* m_pBattle = nullptr;
  TString m_sTitle;
  bool m_bBrowsing = false;
  std::string m_Folder;  // the folder the file list shows
  TBattlePlayback Play;
  std::unique_ptr<TBackBuffer2> Board;
  std::unique_ptr<TSoundRender> Sound;
  QImage BoardImage, AttackImage, SelectionImage;
  int AttackY = 0;

  // Controls.
  QTabWidget* BBoardTabs = nullptr;
  QWidget *tbHistory = nullptr, *tbShow = nullptr;
  QLabel *sBattleList = nullptr, *vTimeStamp = nullptr, *sRounds = nullptr, *vRounds = nullptr, *sRaces = nullptr,
         *vRaces = nullptr, *sMemo = nullptr, *sPhase = nullptr, *vPhase = nullptr, *sSpeed = nullptr,
         *vSpeed = nullptr, *sSelCoord = nullptr, *vSelCoord = nullptr;
  QListWidget *fBattleList = nullptr, *dBattleList = nullptr;
  QFrame *pnFileHistory = nullptr, *pnBBoard = nullptr;
  QLineEdit* eMemo = nullptr;
  QPushButton *bnSave = nullptr, *bnOpen = nullptr, *bnDelete0 = nullptr, *bnBattlePlan = nullptr,
              *bnBackward = nullptr, *bnPlay = nullptr, *bnForward = nullptr, *bnPause = nullptr;
  QToolButton* bnDelete = nullptr;
  QCheckBox *chSBSmoving = nullptr, *chSBSAttack = nullptr;
  TSpeedUpDown* udSpeed = nullptr;
  TBattleImage *imgBBoard = nullptr, *imgAInfo = nullptr, *imgSInfo = nullptr;
  QTimer* AnimTimer = nullptr;
  QMenu* MNeighbours = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  TBoardView View();
  void DrawSelection(int column, int row);
  void PlaceAfter(QLabel* caption, QWidget* value, int gap);
  void ShowImages();
  void FillFileList();
  // Deletes a record's file and lists the folder again, no row chosen.
  void RemoveFile(const std::string& path);

  int m_Updating = 0;  // programmatic updates in progress
  int m_Tag = 0;       // 1 after the first showing
  int m_Page = 0;
};

// The viewer window made at start (null before and after), as the world
// model, the battle objects, the main window and its panels reach it: the
// game context owns one and the program start installs it as both the
// battle host and the battle viewer link. Each request does nothing without
// the window.
class TBattleViewer final : public TBattleHost, public TBattleViewerLink {
 public:
  TFBattle* FBattle = nullptr;

  // Opens the viewer modally for a battle of the current game (0: the list
  // of stored battles) when it is not visible already. The main menu, the
  // battle summary panel and the events window call it.
  void Open(uint32_t battleId) override;
  bool ShowsLiveBattle(const TListObject* battle) override;
  void ForgetBattleObject() override;

  bool ViewerVisible() override;
  uint32_t ViewerBattleId() override;
  uint32_t ViewerGameId() override;
  void SetViewerBattle(uint32_t battle, uint32_t game) override;
  void OnBattleUpdated(TBattleHistory& record) override;
  void RefreshBattleList() override;
  bool MainWindowShown() override;
  uint8_t ServerVersionD() override;
};

// Opens the viewer through the battle viewer link installed (the events
// window's Show of a battle).
void OpenBattleViewer(uint32_t battleId);

}  // namespace Game
