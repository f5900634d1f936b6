#include "client/ui/main/panels/mineralinfo.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace Game {

TMineralInfo::TMineralInfo(QWidget* owner) : QWidget(owner), m_Greed(palette().color(QPalette::Button)) {
  resize(200, 20);
  setFocusPolicy(Qt::NoFocus);
}

void TMineralInfo::SetBackColor(const QColor& c) {
  m_Back = c;
  update();
}
void TMineralInfo::SetForeColor(const QColor& c) {
  m_Fore = c;
  update();
}
void TMineralInfo::SetPenColor(const QColor& c) {
  m_Pen = c;
  update();
}
void TMineralInfo::SetGreedColor(const QColor& c) {
  m_Greed = c;
  update();
}

void TMineralInfo::SetData(int32_t amount, int32_t projected, int32_t concentration) {
  m_Amount = amount;
  m_Projected = projected;
  m_Concentration = concentration;
  update();
}

void TMineralInfo::SetGreed(int32_t fullScale, int32_t step) {
  m_Full = fullScale;
  m_Step = step;
  update();
}

QImage TMineralInfo::Render() const {
  const int w = std::max(1, width()), h = std::max(1, height());
  const int b = std::max(0, w - 10);
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.fillRect(0, 0, b, h, m_Back);
  // A scale not above 0 has no bars or grid to place.
  const float k = m_Full > 0 ? static_cast<float>(b - 1) / static_cast<float>(m_Full) : 0.0f;
  bool overflow = false;
  if (m_Full > 0 && m_Step > 0) {
    p.setPen(m_Greed);
    for (int64_t v = 0; v <= m_Full && v * k < b; v += m_Step) {
      const int x = static_cast<int>(v * k);
      p.drawLine(x, 0, x, h - 1);
    }
  }
  auto bar = [&](int32_t value, const QColor& colour) {
    int right = static_cast<int>(value * k);
    if (right > b) {
      overflow = true;
      right = b;
    }
    if (value > 0 && right > 1) p.fillRect(1, 2, right - 1, h - 4, colour);
  };
  if (m_Full > 0) {
    bar(m_Projected, m_Fore);
    bar(m_Amount, m_Pen);
  }
  if (m_Concentration > 0) {
    const int r = (h - 4) / 2 - 1, mid = 2 + r;
    const int x = static_cast<int>(m_Concentration * b * 0.005);
    const QPoint diamond[4] = {{x, mid - r}, {x + r, mid}, {x, mid + r}, {x - r, mid}};
    p.setPen(m_Fore);
    p.setBrush(m_Fore);
    p.drawPolygon(diamond, 4);
    p.setPen(m_Pen);
    p.drawLine(x, mid + r, x - r, mid);
    p.drawLine(x - r, mid, x + 1, mid - r - 1);
  }
  if (overflow) {
    const int m = h / 2 - 1;
    p.setPen(Qt::black);
    p.drawLine(b + 5, m - 2, b + 5, m + 2);
    p.drawLine(b + 3, m, b + 7, m);
  }
  return image;
}

void TMineralInfo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Render());
}

void TMineralInfo::mousePressEvent(QMouseEvent* e) {
  if (OnMouseDown) OnMouseDown(e->button(), e->globalPosition().toPoint());
}

}  // namespace Game
