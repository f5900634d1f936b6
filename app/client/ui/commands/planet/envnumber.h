// The environment read-out of the planet page: one parameter's tolerance
// window of the race on the 0..100 scale with the planet's signed distance
// from it as a number centred in the window ("0", "-7", "+12"). A parameter
// the race is immune to (window 0..0) shows the background only. It takes no
// mouse input of its own: presses go to its owner (the page's hint pop-up).
#pragma once
#include <QWidget>
#include <cstdint>

namespace Game {

class TEnvironmentNumber : public QWidget {
 public:
  explicit TEnvironmentNumber(QWidget* parent = nullptr);

  // hi at most 100, lo at least 10 below hi and not below 0.
  void SetPlayerInfo(int lo, int hi);
  void SetPlanetInfo(int natural, int current, int delta);
  // Colours as 0x00BBGGRR.
  void SetBackColor(uint32_t colour);
  void SetForeColor(uint32_t colour);
  void SetPenColor(uint32_t colour);

  int Low() const { return m_Low; }
  int High() const { return m_High; }
  int Delta() const { return m_Delta; }
  // The number as shown; empty for an immune parameter.
  QString Text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  uint32_t m_BackColor = 0x000000, m_ForeColor = 0xFFFFFF, m_PenColor = 0x808080;
  int m_Low = 25, m_High = 75, m_Natural = 50, m_Current = 50, m_Delta = 0;
};

}  // namespace Game
