// The rename dialog: asks for a new name of something (a fleet's local name,
// a template's). The caller sets the kind of thing (the caption's second part)
// and the current name, shows it modally and takes the name on OK; the dialog
// itself changes nothing. A blank name (empty or only spaces) is refused.
#pragma once
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Game {

// True for an empty name or one of blanks only.
bool IsBlankName(const std::string& name);

class TFRename : public QDialog {
  Q_OBJECT

 public:
  explicit TFRename(QWidget* owner = nullptr);

  // The kind of thing renamed (shown after the dialog's own title word).
  std::string FirstCaption;
  // The current name on entry, the new one on OK (8-bit, as the model keeps it).
  std::string Name;
  // The dialog's own title word.
  std::string SecondCaption;
  int HelpContext = 0;

  QLabel* sName;
  QLineEdit* eName;
  QPushButton* bnOK;
  QPushButton* bnCancel;

  void FormCreate();
  void FormShow();
  void bnOKClick();

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace Game
