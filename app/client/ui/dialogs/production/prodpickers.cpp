/*
 * Answers the production model's questions with modal dialogs, through one static picker object
 * that is registered on install and withdrawn on removal.
 */
#include "client/ui/dialogs/production/prodpickers.h"

#include <QPointer>
#include <QWidget>
#include <utility>

#include "client/model/players/production/productionqueue.h"
#include "client/ui/dialogs/designs/daliace.h"
#include "client/ui/dialogs/production/setdirct.h"

namespace Game {

namespace {

class TDialogPickers : public TProductionPickers {
 public:
  bool PickTargetPlanet(const char* caption, uint32_t& planetId) override {
    return Game::PickTargetPlanet(owner.data(), caption, planetId);
  }
  bool PickAliasLetter(const char* caption, uint8_t& letter) override {
    return Game::PickAliasLetter(owner.data(), caption, letter);
  }
  // A null from the callback is passed on as the top of the queue; before is used only when no
  // callback was given.
  TProductionQueueItem* InsertAfterNow(TProductionQueueItem* before) override {
    return selection ? selection() : before;
  }

  // Turns null when the window is destroyed, so a later dialog gets no dangling owner.
  QPointer<QWidget> owner;
  std::function<TProductionQueueItem*()> selection;
};

TDialogPickers g_Pickers;

}  // namespace

void InstallProductionPickers(QWidget* owner, std::function<TProductionQueueItem*()> selection) {
  g_Pickers.owner = owner;
  g_Pickers.selection = std::move(selection);
  SetProductionPickers(&g_Pickers);
}

void RemoveProductionPickers() {
  // Pickers installed by someone else stay in place.
  if (ProductionPickers() == &g_Pickers) SetProductionPickers(nullptr);
}

}  // namespace Game
