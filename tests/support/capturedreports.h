// Collects the texts passed to the message report while a test runs: it is
// the report hook of the program part it is given (the test's own game's)
// while it lives, and puts back the hook it found.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "client/foundation/base/programstate.h"
#include "client/foundation/base/report.h"

namespace TestSupport {

class CapturedReports {
 public:
  explicit CapturedReports(Game::TProgramState& program) : m_Program(program), m_Previous(program.ReportHook) {
    Game::SetReportUiThread();
    Texts().clear();
    m_Program.ReportHook = &Record;
  }
  ~CapturedReports() {
    Game::DeliverQueuedReports();
    m_Program.ReportHook = m_Previous;
  }
  CapturedReports(const CapturedReports&) = delete;
  CapturedReports& operator=(const CapturedReports&) = delete;

  // Every text so far, the ones queued by other threads included.
  const std::vector<std::string>& All() {
    Game::DeliverQueuedReports();
    return Texts();
  }
  bool Has(const std::string& text) {
    const auto& all = All();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  void Clear() {
    Game::DeliverQueuedReports();
    Texts().clear();
  }

 private:
  Game::TProgramState& m_Program;
  Game::TReportHook m_Previous;

  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }
  static int Record(const char* text) {
    Texts().emplace_back(text);
    return 0;
  }
};

}  // namespace TestSupport
