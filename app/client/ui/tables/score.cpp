#include "client/ui/tables/score.h"

namespace Game {

TFScore* FScore = nullptr;

TFScore::TFScore(QWidget* owner) : QWidget(owner, Qt::Window) { setObjectName("FScore"); }

}  // namespace Game
