// A catalogue test's surroundings: a program folder of its own with a
// language folder holding the given "TECHNLGY.TXT", reports captured.
#pragma once
#include <filesystem>
#include <string>

#include "client/foundation/base/tstring.h"
#include "client/foundation/config/settings.h"
#include "support/capturedreports.h"
#include "support/tempdir.h"

namespace ModelTest {

class TechFolder {
 public:
  explicit TechFolder(const std::string& texts = "[ShipHull]\nID01=Scout\n")
      : m_OldRoot(Game::RootPath), m_OldLang(Game::LangPath) {
    Game::RootPath = m_Root.Path().c_str();
    Game::LangPath = m_Root.File("TEXT/ENG").c_str();
    std::filesystem::create_directories(m_Root.File("TEXT/ENG"));
    TestSupport::WriteFileBytes(m_Root.File("TEXT/ENG/TECHNLGY.TXT"), texts);
  }
  ~TechFolder() {
    Game::RootPath = m_OldRoot;
    Game::LangPath = m_OldLang;
  }
  std::string File(const std::string& name) const { return m_Root.File(name); }

  TestSupport::CapturedReports reports{Game::Program()};

 private:
  TestSupport::TempDir m_Root;
  Game::TString m_OldRoot;
  Game::TString m_OldLang;
};

}  // namespace ModelTest
