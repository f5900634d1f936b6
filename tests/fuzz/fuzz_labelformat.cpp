// Fuzz target of the checked formatter. The first byte chooses up to three
// argument kinds (integer, unsigned, floating point, text), the rest is the
// label. A label the formatter accepts for those kinds gives exactly what the
// C library's snprintf gives for it; one it refuses gives the fallback.
#include <cstdint>
#include <cstdio>
#include <string>

#include "client/foundation/text/labelformat.h"
#include "fuzz/fuzzsupport.h"

namespace {

constexpr int kMaxArgs = 3;

// The format is the fuzzed input itself, checked beforehand by the rule under
// test: that it is not a literal is the point.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <class... A>
std::string Printf(const char* format, A... args) {
  const int n = std::snprintf(nullptr, 0, format, args...);
  if (n < 0) return "<error>";
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), format, args...);
  out.resize(static_cast<size_t>(n));
  return out;
}
#pragma GCC diagnostic pop

// snprintf with the arguments in their C types, as a caller passes them.
template <int Depth, class... A>
std::string Reference(const char* format, const Game::TFormatArg* args, int left, A... collected) {
  if constexpr (Depth == kMaxArgs) {
    return Printf(format, collected...);
  } else {
    if (left == 0) return Printf(format, collected...);
    switch (args->kind) {
      case 'i':
        return Reference<Depth + 1>(format, args + 1, left - 1, collected..., static_cast<int>(args->i));
      case 'u':
        return Reference<Depth + 1>(format, args + 1, left - 1, collected..., static_cast<unsigned>(args->u));
      case 'f':
        return Reference<Depth + 1>(format, args + 1, left - 1, collected..., args->f);
      default:
        return Reference<Depth + 1>(format, args + 1, left - 1, collected..., args->s);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int count = data[0] % (kMaxArgs + 1);
  const Game::TFormatArg pool[4] = {Game::TFormatArg(-1234567), Game::TFormatArg(4000000000u),
                                    Game::TFormatArg(-3.25e7), Game::TFormatArg("Orvane")};
  Game::TFormatArg args[kMaxArgs + 1] = {pool[0], pool[0], pool[0], Game::TFormatArg("")};
  std::string kinds;
  for (int i = 0; i < count; ++i) {
    args[i] = pool[(data[0] >> (2 + 2 * i)) & 3];
    kinds += args[i].kind;
  }
  const std::string label(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Game::TString text = Game::FormatLabelArgs(label.c_str(), "fallback", args, count);
  if (Game::LabelFormatFits(label.c_str(), kinds)) {
    const std::string expected = Reference<0>(label.c_str(), args, count);
    // The text ends at the first NUL, as a TString does (%c of 0).
    FUZZ_CHECK(std::string(text.c_str()) == std::string(expected.c_str()));
  } else {
    FUZZ_CHECK(text == Game::TString("fallback"));
  }
  return 0;
}
