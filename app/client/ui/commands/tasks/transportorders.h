// What the transport editor of the fleet task page makes of a transport task's
// cargo orders: which actions a cargo kind offers, what an action's amount
// means (a quantity, a percentage or nothing), its clamp, its unit and the
// amount edit's text. Kinds 0-2 are the minerals, 3 the colonists, 4 the fuel.
#pragma once
#include <cstdint>
#include <string>

#include "client/model/players/players/cargoorders.h"

namespace Game {

// The fuel alone is offered taUnloadHalfFuel and taLoadTripFuel.
constexpr int CargoActionCount = taUnloadHalfFuel;
constexpr int FuelActionCount = taLoadTripFuel + 1;

enum class TAmountKind { None, Quantity, Percent };

int TransportActionCount(int kind);
// taLoadAmount, taUnloadAmount, taFillRoom a quantity (0-64000), taLoadPercent,
// taUnloadPercent a percentage (0-100), others none.
TAmountKind ActionAmountKind(int action);
int AmountLimit(TAmountKind kind);
// Maximum length of the amount edit: 5 for a quantity, 3 for a percentage.
int AmountEditLength(TAmountKind kind);
// The unit shown beside the amount: "%", "mg" for fuel, "kT" for the others.
const char* AmountUnit(int action, int kind);
// The value clamped into the action's range; an action without an amount keeps it.
int32_t ClampAmount(int action, int32_t value);
// The edit's text read as a number: leading white space, an optional sign,
// then the digits up to the first other character; anything else reads 0.
int32_t ParseAmount(const std::string& text);
// The edit's text for a value: empty for 0.
std::string AmountText(int32_t value);

}  // namespace Game
