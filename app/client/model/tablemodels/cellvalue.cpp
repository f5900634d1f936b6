#include "client/model/tablemodels/cellvalue.h"

#include <cmath>
#include <cstring>

namespace Game {

uint8_t SortView = 0;
uint8_t MineralSortIndex = 0;
uint8_t CargoSortIndex = 0;

int CompareCellTexts(const TString& a, const TString& b) {
  // strcmp compares as unsigned char, which is the byte order wanted.
  return std::strcmp(a.c_str(), b.c_str());
}

int CompareCellNumbers(double a, double b) {
  const bool na = std::isnan(a), nb = std::isnan(b);
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  return a > b ? 1 : (a < b ? -1 : 0);
}

namespace {

// A sort element a window may have set beyond the cell's values falls back
// to the last one (the average) instead of reading past the array.
template <size_t N>
double Element(const double (&values)[N], uint8_t index) {
  return values[index < N ? index : N - 1];
}

}  // namespace

bool TCellNumber::IsGreater(const TCellValue& other) const {
  return CompareCellNumbers(Value, static_cast<const TCellNumber&>(other).Value) > 0;
}
bool TCellNumber::IsEqual(const TCellValue& other) const {
  return CompareCellNumbers(Value, static_cast<const TCellNumber&>(other).Value) == 0;
}

bool TCellText::IsGreater(const TCellValue& other) const { return CompareCellTexts(Text, other.Text) > 0; }
bool TCellText::IsEqual(const TCellValue& other) const { return CompareCellTexts(Text, other.Text) == 0; }

bool TCellProduct::IsGreater(const TCellValue& other) const {
  const auto& o = static_cast<const TCellProduct&>(other);
  if (State != -1 && o.State == -1) return false;
  if (State == -1 && o.State != -1) return true;
  const int c = CompareCellTexts(Text, o.Text);
  if (c != 0) return c > 0;
  return State > o.State;
}
bool TCellProduct::IsEqual(const TCellValue& other) const {
  const auto& o = static_cast<const TCellProduct&>(other);
  return State == o.State && CompareCellTexts(Text, o.Text) == 0;
}

bool TCellMineral::IsGreater(const TCellValue& other) const {
  const auto& o = static_cast<const TCellMineral&>(other);
  return CompareCellNumbers(Element(Values, MineralSortIndex), Element(o.Values, MineralSortIndex)) > 0;
}
bool TCellMineral::IsEqual(const TCellValue& other) const {
  const auto& o = static_cast<const TCellMineral&>(other);
  return CompareCellNumbers(Element(Values, MineralSortIndex), Element(o.Values, MineralSortIndex)) == 0;
}

bool TCellMMineral::IsGreater(const TCellValue& other) const {
  const auto& o = static_cast<const TCellMMineral&>(other);
  return CompareCellNumbers(Element(Values, CargoSortIndex), Element(o.Values, CargoSortIndex)) > 0;
}
bool TCellMMineral::IsEqual(const TCellValue& other) const {
  const auto& o = static_cast<const TCellMMineral&>(other);
  return CompareCellNumbers(Element(Values, CargoSortIndex), Element(o.Values, CargoSortIndex)) == 0;
}

bool TCellMailText::IsGreater(const TCellValue& other) const {
  return RecordNo > static_cast<const TCellMailText&>(other).RecordNo;
}
bool TCellMailText::IsEqual(const TCellValue& other) const {
  return RecordNo == static_cast<const TCellMailText&>(other).RecordNo;
}

}  // namespace Game
