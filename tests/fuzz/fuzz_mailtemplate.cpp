// Fuzz target of the event templates: the input up to the first separator
// line is template M000 of "RMAIL.TXT", the lines after it are the arguments.
// The expansion agrees with the plain reading of its rules (every "\n" pair a
// line break first, then each placeholder in turn replaced by its argument,
// and what was inserted never scanned again), cut to what an event holds.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/settings.h"
#include "fuzz/fuzzsupport.h"
#include "platform/ini/inifile.h"

namespace {

constexpr std::string_view kSeparator = "\n#ARGS\n";

// The rules as written, a replace at a time.
std::string Expanded(std::string text, const std::vector<std::string>& args) {
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) text.replace(at, 2, "\n");
  size_t at = 0;
  while ((at = text.find('{', at)) != std::string::npos) {
    if (text.compare(at + 1, 2, "PM") != 0) {
      ++at;
      continue;
    }
    const char* digits = text.c_str() + at + 3;
    char* end = nullptr;
    const long k = std::strtol(digits, &end, 10);
    if (end == digits || k < 1 || k > static_cast<long>(args.size())) {
      ++at;
      continue;
    }
    const size_t close = text.find('}', at);
    if (close == std::string::npos) {
      at += 3;
      continue;
    }
    text.replace(at, close - at + 1, args[static_cast<size_t>(k - 1)]);
    at += args[static_cast<size_t>(k - 1)].size();
  }
  text.resize(std::min<size_t>(text.size(), Game::kMaxEventText));
  return text.substr(0, text.find('\0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietReports();
  const auto [line, rest] = Fuzz::Split(std::string_view(reinterpret_cast<const char*>(data), size), kSeparator);
  std::vector<std::string> args;
  for (size_t at = 0; at < rest.size() && args.size() < 16;) {
    const size_t end = std::min(rest.find('\n', at), rest.size());
    const std::string_view arg = rest.substr(at, end - at);
    args.emplace_back(arg.substr(0, arg.find('\0')));
    at = end + 1;
  }
  std::vector<const char*> pointers;
  for (const std::string& a : args) pointers.push_back(a.c_str());
  // The templates are read again when the language folder changes: each input
  // goes to the other of two folders.
  static int turn = 0;
  const std::string folder = turn++ % 2 ? "LANG1" : "LANG2";
  Fuzz::MakeFolder(folder);
  const std::string file = Fuzz::Path(folder) + "/RMAIL.TXT";
  Fuzz::WriteFile(file, "[MSG]\nM000=" + std::string(line) + "\n");
  Game::LangPath = Fuzz::Path(folder).c_str();
  const std::string source = Platform::TIniFile(file, true).ReadString("MSG", "M000", "");
  const std::string text = Game::FormatMailTemplate(0, pointers.data(), static_cast<int>(pointers.size())).c_str();
  FUZZ_CHECK(text == Expanded(source, args));
  FUZZ_CHECK(Game::FormatMailTemplate(0, nullptr, 0).c_str() == Expanded(source, {}));
  FUZZ_CHECK(Game::FormatMailTemplate(Game::kMailTemplateCount, pointers.data(), 1).Length() == 0);
  Game::LangPath = "";
  return 0;
}
