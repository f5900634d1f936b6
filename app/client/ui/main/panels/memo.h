// The memo dialog: the player's short private note on a map object, opened
// from the summary header's memo button for the focused object or from a
// table's memo column for the row's object. The note stays in the
// local database with its object and never goes to the server.
#pragma once
#include <QDialog>
#include <QString>
#include <string>

#include "client/model/world/core/heldobject.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Game {

class TObject;

// The edit's text as the memo keeps it: lines joined by carriage return and line feed.
std::string MemoTextFromEdit(const QString& text);

class TFMemo : public QDialog {
 public:
  // The dialog for the object's memo (null or a point of open space: none).
  TFMemo(QWidget* owner, TObject* object);

  void FormCreate(TObject* object);
  void LoadTexts();
  // Stores a changed text in the object the dialog was opened for: OK only
  // when it changed, else as Cancel (also when the object has gone meanwhile).
  void bnOkClick();

  // New input stops at this many characters; a longer stored memo is shown whole.
  static constexpr int kMaxLength = 250;

  QLabel* sName = nullptr;
  QPlainTextEdit* eMemo = nullptr;
  QPushButton* bnOk = nullptr;
  QPushButton* bnCancel = nullptr;

 private:
  QString m_Accepted;
  // The object as the dialog was opened: the game goes on while it shows.
  THeldObject m_Object;
};

// Shows the dialog for the object, its top-right corner at the screen point
// when one is given (else centred); true when the memo changed.
bool ShowMemoDialog(QWidget* owner, TObject* object, const QPoint* at);

}  // namespace Game
