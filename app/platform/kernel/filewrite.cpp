#include "platform/kernel/filewrite.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace Platform {

namespace {

std::atomic<uint64_t> g_Steps{0};
std::atomic<uint64_t> g_ArmedStep{0};
std::atomic<TFileFault> g_Fault{TFileFault::None};

// Two writers of one target share its temporary name: one at a time.
std::mutex& WriteMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

void ArmFileFault(uint64_t step, TFileFault fault) {
  g_Steps = 0;
  g_ArmedStep = step;
  g_Fault = fault;
}

uint64_t FileStepCount() { return g_Steps; }

bool FileStep() {
  const uint64_t step = ++g_Steps;
  if (g_Fault == TFileFault::FailOn && step >= g_ArmedStep) {
    errno = ENOSPC;
    return false;
  }
  if (g_Fault == TFileFault::None || step != g_ArmedStep) return true;
  if (g_Fault == TFileFault::End) ::_exit(kFileFaultExitCode);
  errno = ENOSPC;
  return false;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool RenameFile(const std::string& from, const std::string& to) {
  return FileStep() && std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) {
  if (!FileStep()) return false;
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool LinkFile(const std::string& from, const std::string& to) {
  return FileStep() && ::link(from.c_str(), to.c_str()) == 0;
}

bool SyncFile(const std::string& path) {
  if (!FileStep()) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return synced;
}

bool SyncFolder(const std::string& folder) {
  if (!FileStep()) return false;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Some file systems refuse to sync a folder; the rename stands all the same.
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return synced;
}

TAtomicFile::TAtomicFile(std::string path) : m_Path(std::move(path)), m_Fresh(m_Path + ".tmp") {
  if (!FileStep()) {
    Fail();
    return;
  }
  // A new file of our own, never one that a link or an earlier file there
  // points the write at. One left by a crash is stale: it goes first.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  m_Fd = ::open(m_Fresh.c_str(), kFlags, 0600);
  if (m_Fd < 0 && errno == EEXIST && ::unlink(m_Fresh.c_str()) == 0) m_Fd = ::open(m_Fresh.c_str(), kFlags, 0600);
  if (m_Fd < 0) Fail();
}

TAtomicFile::~TAtomicFile() {
  if (m_Fd >= 0) ::close(m_Fd);
  if (!m_Done) ::unlink(m_Fresh.c_str());
}

bool TAtomicFile::Fail() {
  m_Error = errno;
  if (m_Fd >= 0) ::close(m_Fd);
  m_Fd = -1;
  errno = m_Error;
  return false;
}

bool TAtomicFile::Write(const void* data, size_t size) {
  if (m_Fd < 0) return false;
  if (!FileStep()) return Fail();
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(m_Fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail();
    }
    if (n == 0) {
      errno = ENOSPC;
      return Fail();
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool TAtomicFile::Commit() {
  if (m_Fd < 0) return false;
  if (!FileStep() || ::fsync(m_Fd) != 0) return Fail();
  const int closing = m_Fd;
  m_Fd = -1;
  if (::close(closing) != 0) return Fail();
  if (!RenameFile(m_Fresh, m_Path)) return Fail();
  m_Done = true;
  // The new name is in place; a folder that cannot be pushed loses nothing
  // that a crash would not lose anyway, so it does not fail the write.
  SyncFolder(FolderOf(m_Path));
  m_Error = 0;
  return true;
}

bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, int* error) {
  std::lock_guard<std::mutex> guard(WriteMutex());
  TAtomicFile file(path);
  // In pieces, each a step of its own: a crash between two leaves a temporary
  // file cut short, which nobody reads.
  constexpr size_t kPiece = 64 * 1024;
  bool ok = true;
  for (size_t done = 0; ok && done < bytes.size(); done += kPiece)
    ok = file.Write(bytes.data() + done, std::min(kPiece, bytes.size() - done));
  ok = ok && file.Commit();
  if (error != nullptr) *error = ok ? 0 : file.Error();
  if (!ok) errno = file.Error();
  return ok;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, int* error) {
  return WriteFileAtomic(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                         error);
}

namespace {
int g_LockFd = -1;
std::string g_LockedFolder;
}  // namespace

bool LockFolder(const std::string& folder, TLockRefusal* why) {
  if (why != nullptr) *why = TLockRefusal::None;
  if (g_LockFd >= 0 && g_LockedFolder == folder) return true;
  UnlockFolder();
  const std::string path = folder + "/ORVANE.LCK";
  auto refuse = [why](TLockRefusal refusal) {
    if (why != nullptr) *why = refusal;
    return false;
  };
  // Never through a link (it could make a file anywhere), and never waiting
  // on a pipe put there.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    const int error = errno;
    // Where nobody can write, no second client can spoil the files either.
    struct stat entry {};
    const bool plainOrNone = ::lstat(path.c_str(), &entry) != 0 || S_ISREG(entry.st_mode);
    const bool readOnly = error == EROFS || (error == EACCES && ::access(folder.c_str(), W_OK) != 0);
    if (readOnly && plainOrNone) return true;
    return refuse(TLockRefusal::Unusable);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return refuse(TLockRefusal::Unusable);
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return refuse(busy ? TLockRefusal::Busy : TLockRefusal::Unusable);
  }
  g_LockFd = fd;
  g_LockedFolder = folder;
  return true;
}

void UnlockFolder() {
  if (g_LockFd >= 0) ::close(g_LockFd);
  g_LockFd = -1;
  g_LockedFolder.clear();
}

int WriteErrorKind(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 1;
    case EROFS:
      return 2;
    case EACCES:
    case EPERM:
      return 3;
    default:
      return 0;
  }
}

}  // namespace Platform
