// The fleet's fill gauges of the command area: a bar of one amount against a
// capacity (TCargoGauge, the fuel gauge; the player may drag the amount when it
// is not read-only) and four amounts stacked in their colours against one
// capacity (TCargoHoldGauge, the cargo hold: ironium, uranium, liberium,
// colonists). Each draws its caption from a format mask given the amount (the
// total) and the capacity. The drawing and the drag arithmetic are plain
// functions beside the widgets, so they are checked without a screen.
#pragma once
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gdi/colors.h"

namespace Game {

// The cargo kinds' colours: ironium, uranium, liberium, colonists, fuel.
extern const Platform::TColor CargoColours[5];

// The caption a mask gives for two numbers ("%d / %dkT"); a mask that does not
// take exactly two integers shows the numbers plainly.
std::string GaugeCaption(const std::string& mask, int32_t first, int32_t second);

// Pixels per unit as the gauges compute them: width / capacity in 32-bit
// floats, 0 for a capacity of 0.
float GaugeScale(int width, int32_t capacity);

class TCargoGauge : public QWidget {
  Q_OBJECT

 public:
  explicit TCargoGauge(QWidget* owner = nullptr);

  // The amount is about to be stored; the handler may change it.
  std::function<void(TCargoGauge*, int32_t&)> OnEventChangeCG;
  // A click (release) on a read-only gauge.
  std::function<void(TCargoGauge*)> OnEventClickCG;

  int32_t CargoCapacity() const { return m_Capacity; }
  int32_t CargoAmount() const { return m_Amount; }
  bool ReadOnly() const { return m_ReadOnly; }
  bool Dragging() const { return m_Dragging; }
  Platform::TColor ForeColor() const { return m_ForeColor; }
  const std::string& OutMask() const { return m_OutMask; }

  void SetCargoCapacity(int32_t value);
  void SetCargoAmount(int32_t value);
  void SetOutMask(const std::string& mask);
  void SetForeColor(Platform::TColor colour);
  void SetReadOnly(bool readOnly);

  // The gauge as it paints itself, at its size.
  QImage Render() const;
  // The mouse in the gauge's pixels (also what the Qt events call).
  void MouseDown();
  void MouseMove(int x);
  void MouseUp();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  int32_t m_Capacity = 100;
  int32_t m_Amount = 50;
  bool m_Dragging = false;
  bool m_ReadOnly = false;
  Platform::TColor m_ForeColor = Platform::clWhite;
  int m_SavedCursor = 0;
  std::string m_OutMask = "%d / %dkT";
};

class TCargoHoldGauge : public QWidget {
  Q_OBJECT

 public:
  explicit TCargoHoldGauge(QWidget* owner = nullptr);

  int32_t CargoCapacity() const { return m_Capacity; }
  int32_t Amount(int index) const { return index >= 0 && index < 4 ? m_Amounts[index] : 0; }
  const std::string& OutMask() const { return m_OutMask; }
  int32_t TotalCargo() const;

  // Cuts the amounts from the top so that they fit.
  void SetCargoCapacity(int32_t value);
  // The four amounts as given, not cut.
  void SetCargoAmount(const int32_t amounts[4]);
  // One amount, clamped to what fits; an index outside 0..3 is ignored.
  void SetCargoAmount(int index, int32_t value);
  void SetOutMask(const std::string& mask);

  QImage Render() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int32_t m_Capacity = 100;
  int32_t m_Amounts[4] = {25, 25, 25, 25};
  std::string m_OutMask = "%d / %dkT";
};

}  // namespace Game
