// Crash and full-disk sweeps over the file-step seam (platform/kernel/filewrite.h).
//
// EndsAtStep plays a piece of work in a child process whose Nth file step ends
// it as a kill would; the test then looks at what the files hold, as the next
// start would find them. StepsOf counts the steps a piece of work takes, so
// that a sweep covers every one of them.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/kernel/filewrite.h"
#include "support/childrun.h"

namespace TestSupport {

// True when the child ended at step n; false when the work finished first (n
// lies past its last step) or the child ended otherwise.
inline bool EndsAtStep(uint64_t n, const std::function<void()>& work) {
  ChildRun child([&]() {
    Platform::ArmFileFault(n, Platform::TFileFault::End);
    work();
    Platform::ArmFileFault(0, Platform::TFileFault::None);
    return 0;
  });
  return child.Wait() == Platform::kFileFaultExitCode;
}

// The file steps work takes, unarmed.
inline uint64_t StepsOf(const std::function<void()>& work) {
  Platform::ArmFileFault(0, Platform::TFileFault::None);
  work();
  return Platform::FileStepCount();
}

// Arms step n to fail as a full disk would for the life of the scope.
class FailingStep {
 public:
  explicit FailingStep(uint64_t n) { Platform::ArmFileFault(n, Platform::TFileFault::Fail); }
  ~FailingStep() { Platform::ArmFileFault(0, Platform::TFileFault::None); }
  FailingStep(const FailingStep&) = delete;
  FailingStep& operator=(const FailingStep&) = delete;
};

}  // namespace TestSupport
