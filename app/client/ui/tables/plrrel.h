// The relations window: the other players with the relation towards each,
// the five refusals, whether each is drawn in the score charts and in which
// colour. Relations and refusals are edited on a copy and sent together;
// chart visibility and colour are kept locally. It also sends the visible
// part of the star map to a player. Created hidden at start, shown modally.
#pragma once
#include <QWidget>
#include <memory>
#include <vector>

#include "client/ui/main/frame/noticerouter.h"
#include "client/ui/tables/dipinfo.h"
#include "client/ui/tables/tablegrid.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace Game {

class TFPlayerRel : public QWidget {
  Q_OBJECT

 public:
  explicit TFPlayerRel(QWidget* owner = nullptr);

  TTableGrid* grPlayers = nullptr;
  QGroupBox *gbRel = nullptr, *gbStat = nullptr;
  QRadioButton* rbRel[4] = {};
  QLabel* ssRel[5] = {};
  QLabel* vsRel[5] = {};
  QLabel* ssTotal = nullptr;
  QLabel* vsTotal = nullptr;
  QCheckBox *chShowScore = nullptr, *chDenidMail = nullptr, *chDenidMap = nullptr, *chDenidMarker = nullptr,
            *chDenidPMarker = nullptr, *chDenidRcvFleet = nullptr;
  QPushButton *bnColor = nullptr, *bnSendMap = nullptr, *bnSend = nullptr, *bnExit = nullptr;
  QMenu* MSortOption = nullptr;

  void LoadTexts();
  void Refresh();
  // The grid as wide as its columns (none behind a scroll), the controls
  // beside it and the window's edge moved with it.
  void FitGrid();
  void SyncRowControls(int32_t row);
  void rbRelClick(int32_t relation);
  void DenyClick(uint8_t bit, bool on);
  void chShowScoreClick(bool on);
  // Gives the current row's player the colour; black and white are refused.
  void SetRowColour(uint32_t colour);
  void SetRowColour(int32_t row, uint32_t colour);
  void bnColorClick();
  void bnSendMapClick();
  void bnSendClick();
  TStatTable* Table() const { return m_pTable.get(); }
  void DropTable();
  const TPlayersDiplomacyInfo* Edited() const { return m_pEdited.get(); }
  const TPlayersDiplomacyInfo* Baseline() const { return m_pBaseline.get(); }

  // A model notice it subscribed to (through the main window's services).
  void OnNotify(uint8_t kind, uint8_t subKind, intptr_t value);

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // The notices it handles, with the main window's services while they exist.
  TNoticeSubscriptions m_Notices;
  struct TRowPlayer {
    TDiplomacyEntry* edited = nullptr;
    const TDiplomacyEntry* baseline = nullptr;
  };
  TRowPlayer RowPlayer(int32_t row);
  void MarkBold(int32_t relation);
  void ShowCounts(bool withLimit);
  void ShowSortMenu(uint32_t column, QPoint global);

  std::vector<QString> m_sColTitle;
  QString m_sAsc, m_sDesc, m_sConfirm;
  std::unique_ptr<TStatTable> m_pTable;
  std::unique_ptr<TPlayersDiplomacyInfo> m_pBaseline, m_pEdited;
  bool RowSyncGuard = false;
};

// A relation cell's text: the label, marked "*" when it differs from the
// server's (a friendly over an allied is the allied label, unmarked).
std::string RelationCellText(uint8_t edited, uint8_t baseline);

}  // namespace Game
