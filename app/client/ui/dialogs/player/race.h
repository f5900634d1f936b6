// The race wizard: the modal window in which a player designs a race in five
// steps (name and looks, environment, economy, advantages, research), opens and
// saves race files, and sees the race points left and the share of habitable
// planets at once. Created at start and kept until the program ends; it also
// keeps the race-file state that every race file load and save updates (the
// current title, its file dialogs' folders, its read-only flag).
// The rules live in racelogic.h; this class lays them out.
#pragma once
#include <QDialog>
#include <functional>
#include <string>

#include "client/foundation/config/racerecord.h"
#include "client/session/racefile.h"
#include "client/ui/dialogs/player/racelogic.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class QToolButton;

namespace Platform {
class TUpDown;
}

namespace Game {

class TEnvironmentGauge;

class TFRaceWizard : public QDialog, public TRaceFileListener {
  Q_OBJECT

 public:
  enum : int { mrOk = 1, mrCancel = 2 };

  explicit TFRaceWizard(QWidget* owner = nullptr);

  // The race-file state.
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return m_ReadOnly; }
  void UpdateCaption();
  // What a race file load or save tells the wizard.
  void RaceFileLoaded(const std::string& name) override;
  void RaceFileSaved(const std::string& path) override;

  void RaceToControls(const RaceRecord& race);
  void ControlsToRace(RaceRecord& race) const;
  void UpdateRacePoints();
  // The own record: the race as last loaded or saved.
  RaceRecord OwnRace;
  std::string Title;
  std::string OpenFolder, SaveFolder;
  // The file name the save dialog held at its last use.
  std::string SaveFileName;

  // Texts of the language and the control captions.
  void ApplyLanguage();

  // Handlers.
  void FormActivate();
  void bnPrevClick();
  void bnNextClick();
  void bnOpenClick();
  void bnFinishClick();
  void bnCancelClick();
  void rbRaceClick(int type);
  void chAdvantageClick(int i);
  void chDisadvantClick(int j);
  void chEnvImmuneClick(int i);
  // button: 0 left, 1 right, 2 growth, 3 shrink; i the parameter.
  void EnvButtonDown(int i, int button);
  void EnvButtonUp();
  void RefreshTerraformTimer();

  // Message boxes and file dialogs; a test may answer them itself. The
  // message box gets (title, text, confirm) and answers the modal result; the
  // file dialogs get the initial folder and file name and answer the chosen
  // path, empty when cancelled.
  std::function<int(const QString& title, const QString& text, bool confirm)> MessageDlg;
  std::function<std::string(const std::string& folder, const std::string& name)> AskOpenFile;
  std::function<std::string(const std::string& folder, const std::string& name)> AskSaveFile;

  // The controls as a plain value (what racelogic works on).
  TRaceControls Controls() const;

  QLabel* plRmdPoint;
  QTabWidget* WizardTabs;
  QWidget *TabStep1, *TabStep2, *TabStep3, *TabStep4, *TabStep5;
  QPushButton *bnOpen, *bnCancel, *bnPrev, *bnNext, *bnFinish;
  QTimer* RefreshTerraform;
  // Step 1.
  QLabel *sRaceName, *sLognName, *sPassword, *sEmblem, *sStyle, *sRmdSent;
  QLineEdit *eRaceName, *eLognName, *ePassword;
  QGroupBox* gbRaces;
  QRadioButton* rbRace[RaceTypeCount];
  QLabel *RaceEmblem, *RaceStyle;
  Platform::TUpDown *udEmblems, *udStyles;
  QComboBox* cbRmdSent;
  // Step 2.
  QLabel* sEnv[3];
  QToolButton *bnEnvLeft[3], *bnEnvRight[3], *bnEnvGrowth[3], *bnEnvShrink[3];
  TEnvironmentGauge* gEnv[3];
  QCheckBox* chEnvImmune[3];
  QLabel *sEnvMin[3], *sEnvTo[3], *sEnvMax[3];
  QLabel *s1MaxGrowthYRate, *sHabPlanets, *sHabTerr, *vHabPlanets, *vHabTerr;
  QLineEdit* eMaxGrowthYRate;
  Platform::TUpDown* udMaxGrowthYRate;
  // Step 3.
  QLabel* sEconomy[7];
  QLineEdit* eEconomy[7];
  Platform::TUpDown* udEconomy[7];
  // Step 4.
  QGroupBox *gbAdvantage, *gbDisadvant;
  QCheckBox* chAdvantage[RaceAdvantageCount];
  QCheckBox* chDisadvant[RaceDisadvantageCount];
  // Step 5.
  QGroupBox* gbFS[6];
  QRadioButton *rbFSextra[6], *rbFSstandard[6], *rbFSless[6];

  // The auto-repeat of the environment buttons.
  TAutoRepeat Repeat;

 protected:
  // Closing the window is Cancel.
  void reject() override { bnCancelClick(); }
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildStep1();
  void BuildStep2();
  void BuildStep3();
  void BuildStep4();
  void BuildStep5();
  void LoginEditChanged(QLineEdit* edit);
  void RaceNameChanged();
  void EnvironmentChanged(int i);
  void EnvStep(int i, int button);
  void ApplyPairs(const TRaceControls& controls);
  int Message(const QString& title, const QString& text, bool confirm);
  std::string SaveDialog();

  std::string m_Caption, m_CaptionRO, m_PointsPrefix;
  bool m_ReadOnly = false;
  bool m_Updating = false;
};

// The wizard's doors, installed by the program start with the wizard it made
// (null: the door does nothing, or answers Cancel).
// The main menu's race wizard item: the last race file, shown modally.
void ShowRaceWizard(TFRaceWizard* wizard);
// The main menu's view race item: the open game's record, read-only.
void ViewRaceInWizard(TFRaceWizard* wizard);
// The server list's Register: the record (the last race file) shown in the
// wizard; after Finish the record becomes the wizard's own. The modal result.
int RegisterRaceInWizard(TFRaceWizard* wizard, RaceRecord& record);
// The login of a game folder without PLAYER.INI: the record (the last race
// file) in the wizard, then login and password asked by the login repair
// dialog; after OK the record becomes the wizard's own. The modal result.
int RepairLoginInWizard(TFRaceWizard* wizard, RaceRecord& record);

}  // namespace Game
