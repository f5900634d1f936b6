#include "platform/kernel/kernel.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "support/scopedenv.h"
#include "support/tempdir.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_KERNEL_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_KERNEL_TEST_SANITIZED 1
#endif
// ThreadSanitizer's allocator, too, keeps freed memory in its own way.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVANE_KERNEL_TEST_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(ORVANE_KERNEL_TEST_SANITIZED)
#define ORVANE_KERNEL_TEST_OWN_ALLOCATOR 1
#endif
#ifdef ORVANE_KERNEL_TEST_SANITIZED
#include <sanitizer/lsan_interface.h>
#endif

namespace {

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// The faults of filling a fresh 8 MB block (2,048 pages) after one of that
// size was filled and released.
[[maybe_unused]] long FaultsOfASecondLargeBlock() {
  constexpr size_t kSize = 8u << 20;
  for (int round = 0;; ++round) {
    const long before = MinorFaults();
    // Through a volatile pointer, so that the filling is not left out as
    // unread before the release.
    char* volatile block = static_cast<char*>(std::malloc(kSize));
    std::memset(block, round + 1, kSize);
    const bool filled = block[kSize / 2] == round + 1;
    std::free(block);
    EXPECT_TRUE(filled);
    if (round == 1) return MinorFaults() - before;
  }
}

TEST(KeepFreedMemory, ALargeBlockReleasedIsReusedWithoutTheSystemMappingItAgain) {
#ifdef ORVANE_KERNEL_TEST_OWN_ALLOCATOR
  GTEST_SKIP() << "the sanitizer's allocator keeps its own memory";
#else
  Platform::KeepFreedMemory();
  // The second block takes the pages of the first: a handful of faults for
  // the allocator's own books, not one a page.
  EXPECT_LT(FaultsOfASecondLargeBlock(), 256);
#endif
}

TEST(AllocateLargeZeroed, WhatABlockHoldsIsNoLeakWhileTheBlockLives) {
#ifndef ORVANE_KERNEL_TEST_SANITIZED
  GTEST_SKIP() << "the leak check needs the sanitizer";
#else
  // The star map's sector grid is such a block: the objects it points to
  // live as long as it does. A block of either kind, below and above a huge
  // page, holding the only pointer to a heap block.
  for (const size_t bytes : {size_t{4096}, size_t{3} << 20}) {
    auto** block = static_cast<int**>(Platform::AllocateLargeZeroed(bytes));
    ASSERT_NE(block, nullptr);
    block[bytes / sizeof(int*) - 1] = new int(7);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << bytes;
    delete block[bytes / sizeof(int*) - 1];
    Platform::FreeLargeZeroed(block, bytes);
  }
#endif
}

}  // namespace

namespace {

// Without a runtime folder named by the session, the program names a private
// one of the user's (the desktop libraries would make it with a warning at
// every start); one that is there but open to others is left for them to
// report, and a folder already named is kept.
TEST(RuntimeFolder, APrivateFolderIsNamedOnlyWhenTheSessionNamesNone) {
  const TestSupport::TempDir temp;
  const TestSupport::TScopedEnv tmp("TMPDIR", temp.Path());
  const std::string expected = temp.Path() + "/runtime-" + std::to_string(static_cast<unsigned long>(getuid()));
  {
    const TestSupport::TScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(Platform::PrepareRuntimeFolder(), expected);
    ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), expected);
    struct stat st {};
    ASSERT_EQ(stat(expected.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  {
    // The folder of an earlier start serves again.
    const TestSupport::TScopedEnv runtime("XDG_RUNTIME_DIR", std::string());
    EXPECT_EQ(Platform::PrepareRuntimeFolder(), expected);
  }
  {
    // Open to others: not named.
    ASSERT_EQ(chmod(expected.c_str(), 0755), 0);
    const TestSupport::TScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(Platform::PrepareRuntimeFolder(), "");
    EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), nullptr);
  }
  {
    const TestSupport::TScopedEnv runtime("XDG_RUNTIME_DIR", std::string("/run/user/4242"));
    EXPECT_EQ(Platform::PrepareRuntimeFolder(), "");
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), "/run/user/4242");
  }
}

}  // namespace
