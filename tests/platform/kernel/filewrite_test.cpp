#include "platform/kernel/filewrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/filefaults.h"
#include "support/tempdir.h"

namespace {

using TestSupport::ReadFileBytes;
using TestSupport::TempDir;
using TestSupport::WriteFileBytes;

// A crash at any step of a replacement leaves the old content or the new,
// whole; a full disk at any step leaves the old and says why.
TEST(FileWrite, AReplacementCutAtAnyStepLeavesTheOldFileOrTheNew) {
  TempDir dir;
  const std::string path = dir.File("SERVERS.INI");
  const std::string before(5000, 'o');
  std::string after;
  for (int i = 0; i < 200000; ++i) after += static_cast<char>('a' + i % 26);  // several pieces
  const uint64_t steps = TestSupport::StepsOf([&] {
    ASSERT_TRUE(WriteFileBytes(path, before));
    ASSERT_TRUE(Platform::WriteFileAtomic(path, after));
  });
  ASSERT_GE(steps, 6u);
  int ended = 0;
  for (uint64_t n = 1; n <= steps + 1; ++n) {
    ASSERT_TRUE(WriteFileBytes(path, before));
    const bool crashed = TestSupport::EndsAtStep(n, [&] { Platform::WriteFileAtomic(path, after); });
    ended += crashed;
    const std::string found = ReadFileBytes(path);
    EXPECT_TRUE(found == before || found == after) << "step " << n << ": " << found.size() << " bytes";
    if (!crashed) {
      EXPECT_EQ(found, after);
    }
  }
  EXPECT_EQ(ended, static_cast<int>(steps));

  for (uint64_t n = 1; n <= steps; ++n) {
    ASSERT_TRUE(WriteFileBytes(path, before));
    int error = 0;
    bool written = false;
    {
      TestSupport::FailingStep full(n);
      written = Platform::WriteFileAtomic(path, after, &error);
    }
    const std::string found = ReadFileBytes(path);
    // The last step, the folder's sync, comes after the rename: the file is new.
    if (written) {
      EXPECT_EQ(n, steps) << n;
      EXPECT_EQ(found, after);
      continue;
    }
    EXPECT_EQ(found, before) << "step " << n;
    EXPECT_EQ(Platform::WriteErrorKind(error), 1) << "step " << n;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << "step " << n;
  }
}

TEST(FileWrite, NewFilesArePrivateAndReasonsAreNamed) {
  TempDir dir;
  const std::string path = dir.File("X.DAT");
  ASSERT_TRUE(Platform::WriteFileAtomic(path, std::string("abc")));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  int error = 0;
  EXPECT_FALSE(Platform::WriteFileAtomic(dir.File("missing/X.DAT"), std::string("abc"), &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(Platform::WriteErrorKind(ENOSPC), 1);
  EXPECT_EQ(Platform::WriteErrorKind(EROFS), 2);
  EXPECT_EQ(Platform::WriteErrorKind(EACCES), 3);
  EXPECT_EQ(Platform::WriteErrorKind(EIO), 0);
  EXPECT_EQ(Platform::FolderOf("/a/b/C.INI"), "/a/b");
  EXPECT_EQ(Platform::FolderOf("C.INI"), ".");
}

}  // namespace
