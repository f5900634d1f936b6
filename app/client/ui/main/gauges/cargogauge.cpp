// The fuel and cargo-hold gauges: drawing, setters and the fuel gauge's drag.
#include "client/ui/main/gauges/cargogauge.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "client/foundation/text/labelformat.h"
#include "client/ui/main/gauges/gaugecaption.h"
#include "platform/gdi/colors.h"
#include "platform/ui/cursors.h"
#include "platform/ui/qtext.h"

namespace Game {

// The hold gauge picks its colour by the same index as its amount, so the first four entries must
// keep the order of m_Amounts.
const Platform::TColor CargoColours[5] = {0xFF0000, 0x008000, 0x00FFFF, 0xFFFFFF, 0xFF00FF};

namespace {

constexpr int kHandCursor = 6;
// Set as the screen cursor for the length of a drag, while the hand above belongs to the widget
// itself.
constexpr int kGrabCursor = 5;

// The clamp both gauges apply to one amount: 0 below 1, at most the capacity.
int32_t ClampAmount(int32_t value, int32_t capacity) {
  const int32_t a = std::min(value, capacity);
  return a < 1 ? 0 : a;
}

// A QPainter cannot paint on an empty image, so a gauge collapsed to zero width or height still
// gets one pixel each way.
QImage Blank(int w, int h) {
  QImage image(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
  image.fill(Platform::ToQColor(Platform::clBtnFace));
  return image;
}

}  // namespace

std::string GaugeCaption(const std::string& mask, int32_t first, int32_t second) {
  return FormatLabel(mask.c_str(), "%d / %d", first, second).c_str();
}

// Width 200 and capacity 100 give 2 pixels per unit. A caller that divides by the result must rule
// out capacity 0 first, as MouseMove does.
float GaugeScale(int width, int32_t capacity) {
  return capacity != 0 ? static_cast<float>(width) / static_cast<float>(capacity) : 0.0f;
}

// ---------------------------------------------------------------------------

TCargoGauge::TCargoGauge(QWidget* owner) : QWidget(owner) {
  resize(200, 20);
  setCursor(Platform::CursorByNumber(kHandCursor));
}

// The new capacity is stored before the handler runs, while CargoAmount() still returns the old
// amount there. What the handler leaves in its argument is stored without another clamp.
void TCargoGauge::SetCargoCapacity(int32_t value) {
  m_Capacity = std::max(value, 0);
  int32_t a = std::min(m_Amount, m_Capacity);
  if (OnEventChangeCG) OnEventChangeCG(this, a);
  m_Amount = a;
  update();
}

void TCargoGauge::SetCargoAmount(int32_t value) {
  int32_t a = ClampAmount(value, m_Capacity);
  if (OnEventChangeCG) OnEventChangeCG(this, a);
  m_Amount = a;
  update();
}

void TCargoGauge::SetOutMask(const std::string& mask) {
  if (mask.empty()) return;
  m_OutMask = mask;
  update();
}

void TCargoGauge::SetForeColor(Platform::TColor colour) {
  m_ForeColor = colour;
  update();
}

// A drag in progress is ended here because MouseUp returns early on a read-only gauge and would
// never put the saved cursor back.
void TCargoGauge::SetReadOnly(bool readOnly) {
  m_ReadOnly = readOnly;
  if (m_Dragging) {
    m_Dragging = false;
    Platform::SetScreenCursor(m_SavedCursor);
  }
  setCursor(Platform::CursorByNumber(readOnly ? Platform::crDefault : kHandCursor));
  update();
}

QImage TCargoGauge::Render() const {
  const int w = width(), h = height();
  QImage image = Blank(w, h);
  QPainter p(&image);
  std::vector<TGaugeStretch> stretches;
  if (m_Amount > 0) {
    const float f = GaugeScale(w, m_Capacity);
    // Truncated to whole pixels, so a small amount in a large capacity may show no bar. With
    // capacity 0 the scale is 0 and the bar is empty.
    const int right = static_cast<int>(static_cast<float>(m_Amount) * f);
    p.fillRect(0, 0, right, h, Platform::ToQColor(m_ForeColor));
    if (right > 0) stretches.push_back({0, right, Platform::ToQColor(m_ForeColor)});
  }
  PaintGaugeCaption(p, w, h, Platform::ToQString(GaugeCaption(m_OutMask, m_Amount, m_Capacity).c_str()), stretches);
  return image;
}

void TCargoGauge::MouseDown() {
  if (m_ReadOnly) return;
  m_Dragging = true;
  m_SavedCursor = Platform::ScreenCursor();
  Platform::SetScreenCursor(kGrabCursor);
}

// Moves the amount by the distance between the mouse and the start of the last filled unit. At
// width 200, capacity 100 and amount 50, p is 49 * 2 = 98; a mouse at 120 adds 22 / 2 = 11 and
// gives 61. SetCargoAmount then clamps the result and calls the change handler.
void TCargoGauge::MouseMove(int x) {
  if (!m_Dragging || m_ReadOnly || m_Capacity == 0) return;
  const float f = GaugeScale(width(), m_Capacity);
  const int p = static_cast<int>(static_cast<float>(std::max(m_Amount - 1, 0)) * f);
  SetCargoAmount(static_cast<int32_t>(static_cast<float>(m_Amount) + static_cast<float>(x - p) / f));
}

// On a read-only gauge the release is the click, since MouseDown did nothing. Otherwise it only
// ends the drag, the amount having been set by the moves.
void TCargoGauge::MouseUp() {
  if (m_ReadOnly) {
    if (OnEventClickCG) OnEventClickCG(this);
    return;
  }
  if (!m_Dragging) return;
  m_Dragging = false;
  Platform::SetScreenCursor(m_SavedCursor);
}

void TCargoGauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Render());
}

