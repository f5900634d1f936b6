#include "client/model/tablemodels/cellvalue.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif

namespace Game {

namespace {

// Under the address sanitizer a free place is poisoned: a cell used after its
// delete, or deleted twice, is reported as a heap cell's would be.
#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_CELL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_CELL_POISON 1
#endif
#endif

void Poison(void* place, size_t bytes) {
#ifdef ORVANE_CELL_POISON
  __asan_poison_memory_region(place, bytes);
#else
  (void)place;
  (void)bytes;
#endif
}

void Unpoison(void* place, size_t bytes) {
#ifdef ORVANE_CELL_POISON
  __asan_unpoison_memory_region(place, bytes);
#else
  (void)place;
  (void)bytes;
#endif
}

bool Poisoned(void* place) {
#ifdef ORVANE_CELL_POISON
  return __asan_address_is_poisoned(place) != 0;
#else
  (void)place;
  return false;
#endif
}

// Cells and the other pieces of a table's rows of up to 256 bytes, by size in
// steps of 8: each size a stack of free places, cut from blocks of 64 KiB. A stack is an array: taking a place reads
// the array in order, not a link inside a place the cache lost long ago. The
// blocks and each thread's stacks stay for the rest of the run (a later table
// reuses them; a cell deleted at the program's end or on another thread than
// the one that made it still finds them).
constexpr size_t kCellStep = 8;
constexpr size_t kPooledSizes = 32;
constexpr size_t kBlockBytes = 64 * 1024;

struct TCellPool {
  std::vector<void*> Free[kPooledSizes + 1];
};

std::mutex& PoolGuard() {
  static std::mutex guard;
  return guard;
}

// Kept where the leak checker finds them.
std::vector<void*>& PoolMemory() {
  static auto* kept = new std::vector<void*>;
  return *kept;
}

void Keep(void* memory) {
  const std::lock_guard<std::mutex> lock(PoolGuard());
  PoolMemory().push_back(memory);
}

TCellPool& ThreadPool() {
  thread_local TCellPool* pool = [] {
    auto* made = new TCellPool;
    Keep(made);
    return made;
  }();
  return *pool;
}

}  // namespace

void* TablePiece(size_t size) {
  const size_t step = size == 0 ? 1 : (size + kCellStep - 1) / kCellStep;
  if (step > kPooledSizes) return ::operator new(size);
  std::vector<void*>& free = ThreadPool().Free[step];
  if (free.empty()) {
    // A fresh block's places, the lowest on top.
    auto* bytes = static_cast<unsigned char*>(::operator new(kBlockBytes));
    Poison(bytes, kBlockBytes);
    Keep(bytes);
    const size_t place = step * kCellStep;
    for (size_t at = (kBlockBytes / place) * place; at >= place; at -= place) free.push_back(bytes + at - place);
  }
  void* piece = free.back();
  free.pop_back();
  Unpoison(piece, step * kCellStep);
  return piece;
}

void FreeTablePiece(void* piece, size_t size) noexcept {
  if (piece == nullptr) return;
  const size_t step = size == 0 ? 1 : (size + kCellStep - 1) / kCellStep;
  if (step > kPooledSizes) {
    ::operator delete(piece);
    return;
  }
  // A place deleted twice would be handed out twice.
  if (Poisoned(piece)) std::abort();
  Poison(piece, step * kCellStep);
  std::vector<void*>& free = ThreadPool().Free[step];
  // A stack that cannot grow leaves the place unused in its block.
  try {
    free.push_back(piece);
  } catch (...) {
  }
}

void* TCellValue::operator new(size_t size) { return TablePiece(size); }

void TCellValue::operator delete(void* cell, size_t size) noexcept { FreeTablePiece(cell, size); }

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

bool TCellNumber::IsGreater(const TCellValue& other, const TSortState&) const {
  return CompareCellNumbers(Value, static_cast<const TCellNumber&>(other).Value) > 0;
}
bool TCellNumber::IsEqual(const TCellValue& other, const TSortState&) const {
  return CompareCellNumbers(Value, static_cast<const TCellNumber&>(other).Value) == 0;
}

bool TCellText::IsGreater(const TCellValue& other, const TSortState&) const {
  return CompareCellTexts(Text, other.Text) > 0;
}
bool TCellText::IsEqual(const TCellValue& other, const TSortState&) const {
  return CompareCellTexts(Text, other.Text) == 0;
}

bool TCellProduct::IsGreater(const TCellValue& other, const TSortState&) const {
  const auto& o = static_cast<const TCellProduct&>(other);
  if (State != -1 && o.State == -1) return false;
  if (State == -1 && o.State != -1) return true;
  const int c = CompareCellTexts(Text, o.Text);
  if (c != 0) return c > 0;
  return State > o.State;
}
bool TCellProduct::IsEqual(const TCellValue& other, const TSortState&) const {
  const auto& o = static_cast<const TCellProduct&>(other);
  return State == o.State && CompareCellTexts(Text, o.Text) == 0;
}

bool TCellMineral::IsGreater(const TCellValue& other, const TSortState& sort) const {
  const auto& o = static_cast<const TCellMineral&>(other);
  return CompareCellNumbers(Element(Values, sort.MineralSortIndex), Element(o.Values, sort.MineralSortIndex)) > 0;
}
bool TCellMineral::IsEqual(const TCellValue& other, const TSortState& sort) const {
  const auto& o = static_cast<const TCellMineral&>(other);
  return CompareCellNumbers(Element(Values, sort.MineralSortIndex), Element(o.Values, sort.MineralSortIndex)) == 0;
}

bool TCellMMineral::IsGreater(const TCellValue& other, const TSortState& sort) const {
  const auto& o = static_cast<const TCellMMineral&>(other);
  return CompareCellNumbers(Element(Values, sort.CargoSortIndex), Element(o.Values, sort.CargoSortIndex)) > 0;
}
bool TCellMMineral::IsEqual(const TCellValue& other, const TSortState& sort) const {
  const auto& o = static_cast<const TCellMMineral&>(other);
  return CompareCellNumbers(Element(Values, sort.CargoSortIndex), Element(o.Values, sort.CargoSortIndex)) == 0;
}

bool TCellMailText::IsGreater(const TCellValue& other, const TSortState&) const {
  return RecordNo > static_cast<const TCellMailText&>(other).RecordNo;
}
bool TCellMailText::IsEqual(const TCellValue& other, const TSortState&) const {
  return RecordNo == static_cast<const TCellMailText&>(other).RecordNo;
}

}  // namespace Game
