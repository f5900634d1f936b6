/*
 * Draws the same caption once per stretch, clipped to it and in the pen that suits its colour, so
 * a letter can change colour halfway where the bar does. What lies right of the stretches gets a
 * last pass, and the outline goes on top.
 */
#include "client/ui/main/gauges/gaugecaption.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "platform/gdi/colors.h"
#include "platform/gdi/fonts.h"

namespace Game {

void PaintGaugeCaption(QPainter& p, int w, int h, const QString& caption, const std::vector<TGaugeStretch>& stretches) {
  QFont font = Platform::MakeFont("MS Serif", std::max(1, h - 2));
  font.setBold(true);
  p.setFont(font);
  const QFontMetrics metrics(font);
  const int x = std::max(0, w / 2 - metrics.horizontalAdvance(caption) / 2);
  const int y = std::max(0, (h - metrics.height()) / 2);
  auto write = [&](int left, int right, const QColor& back) {
    right = std::min(right, w);
    if (right <= left) return;
    p.setClipRect(QRect(left, 0, right - left, h));
    p.setPen(Platform::TextColourOn(back));
    p.drawText(QRect(x, y, w - x, metrics.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
  };
  int covered = 0;
  for (const TGaugeStretch& s : stretches) {
    write(s.left, s.right, s.colour);
    covered = std::max(covered, s.right);
  }
  write(covered, w, Platform::ToQColor(Platform::clBtnFace));
  // The clip must go before the outline, which would otherwise be cut to the last stretch written.
  p.setClipping(false);
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  p.drawRect(0, 0, w - 1, h - 1);
}

}  // namespace Game
