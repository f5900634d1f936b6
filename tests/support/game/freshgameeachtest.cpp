// Every test of a program that links this runs in a fresh game of its own,
// made before its fixture and gone after it: a test cannot leave game state
// behind for the next one, nor find what an earlier one left. A fixture that
// sets up state holds a fresh game of its own (freshgame.h), installed over
// this one for its life.
#include <gtest/gtest.h>

#include <memory>

#include "support/freshgame.h"

namespace TestSupport {

namespace {

class TFreshGameEachTest : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override { m_pGame = std::make_unique<TFreshGame>(); }
  void OnTestEnd(const testing::TestInfo&) override { m_pGame.reset(); }

 private:
  std::unique_ptr<TFreshGame> m_pGame;
};

// The listeners are taken before the test program's main runs its tests.
const bool g_FreshGameEachTest = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new TFreshGameEachTest);
  return true;
}();

}  // namespace

}  // namespace TestSupport
