// TzubUrl: a component that opens a web address in the desktop's browser. No
// window of the client uses it; it ships with the gauge controls it was made
// beside, for a page that wants a link.
#pragma once
#include <cstdint>
#include <string>

namespace Game {

// How the browser's window should come up, with the show code each stands
// for. The desktop's browser decides its own window; the choice is kept for
// whoever reads it back.
enum TUrlShowCmd : uint8_t {
  ssHide,
  ssMaximize,
  ssMinimize,
  ssRestore,
  ssShow,
  ssShowDefault,
  ssShowMaximized,
  ssShowMinimized,
  ssShowMinNoActivate,
  ssShowNA,
  ssShowNoActivate,
  ssShowNormal
};

// The show code of a choice.
int UrlShowCode(TUrlShowCmd command);

class TzubUrl {
 public:
  std::string Url;
  TUrlShowCmd UrlShowCommand = ssShowDefault;

  // Opens Url in the desktop's browser. The address goes to the desktop's
  // opener as one argument, never through a command line built from it, and
  // only when it is a web page's (http or https with a host).
  // Throws std::runtime_error("Couldn't launch default browser") when the
  // opener cannot be started or the address is not a web page's.
  void Connect() const;
};

}  // namespace Game
