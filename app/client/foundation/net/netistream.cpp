#include "client/foundation/net/netistream.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/programstate.h"
#include "client/foundation/base/report.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/base/thread.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "platform/kernel/filewrite.h"

namespace Game {

namespace {

constexpr char kPosMagic[4] = {'O', 'V', 'J', 'P'};
constexpr uint32_t kPosSize = 24;
static_assert(kPosSize == TNetIStream::kStartMarkSize);
// Far above any journal's count of blocks, far below a wrap of 64 bits.
constexpr uint64_t kMaxJournalSerial = 1ull << 62;

uint32_t JournalCheck(const uint8_t* bytes, size_t n) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < n; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  return hash;
}

uint64_t FreshLineage() {
  uint64_t lineage = 0;
  while (lineage == 0) {
    if (getrandom(&lineage, sizeof lineage, 0) != static_cast<ssize_t>(sizeof lineage)) lineage = 0x4A4F55524E414C31ull;
  }
  return lineage;
}

// The lineage and first serial CACHE.POS names; false when it is missing or
// damaged.
bool ReadJournalPos(const std::string& path, uint64_t& lineage, uint64_t& serial) {
  TFile file;
  uint8_t bytes[kPosSize];
  if (!file.Open(path.c_str(), kReadFlags) || file.Size() != kPosSize || !file.Read(bytes, kPosSize)) return false;
  const TJournalPos at = TNetIStream::ReadStartMark(bytes, kPosSize);
  lineage = at.Lineage;
  serial = at.Serial;
  // Serials count blocks: one near the top could not number the blocks of a
  // file and those after them without wrapping round to 0.
  return lineage != 0 && serial <= kMaxJournalSerial;
}

std::string JournalSibling(const std::string& journal, const char* name) {
  return Platform::FolderOf(journal) + "/" + name;
}

std::atomic<uint64_t> g_DefaultQueueLimit{TNetIStream::kQueueLimit};
std::atomic<uint64_t> g_DefaultJournalLimit{TNetIStream::kJournalLimit};

}  // namespace

TNetIStream::TNetIStream()
    : m_pTail(nullptr),
      m_pHead(nullptr),
      m_Offset(0),
      m_Count(0),
      m_Tag(0),
      m_QueueLimit(g_DefaultQueueLimit),
      m_JournalLimit(g_DefaultJournalLimit) {}

void TNetIStream::SetDefaultLimits(uint64_t queue, uint64_t journal) {
  g_DefaultQueueLimit = queue;
  g_DefaultJournalLimit = journal;
}

TNetIStream::~TNetIStream() {
  TCriticalSection::TLock fileLock(m_CacheFileLock);
  CloseJournalHandle();
  TCriticalSection::TLock lock(Program().StreamLock);
  FreeBlocks();
}

void TNetIStream::FreeBlocks() {
  while (m_pHead) {
    TBlock* next = m_pHead->m_pNext;
    delete m_pHead;
    m_pHead = next;
  }
  m_pTail = nullptr;
  m_QueuedBytes = 0;
  m_ReplayBytes = 0;
}

void TNetIStream::DropHead() {
  TBlock* head = m_pHead;
  m_Offset = 0;
  m_pHead = head->m_pNext;
  if (!m_pHead) m_pTail = nullptr;
  m_QueuedBytes -= head->m_Size;
  if (m_HeadSerial < m_LoadedEnd) m_ReplayBytes -= std::min(m_ReplayBytes, static_cast<uint64_t>(head->m_Size));
  delete head;
  ++m_HeadSerial;
}

void TNetIStream::Append(TBlock* block) {
  block->m_pNext = nullptr;
  if (m_pTail) m_pTail->m_pNext = block;
  else m_pHead = block;
  m_pTail = block;
  ++m_Count;
  m_QueuedBytes += block->m_Size;
}

bool TNetIStream::Init(const char* path) {
  TCriticalSection::TLock fileLock(m_CacheFileLock);
  TCriticalSection::TLock lock(Program().StreamLock);
  FreeBlocks();
  m_Offset = 0;
  m_Count = 0;
  m_Tag = 0;
  m_Path = path ? path : "";
  // A journal that starts anew starts a lineage: no point named in the old
  // one can be taken for a point in the new. CACHE.POS goes first, so that
  // a stop in between leaves old blocks taken for new ones (replayed), never
  // new ones for old (skipped).
  StartLineage();
  m_RenamePending = false;
  m_JournalGap = false;
  m_JournalStart = kHeaderSize;
  m_JournalStartCount = 0;
  const std::string journal = m_Path.c_str();
  Platform::RemoveFile(journal + kJournalNewSuffix);
  Platform::RemoveFile(PosPath() + kJournalNewSuffix);
  if (TFile::Exists(path)) TFile::Remove(path);
  return CreateCache(path);
}

