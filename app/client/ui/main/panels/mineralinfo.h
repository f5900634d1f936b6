// TMineralInfo: the read-out of one mineral of a planet. On a kT scale with
// grid lines it draws two overlapping bars (the projected amount after a year
// of mining behind the surface amount), a diamond marking the concentration
// (200 reaches the end of the bars whatever the scale), and a small plus sign
// in the strip at the right when a bar runs past the end of the scale. It only
// displays; a mouse press is handed to its owner.
#pragma once
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace Game {

class TMineralInfo : public QWidget {
 public:
  explicit TMineralInfo(QWidget* owner = nullptr);

  void SetBackColor(const QColor& c);
  void SetForeColor(const QColor& c);
  void SetPenColor(const QColor& c);
  void SetGreedColor(const QColor& c);
  void SetData(int32_t amount, int32_t projected, int32_t concentration);
  // The full scale and the grid step in kT; a scale or step not above 0 draws no grid.
  void SetGreed(int32_t fullScale, int32_t step);

  int32_t Amount() const { return m_Amount; }
  int32_t Projected() const { return m_Projected; }
  int32_t Concentration() const { return m_Concentration; }
  int32_t FullScale() const { return m_Full; }
  int32_t GridStep() const { return m_Step; }

  // The control's picture at its size; the strip at the right is transparent.
  QImage Render() const;

  std::function<void(Qt::MouseButton, const QPoint&)> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QColor m_Back{0, 0, 0};
  QColor m_Fore{0xFF, 0xFF, 0xFF};
  QColor m_Pen{0x80, 0x80, 0x80};
  QColor m_Greed;
  int32_t m_Amount = 450;
  int32_t m_Projected = 500;
  int32_t m_Concentration = 150;
  int32_t m_Full = 1000;
  int32_t m_Step = 200;
};

}  // namespace Game
