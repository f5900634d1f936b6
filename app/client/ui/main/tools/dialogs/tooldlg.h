// The base of the small dialogs the star map's tool bar opens beside its
// buttons. A tool dialog cannot be dragged (a move it did not ask for is undone
// at once), Escape closes it without writing anything, and it hangs at the tool
// bar's left edge, level with its button, cut to the part of its content in use.
#pragma once
#include <QDialog>
#include <QPoint>

class QAbstractButton;
class QWidget;

namespace Game {

class TToolDlg : public QDialog {
  Q_OBJECT

 public:
  // The dialog's fixed client width; the height follows its placing.
  TToolDlg(QWidget* owner, const char* name, int width);

  // Sizes the dialog to the client height and places it beside the button:
  // its top level with the button's top, its right edge on the tool bar's left
  // edge; when it would reach below the main window's client area it ends 5
  // pixels below the button instead and the OK control moves to its foot (9
  // pixels above the bottom, never above minOkTop when that is not 0, the
  // dialog growing downwards for it). Without a button only the size is set.
  void ShowToolDlgAtButton(int clientHeight, QWidget* button, int minOkTop, QWidget* okControl);
  // The same for a placement of its own (the dialog is then kept there).
  void PlaceAt(const QPoint& topLeft);
  // The button Enter presses (its OK button).
  void SetDefaultButton(QAbstractButton* button) { m_Default = button; }

 protected:
  void moveEvent(QMoveEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QAbstractButton* m_Default = nullptr;
  QPoint m_Place;
  bool m_Placed = false;
  bool m_Placing = false;
};

}  // namespace Game
