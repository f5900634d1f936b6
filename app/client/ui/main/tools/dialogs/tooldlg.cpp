/*
 * Gives the tool dialogs their colour, place and keys. ShowToolDlgAtButton works out size and
 * corner and hands the corner to PlaceAt, which records it; moveEvent then uses that record to put
 * the dialog back after a foreign move.
 */
#include "client/ui/main/tools/dialogs/tooldlg.h"

#include <QAbstractButton>
#include <QColor>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QPalette>
#include <QWidget>

namespace Game {

TToolDlg::TToolDlg(QWidget* owner, const char* name, int width)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(name);
  setFixedWidth(width);
  setAutoFillBackground(true);
  QPalette p = palette();
  // The tool dialogs' own colour ($CAAA77 as the layout gives it, $BBGGRR).
  p.setColor(QPalette::Window, QColor(0x77, 0xAA, 0xCA));
  setPalette(p);
}

void TToolDlg::ShowToolDlgAtButton(int clientHeight, QWidget* button, int minOkTop, QWidget* okControl) {
  setFixedHeight(clientHeight);
  if (button == nullptr) return;
  // The frame adds to the outer height what the window system draws round it.
  const int frame = frameGeometry().height() - geometry().height();
  const int outer = clientHeight + (frame > 0 ? frame : 0);
  QWidget* main = button->window();
  const int mainBottom = main->mapToGlobal(QPoint(0, main->height())).y();
  // p.y() is where the dialog's outer bottom would lie if its top were level with the button's
  // top.
  const QPoint p = button->mapToGlobal(QPoint(0, outer));
  int top = p.y() - outer;
  int okTop = 5;
  if (p.y() > mainBottom) {
    // With the button at 700, 24 high, and an outer height of 200, top becomes 700 - 171 = 529 and
    // the bottom 729, 5 below the button.
    top -= outer - button->height() - 5;
    okTop = clientHeight - (okControl != nullptr ? okControl->height() : 0) - 9;
    if (minOkTop != 0 && okTop < minOkTop) {
      // For a client height of 180, a 22 high OK and minOkTop 160, okTop would be 149. The dialog
      // grows by 11 to 191, which keeps 9 pixels under OK.
      clientHeight += minOkTop - okTop;
      okTop = minOkTop;
    }
    setFixedHeight(clientHeight);
  }
  const int frameWidth = frameGeometry().width() - geometry().width();
  const int outerWidth = width() + (frameWidth > 0 ? frameWidth : 0);
  PlaceAt(QPoint(p.x() - outerWidth - button->x(), top));
  if (okControl != nullptr) {
    okControl->move(okControl->x(), okTop);
    okControl->raise();
  }
}

void TToolDlg::PlaceAt(const QPoint& topLeft) {
  // m_Placing lets this move through moveEvent, where m_Place still holds the old corner.
  m_Placing = true;
  move(topLeft);
  m_Placing = false;
  m_Place = topLeft;
  m_Placed = true;
}

void TToolDlg::moveEvent(QMoveEvent* e) {
  // Only the placing moves a tool dialog: a drag of its caption is undone.
  if (!m_Placing && m_Placed && isVisible() && pos() != m_Place) {
    // The move back raises another moveEvent; the flag stops it from being handled as a drag
    // again.
    m_Placing = true;
    move(m_Place);
    m_Placing = false;
    return;
  }
  QDialog::moveEvent(e);
}

void TToolDlg::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    done(2);
    return;
  }
  // QDialog's own Enter handling knows only push buttons, so a tool button set as default is
  // clicked here. Without one the key goes on to QDialog.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && m_Default != nullptr && m_Default->isEnabled()) {
    m_Default->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace Game
