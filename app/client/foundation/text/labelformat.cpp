/*
 * Checks a text as a printf format against a list of typed arguments and formats it only after it
 * has passed. Fits walks the text with ParseConversion and Suits; Format walks it again in the
 * same way and hands each conversion, with its one argument, to snprintf through AppendFormatted.
 * FormatLabelArgs tries the label first, then the fallback, and ReportLabelArgs sends the result
 * to the message report.
 */
#include "client/foundation/text/labelformat.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/foundation/base/report.h"

namespace Game {

namespace {

constexpr int kMaxWidth = 128;

// One conversion of a format: its text ("%-5d") and its letter.
struct TConversion {
  size_t begin;
  size_t end;  // one past the conversion letter
  char conversion;
};

// Reads the conversion that starts at format[pos] == '%' (not "%%"). False
// for anything outside the accepted set.
bool ParseConversion(const char* format, size_t pos, TConversion& conv) {
  size_t p = pos + 1;
  while (format[p] != 0 && std::strchr("-+ #0", format[p]) != nullptr) ++p;
  int width = 0;
  while (format[p] >= '0' && format[p] <= '9') {
    width = width * 10 + (format[p] - '0');
    // Checked after each digit, so a long run of digits is refused before the int can overflow.
    if (width > kMaxWidth) return false;
    ++p;
  }
  if (format[p] == '.') {
    ++p;
    int precision = 0;
    while (format[p] >= '0' && format[p] <= '9') {
      precision = precision * 10 + (format[p] - '0');
      if (precision > kMaxWidth) return false;
      ++p;
    }
  }
  bool longModifier = false;
  // Before a floating letter "l" changes nothing in printf; before an integer letter it would make
  // snprintf read a long, while an int is passed.
  if (format[p] == 'l') {
    longModifier = true;
    ++p;
  }
  const char c = format[p];
  // strchr also finds the terminating zero, so a format ending inside a conversion needs its own
  // test. In "%1$s" the 1 is read as a width and '$' is refused here.
  if (c == 0 || std::strchr("diuxXocsfFeEgG", c) == nullptr) return false;
  if (longModifier && std::strchr("fFeEgG", c) == nullptr) return false;
  conv = {pos, p + 1, c};
  return true;
}

bool Suits(char conversion, char kind) {
  switch (kind) {
    case 'i':
    case 'u':
      return std::strchr("diuxXoc", conversion) != nullptr;
    case 'f':
      return std::strchr("fFeEgG", conversion) != nullptr;
    case 's':
      return conversion == 's';
    default:
      return false;
  }
}

// Walks the format's conversions; false when one is not accepted, does not
// suit its argument, or there are more conversions than arguments.
template <typename KindAt>
bool Fits(const char* format, int count, KindAt kindAt) {
  if (format == nullptr) return false;
  int used = 0;
  for (size_t i = 0; format[i] != 0; ++i) {
    if (format[i] != '%') continue;
    if (format[i + 1] == '%') {
      ++i;
      continue;
    }
    TConversion conv;
    if (!ParseConversion(format, i, conv)) return false;
    // The count is tested first, so kindAt is never asked for an argument past the end.
    if (used >= count || !Suits(conv.conversion, kindAt(used))) return false;
    ++used;
    i = conv.end - 1;
  }
  return true;
}

// T must be the type the conversion letter reads: int, unsigned, const char* or double. Format's
// switch sees to that.
template <typename T>
void AppendFormatted(std::string& out, const std::string& conv, T value) {
  char small[256];
  const int n = std::snprintf(small, sizeof small, conv.c_str(), value);
  if (n < 0) return;
  if (static_cast<size_t>(n) < sizeof small) {
    out.append(small, static_cast<size_t>(n));
    return;
  }
  // snprintf returned the full length without the terminator, so a second call into n + 1 bytes
  // holds it all: 1e300 under "%f" needs 308 characters.
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), conv.c_str(), value);
  out.append(big.data(), static_cast<size_t>(n));
}

// Formats a format that Fits the arguments, one conversion at a time.
std::string Format(const char* format, const TFormatArg* args) {
  std::string out;
  int used = 0;
  for (size_t i = 0; format[i] != 0; ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    TConversion conv;
    // The result can be ignored because Fits has accepted this format; calling Format without that
    // check would break this and the index into args.
    ParseConversion(format, i, conv);
    const std::string text(format + conv.begin, conv.end - conv.begin);
    const TFormatArg& arg = args[used++];
    switch (conv.conversion) {
      case 'd':
      case 'i':
      case 'c':
        AppendFormatted(out, text, arg.kind == 'u' ? static_cast<int>(arg.u) : arg.i);
        break;
      case 'u':
      case 'x':
      case 'X':
      case 'o':
        // The value is converted to the type the letter reads: -1 under %u prints 4294967295.
        AppendFormatted(out, text, arg.kind == 'u' ? arg.u : static_cast<unsigned>(arg.i));
        break;
      case 's':
        AppendFormatted(out, text, arg.s);
        break;
      default:
        AppendFormatted(out, text, arg.f);
        break;
    }
    i = conv.end - 1;
  }
  return out;
}

}  // namespace

bool LabelFormatFits(const char* label, std::string_view kinds) {
  return Fits(label, static_cast<int>(kinds.size()), [&](int i) { return kinds[i]; });
}

TString FormatLabelArgs(const char* label, const char* fallback, const TFormatArg* args, int count) {
  auto kindAt = [&](int i) { return args[i].kind; };
  if (Fits(label, count, kindAt)) return TString(Format(label, args).c_str());
  if (Fits(fallback, count, kindAt)) return TString(Format(fallback, args).c_str());
  return TString(fallback != nullptr ? fallback : "");
}

void ReportLabelArgs(const char* label, const char* fallback, const TFormatArg* args, int count) {
  // The text goes in as an argument, since a percent sign in it would otherwise be taken as a
  // conversion.
  LogMessage("%s", FormatLabelArgs(label, fallback, args, count).c_str());
}

}  // namespace Game
