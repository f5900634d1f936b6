// Collects the texts passed to the message report while a test runs.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "client/foundation/base/report.h"

namespace TestSupport {

class CapturedReports {
 public:
  CapturedReports() {
    Game::SetReportUiThread();
    Texts().clear();
    Game::Program().ReportHook = &Record;
  }
  ~CapturedReports() {
    Game::DeliverQueuedReports();
    Game::Program().ReportHook = nullptr;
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
