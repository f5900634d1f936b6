// Base of window tests: one QApplication for the test suite (offscreen in CI).
#pragma once
#include <QApplication>
#include <gtest/gtest.h>

#include "client/foundation/startup/startup.h"

namespace TestSupport {

class QtAppTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Game::ConnectPlatformHooks();
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "test";
      static char* argv[] = {name, nullptr};
      s_pApp = new QApplication(argc, argv);
    }
  }
  static void TearDownTestSuite() {
    delete s_pApp;
    s_pApp = nullptr;
  }

 private:
  static inline QApplication* s_pApp = nullptr;
};

}  // namespace TestSupport
