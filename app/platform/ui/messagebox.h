// The one way a window tells the player something or asks a question in a box of
// its own. A box runs an event loop of its own while the game goes on behind
// it, so for as long as it shows the program is told through the modal bracket
// (the main window then translates only the keys of its modal table, and no
// key pressed in the box changes what lies behind it). Texts are plain text:
// a name from the server is never read as markup. A box closed without one of
// its buttons (Escape, the window manager, or the close of the game it was
// about) answers as Cancel.
#pragma once
#include <QMessageBox>
#include <QString>

class QWidget;

namespace Platform {

// What the program does around every modal loop: Enter marks it modal and
// answers the mark it found, which Leave puts back. The main window installs
// itself while it lives; without one nothing is marked.
class TModalBracket {
 public:
  virtual int Enter() = 0;
  virtual void Leave(int saved) = 0;

 protected:
  ~TModalBracket() = default;
};
TModalBracket* ModalBracket();
void SetModalBracket(TModalBracket* bracket);

// Marks the program modal through the bracket for its lifetime.
class TModalScope {
 public:
  TModalScope();
  ~TModalScope();
  TModalScope(const TModalScope&) = delete;
  TModalScope& operator=(const TModalScope&) = delete;

 private:
  int m_Saved = 0;
};

// Shows the box and answers the button pressed; a box closed without one
// answers Cancel when it offers Cancel, else NoButton.
QMessageBox::StandardButton ShowMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons);
// A question with OK and Cancel: true only for OK.
bool AskOkCancel(QWidget* owner, const QString& title, const QString& text);
// A message with an OK button.
void TellPlayer(QWidget* owner, const QString& title, const QString& text,
                QMessageBox::Icon icon = QMessageBox::Information);

// While one lives, no box shows: each answers at once as if closed without a
// button. A game being closed must not start a loop under the windows it closes.
class TRefuseBoxes {
 public:
  TRefuseBoxes();
  ~TRefuseBoxes();
  TRefuseBoxes(const TRefuseBoxes&) = delete;
  TRefuseBoxes& operator=(const TRefuseBoxes&) = delete;
};
bool BoxesRefused();

}  // namespace Platform
