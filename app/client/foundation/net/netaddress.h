// The address of a server or a SOCKS5 proxy as the server list keeps it:
// "host" or "host:port". The port after the colon is a whole decimal number
// from 1 to 65535 (blanks around it allowed); anything else there, a port of
// 0 or one past 16 bits among them, makes the address unusable rather than
// reaching another port.
#pragma once
#include <cstdint>

#include "client/foundation/base/tstring.h"

namespace Game {

// The host before the colon and the port after it (defaultPort without a
// colon); false, and host and port unchanged, when the port is not one.
bool SplitHostPort(const TString& text, uint16_t defaultPort, TString& host, uint16_t& port);

// Whether the text's port, if it names one, is a port.
bool HostPortValid(const TString& text);

}  // namespace Game
