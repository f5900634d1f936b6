/*
 * Runs a small modal dialog that edits the map's grid bit and grid step. RunGreedDialog copies
 * both into the controls, places the window with FormShow, waits in the modal loop and copies the
 * answer back. The step travels as text: bnOKClick normalises it in the combo box before accept(),
 * and RunGreedDialog parses it again afterwards. FormShow and moveEvent share m_Place and
 * m_Placing, which pin the window where it was put.
 */
#include "client/ui/main/tools/dialogs/greed.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMoveEvent>
#include <QScreen>
#include <QToolButton>
#include <cstdio>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/settings.h"
#include "client/session/universe.h"
#include "client/ui/main/map/backbuffer.h"
#include "platform/ui/controltexts.h"

namespace Game {

QString GreedStepText(int step) { return QString::asprintf("%dLY %s", step, step == 500 ? "(Labeled)" : ""); }

// sscanf takes the leading integer and ignores the rest, so "500LY (Labeled)" gives 500. Text
// without a number, a negative number and "7LY" all give 10.
int ReadGreedStep(const QString& text) {
  int value = 0;
  if (std::sscanf(text.toLatin1().constData(), "%d", &value) != 1) value = 0;
  return value <= 10 ? 10 : value;
}

TDlgGreed::TDlgGreed(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("DlgGreed");
  setWindowTitle("Grid scale");
  setFixedSize(204, 58);
  chIsShow = new QCheckBox("Show Greed", this);
  chIsShow->setObjectName("chIsShow");
  chIsShow->setGeometry(8, 6, 188, 18);
  cbGreedStep = new QComboBox(this);
  cbGreedStep->setObjectName("cbGreedStep");
  cbGreedStep->setEditable(true);
  cbGreedStep->setMaxVisibleItems(10);
  cbGreedStep->addItems({"100LY", "200LY", "500LY (Labeled)", "1000LY"});
  cbGreedStep->setGeometry(8, 28, 160, 22);
  bnOK = new QToolButton(this);
  bnOK->setObjectName("bnOK");
  bnOK->setGeometry(174, 28, 22, 22);
  bnOK->setText("OK");
  // The text must be normalised before accept() ends the modal loop, because RunGreedDialog reads
  // it right after.
  connect(bnOK, &QToolButton::clicked, this, [this] {
    bnOKClick();
    accept();
  });
  // Enter in the step's edit is the default button.
  connect(cbGreedStep->lineEdit(), &QLineEdit::returnPressed, bnOK, &QToolButton::click);
  FormCreate();
}

void TDlgGreed::FormCreate() {
  setProperty("HelpContext", 539);
  const QString caption = Platform::ControlText("DlgGreed", "_caption");
  if (!caption.isEmpty()) setWindowTitle(caption);
  chIsShow->setText(Platform::ControlText("DlgGreed", "chIsShow"));
}

void TDlgGreed::FormShow(QWidget* gridButton) {
  // QRect::bottom() is top + height - 1, hence the + 1: 49 + 1 + 5 = 55 pixels.
  const int clientHeight = cbGreedStep->geometry().bottom() + 1 + 5;
  setFixedSize(width(), clientHeight);
  cbGreedStep->setFocus();
  if (gridButton == nullptr) return;
  // Beside the button, its top at the button's top, moved up so that it stays
  // inside the main window's client area.
  const QPoint at = gridButton->mapToGlobal(QPoint(0, 0));
  int top = at.y();
  if (QWidget* main = gridButton->window()) {
    const int bottom = main->mapToGlobal(QPoint(0, main->height())).y();
    // With the main window ending at 800 and a frame 80 high, a top of 750 becomes 720.
    if (top + frameGeometry().height() > bottom) top = bottom - frameGeometry().height();
  }
  m_Placing = true;
  move(at.x() - frameGeometry().width(), top);
  m_Placing = false;
  m_Place = pos();
  bnOK->raise();
}

void TDlgGreed::bnOKClick() { cbGreedStep->setEditText(GreedStepText(ReadGreedStep(cbGreedStep->currentText()))); }

void TDlgGreed::moveEvent(QMoveEvent* e) {
  // The tool dialogs stay where they were placed: a drag of the caption moves nothing.
  if (!m_Placing && isVisible() && e->pos() != m_Place && !m_Place.isNull()) {
    // move() can re-enter this handler; the flag sends the nested event on to QDialog instead of
    // starting another correction.
    m_Placing = true;
    move(m_Place);
    m_Placing = false;
    return;
  }
  QDialog::moveEvent(e);
}

void TDlgGreed::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(e);
}

void RunGreedDialog(TDlgGreed* greed, QAbstractButton* gridButton, int (*exec)(TDlgGreed&)) {
  if (MapState().BackBuffer == nullptr || greed == nullptr) return;
  TDlgGreed& dialog = *greed;
  dialog.cbGreedStep->setEditText(GreedStepText(GreedStep));
  dialog.chIsShow->setChecked((DrawFlags & dfGrid) != 0);
  bool pressed = true;
  if (gridButton != nullptr) gridButton->setChecked(true);
  dialog.FormShow(gridButton);
  const int result = exec != nullptr ? exec(dialog) : dialog.exec();
  if (result != QDialog::Accepted) {
    // After a cancel the button returns to the unchanged grid bit, undoing the check made before
    // the dialog opened.
    pressed = (DrawFlags & dfGrid) != 0;
  } else if (!dialog.chIsShow->isChecked()) {
    pressed = false;
  } else {
    int step = 0;
    // Text without a leading number leaves the old step in place.
    if (std::sscanf(dialog.cbGreedStep->currentText().toLatin1().constData(), "%d", &step) == 1) GreedStep = step;
  }
  if (gridButton != nullptr) gridButton->setChecked(pressed);
  SetDrawFlag(dfGrid, pressed);
  KeepPlayerEdit(TPlayerEdit::View);
}

}  // namespace Game
