/*
 * Resolves a control through Qt's recursive child search; the typed template in the header passes
 * a null form here purely to have the miss reported.
 */
#include "platform/ui/formcomponent.h"

#include "platform/kernel/report.h"

namespace Platform {

QObject* FindFormComponent(const QObject* form, const char* name, bool report) {
  QObject* control = nullptr;
  if (form != nullptr && name != nullptr && name[0] != 0) {
    control = form->findChild<QObject*>(QString::fromLatin1(name));
  }
  if (control == nullptr && report) Platform::Report("component %s not found", name ? name : "");
  return control;
}

}  // namespace Platform
