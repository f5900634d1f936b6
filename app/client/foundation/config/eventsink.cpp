#include "client/foundation/config/eventsink.h"

#include <sys/stat.h>

#include <array>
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

// The templates of the language folder's "RMAIL.TXT", read once and read again
// only when another folder is in use or the file has changed: a burst of
// events must not read the file once per event.
struct TTemplates {
  std::string path;
  struct timespec modified = {};
  off_t size = -1;
  std::array<std::string, kMailTemplateCount> texts;
};

const std::string& TemplateText(uint32_t number) {
  static TTemplates cache;
  const std::string path = std::string(LangPath.c_str()) + "/RMAIL.TXT";
  struct stat info {};
  const bool exists = ::stat(path.c_str(), &info) == 0;
  const off_t size = exists ? info.st_size : -1;
  if (path != cache.path || size != cache.size || info.st_mtim.tv_sec != cache.modified.tv_sec ||
      info.st_mtim.tv_nsec != cache.modified.tv_nsec) {
    cache.path = path;
    cache.size = size;
    cache.modified = exists ? info.st_mtim : timespec{};
    Platform::TIniFile file(path, true);
    for (uint32_t n = 0; n < kMailTemplateCount; ++n) {
      char key[8];
      std::snprintf(key, sizeof key, "M%03u", n);
      cache.texts[n] = exists ? file.ReadString("MSG", key, "") : std::string();
    }
  }
  return cache.texts[number];
}
}  // namespace

uint8_t EventSwitches[kMailTemplateCount];
static TAllOn g_AllOn;

void SetEventSink(TEventSink* sink) { g_pSink = sink; }
TEventSink* EventSink() { return g_pSink; }

bool AddReceivedMail(const bEMsg& event) { return g_pSink != nullptr && g_pSink->AddReceivedMail(event); }

void CommitReceivedMail() {
  if (g_pSink != nullptr) g_pSink->CommitEvents();
}

TString FormatMailTemplate(uint32_t number, const char* const* args, int count) {
  if (number >= kMailTemplateCount) return TString();
  std::string text = TemplateText(number);
  // Line breaks first, so that the arguments keep their own backslashes.
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) text.replace(at, 2, 1, '\n');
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
    // Long arguments cannot make the text grow past what an event holds.
    if (text.size() > kMaxEventText) text.resize(kMaxEventText);
  }
  if (text.size() > kMaxEventText) text.resize(kMaxEventText);
  return TString(text.c_str());
}

}  // namespace Game
