// Crash and full-disk sweeps over the file-step seam (platform/kernel/filewrite.h).
//
// EndsAtStep plays a piece of work in a child process whose Nth file step ends
// it as a kill would (what the child does before the work is not counted);
// the test then looks at what the files hold, as the next start would find
// them. StepsOf counts the steps a piece of work takes, so that a sweep covers
// every one of them.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/kernel/filewrite.h"
#include "support/childrun.h"

namespace TestSupport {

// True when the child ended at step n; false when the work finished first (n
// lies past its last step) or the child ended otherwise.
inline bool EndsAtStep(uint64_t n, const std::function<void()>& work, const std::function<void()>& before = {}) {
  ChildRun child([&]() {
    // What comes before the work takes its steps unarmed.
    if (before) before();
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

// The steps a sweep over total steps plays: every one when there are at most
// limit, or when ORVANE_CRASH_SWEEP=all (the long sweep); else the first
// limit / 4, the last limit / 2 (where the replacements rename and sync) and
// an even spread between, so that the test command's default stays cheap.
inline std::vector<uint64_t> SweepSteps(uint64_t total, uint64_t limit = 40) {
  std::vector<uint64_t> steps;
  const char* all = std::getenv("ORVANE_CRASH_SWEEP");
  if (total <= limit || (all != nullptr && std::strcmp(all, "all") == 0)) {
    for (uint64_t n = 1; n <= total; ++n) steps.push_back(n);
    return steps;
  }
  const uint64_t head = limit / 4, tail = limit / 2;
  const uint64_t middle = limit - head - tail;
  for (uint64_t n = 1; n <= head; ++n) steps.push_back(n);
  const uint64_t from = head + 1, to = total - tail;
  for (uint64_t i = 0; i < middle; ++i) steps.push_back(from + (to - from) * i / middle);
  for (uint64_t n = total - tail + 1; n <= total; ++n) steps.push_back(n);
  return steps;
}

// Arms step n to fail as a full disk would for the life of the scope.
class FailingStep {
 public:
  explicit FailingStep(uint64_t n) { Platform::ArmFileFault(n, Platform::TFileFault::Fail); }
  ~FailingStep() { Platform::ArmFileFault(0, Platform::TFileFault::None); }
  FailingStep(const FailingStep&) = delete;
  FailingStep& operator=(const FailingStep&) = delete;
};

// Every step from n on fails as a disk that stays full would, for the life of
// the scope.
class FullDisk {
 public:
  explicit FullDisk(uint64_t n = 1) { Platform::ArmFileFault(n, Platform::TFileFault::FailOn); }
  ~FullDisk() { Platform::ArmFileFault(0, Platform::TFileFault::None); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
};

}  // namespace TestSupport
