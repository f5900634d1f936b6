// A value that the user-interface thread and a network thread both read and
// write (a setting the client reads, the game's model time): every read and
// write is one atomic access, so neither thread needs a lock for it. Unlike
// std::atomic it can be copied, so it may sit in a record that is copied whole.
#pragma once
#include <atomic>

namespace Game {

template <class T>
class TAtomicValue {
 public:
  constexpr TAtomicValue(T value = T()) : m_Value(value) {}
  TAtomicValue(const TAtomicValue& other) : m_Value(other.Load()) {}
  TAtomicValue& operator=(const TAtomicValue& other) {
    Store(other.Load());
    return *this;
  }
  TAtomicValue& operator=(T value) {
    Store(value);
    return *this;
  }
  operator T() const { return Load(); }

  T Load() const { return m_Value.load(); }
  void Store(T value) { m_Value.store(value); }

 private:
  std::atomic<T> m_Value;
};

}  // namespace Game
