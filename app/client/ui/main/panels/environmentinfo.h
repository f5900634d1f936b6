// TEnvironmentInfo: the read-out of one environment parameter of a planet. On
// a 0..100 scale it fills the race's tolerance window and then either marks
// the planet's natural value (a plus sign), its current value (a diamond) and
// the possible change from it (a line) — picture mode, the summary panel's —
// or writes a signed number centred in the window — number mode, the planet
// page's and the production queue's. A parameter the race is immune to
// (window 0..0) shows no number. It only displays; a mouse press is handed to
// its owner (the panels and pages open hints with it).
#pragma once
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace Game {

class TEnvironmentInfo : public QWidget {
 public:
  explicit TEnvironmentInfo(QWidget* owner = nullptr);

  void SetBackColor(const QColor& c);
  void SetForeColor(const QColor& c);
  void SetPenColor(const QColor& c);
  // 0 picture mode, any other value number mode.
  void SetMode(int32_t mode);
  // hi := min(hi, 100); lo := max(0, min(lo, hi - 10)).
  void SetPlayerInfo(int32_t lo, int32_t hi);
  void SetPlanetInfo(int32_t natural, int32_t current, int32_t delta);

  QColor BackColor() const { return m_Back; }
  QColor ForeColor() const { return m_Fore; }
  QColor PenColor() const { return m_Pen; }
  int32_t Mode() const { return m_Mode; }
  int32_t Lo() const { return m_Lo; }
  int32_t Hi() const { return m_Hi; }
  int32_t Natural() const { return m_Natural; }
  int32_t Current() const { return m_Current; }
  int32_t Delta() const { return m_Delta; }
  // The text number mode writes: "0" or the signed change; empty for an
  // immune parameter.
  QString NumberText() const;

  // The control's picture at its size.
  QImage Render() const;

  // A mouse press on the control, with the screen point; unset, the press
  // goes on to the owner.
  std::function<void(Qt::MouseButton, const QPoint&)> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QColor m_Back{0, 0, 0};
  QColor m_Fore{0xFF, 0xFF, 0xFF};
  QColor m_Pen{0x80, 0x80, 0x80};
  int32_t m_Mode = 0;
  int32_t m_Lo = 25;
  int32_t m_Hi = 75;
  int32_t m_Natural = 50;
  int32_t m_Current = 50;
  int32_t m_Delta = 0;
};

}  // namespace Game
