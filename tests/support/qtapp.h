// Base of window tests: one QApplication for the test suite (offscreen in CI).
#pragma once
#include <QApplication>
#include <gtest/gtest.h>

#include "client/foundation/startup/startup.h"

namespace TestSupport {

// The one QApplication of a test program, made on first use (window tests
// whose fixture derives from another one call this from their suite set-up).
inline QApplication* EnsureQtApplication() {
  if (QApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }
  return nullptr;
}

class QtAppTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Game::ConnectPlatformHooks();
    if (QApplication* made = EnsureQtApplication()) s_pApp = made;
  }
  static void TearDownTestSuite() {
    delete s_pApp;
    s_pApp = nullptr;
  }

 private:
  static inline QApplication* s_pApp = nullptr;
};

}  // namespace TestSupport
