#include "client/ui/main/panels/objectpanel.h"

#include "client/ui/main/frame/main.h"

namespace Game {

void TObjectPanel::Show() { ShowObject(FocusObject); }

void TObjectPanel::FocusOn(TObject* object, bool centre) {
  if (Focus) Focus(object, centre);
  else if (FMain != nullptr) FMain->FocusMapObject(object, centre);
}

}  // namespace Game
