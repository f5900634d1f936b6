// The score window: the players' standings as a table with a few figures of
// the own empire, or as a chart of one score type over the game years for
// every player shown in the charts. Created hidden at start, kept until the
// program ends and shown modally from the main menu.
#pragma once
#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

#include "client/ui/main/frame/noticerouter.h"
#include "client/ui/tables/tablegrid.h"

class QComboBox;
class QFrame;
class QLabel;
class QMenu;

namespace Game {

class TFScore : public QWidget {
  Q_OBJECT

 public:
  explicit TFScore(QWidget* owner = nullptr);

  QFrame* Panel1 = nullptr;
  QComboBox* cbType = nullptr;
  QFrame* Panel2 = nullptr;
  TTableGrid* grScores = nullptr;
  QWidget* imgScore = nullptr;
  QLabel *sAge = nullptr, *vAge = nullptr, *sBudget = nullptr, *vBudget = nullptr, *sSupport = nullptr,
         *vSupport1 = nullptr, *vSupport2 = nullptr, *sSafeColonize = nullptr, *vSafeColonize = nullptr;
  QMenu* MSortOption = nullptr;

  void LoadTexts();
  void cbTypeChange();
  void FillTable();
  // Draws the chart of score type k into the chart picture.
  void DrawChart(uint32_t k);
  const QImage& Chart() const { return m_Chart; }
  TStatTable* Table() const { return m_pTable.get(); }
  void DropTable();
  // The legend lines of the last chart, in their order.
  const std::vector<QString>& LegendLines() const { return m_Legend; }

  int32_t m_nSafeColonize = 0;
  int32_t m_nSupportBase = 0;
  float m_fSupportRate = 0;

  // A model notice it subscribed to (through the main window's services).
  void OnNotify(uint8_t kind, uint8_t subKind, intptr_t value);

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // The notices it handles, with the main window's services while they exist.
  TNoticeSubscriptions m_Notices;
  void FormResize();
  void ComputeFigures();
  void ShowSortMenu(uint32_t column, QPoint global);

  QString m_sCaption, m_sTable, m_sGraph, m_sAsc, m_sDesc;
  std::vector<QString> m_sColTitle;
  std::unique_ptr<TStatTable> m_pTable;
  QImage m_Chart;
  std::vector<QString> m_Legend;
};

// The budget's colour: navy above 0; at 0 or below maroon when its absolute
// value passes ceil(0.7 x overdraft), yellow otherwise.
uint32_t BudgetColour(int32_t budget, int32_t overdraft);

}  // namespace Game
