#include "client/ui/main/map/scannerview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include "client/ui/main/map/backbuffer.h"

namespace Game {

TScannerView::TScannerView(QWidget* parent) : QWidget(parent) {
  setObjectName("Scanner");
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The picture stays where it is as the box changes size: only what a
  // wider or higher box newly shows is painted at once, and a picture moved
  // into the new size moves what the box shows by itself.
  setAttribute(Qt::WA_StaticContents);
}

void TScannerView::paintEvent(QPaintEvent* e) {
  QPainter painter(this);
  const QImage* screen = MapState().BackBuffer != nullptr ? &MapState().BackBuffer->Screen() : nullptr;
  if (screen == nullptr || screen->isNull()) {
    painter.fillRect(e->rect(), Qt::black);
    return;
  }
  painter.drawImage(e->rect().topLeft(), *screen, e->rect());
  for (const QRect& outside : QRegion(e->rect()).subtracted(QRegion(screen->rect())))
    painter.fillRect(outside, Qt::black);
}

}  // namespace Game
