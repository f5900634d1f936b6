// The mass-driver limit dialog: the player types the limit of a planet's
// starbase mass driver, in kT, and sends it as a planet command. The caller
// (the starbase summary panel) gives it the planet and the current limit,
// places it, shows it modally and deletes it. Send applies only to a value
// other than the current limit that the command's 16 bits carry as a limit:
// 0 to 32766 (a negative or larger value would go out as its low 16 bits).
#pragma once
#include <QDialog>
#include <QPoint>
#include <cstdint>
#include <string>

#include "client/model/world/core/heldobject.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace Game {

class TProductionPlanet;

// The leading integer of a text: blanks skipped, an optional sign, then
// digits; 0 without digits; a value too long for 32 bits is held at its bound.
int32_t TypedLimit(const std::string& text);
// Whether Send applies to the typed value.
bool MDLimitSendable(int32_t value, int32_t current);

class TFMDLimit : public QDialog {
  Q_OBJECT

 public:
  explicit TFMDLimit(QWidget* owner = nullptr);

  int32_t CurrentLimit = 0;
  // The planet the limit is for. The game goes on while the dialog shows:
  // Send finds the planet again and, when it has gone, sends nothing.
  void SetPlanet(TProductionPlanet* planet);
  TProductionPlanet* Planet() const;
  int HelpContext = 546;

  QPushButton* bnSend;
  QPushButton* bnExit;
  QLineEdit* eMDLimit;
  QLabel* Label1;

  void FormCreate();
  void FormShow();
  void eMDLimitChange();
  void bnSendClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  THeldObject m_Planet;
};

// Opens the dialog for the planet's starbase with its current limit, its
// top-left at the screen point, and returns when it has closed.
void ShowMassDriverLimit(QWidget* owner, TProductionPlanet* planet, int32_t currentLimit, const QPoint& at);

}  // namespace Game
