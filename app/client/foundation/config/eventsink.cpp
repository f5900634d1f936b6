#include "client/foundation/config/eventsink.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "client/foundation/config/modelupcalls.h"
#include "client/foundation/config/settings.h"
#include "platform/ini/inifile.h"

namespace Game {

namespace {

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

// The decimal number at `at` as strtol reads it (blanks, a sign, digits),
// held at +-2^40 beyond which no argument lies; 0 without digits. strtol
// itself may look at the whole rest of the text (a sanitizer does), once per
// placeholder.
int64_t PlaceholderNumber(const std::string& text, size_t at) {
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  constexpr int64_t kHeld = int64_t{1} << 40;
  int64_t n = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) n = std::min(kHeld, n * 10 + (text[at] - '0'));
  return negative ? -n : n;
}

}  // namespace

bool AddReceivedMail(const bEMsg& event, const TMessageContext& message) {
  return ModelUpcalls() != nullptr && ModelUpcalls()->EventArrived(event, message);
}

void CommitReceivedMail() {
  if (ModelUpcalls() != nullptr) ModelUpcalls()->EventsCommitted();
}

TString FormatMailTemplate(uint32_t number, const char* const* args, int count) {
  if (number >= kMailTemplateCount) return TString();
  if (args == nullptr) count = 0;
  // One pass over the template, appending to the result: the template comes
  // from a file, and a replace in place per line break or placeholder costs
  // the length of the text each time. The result stops at what an event holds.
  const std::string& source = TemplateText(number);
  // Line breaks first, so that the arguments keep their own backslashes (a
  // pair replaced leaves no new pair behind, so one pass finds them all).
  std::string text;
  text.reserve(source.size());
  for (size_t at = 0; at < source.size(); ++at) {
    if (source[at] == '\\' && at + 1 < source.size() && source[at + 1] == 'n') {
      text += '\n';
      ++at;
    } else {
      text += source[at];
    }
  }
  std::string out;
  size_t at = 0;
  // The first '}' at or after `at`, found again only once `at` has passed it.
  size_t close = 0;
  bool closeKnown = false;
  while (at < text.size() && out.size() < kMaxEventText) {
    const size_t open = text.find('{', at);
    if (open == std::string::npos) {
      out.append(text, at, std::string::npos);
      break;
    }
    out.append(text, at, open - at);
    at = open;
    if (text.compare(at + 1, 2, "PM") != 0) {
      out += '{';
      ++at;
      continue;
    }
    // The number may have leading blanks and a sign, as the C library reads
    // it; checked against the count before anything is subtracted.
    const int64_t k = PlaceholderNumber(text, at + 3);
    if (k < 1 || k > count) {
      out += '{';
      ++at;
      continue;
    }
    if (!closeKnown || (close != std::string::npos && close < at)) {
      close = text.find('}', at);
      closeKnown = true;
    }
    if (close == std::string::npos) {
      out.append(text, at, 3);
      at += 3;
      continue;
    }
    if (args[k - 1] != nullptr) out += args[k - 1];
    at = close + 1;
  }
  if (out.size() > kMaxEventText) out.resize(kMaxEventText);
  return TString(out.c_str());
}

}  // namespace Game
