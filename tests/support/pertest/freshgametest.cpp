// Linked into every test program: each test runs with a fresh game of its
// own, made before its fixture and gone after it, so whatever a test sets in
// the game's state cannot reach the next test.
#include <gtest/gtest.h>

#include <memory>

#include "support/freshgame.h"

namespace {

class TFreshGamePerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { m_Game = std::make_unique<TestSupport::TFreshGame>(); }
  void OnTestEnd(const ::testing::TestInfo&) override { m_Game.reset(); }

 private:
  std::unique_ptr<TestSupport::TFreshGame> m_Game;
};

const bool Registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshGamePerTest);
  return true;
}();

}  // namespace