std::string TNetIStream::PosPath() const { return JournalSibling(m_Path.c_str(), kJournalPosFile); }

std::string TNetIStream::PosBytes() const {
  TByteWriter out(kPosSize);
  out.Bytes(kPosMagic, 4)
      .U32(static_cast<uint32_t>(m_Lineage))
      .U32(static_cast<uint32_t>(m_Lineage >> 32))
      .U32(static_cast<uint32_t>(m_HeadSerial))
      .U32(static_cast<uint32_t>(m_HeadSerial >> 32));
  out.U32(JournalCheck(out.Data(), out.Size()));
  return std::string(reinterpret_cast<const char*>(out.Data()), out.Size());
}

void TNetIStream::StartLineage() {
  m_Lineage = FreshLineage();
  m_HeadSerial = 0;
  m_LoadedEnd = 0;
  if (!m_Path.IsEmpty()) Platform::WriteFileAtomic(PosPath(), PosBytes());
}

bool TNetIStream::CreateCache(const char* path) {
  TCriticalSection::TLock fileLock(m_CacheFileLock);
  TCriticalSection::TLock lock(Program().StreamLock);
  // Init and Load come through here and may write the file anew.
  CloseJournalHandle();
  m_Path = path ? path : "";
  if (TFile::Exists(m_Path.c_str())) {
    if (m_Lineage == 0) {
      uint64_t lineage = 0, serial = 0;
      if (ReadJournalPos(PosPath(), lineage, serial) && m_pHead == nullptr) {
        m_Lineage = lineage;
        m_HeadSerial = serial;
      } else {
        StartLineage();
      }
    }
    return true;
  }
  if (m_Lineage == 0 || m_pHead == nullptr) StartLineage();
  const uint8_t header[kHeaderSize] = {};
  if (!Platform::WriteFileAtomic(m_Path.c_str(), std::span<const uint8_t>(header, kHeaderSize))) {
    LogMessage("Error create cache %s", m_Path.c_str());
    return false;
  }
  return true;
}

bool TNetIStream::Save(const std::function<TSaveCommit()>& commit) {
  TCriticalSection::TLock fileLock(m_CacheFileLock);
  TCriticalSection::TLock lock(Program().StreamLock);
  if (m_RenamePending && !FinishRenames()) return false;
  uint32_t count = 0;
  size_t bytes = kHeaderSize;
  for (TBlock* block = m_pHead; block; block = block->m_pNext) {
    ++count;
    bytes += 4 + static_cast<size_t>(block->m_Size);
  }
  TByteWriter out(bytes);
  out.U32(count).U16(m_Tag).U32(m_Offset);
  for (TBlock* block = m_pHead; block; block = block->m_pNext)
    out.U32(block->m_Size).Bytes(block->m_pData, block->m_Size);
  const std::string journal = m_Path.c_str();
  const std::string pos = PosPath();
  const std::string freshJournal = journal + kJournalNewSuffix;
  const std::string freshPos = pos + kJournalNewSuffix;
  // Both written whole and on the disk before the database takes its new
  // place; the rename of each is the step that can no longer be cut short.
  if (!Platform::WriteFileAtomic(freshJournal, out.Span()) || !Platform::WriteFileAtomic(freshPos, PosBytes())) {
    const int error = errno;
    LogDetail("Error create cache %s", m_Path.c_str());
    Platform::RemoveFile(freshJournal);
    Platform::RemoveFile(freshPos);
    errno = error;
    return false;
  }
  const TSaveCommit committed = commit ? commit() : TSaveCommit::Done;
  if (committed == TSaveCommit::Stopped) return false;
  if (committed == TSaveCommit::Failed) {
    Platform::RemoveFile(freshJournal);
    Platform::RemoveFile(freshPos);
    return false;
  }
  m_RenamePending = true;
  // The journal starts anew from what is in memory: a block that could not
  // be appended is in it again, and the bound counts from here.
  m_JournalGap = false;
  m_JournalStart = out.Size();
  m_JournalStartCount = count;
  return FinishRenames();
}

