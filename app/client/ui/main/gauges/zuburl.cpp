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

namespace {

bool IsWebAddress(const QUrl& address) {
  // Only a web page goes to the desktop: its opener would run anything else
  // it has a handler for (a local file, a program, a shared folder).
  const QString scheme = address.scheme().toLower();
  return address.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !address.host().isEmpty();
}

}  // namespace

void TzubUrl::Connect() const {
  const QUrl address(QString::fromStdString(Url), QUrl::StrictMode);
  if (!IsWebAddress(address) || !QDesktopServices::openUrl(address))
    throw std::runtime_error("Couldn't launch default browser");
}

}  // namespace Game
