/*
 * Checks that PrepareDisplayLink sets QT_XCB_NO_MITSHM to 1 when it is unset, and otherwise leaves
 * it alone and returns false.
 */
#include "platform/ui/displaylink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The variable as the test found it, put back afterwards.
class DisplayLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* value = std::getenv("QT_XCB_NO_MITSHM")) m_Saved = value;
  }
  void TearDown() override {
    if (m_Saved) setenv("QT_XCB_NO_MITSHM", m_Saved->c_str(), 1);
    else unsetenv("QT_XCB_NO_MITSHM");
  }
  // Stays empty when the variable was unset, so TearDown removes it instead of setting it to an
  // empty text.
  std::optional<std::string> m_Saved;
};

TEST_F(DisplayLinkTest, RepaintsGoThroughTheConnectionUnlessTheEnvironmentChose) {
  unsetenv("QT_XCB_NO_MITSHM");
  EXPECT_TRUE(Platform::PrepareDisplayLink());
  ASSERT_NE(std::getenv("QT_XCB_NO_MITSHM"), nullptr);
  EXPECT_STREQ(std::getenv("QT_XCB_NO_MITSHM"), "1");

  // The player's own setting, whatever it says, stays.
  for (const char* own : {"", "0", "yes"}) {
    // Even an empty value counts as a choice; only an unset variable is filled in.
    setenv("QT_XCB_NO_MITSHM", own, 1);
    EXPECT_FALSE(Platform::PrepareDisplayLink()) << own;
    EXPECT_STREQ(std::getenv("QT_XCB_NO_MITSHM"), own);
  }
}

}  // namespace
