// The design preview: a borderless, read-only pop-up with one design or bare
// hull (hull picture, name, cost of one unit, slot picture, summary and, for
// the own designs, the build counters), opened above the point where the
// player clicked and closed by the next mouse release anywhere or by Escape.
// A design recorded in a battle file of another game, or of another player,
// is painted through a temporary player that owns exactly its technologies;
// the player the model painted for before is restored when it closes.
#pragma once
#include <QDialog>
#include <cstdint>
#include <memory>

#include "client/ui/dialogs/designs/designpanels.h"

namespace Game {

class TBattleHistory;
class TPlayer;

class TFDesignPreview : public QDialog {
  Q_OBJECT

 public:
  explicit TFDesignPreview(QWidget* owner = nullptr);
  ~TFDesignPreview() override;

  uint8_t m_Player = 0;
  // 255: design m_Index of the player's list; 0 or 12: that hull.
  uint8_t m_Category = 255;
  uint8_t m_Index = 0;
  std::unique_ptr<TPlayer> m_pTempPlayer;
  const TBattleHistory* m_pBattle = nullptr;

  QWidget* pnComponent;
  TDesignPanel Panel;

  // Paints what the fields name; false when there is nothing to paint.
  bool FormShow();
  // Drops the temporary player and forgets the battle record.
  void FormClose();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool m_bPainted = false;
};

void ShowDesignPreview(uint8_t player, uint8_t category, uint8_t index, int32_t x, int32_t y);
void ShowBattleDesignPreview(const TBattleHistory* battle, uint8_t player, uint8_t design, int32_t x, int32_t y);

}  // namespace Game