bool TNetIStream::FinishRenames() {
  // The renames put other files at both paths.
  CloseJournalHandle();
  const std::string journal = m_Path.c_str();
  const std::string pos = PosPath();
  // CACHE.POS first: between the two renames the new first serial goes with
  // the old journal, whose blocks are then taken as later than they are.
  if (TFile::Exists((pos + kJournalNewSuffix).c_str()) && !Platform::RenameFile(pos + kJournalNewSuffix, pos))
    return false;
  if (TFile::Exists((journal + kJournalNewSuffix).c_str()) &&
      !Platform::RenameFile(journal + kJournalNewSuffix, journal))
    return false;
  Platform::SyncFolder(Platform::FolderOf(journal));
  m_RenamePending = false;
  return true;
}

void TNetIStream::FinishSave(const char* path, bool committed) {
  if (path == nullptr) return;
  const std::string journal = path;
  const std::string pos = JournalSibling(journal, kJournalPosFile);
  for (const std::string& name : {pos, journal}) {
    const std::string fresh = name + kJournalNewSuffix;
    if (!TFile::Exists(fresh.c_str())) continue;
    if (committed) Platform::RenameFile(fresh, name);
    else Platform::RemoveFile(fresh);
  }
  Platform::SyncFolder(Platform::FolderOf(journal));
}

void TNetIStream::Discard(const char* path) {
  if (path == nullptr) return;
  const std::string journal = path;
  const std::string pos = JournalSibling(journal, kJournalPosFile);
  for (const std::string& name : {journal, journal + kJournalNewSuffix, pos, pos + kJournalNewSuffix})
    Platform::RemoveFile(name);
}

bool TNetIStream::Load(const char* path, const TJournalPos& saved) {
  TCriticalSection::TLock fileLock(m_CacheFileLock);
  TCriticalSection::TLock lock(Program().StreamLock);
  // The blocks of the file carry the serials CACHE.POS names; without it (or
  // on a chain not empty) they start a lineage of their own, which no saved
  // point names.
  m_Path = path ? path : "";
  uint64_t lineage = 0, serial = 0;
  const bool posRead = m_pHead == nullptr && ReadJournalPos(PosPath(), lineage, serial);
  // The database's save wrote where its journal starts as CACHE.POS did, and
  // the two agree unless CACHE.POS was lost, damaged or brought from
  // elsewhere: the database is believed then. Only a lineage begun after the
  // save (at serial 0, by a login that started the journal afresh) is newer
  // than the database's word; a foreign one at serial 0 cannot be told from
  // it, and costs a repeat at worst, never a loss.
  const bool fresherPos = posRead && serial == 0 && lineage != saved.Lineage;
  const bool fromDatabase = m_pHead == nullptr && saved.Known() && saved.Serial <= kMaxJournalSerial && !fresherPos;
  bool rewritePos = false;
  if (fromDatabase) {
    rewritePos = !posRead || lineage != saved.Lineage || serial != saved.Serial;
    if (rewritePos)
      LogDetail("TNetIStream::Load() %s does not name the journal; the database's point is used", kJournalPosFile);
    m_Lineage = saved.Lineage;
    m_HeadSerial = saved.Serial;
  } else if (posRead) {
    m_Lineage = lineage;
    m_HeadSerial = serial;
  } else if (m_pHead == nullptr) {
    m_Lineage = 0;
  }
  const uint64_t named = m_Lineage;
  if (!CreateCache(path)) return false;
  // CACHE.POS says so again, for a crash before the next save.
  if (rewritePos && m_Lineage == named) Platform::WriteFileAtomic(PosPath(), PosBytes());
  if (m_pHead == nullptr) m_LoadedEnd = m_HeadSerial;
  const uint32_t before = m_Count;
  bool damaged = false;
  int64_t counted = -1;
  int64_t fileSize = -1;
  uint16_t tag = 0;
  uint32_t offset = 0;
  {
    TFile file;
    if (!file.Open(m_Path.c_str(), kReadFlags)) {
      LogMessage("Error open cache %s", m_Path.c_str());
      return false;
    }
    fileSize = file.Size();
    uint32_t count = 0;
    damaged = !file.ReadU32(count) || !file.ReadU16(tag) || !file.ReadU32(offset);
    // The saved read offset belongs to the first block of the file; a block
    // fully read would not have been saved, so the offset lies inside it.
    uint32_t firstSize = 0;
    for (uint32_t i = 0; !damaged && i < count; ++i) {
      uint32_t size = 0;
      if (!file.ReadU32(size) || size == 0 || size > fileSize - file.Tell()) {
        damaged = true;
        break;
      }
      uint8_t* data = new uint8_t[size];
      TBlock* block = new TBlock(data, size);
      if (!file.Read(data, size)) {
        delete block;
        damaged = true;
        break;
      }
      Append(block);
      m_ReplayBytes += size;
      m_LoadedEnd = m_HeadSerial + m_Count;
      if (i == 0) firstSize = size;
    }
    if (!damaged && (count > 0 ? offset >= firstSize : offset != 0)) damaged = true;
    counted = file.Tell();
  }
  const uint32_t kept = m_Count - before;
  if (kept > 0 || !damaged) m_Tag = tag;
  if (kept > 0 && offset < m_pHead->m_Size) m_Offset = offset;
  else if (!damaged) m_Offset = offset;
  if (damaged) {
    // Set aside as it was, for a look, and written anew with the blocks
    // before the damage: a block appended afterwards must be read back
    // behind them, not behind the damage.
    const std::string path = m_Path.c_str();
    const std::string aside = path + ".BAD";
    std::error_code failed;
    std::filesystem::copy_file(path, aside, std::filesystem::copy_options::overwrite_existing, failed);
    TByteWriter out;
    out.U32(kept).U16(m_Tag).U32(kept > 0 ? m_Offset : 0);
    uint32_t i = 0;
    for (TBlock* block = m_pHead; block; block = block->m_pNext)
      if (i++ >= before) out.U32(block->m_Size).Bytes(block->m_pData, block->m_Size);
    if (before == 0) Platform::WriteFileAtomic(path, out.Span());
    constexpr char kText[] =
        "The file %s of received server messages was damaged and is kept as %s; what it held "
        "before the damage is used.";
    LogMessage("%s", FormatLabel(FileErrorLabel(8, kText), kText, path.c_str(), aside.c_str()).c_str());
    m_JournalStart = out.Size();
    m_JournalStartCount = kept;
    return false;
  }
  // Bytes behind the last counted block are an append stopped before its
  // count was written. The next append goes to the file's end, and the block
  // counted then would be read from where they begin: they go.
  if (counted >= 0 && counted < fileSize &&
      (!Platform::FileStep() || ::truncate(m_Path.c_str(), static_cast<off_t>(counted)) != 0))
    LogMessage("Error TNetIStream::Load() cannot cut the cache %s", m_Path.c_str());
  // What the file holds came before this start: the bounds count what the
  // server sends from now on.
  m_JournalStart = counted >= 0 ? static_cast<uint64_t>(counted) : kHeaderSize;
  m_JournalStartCount = kept;
  return true;
}

