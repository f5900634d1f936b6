#include "client/ui/main/panels/objectpanel.h"

#include "client/ui/main/frame/mainservices.h"

namespace Game {

void TObjectPanel::Show() { ShowObject(World().MapFocus); }

void TObjectPanel::FocusOn(TObject* object, bool centre) {
  if (Focus) Focus(object, centre);
  else if (MainServices() != nullptr) MainServices()->FocusMapObject(object, centre);
}

}  // namespace Game
