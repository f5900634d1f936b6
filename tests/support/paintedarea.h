// Counts what a widget is asked to paint: installed as its event filter, it
// adds up the area of every paint event's region (a pixel painted twice counts
// twice), so a test can tell a partial repaint from a whole one.
#pragma once
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRect>
#include <cstdint>

namespace TestSupport {

struct TPaintedArea : QObject {
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) area += int64_t{r.width()} * r.height();
    return false;
  }
  int64_t area = 0;
};

}  // namespace TestSupport
