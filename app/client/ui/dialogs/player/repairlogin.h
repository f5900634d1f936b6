// The login repair dialog: asks for the login and the password when the client
// has logged in to a server whose game folder holds no PLAYER.INI, so that the
// game's race record can be rebuilt. It edits the login and password of the
// race wizard's own record; made for one showing and deleted after it.
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Game {

class TFRaceWizard;

class TFRepairLogin : public QDialog {
  Q_OBJECT

 public:
  enum : int { mrOk = 1, mrCancel = 2 };

  // wizard: the race wizard whose own record the dialog edits.
  explicit TFRepairLogin(TFRaceWizard* wizard, QWidget* owner = nullptr);

  void UpdateFinish();
  void FormShow();
  void eLognNameChange();
  void ePasswordChange();
  void bnFinishClick();

  QLabel *sLognName, *sPassword;
  QLineEdit *eLognName, *ePassword;
  QPushButton *bnFinish, *bnCancel;

 protected:
  // Closing the window is Cancel.
  void reject() override { done(mrCancel); }
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FilterEdit(QLineEdit* edit);

  TFRaceWizard* m_Wizard;
};

}  // namespace Game
