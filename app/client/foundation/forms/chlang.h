// The language choice shown at start when no language folder is set: lists the
// languages of "TEXT/LANGUAGE.INI" and, on OK, sets LangPath to the chosen
// language's folder and stores the choice as the list's Current.
#pragma once
#include <QDialog>
#include <cstdint>
#include <vector>

class QKeyEvent;
class QListWidget;
class QPushButton;

namespace Game {

class TDlgChoiceLang : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgChoiceLang(QWidget* owner = nullptr);

  QListWidget* lbLanguage;
  QPushButton* bnOK;

 protected:
  // There is no way out but OK: Escape does not leave the dialog.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  void bnOKClick();

  // The list's entry shown in each row.
  std::vector<int32_t> m_Entries;
};

// Shows the dialog modally and destroys it: the start-up's language choice.
void ChooseLanguage();

}  // namespace Game