bool TNetIStream::IsEmpty() {
  TCriticalSection::TLock lock(Program().StreamLock);
  return m_pHead == nullptr;
}

bool TNetIStream::AddBlock(TBlock* block, uint16_t tag) {
  // The file has one writer at a time, in the order the blocks come; the
  // queue's own lock is held only to link the block in, so that the reader
  // never waits while a large block goes to the disk.
  TCriticalSection::TLock fileLock(m_CacheFileLock);
  if (!block || !block->m_pData || block->m_Size == 0) {
    delete block;
    LogMessage("Warning TNetIStream::AddBlock() block is empty");
    return true;
  }
  // A server that sends faster than the player's game takes it in, or more
  // than any galaxy holds, is refused before the block costs memory or disk.
  // What a start brought back from the journal is the client's own backlog,
  // not the server's.
  bool refused = false;
  {
    TCriticalSection::TLock lock(Program().StreamLock);
    refused = m_QueuedBytes - std::min(m_QueuedBytes, m_ReplayBytes) + block->m_Size > m_QueueLimit;
  }
  if (refused || !JournalBlock(*block, tag)) {
    delete block;
    CutJournal();
    return false;
  }
  TCriticalSection::TLock lock(Program().StreamLock);
  m_Tag = tag;
  Append(block);
  return true;
}

