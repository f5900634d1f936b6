// A local file opened with the client's open-mode flags; every operation answers
// true or false and reports nothing (the caller names the failed operation).
// Every step that changes a file passes the file-step seam (filewrite.h), so
// the crash tests can stop any of them. A file that replaces another is
// written with Platform::WriteFileAtomic, not in place through this class.
#pragma once
#include <cstdint>
#include <cstdio>

#include "client/foundation/base/tstring.h"

namespace Game {

// Open-mode flags. The base-mode flags are tested in the order 1, 2, 8, 4, 16.
enum : int {
  fmCreate = 1,     // "w+"
  fmRead = 2,       // "r"
  fmReadWrite = 4,  // "r+"
  fmWrite = 8,      // "w"
  fmAppend = 16,    // "a+"
  fmText = 32,
  fmBinary = 64,
};

// The binary modes the file caches open their files in.
inline constexpr int kCreateFlags = fmCreate | fmBinary;        // 65
inline constexpr int kReadFlags = fmRead | fmBinary;            // 66
inline constexpr int kReadWriteFlags = fmReadWrite | fmBinary;  // 68

class TFile {
 public:
  TFile();
  TFile(const char* path, int flags);
  ~TFile();
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  bool Open(const char* path, int flags);
  void Close();
  bool IsOpen() const { return m_pFile != nullptr; }
  bool Eof() const;
  bool Flush();
  // Flushes and pushes the file's bytes to the disk.
  bool Sync();
  int64_t Size() const;
  int64_t Tell() const;
  bool Seek(int64_t offset, int origin);
  bool Read(void* buffer, uint32_t n);
  bool Write(const void* buffer, uint32_t n);
  bool Puts(const char* text);
  bool Gets(char* buffer, int size);
  bool ReadString(TString& out);

  // Little-endian fixed-width fields, for the field-by-field record readers.
  bool ReadU8(uint8_t& v) { return Read(&v, 1); }
  bool ReadU16(uint16_t& v);
  bool ReadU32(uint32_t& v);
  bool ReadI32(int32_t& v);
  bool WriteU8(uint8_t v) { return Write(&v, 1); }
  bool WriteU16(uint16_t v);
  bool WriteU32(uint32_t v);
  bool WriteI32(int32_t v) { return WriteU32(static_cast<uint32_t>(v)); }

  static bool Remove(const char* path);
  static bool Rename(const char* oldPath, const char* newPath);
  // True for a file that can be opened for reading; a folder is none.
  static bool Exists(const char* path);

  // The mode string Open would use for the flags, or null when no base mode is set.
  static const char* ModeString(int flags, char (&buffer)[8]);

 private:
  FILE* m_pFile;
  // Where the stream stands (-1 when not known) and whether the last operation
  // wrote: a seek to where a write just ended is then left out, so that records
  // appended one after the other stay in the stream's buffer instead of each
  // costing a flush and a seek of the system.
  int64_t m_Pos = -1;
  bool m_Writing = false;
};

}  // namespace Game
