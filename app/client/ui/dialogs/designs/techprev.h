// The technology preview: a small borderless pop-up with the full information
// of one technology (name, picture, restriction line, required levels, cost,
// description), opened above the point where the player clicked a technology
// and closed by the next mouse release anywhere or by Escape.
#pragma once
#include <QDialog>
#include <cstdint>

namespace Game {

class TBaseTechnology;

class TFTechPreview : public QDialog {
  Q_OBJECT

 public:
  explicit TFTechPreview(QWidget* owner = nullptr);

  uint8_t m_Player = 0;
  uint8_t m_Category = 0;
  uint8_t m_Index = 0;
  // 1: costs as parts of a starbase.
  uint8_t m_Flag = 0;

  QWidget* pnComponent;

  // Fills the panel; false when the technology cannot be found (the panel
  // keeps its empty texts).
  bool FormShow();

 protected:
  void showEvent(QShowEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// The technology the preview shows and the picture variant it uses: the
// player's own item when the player is present (null when he lacks it), else
// the catalogue's with the own player's pictures.
const TBaseTechnology* PreviewTechnology(uint8_t player, uint8_t category, uint8_t index, uint8_t& raceType);

// Shows the preview for (player, category, index) near the screen point and
// returns once it is closed.
void ShowTechPreviewAt(uint8_t player, uint8_t category, uint8_t index, int32_t x, int32_t y, uint8_t flag);

}  // namespace Game
