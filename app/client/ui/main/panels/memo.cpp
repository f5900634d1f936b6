/*
 * Edits the memo text of a world object in a small modal dialog. The stored text has its \r\n line
 * ends turned into \n for the edit box, and MemoTextFromEdit turns them back on OK. The object is
 * looked up again through m_Object at that moment, so nothing is written if it can't be found.
 * ShowMemoDialog returns true only when OK stored a changed text.
 */
#include "client/ui/main/panels/memo.h"
#include "client/session/universe.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/object.h"
#include "client/ui/main/frame/mainservices.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/plaintext.h"
#include "platform/ui/qtext.h"

namespace Game {

std::string MemoTextFromEdit(const QString& text) {
  const QStringList lines = text.split('\n');
  return Platform::FromQString(lines.join(QStringLiteral("\r\n")));
}

TFMemo::TFMemo(QWidget* owner, TObject* object) : QDialog(owner) {
  setObjectName("FMemo");
  setFixedSize(285, 171);
  sName = new QLabel(this);
  sName->setObjectName("sName");
  sName->setGeometry(4, 4, 277, 15);
  sName->setStyleSheet("color: #000080");
  eMemo = new QPlainTextEdit(this);
  eMemo->setObjectName("eMemo");
  eMemo->setGeometry(4, 21, 277, 116);
  eMemo->setStyleSheet("QPlainTextEdit { background: white; color: black; }");
  bnOk = new QPushButton("OK", this);
  bnOk->setObjectName("bnOk");
  bnOk->setGeometry(66, 141, 75, 25);
  bnOk->setDefault(true);
  bnCancel = new QPushButton(this);
  bnCancel->setObjectName("bnCancel");
  bnCancel->setGeometry(144, 141, 75, 25);
  connect(bnOk, &QPushButton::clicked, this, [this] { bnOkClick(); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(2); });
  // Typing stops at the limit; a longer stored text may still shrink.
  connect(eMemo, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = eMemo->toPlainText();
    // Growth past the limit is refused as a whole, not cut: a paste that is too long brings back
    // the last accepted text with the cursor at its end.
    if (text.size() > kMaxLength && text.size() > m_Accepted.size()) {
      const QSignalBlocker block(eMemo);
      eMemo->setPlainText(m_Accepted);
      eMemo->moveCursor(QTextCursor::End);
      return;
    }
    m_Accepted = text;
  });
  FormCreate(object);
}

void TFMemo::FormCreate(TObject* object) {
  setProperty("HelpContext", 518);
  LoadTexts();
  if (object == nullptr) return;
  const uint8_t type = object->Type();
  // Deep space is not cast to TListObject, here or below, so it gets a title but no memo text.
  if (type != otDeepSpace) m_Object = THeldObject(static_cast<TListObject*>(object));
  const TString kind = type < lblObjectTypeCount ? lblObjectTypeF[type] : TString();
  Platform::ShowPlainText(
      sName, QString("%1: %2").arg(Platform::ToQString(kind.c_str()), Platform::ToQString(object->GetName().c_str())));
  if (type != otDeepSpace) {
    QString memo = Platform::ToQString(static_cast<TListObject*>(object)->Memo.c_str());
    memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Set by hand because the blocked signal won't do it; otherwise the first edit of an overlong
    // memo would be compared with an empty text and clear the box.
    m_Accepted = memo;
    const QSignalBlocker block(eMemo);
    eMemo->setPlainText(memo);
  }
}

void TFMemo::LoadTexts() {
  setWindowTitle(Platform::ControlText("FMemo", "Caption"));
  QString cancel = Platform::ControlText("FFind", "bnCancel");
  if (cancel.isEmpty()) cancel = Platform::ControlText("FMemo", "bnCancel");
  bnCancel->setText(cancel);
}

void TFMemo::bnOkClick() {
  const std::string text = MemoTextFromEdit(eMemo->toPlainText());
  int result = 2;
  if (TListObject* object = m_Object.Find()) {
    TString& memo = object->Memo;
    // Compared in the stored \r\n form, so pressing OK without typing does not count as a player
    // edit.
    if (text != memo.c_str()) {
      memo = text.c_str();
      KeepPlayerEdit(TPlayerEdit::Game);
      result = 1;
    }
  }
  done(result);
}

bool ShowMemoDialog(QWidget* owner, TObject* object, const QPoint* at) {
  TFMemo dialog(owner, object);
  // The point is the dialog's top right corner: x = 500 with the fixed width 285 puts the left
  // edge at 215.
  if (at != nullptr) dialog.move(at->x() - dialog.width(), at->y());
  const TModalOpenMark modal;
  return dialog.exec() == 1;
}

}  // namespace Game
