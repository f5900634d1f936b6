// The production model's questions to the player, answered by the game dialogs:
// the target planet of an entry (TFSetDirect) and a design letter
// (TFDesignAliace). The start-up installs them once the windows exist.
#pragma once

#include <functional>

class QWidget;

namespace Game {

class TProductionQueueItem;

// Installs the dialog pickers, owned by the given window (null: no owner);
// selection, when given, answers the queue editor's selected item after a
// dialog has closed.
void InstallProductionPickers(QWidget* owner, std::function<TProductionQueueItem*()> selection = {});
void RemoveProductionPickers();

}  // namespace Game
