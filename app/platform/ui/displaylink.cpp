/*
 * Sets QT_XCB_NO_MITSHM to 1 unless it already exists, even with an empty value.
 */
#include "platform/ui/displaylink.h"

#include <cstdlib>

namespace Platform {

bool PrepareDisplayLink() {
  if (std::getenv("QT_XCB_NO_MITSHM") != nullptr) return false;
  return setenv("QT_XCB_NO_MITSHM", "1", 0) == 0;
}

}  // namespace Platform
