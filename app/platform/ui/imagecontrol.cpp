/*
 * Keeps one picture for drawing and derives the displayed version from it at each paint. The
 * setters schedule their own repaint, but code that draws into the image through Picture() has to
 * call update() itself.
 */
#include "platform/ui/imagecontrol.h"

#include <QPainter>

#include "platform/gdi/blit.h"

namespace Platform {

TImage::TImage(QWidget* owner) : QWidget(owner) {}

// The qMax keeps a control without an area from yielding a null image: 0 x 20 gives a picture of 1
// x 20.
QImage& TImage::Picture() {
  if (m_Picture.isNull()) {
    m_Picture = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
    m_Picture.fill(Qt::white);
  }
  return m_Picture;
}

void TImage::ClearPicture() {
  m_Picture = QImage();
  update();
}

void TImage::SetPicture(const QImage& picture) {
  m_Picture = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
  update();
}

void TImage::SetTransparentColor(TColor color) {
  m_Transparent = color;
  update();
}

void TImage::SetStretch(bool stretch) {
  m_bStretch = stretch;
  update();
}

QImage TImage::Shown() const {
  if (m_Picture.isNull() || m_Transparent == clNone) return m_Picture;
  return WithTransparentColor(m_Picture, m_Transparent);
}

void TImage::paintEvent(QPaintEvent*) {
  if (m_Picture.isNull()) return;
  QPainter painter(this);
  if (m_bStretch) painter.drawImage(rect(), Shown());
  else painter.drawImage(0, 0, Shown());
}

}  // namespace Platform
