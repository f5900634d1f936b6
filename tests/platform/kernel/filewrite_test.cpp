#include "platform/kernel/filewrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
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

// The temporary file is a new file of the writer's own: a link left in its
// place is not written through (its target stays as it was), and a stale
// temporary file of a crash does not stop the write.
TEST(FileWrite, TheTemporaryFileIsNeverOneThatWasThere) {
  TempDir dir;
  const std::string path = dir.File("X.DAT");
  const std::string outside = dir.File("OUTSIDE");
  ASSERT_TRUE(WriteFileBytes(outside, "keep"));
  std::filesystem::create_symlink(outside, path + ".tmp");
  ASSERT_TRUE(Platform::WriteFileAtomic(path, std::string("new")));
  EXPECT_EQ(ReadFileBytes(outside), "keep");
  EXPECT_EQ(ReadFileBytes(path), "new");
  ASSERT_TRUE(WriteFileBytes(path + ".tmp", "stale content, longer than the new"));
  ASSERT_TRUE(Platform::WriteFileAtomic(path, std::string("newer")));
  EXPECT_EQ(ReadFileBytes(path), "newer");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// The folder lock fails closed: a lock file that is a folder, a link (dangling
// or not) or anything but a plain file refuses the folder, and a link's target
// is never made; another process's lock is told apart.
TEST(FileWrite, TheFolderLockFailsClosed) {
  const struct {
    const char* name;
    std::function<void(const std::string& folder)> lay;
  } cases[] = {
      {"a folder", [](const std::string& f) { std::filesystem::create_directory(f + "/ORVANE.LCK"); }},
      {"a dangling link",
       [](const std::string& f) { std::filesystem::create_symlink(f + "/made", f + "/ORVANE.LCK"); }},
      {"a link to a file",
       [](const std::string& f) {
         WriteFileBytes(f + "/other", "");
         std::filesystem::create_symlink(f + "/other", f + "/ORVANE.LCK");
       }},
      {"a pipe", [](const std::string& f) { ::mkfifo((f + "/ORVANE.LCK").c_str(), 0600); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.lay(dir.Path());
    Platform::TLockRefusal why = Platform::TLockRefusal::None;
    EXPECT_FALSE(Platform::LockFolder(dir.Path(), &why));
    EXPECT_EQ(why, Platform::TLockRefusal::Unusable);
    EXPECT_FALSE(std::filesystem::exists(dir.File("made")));
  }
  TempDir dir;
  EXPECT_TRUE(Platform::LockFolder(dir.Path()));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("ORVANE.LCK")));
  Platform::UnlockFolder();
}

}  // namespace
