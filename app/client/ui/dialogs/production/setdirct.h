// The target-planet picker: asks for the planet a production item sends its
// output to. The player types a planet number and sees its name at once; the
// number of the planet being edited means no redirection. The caller sets
// m_PlanetNumber and the caption (the item's name), shows it modally and reads
// m_PlanetNumber back after OK.
#pragma once
#include <QDialog>
#include <cstdint>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Game {

class TFSetDirect : public QDialog {
  Q_OBJECT

 public:
  explicit TFSetDirect(QWidget* owner = nullptr);

  // In: the edited planet's number; out: the chosen one.
  uint32_t m_PlanetNumber = 0;
  // Shown as the name when the number means no redirection.
  QString m_sDirDisable;

  QLabel* Label1;
  QLineEdit* eIdPlanet;
  QLabel* sName;
  QPushButton* bnOK;
  QPushButton* bnExit;

  void FormShow();
  void eIdPlanetChange();
  void bnOKClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The edit's number: leading blanks and a sign allowed, digits up to the
  // first other character, 0 without digits.
  int64_t Number() const;
};

// Asks for a target planet: true with the chosen number when the player confirmed.
bool PickTargetPlanet(QWidget* owner, const char* caption, uint32_t& planetNumber);

}  // namespace Game
