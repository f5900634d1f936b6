#include "client/foundation/config/eventsink.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/foundation/config/settings.h"
#include "platform/ini/inifile.h"

namespace Game {

namespace {
TEventSink* g_pSink = nullptr;

struct TAllOn {
  TAllOn() { std::memset(EventSwitches, 1, sizeof EventSwitches); }
};
}  // namespace

uint8_t EventSwitches[kMailTemplateCount];
static TAllOn g_AllOn;

void SetEventSink(TEventSink* sink) { g_pSink = sink; }
TEventSink* EventSink() { return g_pSink; }

bool AddReceivedMail(const bEMsg& event) { return g_pSink != nullptr && g_pSink->AddReceivedMail(event); }

TString FormatMailTemplate(uint32_t number, const char* const* args, int count) {
  if (number >= kMailTemplateCount) return TString();
  char key[8];
  std::snprintf(key, sizeof key, "M%03u", number);
  std::string text = Platform::TIniFile(std::string(LangPath.c_str()) + "/RMAIL.TXT").ReadString("MSG", key, "");
  // Line breaks first, so that the arguments keep their own backslashes.
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) text.replace(at, 2, "\n");
  if (args == nullptr) count = 0;
  size_t at = 0;
  while ((at = text.find('{', at)) != std::string::npos) {
    if (text.compare(at + 1, 2, "PM") != 0) {
      ++at;
      continue;
    }
    // The number may have leading blanks and a sign, as the C library reads it.
    const char* digits = text.c_str() + at + 3;
    char* end = nullptr;
    const long k = std::strtol(digits, &end, 10) - 1;
    if (end == digits || k < 0 || k >= count) {
      ++at;
      continue;
    }
    const size_t close = text.find('}', at);
    if (close == std::string::npos) {
      at += 3;
      continue;
    }
    const std::string arg = args[k] ? args[k] : "";
    text.replace(at, close - at + 1, arg);
    at += arg.size();
  }
  return TString(text.c_str());
}

}  // namespace Game
