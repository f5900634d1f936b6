// The settings dialog: four tabs, each editing a working copy (paramsdata.h)
// that its Save commits and its Undo throws away; both buttons are enabled
// while the copy differs from what is stored. Tab 0 holds the local settings
// and the language, tab 1 the update data and tab 2 the race name, password,
// emblem and player modes the server keeps (shown only while a game is
// loaded), tab 3 the skin. Created hidden at start and kept until the program
// ends; the main menu shows it with ShowParamsDialog.
#pragma once
#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "client/ui/dialogs/player/paramsdata.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QToolButton;

namespace Platform {
class TUpDown;
}

namespace Game {

class TFParams : public QDialog {
  Q_OBJECT

 public:
  explicit TFParams(QWidget* owner = nullptr);

  // Texts of the language: the captions, the unit labels, the skin list.
  void ApplyLanguage();

  void LoadParamsTab(int tab);
  void ShowParamsTab(int tab);
  void SaveParamsTab(int tab);
  void UpdateParamsButtons(int tab);
  void SelectSkin(const std::string& name);

  // Handlers.
  void FormActivate();
  void FormHide();
  bool ParamsTabsChanging();
  void ParamsTabsChange(int tab);
  void bnSetRepairClick();
  void cbSkinNameChange(int index);

  // The dialog's own fields.
  uint8_t SkinActive = 0;
  uint8_t Reopen = 0;
  TParamsData Data;
  std::string SelectedServer;
  std::string ChangeLangText;

  // How the questions and messages are asked (a test answers them itself):
  // the question answers QMessageBox::Yes, No or Cancel.
  std::function<int(const QString& title, const QString& text, bool withCancel)> Ask;
  std::function<void(const QString& title, const QString& text)> Inform;

  QTabWidget* ParamsTabs;
  QWidget *tbCommon, *tbUpdData, *tbPlayer, *tbSkins;
  QPushButton* bnSave[4];
  QPushButton* bnUndo[4];
  // Tab 0.
  QCheckBox* commonChecks[9];
  QLabel* commonLabels[5];
  QLineEdit* commonEdits[5];
  Platform::TUpDown* commonUpDowns[5];
  QLabel* commonUnits[5];
  QLabel* sLanguage;
  QComboBox* cbLanguage;
  QPushButton* bnSetRepair;
  // Tab 1.
  QGroupBox *gbPlanet, *gbFleet, *gbScan;
  QCheckBox* updateChecks[7];
  QLabel* updateLabels[2];
  QLineEdit* updateEdits[2];
  Platform::TUpDown* updateUpDowns[2];
  QLabel* updateUnits[2];
  // Tab 2.
  QLabel *sRaceName, *sLognName, *sPassword, *vLogin;
  QLineEdit *eRaceName, *ePassword;
  QWidget* RaceEmblem;
  Platform::TUpDown* udEmblems;
  QCheckBox* playerChecks[4];
  // Tab 3.
  QLabel *sSkinName, *sSkinHue, *sSkinSat;
  QComboBox* cbSkinName;
  QSlider *trkSkinHue, *trkSkinSat;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int ActiveTab() const;
  void RefreshSliderLabels();
  void eRaceNameChange();
  void ePasswordChange();
  bool AskSave(bool withCancel);
  int m_Filling = 0;
  int m_Tab = 0;  // the page shown before a change
  std::string m_HueStem, m_SatStem;
  QString m_NoSkin;
};

// Shows the dialog modally and, while it closed itself to switch the skin on
// or off, applies that switch and shows it again.
void ShowParamsDialog(TFParams* dialog);

}  // namespace Game
