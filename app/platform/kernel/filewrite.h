// The one way the client replaces a file, and the steps every write of a file
// takes, with a seam the crash tests stop them at.
//
// WriteFileAtomic writes the new content into a temporary file beside the
// target ("<name>.tmp", created 0600 as a new file, never through a link; one
// a crash left there goes first), pushes it to the disk, renames it over
// the target and pushes the folder: whoever reads the target, during the write
// or after a crash at any moment, finds the old content whole or the new one
// whole, never a file cut short or empty.
//
// Every step that changes a file on disk (an open for writing, each write, a
// sync, a rename, a link, a removal, a truncation), here and in the client's
// file class, first calls FileStep. Tests arm it to fail the Nth step as a
// full disk would (the caller sees the error and goes on), or to end the
// process right there as a kill would (whatever was still in a buffer is
// lost). Unarmed it only counts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Platform {

// What the Nth step does once armed.
enum class TFileFault : uint8_t {
  None,    // nothing: the steps are only counted
  Fail,    // the step fails with ENOSPC, once
  FailOn,  // that step and every later one fail with ENOSPC, as a disk that stays full
  End,     // the process ends at once with kFileFaultExitCode, as killed
};
inline constexpr int kFileFaultExitCode = 86;

// Arms the seam: the step numbered step (counting from 1 after the call) does
// what fault says. Resets the count.
void ArmFileFault(uint64_t step, TFileFault fault);
// Steps taken since the seam was last armed or reset.
uint64_t FileStepCount();
// Every step calls this first: false (errno ENOSPC) for a step armed to fail.
bool FileStep();

// Replaces the file at path with bytes as described above. False when any
// step fails; the old file is then untouched and errno tells why (0 when not
// known). error, when given, receives it.
bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, int* error = nullptr);
bool WriteFileAtomic(const std::string& path, std::string_view bytes, int* error = nullptr);

// The same replacement for a writer that has its content in parts: the
// temporary file is opened at once, each Write is a step of its own, and
// Commit pushes it to the disk, renames it over the target and pushes the
// folder. Destroyed without a Commit that succeeded, it leaves the target as
// it was and removes the temporary file. Error() tells why a step failed.
class TAtomicFile {
 public:
  explicit TAtomicFile(std::string path);
  ~TAtomicFile();
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  bool Write(const void* data, size_t size);
  bool Commit();
  int Error() const { return m_Error; }

 private:
  bool Fail();
  std::string m_Path;
  std::string m_Fresh;
  int m_Fd = -1;
  int m_Error = 0;
  bool m_Done = false;
};

// The steps one by one, for a writer that replaces several files together.
// Each answers false with errno set when it fails.
bool RenameFile(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);  // true when the file is gone, or was never there
bool LinkFile(const std::string& from, const std::string& to);
bool SyncFile(const std::string& path);
// Pushes the folder's list of names to the disk (after a rename in it).
bool SyncFolder(const std::string& folder);
// The folder a path lies in ("." for a bare name).
std::string FolderOf(const std::string& path);

// Holds the folder for this process: an advisory lock on "<folder>/ORVANE.LCK"
// that the system drops with the process, so a crash leaves no stale lock.
// The same folder again answers true; a lock on another folder is dropped
// first. It fails closed: false when another process holds the lock, and
// when no lock can be had in a folder that can be written (ORVANE.LCK a
// folder, a link or anything but a plain file, or a file this user cannot
// open); only a folder nobody can write in (a read-only file system, or a
// folder without write permission) is used without a lock. The lock file is
// never followed through a link. why, when given, tells which refusal it was.
enum class TLockRefusal : uint8_t { None, Busy, Unusable };
bool LockFolder(const std::string& folder, TLockRefusal* why = nullptr);
void UnlockFolder();

// What a failed write's errno means to the player: 1 disk full, 2 read-only
// file system, 3 permission denied, 0 anything else.
int WriteErrorKind(int error);

}  // namespace Platform
