/*
 * Stores the state of one scale and paints it: the setters keep their values and ask for a
 * repaint, and Render turns the stored state into an image that paintEvent copies to the widget.
 * Scale values become pixels through one factor, width / 100, so the picture follows the widget's
 * width.
 */
#include "client/ui/main/panels/environmentinfo.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/gdi/colors.h"

namespace Game {

namespace {
// The marks and the number are drawn in the pen colour over the window's
// colour; where the two are too alike (blue on navy), the pen is lightened
// until it stands out.
constexpr double kMarkContrast = 3.0;
constexpr double kTextContrast = 4.5;
}  // namespace

TEnvironmentInfo::TEnvironmentInfo(QWidget* owner) : QWidget(owner) {
  resize(200, 20);
  setFocusPolicy(Qt::NoFocus);
}

void TEnvironmentInfo::SetBackColor(const QColor& c) {
  m_Back = c;
  update();
}
void TEnvironmentInfo::SetForeColor(const QColor& c) {
  m_Fore = c;
  update();
}
void TEnvironmentInfo::SetPenColor(const QColor& c) {
  m_Pen = c;
  update();
}
void TEnvironmentInfo::SetMode(int32_t mode) {
  m_Mode = mode;
  update();
}

// A window of 0..0 stays as it is: lo becomes max(0, min(0, -10)) = 0. Otherwise the window is
// kept at least 10 wide where hi allows it: lo 95 with hi 100 becomes 90..100, while hi 6 gives
// 0..6.
void TEnvironmentInfo::SetPlayerInfo(int32_t lo, int32_t hi) {
  m_Hi = std::min(hi, 100);
  m_Lo = std::max(0, std::min(lo, m_Hi - 10));
  update();
}

void TEnvironmentInfo::SetPlanetInfo(int32_t natural, int32_t current, int32_t delta) {
  m_Natural = natural;
  m_Current = current;
  m_Delta = delta;
  update();
}

QString TEnvironmentInfo::NumberText() const {
  if (m_Hi <= 0) return QString();
  return m_Delta == 0 ? QStringLiteral("0") : QString::asprintf("%+d", m_Delta);
}

QImage TEnvironmentInfo::Render() const {
  const int w = width(), h = height();
  // The size is held at 1 by 1 or more, because a painter cannot work on an image without pixels.
  QImage image(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
  image.fill(m_Back);
  QPainter p(&image);
  const float s = static_cast<float>(w) * 0.01f;
  const int left = static_cast<int>(m_Lo * s), right = static_cast<int>(m_Hi * s);
  if (right > left) p.fillRect(left, 0, right - left, h, m_Fore);
  if (m_Mode == 0) {
    p.setPen(QPen(Platform::ReadableOn(m_Pen, m_Fore, kMarkContrast), 1));
    const int mid = h / 2, r = (h - 8) / 2;
    const int x1 = static_cast<int>(m_Natural * s);
    // A line covers its first point, not its last.
    p.drawLine(x1 - r, mid, x1 + r, mid);
    p.drawLine(x1, mid - r, x1, mid + r);
    const int x2 = static_cast<int>(m_Current * s), r2 = r + 3;
    const QPoint diamond[4] = {{x2, mid - r2}, {x2 + r2, mid}, {x2, mid + r2}, {x2 - r2, mid}};
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(diamond, 4);
    if (m_Delta != 0) {
      // The end pixel is left out, on whichever side it lies. At width 200 the factor is 2, so
      // current 50 and delta 10 give x2 = 100 and end = 120, and the line stops at 119; with delta
      // -10 it stops at 81.
      const int end = static_cast<int>(x2 + m_Delta * s);
      p.drawLine(x2, mid, end + (end > x2 ? -1 : 1), mid);
    }
  } else if (m_Hi > 0) {
    p.setFont(font());
    p.setPen(Platform::ReadableOn(m_Pen, m_Fore, kTextContrast));
    const QString text = NumberText();
    const QFontMetrics metrics(font());
    const int x = left + (right - left - metrics.horizontalAdvance(text)) / 2;
    const int y = (h - metrics.height()) / 2;
    p.drawText(x, y + metrics.ascent(), text);
  }
  return image;
}

void TEnvironmentInfo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Render());
}

void TEnvironmentInfo::mousePressEvent(QMouseEvent* e) {
  if (!OnMouseDown) return QWidget::mousePressEvent(e);
  OnMouseDown(e->button(), e->globalPosition().toPoint());
}

}  // namespace Game
