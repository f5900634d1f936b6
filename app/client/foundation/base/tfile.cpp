#include "client/foundation/base/tfile.h"

#include "client/foundation/base/bytes.h"
#include "platform/kernel/filewrite.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Game {

namespace {
constexpr int kReadStringCapacity = 1023;
constexpr int kReadStringChunk = 50;
}  // namespace

TFile::TFile() : m_pFile(nullptr) {}

TFile::TFile(const char* path, int flags) : m_pFile(nullptr) { Open(path, flags); }

TFile::~TFile() { Close(); }

const char* TFile::ModeString(int flags, char (&buffer)[8]) {
  const char* base = nullptr;
  if (flags & fmCreate) base = "w+";
  else if (flags & fmRead) base = "r";
  else if (flags & fmWrite) base = "w";
  else if (flags & fmReadWrite) base = "r+";
  else if (flags & fmAppend) base = "a+";
  if (!base) return nullptr;
  // "t" has no meaning to the C library here; text and binary streams are the same.
  std::snprintf(buffer, sizeof buffer, "%s%c", base, (flags & fmText) ? 't' : 'b');
  return buffer;
}

bool TFile::Open(const char* path, int flags) {
  Close();
  char mode[8];
  if (!path || !ModeString(flags, mode)) return false;
  // glibc rejects nothing it does not know, but drop the 't' to stay plain C.
  if (flags & fmText) mode[std::strlen(mode) - 1] = 0;
  // Opening to write may already change the file (a create empties it).
  if ((mode[0] != 'r' || mode[1] == '+') && !Platform::FileStep()) return false;
  m_pFile = std::fopen(path, mode);
  m_Pos = (flags & (fmCreate | fmRead | fmWrite | fmReadWrite)) != 0 ? 0 : -1;
  m_Writing = false;
  return m_pFile != nullptr;
}

void TFile::Close() {
  if (m_pFile) {
    std::fclose(m_pFile);
    m_pFile = nullptr;
  }
  m_Pos = -1;
  m_Writing = false;
}

bool TFile::Eof() const { return m_pFile && std::feof(m_pFile); }

bool TFile::Flush() { return m_pFile && Platform::FileStep() && std::fflush(m_pFile) == 0; }

bool TFile::Sync() { return Flush() && Platform::FileStep() && ::fsync(::fileno(m_pFile)) == 0; }

int64_t TFile::Size() const {
  if (!m_pFile) return -1;
  // What is still in the stream's buffer counts.
  if (m_Writing) std::fflush(m_pFile);
  struct stat st;
  if (fstat(fileno(m_pFile), &st) != 0) return -1;
  return st.st_size;
}

int64_t TFile::Tell() const { return m_pFile ? ftello(m_pFile) : -1; }

bool TFile::Seek(int64_t offset, int origin) {
  if (!m_pFile) return false;
  int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  // Writing goes on where it stopped: nothing to move.
  if (whence == SEEK_SET && m_Writing && offset == m_Pos) return true;
  m_Writing = false;
  if (fseeko(m_pFile, offset, whence) != 0) {
    m_Pos = -1;
    return false;
  }
  m_Pos = whence == SEEK_SET ? offset : ftello(m_pFile);
  return true;
}

bool TFile::Read(void* buffer, uint32_t n) {
  if (!m_pFile || n == 0) return false;
  // The C library reads after a write only once the write is flushed; a seek
  // left out above would otherwise have done that.
  if (m_Writing) std::fflush(m_pFile);
  m_Writing = false;
  const bool read = std::fread(buffer, n, 1, m_pFile) == 1;
  m_Pos = read && m_Pos >= 0 ? m_Pos + n : -1;
  return read;
}

bool TFile::Write(const void* buffer, uint32_t n) {
  if (!m_pFile) return false;
  if (n == 0) return true;
  if (!Platform::FileStep()) return false;
  const bool written = std::fwrite(buffer, n, 1, m_pFile) == 1;
  m_Pos = written && m_Pos >= 0 ? m_Pos + n : -1;
  m_Writing = written;
  return written;
}

bool TFile::ReadU16(uint16_t& v) {
  uint8_t b[2];
  if (!Read(b, 2)) return false;
  v = GetLE16(b);
  return true;
}

bool TFile::ReadU32(uint32_t& v) {
  uint8_t b[4];
  if (!Read(b, 4)) return false;
  v = GetLE32(b);
  return true;
}

bool TFile::ReadI32(int32_t& v) {
  uint32_t u;
  if (!ReadU32(u)) return false;
  v = static_cast<int32_t>(u);
  return true;
}

bool TFile::WriteU16(uint16_t v) {
  uint8_t b[2];
  PutLE16(b, v);
  return Write(b, 2);
}

bool TFile::WriteU32(uint32_t v) {
  uint8_t b[4];
  PutLE32(b, v);
  return Write(b, 4);
}

bool TFile::Puts(const char* text) {
  m_Pos = -1;
  m_Writing = m_pFile != nullptr;
  return m_pFile && text && Platform::FileStep() && std::fputs(text, m_pFile) >= 0;
}

bool TFile::Gets(char* buffer, int size) {
  if (m_Writing && m_pFile) std::fflush(m_pFile);
  m_Writing = false;
  m_Pos = -1;
  return m_pFile && buffer && size > 0 && std::fgets(buffer, size, m_pFile) != nullptr;
}

bool TFile::ReadString(TString& out) {
  if (!m_pFile || std::feof(m_pFile)) return false;
  if (m_Writing) std::fflush(m_pFile);
  m_Writing = false;
  m_Pos = -1;
  char result[kReadStringCapacity + 1];
  int capacity = kReadStringCapacity;
  int used = 0;
  result[0] = 0;
  for (;;) {
    int64_t start = ftello(m_pFile);
    char chunk[kReadStringChunk];
    size_t got = std::fread(chunk, 1, sizeof chunk, m_pFile);
    if (got == 0) return false;  // also after earlier chunks: the text has no end
    const void* nul = std::memchr(chunk, 0, got);
    int useful = static_cast<int>(got);
    if (nul) {
      useful = static_cast<int>(static_cast<const char*>(nul) - chunk) + 1;
      if (fseeko(m_pFile, start + useful, SEEK_SET) != 0) return false;
    }
    int take = useful < capacity ? useful : capacity;
    if (take == 0) break;
    std::memcpy(result + used, chunk, take);
    used += take;
    capacity -= take;
    result[used] = 0;
    if (nul || std::feof(m_pFile)) break;
  }
  out = result;
  return true;
}

bool TFile::Remove(const char* path) { return path && Platform::FileStep() && std::remove(path) == 0; }

bool TFile::Rename(const char* oldPath, const char* newPath) {
  return oldPath && newPath && Platform::RenameFile(oldPath, newPath);
}

bool TFile::Exists(const char* path) {
  TFile file;
  // A folder opens for reading too on this platform, but is no file.
  struct stat info {};
  return file.Open(path, fmRead | fmBinary) && ::fstat(::fileno(file.m_pFile), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace Game
