// Label texts used as printf formats. Labels and captions come from the
// language files, which are outside input: a label is used as the format only
// when its conversions fit the arguments the caller passes, otherwise the
// caller's built-in format is used, so a bad translation can never read a
// missing argument, misread one, write through %n or blow up the output.
//
// A label fits when, in order, its conversions take the first k of the n
// arguments (k <= n: a label may leave out trailing arguments) and each
// conversion suits its argument's kind:
//   integer (int, short, bool, enum, signed char)  %d %i %u %x %X %o %c
//   unsigned integer                               %d %i %u %x %X %o %c
//   floating point                                 %f %F %e %E %g %G
//   text (const char*, TString, std::string)       %s
// with the flags "-+ #0", a width and a precision of at most 128 written as
// digits (no '*'), no length modifier (only "l" before a floating conversion)
// and "%%" for a percent sign. %n, %p, positional arguments and anything else
// make the label unfit.
//
//   TString text = FormatLabel(lblCommonF[3], "Cannot open %s", path);
//   ReportLabel(lblCommonF[16], "All queued commands have been sent");
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "client/foundation/base/tstring.h"

namespace Game {

// One argument of a label format, by kind: 'i' integer, 'u' unsigned,
// 'f' floating point, 's' text.
struct TFormatArg {
  char kind;
  int32_t i = 0;
  uint32_t u = 0;
  double f = 0.0;
  const char* s = "";

  TFormatArg(char c) : kind('i'), i(static_cast<unsigned char>(c)) {}          // NOLINT
  TFormatArg(const char* text) : kind('s'), s(text != nullptr ? text : "") {}  // NOLINT
  TFormatArg(char* text) : TFormatArg(static_cast<const char*>(text)) {}       // NOLINT
  TFormatArg(const TString& text) : kind('s'), s(text.c_str()) {}              // NOLINT
  TFormatArg(const std::string& text) : kind('s'), s(text.c_str()) {}          // NOLINT
  template <typename T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>, int> = 0>
  TFormatArg(T value) : kind('i') {  // NOLINT
    if constexpr (std::is_floating_point_v<T>) {
      kind = 'f';
      f = static_cast<double>(value);
    } else {
      static_assert(sizeof(T) <= 4, "labels take 32-bit integers: cast the argument");
      if constexpr (std::is_enum_v<T> || std::is_signed_v<T> || std::is_same_v<T, bool>) {
        i = static_cast<int32_t>(value);
      } else {
        kind = 'u';
        u = static_cast<uint32_t>(value);
      }
    }
  }
};

// True when the label may be used as the format for arguments of these kinds
// (a string of 'i', 'u', 'f', 's', one per argument).
bool LabelFormatFits(const char* label, std::string_view kinds);

// Formats with the label when it fits the arguments, else with the fallback.
// A fallback that does not fit (a fault of the caller) is shown as plain text.
TString FormatLabelArgs(const char* label, const char* fallback, const TFormatArg* args, int count);

template <typename... Args>
TString FormatLabel(const char* label, const char* fallback, const Args&... args) {
  const TFormatArg list[] = {TFormatArg(args)..., TFormatArg("")};
  return FormatLabelArgs(label, fallback, list, static_cast<int>(sizeof...(Args)));
}
template <typename... Args>
TString FormatLabel(const TString& label, const char* fallback, const Args&... args) {
  return FormatLabel(label.c_str(), fallback, args...);
}

// FormatLabel, then the message report (LogMessage) with the text.
void ReportLabelArgs(const char* label, const char* fallback, const TFormatArg* args, int count);

template <typename... Args>
void ReportLabel(const char* label, const char* fallback, const Args&... args) {
  const TFormatArg list[] = {TFormatArg(args)..., TFormatArg("")};
  ReportLabelArgs(label, fallback, list, static_cast<int>(sizeof...(Args)));
}
template <typename... Args>
void ReportLabel(const TString& label, const char* fallback, const Args&... args) {
  ReportLabel(label.c_str(), fallback, args...);
}

}  // namespace Game
