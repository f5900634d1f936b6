/*
 * Derives the rules for a transport action's amount and converts between the amount edit's text
 * and a number. ActionAmountKind is the root: the clamp and the percent unit follow from its
 * answer, and the limit and edit length take the kind it returns. ParseAmount knows no action, so
 * its result needs ClampAmount to fit one.
 */
#include "client/ui/commands/tasks/transportorders.h"

#include <cctype>
#include <cstdint>

namespace Game {

namespace {
constexpr int32_t kQuantityLimit = 64000;
constexpr int32_t kPercentLimit = 100;
}  // namespace

int TransportActionCount(int kind) { return kind == CargoKindFuel ? FuelActionCount : CargoActionCount; }

TAmountKind ActionAmountKind(int action) {
  switch (action) {
    case taLoadAmount:
    case taUnloadAmount:
    case taFillRoom:
      return TAmountKind::Quantity;
    case taLoadPercent:
    case taUnloadPercent:
      return TAmountKind::Percent;
    default:
      return TAmountKind::None;
  }
}

int AmountLimit(TAmountKind kind) {
  return kind == TAmountKind::Quantity ? kQuantityLimit : kind == TAmountKind::Percent ? kPercentLimit : 0;
}

int AmountEditLength(TAmountKind kind) {
  // Five digits still admit 99999, so the length alone doesn't keep a quantity within 64000.
  return kind == TAmountKind::Quantity ? 5 : kind == TAmountKind::Percent ? 3 : 0;
}

const char* AmountUnit(int action, int kind) {
  if (ActionAmountKind(action) == TAmountKind::Percent) return "%";
  return kind == CargoKindFuel ? "mg" : "kT";
}

int32_t ClampAmount(int action, int32_t value) {
  const TAmountKind kind = ActionAmountKind(action);
  if (kind == TAmountKind::None) return value;
  const int32_t limit = AmountLimit(kind);
  return value < 0 ? 0 : value > limit ? limit : value;
}

int32_t ParseAmount(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Long digit runs saturate instead of overflowing: every caller clamps far below.
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping after each digit keeps the next multiplication by ten well inside 64 bits, however
    // long the text.
    if (value > INT32_MAX) value = INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

// ParseAmount reads the empty text back as 0, so zero survives the round trip.
std::string AmountText(int32_t value) { return value == 0 ? std::string() : std::to_string(value); }

}  // namespace Game