void TCargoGauge::mousePressEvent(QMouseEvent*) { MouseDown(); }
void TCargoGauge::mouseMoveEvent(QMouseEvent* e) { MouseMove(static_cast<int>(e->position().x())); }
void TCargoGauge::mouseReleaseEvent(QMouseEvent*) { MouseUp(); }

// ---------------------------------------------------------------------------

TCargoHoldGauge::TCargoHoldGauge(QWidget* owner) : QWidget(owner) { resize(200, 20); }

int32_t TCargoHoldGauge::TotalCargo() const { return m_Amounts[0] + m_Amounts[1] + m_Amounts[2] + m_Amounts[3]; }

// Fills the new capacity in index order: the first amount that does not fit is cut to the
// remaining room and the later ones become 0. Amounts of 25 each under a capacity of 60 become 25,
// 25, 10 and 0.
void TCargoHoldGauge::SetCargoCapacity(int32_t value) {
  m_Capacity = value < 1 ? 0 : value;
  int32_t sum = 0;
  bool full = false;
  for (int32_t& amount : m_Amounts) {
    if (full) {
      amount = 0;
      continue;
    }
    if (sum + amount > m_Capacity) {
      amount = m_Capacity - sum;
      full = true;
    }
    sum += amount;
  }
  update();
}

void TCargoHoldGauge::SetCargoAmount(const int32_t amounts[4]) {
  std::copy(amounts, amounts + 4, m_Amounts);
  update();
}

// The other three amounts stay as they are and the changed one gives up the whole excess. With 25
// in each and capacity 100, setting one to 60 makes the total 135, so the excess of 35 brings it
// back to 25.
void TCargoHoldGauge::SetCargoAmount(int index, int32_t value) {
  if (index < 0 || index > 3) return;
  m_Amounts[index] = ClampAmount(value, m_Capacity);
  const int32_t excess = TotalCargo() - m_Capacity;
  if (excess > 0) m_Amounts[index] -= excess;
  update();
}

void TCargoHoldGauge::SetOutMask(const std::string& mask) {
  if (mask.empty()) return;
  m_OutMask = mask;
  update();
}

QImage TCargoHoldGauge::Render() const {
  const int w = width(), h = height();
  QImage image = Blank(w, h);
  QPainter p(&image);
  const float f = GaugeScale(w, m_Capacity);
  int32_t sum = 0;
  int x0 = 0;
  std::vector<TGaugeStretch> stretches;
  for (int i = 0; i < 4; ++i) {
    if (m_Amounts[i] == 0) continue;
    sum += m_Amounts[i];
    // Each edge comes from the running sum, not from adding rounded widths, so the stretches meet
    // without gaps and rounding does not build up. At width 200 and capacity 400, a first amount
    // of 1 ends at pixel 0 and draws nothing; a second 1 makes the sum 2 and ends at pixel 1.
    const int x1 = static_cast<int>(static_cast<float>(sum) * f);
    if (x1 > x0) {
      p.fillRect(x0, 0, x1 - x0, h, Platform::ToQColor(CargoColours[i]));
      stretches.push_back({x0, x1, Platform::ToQColor(CargoColours[i])});
    }
    x0 = x1;
  }
  PaintGaugeCaption(p, w, h, Platform::ToQString(GaugeCaption(m_OutMask, TotalCargo(), m_Capacity).c_str()), stretches);
  return image;
}

void TCargoHoldGauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, Render());
}

}  // namespace Game
