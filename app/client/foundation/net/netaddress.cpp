/*
 * Splits at the first colon and parses the port; the validity check runs the same parse and
 * discards the results, so both accept the same texts.
 */
#include "client/foundation/net/netaddress.h"

namespace Game {

bool SplitHostPort(const TString& text, uint16_t defaultPort, TString& host, uint16_t& port) {
  const int32_t colon = text.Find(":");
  if (colon < 0) {
    host = text;
    port = defaultPort;
    return true;
  }
  const char* p = text.c_str() + colon + 1;
  while (*p == ' ' || *p == '\t') ++p;
  uint32_t value = 0;
  int digits = 0;
  for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
    value = value * 10 + static_cast<uint32_t>(*p - '0');
    // Tested after each digit, so value cannot wrap: 70000 fails at its fifth digit.
    if (value > 65535) return false;
  }
  while (*p == ' ' || *p == '\t') ++p;
  // Rejects "host:", "host:80x" and a second colon.
  if (digits == 0 || *p != 0 || value == 0) return false;
  host = TString(text.c_str(), 0, static_cast<uint32_t>(colon));
  port = static_cast<uint16_t>(value);
  return true;
}

bool HostPortValid(const TString& text) {
  TString host;
  uint16_t port = 0;
  return SplitHostPort(text, 1, host, port);
}

}  // namespace Game
