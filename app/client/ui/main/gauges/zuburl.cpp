#include "client/ui/main/gauges/zuburl.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <stdexcept>

namespace Game {

int UrlShowCode(TUrlShowCmd command) {
  static constexpr int kCodes[] = {0, 3, 6, 9, 5, 10, 3, 2, 7, 8, 4, 1};
  return command <= ssShowNormal ? kCodes[command] : kCodes[ssShowDefault];
}

void TzubUrl::Connect() const {
  const QUrl address(QString::fromStdString(Url), QUrl::StrictMode);
  if (!address.isValid() || address.scheme().isEmpty() || !QDesktopServices::openUrl(address))
    throw std::runtime_error("Couldn't launch default browser");
}

}  // namespace Game
