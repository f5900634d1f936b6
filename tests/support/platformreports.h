// Collects the texts the platform layer reports while a test runs.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/kernel/report.h"

namespace TestSupport {

// Platform::SetReportHook takes a plain function that carries no object, so the texts sit in one
// static list shared by all instances. Making a second instance empties the list for the first,
// and destroying either one ends the capture for both.
class CapturedPlatformReports {
 public:
  CapturedPlatformReports() {
    Texts().clear();
    Platform::SetReportHook(&Record);
  }
  ~CapturedPlatformReports() { Platform::SetReportHook(nullptr); }
  CapturedPlatformReports(const CapturedPlatformReports&) = delete;
  CapturedPlatformReports& operator=(const CapturedPlatformReports&) = delete;

  const std::vector<std::string>& All() const { return Texts(); }
  bool Has(const std::string& text) const { return std::find(Texts().begin(), Texts().end(), text) != Texts().end(); }
  // True when some report contains the fragment.
  bool Mentions(const std::string& fragment) const {
    return std::any_of(Texts().begin(), Texts().end(),
                       [&](const std::string& t) { return t.find(fragment) != std::string::npos; });
  }
  void Clear() { Texts().clear(); }

 private:
  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }
  // Copies the text into a string of its own, so the list does not depend on the reporter's
  // buffer.
  static void Record(const char* text) { Texts().emplace_back(text); }
};

}  // namespace TestSupport