namespace {

// Writes the parts whole, one after the other, from offset at on; a write the
// system cuts short goes on where it stopped.
bool WriteWholeAt(int fd, iovec* parts, int count, off_t at) {
  while (count > 0) {
    const ssize_t n = ::pwritev(fd, parts, count, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size_t left = static_cast<size_t>(n);
    while (count > 0 && left >= parts->iov_len) {
      left -= parts->iov_len;
      ++parts;
      --count;
    }
    if (count > 0) {
      parts->iov_base = static_cast<uint8_t*>(parts->iov_base) + left;
      parts->iov_len -= left;
    }
  }
  return true;
}

}  // namespace

bool TNetIStream::JournalBlock(const TBlock& block, uint16_t tag) {
  // While a save's new journal waits for its rename, it is the journal.
  std::string journal = m_Path.c_str();
  if (m_RenamePending && !FinishRenames()) journal += kJournalNewSuffix;
  // Once a block is missing from the file, no later one goes behind it: a
  // point in the journal is named by a block's place, and every later block
  // would be taken for the one before it. The next save writes it whole.
  if (m_JournalGap) return true;
  // Every server message comes through here, so the append costs few system
  // calls: the size from the kept handle, the count read and the block and
  // the header written in place, without moving a stream back and forth.
  int fd = JournalHandle(journal);
  struct stat st {};
  int64_t end = -1;
  if (fd >= 0 && ::fstat(fd, &st) == 0) {
    end = static_cast<int64_t>(st.st_size);
    // The file behind the handle is no longer at the path (removed, or
    // replaced by a rename over it): the block goes to the one that is.
    if (st.st_nlink == 0) {
      CloseJournalHandle();
      fd = JournalHandle(journal);
      end = fd >= 0 && ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
    }
  }
  if (fd < 0) {
    LogMessage("Error open cache %s", m_Path.c_str());
    m_JournalGap = true;
    return true;
  }
  const uint64_t grown = end >= 0 && static_cast<uint64_t>(end) > m_JournalStart ? end - m_JournalStart : 0;
  if (grown + 4 + block.m_Size > m_JournalLimit) return false;
  uint8_t count[4];
  if (end < 0 || ::pread(fd, count, sizeof count, 0) != static_cast<ssize_t>(sizeof count)) {
    m_JournalGap = true;
    return true;
  }
  // The block goes first and the header after it, only once the block is
  // whole in the file. The read offset at 6 belongs to the first block and
  // stays as it is.
  uint8_t size[4];
  PutLE32(size, block.m_Size);
  iovec blockParts[2] = {{size, sizeof size}, {block.m_pData, block.m_Size}};
  if (Platform::FileStep() && WriteWholeAt(fd, blockParts, 2, static_cast<off_t>(end))) {
    uint8_t header[6];
    PutLE32(header, GetLE32(count) + 1);
    PutLE16(header + 4, tag);
    iovec headerPart[1] = {{header, sizeof header}};
    if (Platform::FileStep() && WriteWholeAt(fd, headerPart, 1, 0)) return true;
  }
  // Whatever part of the block reached the file goes again: the next block
  // appended behind it would otherwise be read back shifted, as damage taken
  // for a server block.
  [[maybe_unused]] const int cut = ::ftruncate(fd, static_cast<off_t>(end));
  m_JournalGap = true;
  // No block goes to the file until the next save writes it whole.
  CloseJournalHandle();
  return true;
}

int TNetIStream::JournalHandle(const std::string& journal) {
  if (m_JournalFd >= 0 && m_JournalFdPath == journal) return m_JournalFd;
  CloseJournalHandle();
  const int fd = Platform::FileStep() ? ::open(journal.c_str(), O_RDWR | O_CLOEXEC) : -1;
  if (fd < 0) return -1;
  m_JournalFd = fd;
  m_JournalFdPath = journal;
  return fd;
}

void TNetIStream::CloseJournalHandle() {
  if (m_JournalFd >= 0) ::close(m_JournalFd);
  m_JournalFd = -1;
  m_JournalFdPath.clear();
}

void TNetIStream::CutJournal() {
  // The link ends; what the server sent since the last rewrite goes from the
  // file too, so that no later start reloads a flood: the database's own
  // point is where a login asks the server to go on from.
  CloseJournalHandle();
  std::string journal = m_Path.c_str();
  if (m_RenamePending) journal += kJournalNewSuffix;
  const int fd = Platform::FileStep() ? ::open(journal.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW) : -1;
  if (fd < 0) return;
  uint8_t count[4];
  PutLE32(count, m_JournalStartCount);
  struct stat st {};
  if (::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) > m_JournalStart && Platform::FileStep() &&
      ::pwrite(fd, count, sizeof count, 0) == static_cast<ssize_t>(sizeof count) && Platform::FileStep()) {
    [[maybe_unused]] const int cut = ::ftruncate(fd, static_cast<off_t>(m_JournalStart));
  }
  ::close(fd);
}

