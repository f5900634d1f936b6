// The paint box "Scanner" that shows the star map: it shows the view's screen
// picture (the composed map copied in one block, with the blinking focus
// arrow), black where that picture does not reach.
#pragma once
#include <QWidget>

namespace Game {

class TScannerView : public QWidget {
  Q_OBJECT

 public:
  explicit TScannerView(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace Game
