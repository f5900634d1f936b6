// How a part of the game state is installed and found. Each part names its
// slot (`using TSlot = TPartSlot<Part>;`): the one pointer of the whole
// program to the part installed now, the RAII installer that sets it for its
// life, and Current(), which the layer's accessor answers with. TInstalled<Part>
// is a part together with its installation: made, it becomes the part the
// accessor answers; gone, the part installed before it comes back. The game
// object holds one of these per part, and so does a test's fresh game.
#pragma once
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <type_traits>
#include <utility>

namespace Game {

// Who reads a slot: only the window thread (which installs and removes the
// parts too), or any thread (the slot is then atomic).
enum class TSlotReaders { WindowThread, AnyThread };

template <class Part, TSlotReaders Readers = TSlotReaders::WindowThread>
class TPartSlot {
  static constexpr bool kAtomic = Readers == TSlotReaders::AnyThread;

 public:
  // Makes the part the one Current() answers while it lives; the one
  // installed before comes back after it.
  class TInstall {
   public:
    explicit TInstall(Part& part) : m_pPrevious(Exchange(&part)) {}
    ~TInstall() { Exchange(m_pPrevious); }
    TInstall(const TInstall&) = delete;
    TInstall& operator=(const TInstall&) = delete;

   private:
    Part* m_pPrevious;
  };

  // The installed part; asking without one is a fault, and ends the program
  // in a build without asserts too.
  static Part& Current() {
    Part* const installed = Installed();
    assert(installed != nullptr && "no game installed");
    if (installed == nullptr) std::abort();
    return *installed;
  }

  // The installed part or null.
  static Part* Installed() {
    if constexpr (kAtomic) {
      return s_pCurrent.load();
    } else {
      return s_pCurrent;
    }
  }

 private:
  static Part* Exchange(Part* part) {
    if constexpr (kAtomic) {
      return s_pCurrent.exchange(part);
    } else {
      return std::exchange(s_pCurrent, part);
    }
  }

  // Inline: one for each part in the whole program, whichever files use it.
  static inline std::conditional_t<kAtomic, std::atomic<Part*>, Part*> s_pCurrent{nullptr};
};

template <class Part>
class TInstalled : public Part {
 public:
  TInstalled() = default;
  TInstalled(const TInstalled&) = delete;
  TInstalled& operator=(const TInstalled&) = delete;

 private:
  typename Part::TSlot::TInstall m_Install{*this};
};

}  // namespace Game