void TNetIStream::SkipBlock() {
  TCriticalSection::TLock lock(Program().StreamLock);
  if (!m_pHead) return;
  --m_Count;
  DropHead();
}

bool TNetIStream::Read(void* destination, uint32_t n) {
  TCriticalSection::TLock lock(Program().StreamLock);
  if (!destination || n == 0) {
    LogMessage("Warning TNetIStream::Read() bad out parameters");
    return false;
  }
  if (!m_pHead) return false;
  // 64-bit, so that a damaged offset cannot wrap around.
  const uint64_t end = static_cast<uint64_t>(m_Offset) + n;
  if (end > m_pHead->m_Size) {
    LogMessage("Error TNetIStream::Read() bad read offset");
    return false;
  }
  std::memcpy(destination, m_pHead->m_pData + m_Offset, n);
  if (end < m_pHead->m_Size) {
    m_Offset += n;
    return true;
  }
  // The head block is used up.
  DropHead();
  return true;
}

TByteSpan TNetIStream::HeadView() {
  TCriticalSection::TLock lock(Program().StreamLock);
  if (!m_pHead || m_Offset >= m_pHead->m_Size) return {};
  return {m_pHead->m_pData + m_Offset, m_pHead->m_Size - m_Offset};
}

bool TNetIStream::Skip(uint32_t n) {
  TCriticalSection::TLock lock(Program().StreamLock);
  if (!m_pHead || n == 0) return false;
  const uint64_t end = static_cast<uint64_t>(m_Offset) + n;
  if (end > m_pHead->m_Size) {
    LogMessage("Error TNetIStream::Skip() bad read offset");
    return false;
  }
  if (end < m_pHead->m_Size) {
    m_Offset += n;
    return true;
  }
  DropHead();
  return true;
}

bool TNetIStream::ReadString(TString& text) {
  TCriticalSection::TLock lock(Program().StreamLock);
  char buffer[kStringBufferSize];
  for (uint32_t i = 0; i < kStringBufferSize; ++i) {
    if (!Read(&buffer[i], 1)) return false;
    if (buffer[i] == 0) {
      text = buffer;
      return true;
    }
  }
  return false;
}

uint32_t TNetIStream::Count() {
  TCriticalSection::TLock lock(Program().StreamLock);
  return m_Count;
}

uint64_t TNetIStream::QueuedBytes() {
  TCriticalSection::TLock lock(Program().StreamLock);
  return m_QueuedBytes;
}

void TNetIStream::SetLimits(uint64_t queue, uint64_t journal) {
  TCriticalSection::TLock file(m_CacheFileLock);
  TCriticalSection::TLock lock(Program().StreamLock);
  m_QueueLimit = queue;
  m_JournalLimit = journal;
}

uint32_t TNetIStream::Offset() {
  TCriticalSection::TLock lock(Program().StreamLock);
  return m_Offset;
}

uint16_t TNetIStream::Tag() {
  TCriticalSection::TLock lock(Program().StreamLock);
  return m_Tag;
}

std::string TNetIStream::StartMark() {
  TCriticalSection::TLock lock(Program().StreamLock);
  return PosBytes();
}

TJournalPos TNetIStream::ReadStartMark(const uint8_t* bytes, size_t size) {
  TJournalPos at;
  if (bytes == nullptr || size != kPosSize || std::memcmp(bytes, kPosMagic, 4) != 0 ||
      GetLE32(bytes + 20) != JournalCheck(bytes, 20))
    return at;
  at.Lineage = GetLE32(bytes + 4) | static_cast<uint64_t>(GetLE32(bytes + 8)) << 32;
  at.Serial = GetLE32(bytes + 12) | static_cast<uint64_t>(GetLE32(bytes + 16)) << 32;
  return at;
}

TJournalPos TNetIStream::Position() {
  TCriticalSection::TLock lock(Program().StreamLock);
  return {m_Lineage, m_HeadSerial, m_Offset};
}

bool TNetIStream::IsReplayed(const TJournalPos& at) {
  TCriticalSection::TLock lock(Program().StreamLock);
  return at.Known() && at.Lineage == m_Lineage && at.Serial < m_LoadedEnd;
}

TString TNetIStream::Path() {
  TCriticalSection::TLock lock(Program().StreamLock);
  return m_Path;
}

}  // namespace Game
