// The about box: the version, the player's budget and rank and the counts of
// the objects the client knows (page 0), the network traffic of the current
// game refreshed once a second (page 1), and the developers and testers
// scrolling up over their pictures (pages 2 and 3). Made for one showing from
// the Help menu and deleted after it.
#pragma once
#include <QDialog>
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QTabWidget;
class QTimer;

namespace Game {

class TFAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TFAbout(QWidget* owner = nullptr);
  ~TFAbout() override;

  void ShowPage(int page);
  void AnimateTimerTimer();

  QTabWidget* AboutTabs;
  QWidget *tbClient, *tbNet, *tbDevelopers, *tbTesters;
  QLabel *imgTab1, *imgTab2, *imgTab3, *imgTab4;
  QLabel *vClnVersion, *sVersion, *vVersion, *sRank, *vRank, *sBudget, *vBudget, *vNetVersion;
  QTimer* AnimateTimer;

  // The box's own fields.
  std::string BudgetCaption;
  QImage DevelopersBackground, TestersBackground, Work;
  int32_t ScrollOffset = 0;
  std::vector<std::string> Testers, Developers;
  // The timer's interval as the pages use it: 0 stopped, 1000 the network
  // page, 30 a credits page.
  int Interval() const { return m_Interval; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetInterval(int ms);
  void FillNetPage();
  void CreditsTick(int page);
  void DrawCredits(int page);
  int m_Interval = 0;
  bool m_Russian = false;
};

// Creates the box, shows it modally and deletes it.
void ShowAboutBox(QWidget* owner);

}  // namespace Game
