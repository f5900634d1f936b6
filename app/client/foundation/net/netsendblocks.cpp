#include "client/foundation/net/netsendblocks.h"

#include <errno.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/programstate.h"
#include "client/foundation/base/report.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/base/thread.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/net/netframes.h"
#include "platform/kernel/filewrite.h"

namespace Game {

namespace {

constexpr char kConfirmedMagic[4] = {'O', 'V', 'S', 'P'};
constexpr char kSectionNameMagic[4] = {'O', 'V', 'S', 'L'};
constexpr char kJournalMagic[4] = {'O', 'V', 'S', 'J'};
constexpr uint32_t kJournalHeaderSize = 28;
constexpr uint8_t kRecordBlock = 'A';
constexpr uint8_t kRecordConfirm = 'S';

struct TSectionCheck {
  uint32_t hash = 2166136261u;
  void Add(const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  }
  void AddU32(uint32_t v) {
    uint8_t b[4];
    PutLE32(b, v);
    Add(b, 4);
  }
};

uint32_t CheckOf(const uint8_t* bytes, size_t n) {
  TSectionCheck check;
  check.Add(bytes, n);
  return check.hash;
}

// Closes the record: its check of every byte before it.
void SealRecord(TByteWriter& out, size_t from) { out.U32(CheckOf(out.Data() + from, out.Size() - from)); }

std::string SiblingOf(const TString& cache, const char* name) { return Platform::FolderOf(cache.c_str()) + "/" + name; }

uint64_t FreshQueueLineage() {
  uint64_t lineage = 0;
  while (lineage == 0) {
    if (getrandom(&lineage, sizeof lineage, 0) != static_cast<ssize_t>(sizeof lineage)) lineage = 0x53454E44514A4E31ull;
  }
  return lineage;
}

// The confirmations a SENT.POS of a section without a name holds for the
// section with check and count blocks; 0 when it holds none for it, or claims
// more blocks than the section has (it cannot be believed then).
uint32_t ReadConfirmed(const TString& cache, uint32_t check, uint32_t count) {
  TFile file;
  uint8_t b[16];
  if (!file.Open(SiblingOf(cache, kSendConfirmedFile).c_str(), kReadFlags) || file.Size() != 16 || !file.Read(b, 16))
    return 0;
  if (std::memcmp(b, kConfirmedMagic, 4) != 0 || GetLE32(b + 12) != CheckOf(b, 12) || GetLE32(b + 4) != check) return 0;
  const uint32_t confirmed = GetLE32(b + 8);
  if (confirmed > count) {
    LogMessage("Error TNetSendBlocks::Load() %s claims %u of %u blocks", kSendConfirmedFile, confirmed, count);
    return 0;
  }
  return confirmed;
}

// What a journal on disk holds.
struct TJournalRead {
  bool valid = false;
  uint64_t lineage = 0;
  uint64_t base = 1;
  uint32_t unnamed = 0;
  std::vector<std::pair<uint64_t, std::vector<uint8_t>>> blocks;
  std::vector<uint64_t> confirms;
};

TJournalRead ReadJournal(const std::string& path) {
  TJournalRead read;
  std::vector<uint8_t> bytes;
  {
    TFile file;
    if (!file.Open(path.c_str(), kReadFlags)) return read;
    const int64_t size = file.Size();
    if (size < kJournalHeaderSize) return read;
    bytes.resize(static_cast<size_t>(size));
    if (!file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()))) return read;
  }
  TByteReader in(bytes.data(), bytes.size());
  uint8_t magic[4] = {};
  in.Bytes(magic, 4);
  in.U64(read.lineage);
  in.U64(read.base);
  in.U32(read.unnamed);
  uint32_t check = 0;
  in.U32(check);
  if (!in.Ok() || std::memcmp(magic, kJournalMagic, 4) != 0 || check != CheckOf(bytes.data(), 24) ||
      read.lineage == 0 || read.base == 0)
    return read;
  read.valid = true;
  // Records up to the first that is cut or damaged.
  uint64_t last = read.base - 1;
  for (;;) {
    const size_t at = in.Position();
    uint8_t kind = 0;
    uint64_t serial = 0;
    if (!in.U8(kind) || !in.U64(serial)) break;
    if (kind == kRecordBlock) {
      uint32_t size = 0;
      std::span<const uint8_t> data;
      // Serials only grow, and a block is one a frame can carry.
      if (!in.U32(size) || size == 0 || size > kMaxFramedBlock || serial <= last || !in.View(size, data) ||
          !in.U32(check) || check != CheckOf(bytes.data() + at, in.Position() - 4 - at))
        break;
      read.blocks.emplace_back(serial, std::vector<uint8_t>(data.begin(), data.end()));
      last = serial;
    } else if (kind == kRecordConfirm) {
      if (!in.U32(check) || check != CheckOf(bytes.data() + at, in.Position() - 4 - at)) break;
      read.confirms.push_back(serial);
    } else {
      break;
    }
  }
  return read;
}

}  // namespace

namespace {

// The cache path with its ".OUT" extension (any letter case) replaced by ".kqc":
// the short-lived file through which a block is put back in front.
TString FreshCachePath(const TString& path) {
  uint32_t length = path.Length();
  if (length >= 4 && strcasecmp(path.c_str() + length - 4, ".OUT") == 0) {
    TString fresh(path, 0, length - 4);
    fresh += ".kqc";
    return fresh;
  }
  return path + ".kqc";
}

TNetSendBlocks::TBlock MakeBlock(std::vector<uint8_t>&& bytes, uint64_t serial) {
  return TNetSendBlocks::TBlock{std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), serial};
}
}  // namespace

TNetSendBlocks::TNetSendBlocks(uint32_t* queuedCount, uint32_t* queuedBytes, uint32_t* largestBlock)
    : m_bInFile(false),
      m_FileCount(0),
      m_ReadOffset(0),
      m_WriteOffset(0),
      m_MarkerPos(0),
      m_pQueuedCount(queuedCount),
      m_pQueuedBytes(queuedBytes),
      m_pLargestBlock(largestBlock),
      m_bHeldBack(false),
      m_NewMarkerPos(0),
      m_NewMarker(TCandidate::None) {
  *m_pQueuedCount = 0;
  *m_pQueuedBytes = 0;
  *m_pLargestBlock = 0;
}

TNetSendBlocks::~TNetSendBlocks() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  ClearList();
  ReleasePending();
}

void TNetSendBlocks::ReleasePending() {
  m_SendBlock.reset();
  m_bInFile = false;
  m_bHeldBack = false;
}

void TNetSendBlocks::ClearList() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  m_List.clear();
}

TNetSendBlocks::TBlock TNetSendBlocks::TakeFirst() {
  TBlock first = std::move(m_List.front());
  m_List.pop_front();
  return first;
}

bool TNetSendBlocks::FlushList() {
  // Block by block, so that a failure keeps the rest in memory, in order, behind
  // the ones already in the file.
  while (!m_List.empty()) {
    const TBlock& first = m_List.front();
    if (!Add2GCache(first.Data(), first.Size(), first.m_Serial)) return false;
    m_List.pop_front();
  }
  return true;
}

void TNetSendBlocks::DropFileBlocks() {
  m_FileSizes.clear();
  m_FileSerials.clear();
  m_FileCount = 0;
  m_ReadOffset = 0;
  m_WriteOffset = 0;
  // A block in flight read from the file stays held, now as the only copy.
  m_bInFile = false;
}

void TNetSendBlocks::ResetQueue(const char* path) {
  ClearList();
  if (m_SendBlock) {
    LogMessage("Error TNetSendBlocks::Init() delete m_pSendBlock");
    ReleasePending();
  }
  m_bInFile = false;
  m_bHeldBack = false;
  m_FileSizes.clear();
  m_FileSerials.clear();
  m_FileCount = 0;
  m_ReadOffset = 0;
  m_WriteOffset = 0;
  m_MarkerPos = 0;
  m_NewMarker = TCandidate::None;
  m_NewMarkerPos = 0;
  *m_pQueuedCount = 0;
  *m_pQueuedBytes = 0;
  *m_pLargestBlock = 0;
  m_Path = path ? path : "";
}

bool TNetSendBlocks::Init(const char* path) {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  ResetQueue(path);
  // An empty queue starts a lineage of its own: no confirmation or section
  // of the old one can be taken for one of the new.
  m_Lineage = FreshQueueLineage();
  m_NextSerial = 1;
  m_ConfirmedSerial = 0;
  m_UnnamedCheck = 0;
  TFile file;
  if (!file.Open(m_Path.c_str(), kCreateFlags)) {
    LogMessage("Error create file: %s", m_Path.c_str());
    m_JournalStale = true;
    return false;
  }
  file.Close();
  RewriteJournal();
  return true;
}

bool TNetSendBlocks::AddBlock(std::vector<uint8_t>&& bytes) {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  if (bytes.empty()) {
    // Nothing to send; in the file cache a size of 0 would read as damage.
    LogMessage("Error TNetSendBlocks::AddBlock() block is empty");
    return false;
  }
  if (bytes.size() > kMaxFramedBlock) {
    // The frame's length word would lose the high bits and the server its
    // place in the stream.
    LogMessage("Error TNetSendBlocks::AddBlock() block of %zu bytes is too large to send", bytes.size());
    return false;
  }
  const TBlock& block = m_List.emplace_back(MakeBlock(std::move(bytes), m_NextSerial++));
  *m_pQueuedBytes += block.Size();
  *m_pLargestBlock = std::max(*m_pLargestBlock, block.Size());
  ++*m_pQueuedCount;
  // On disk before the caller goes on: a crash before the next save keeps it.
  if (m_JournalStale) HealJournal();
  else JournalBlock(block);
  if (m_List.size() > kMemoryBlocks) FlushList();
  SignalWake(m_WakeFd);
  return true;
}

void TNetSendBlocks::WakeOnAdd(int fd) {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  m_WakeFd = fd;
}

void TNetSendBlocks::StopWaking(int fd) {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  if (m_WakeFd == fd) m_WakeFd = -1;
}

bool TNetSendBlocks::Add2GCache(const uint8_t* data, uint32_t size, uint64_t serial) {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  TFile file;
  if (!file.Open(m_Path.c_str(), kReadWriteFlags)) {
    LogMessage("Error open file: %s", m_Path.c_str());
    return false;
  }
  if (!file.Seek(m_WriteOffset, 0)) {
    LogMessage("Error TNetSendBlocks::Add2GCache() bad set position");
    return false;
  }
  if (!file.WriteU32(size) || !file.Write(data, size) || !file.Flush()) return false;
  m_WriteOffset += size + 4;
  ++m_FileCount;
  m_FileSizes.push_back(size);
  m_FileSerials.push_back(serial);
  return true;
}

TNetSendBlocks::TBlock TNetSendBlocks::Block() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  // The network thread comes by here all the time: a confirmation the disk
  // refused is written now.
  if (m_JournalStale) HealJournal();
  m_MarkerPos = 0;
  // A block given back and picked again is treated as a new one.
  if (m_NewMarker == TCandidate::Waiting) m_NewMarker = TCandidate::None;

  if (m_SendBlock) {
    if (m_bHeldBack) {
      // Given back by CancelSend but not written back: it is still the front.
      m_bHeldBack = false;
      return *m_SendBlock;
    }
    LogMessage("Error TNetSendBlocks::Block() m_pSendBlock is not empty");
    // Not confirmed, so it must not be lost: back to the front of the queue.
    CancelSend();
    return {};
  }

  if (m_FileCount > 0) {
    TFile file;
    if (!file.Open(m_Path.c_str(), kReadFlags)) {
      LogMessage("Error open file: %s", m_Path.c_str());
      return {};
    }
    if (!file.Seek(m_ReadOffset, 0)) {
      LogMessage("Error TNetSendBlocks::Block() fCache.Seek");
      return {};
    }
    // The live blocks end at the write offset; a file shorter than that, or a
    // size other than the one written (one running past the end, or a smaller
    // one that would cut a block out of the middle of the file), is damaged
    // from here on and cannot be resynchronised.
    uint32_t size = 0;
    if (!file.ReadU32(size)) {
      LogMessage("Error TNetSendBlocks::Block() fCache.Read size");
      DropFileBlocks();
      return {};
    }
    const uint64_t end = static_cast<uint64_t>(m_ReadOffset) + 4 + size;
    if (size == 0 || m_FileSizes.empty() || size != m_FileSizes.front() || end > m_WriteOffset ||
        static_cast<int64_t>(end) > file.Size()) {
      LogMessage("Error TNetSendBlocks::Block() fCache.Read data");
      DropFileBlocks();
      return {};
    }
    std::vector<uint8_t> data(size);
    if (!file.Read(data.data(), size)) {
      LogMessage("Error TNetSendBlocks::Block() fCache.Read data");
      return {};
    }
    m_SendBlock = MakeBlock(std::move(data), m_FileSerials.empty() ? 0 : m_FileSerials.front());
    m_bInFile = true;
    return *m_SendBlock;
  }

  if (m_List.empty()) return {};
  // Several waiting: move them all to the file, so that a lost connection
  // cannot reorder them, and send the first, which the file now holds too.
  // When the first cannot be written, it is sent straight from memory.
  m_bInFile = m_List.size() > 1 && FlushFirst();
  m_SendBlock = TakeFirst();
  if (m_bInFile) FlushList();
  return *m_SendBlock;
}

bool TNetSendBlocks::FlushFirst() {
  const TBlock& first = m_List.front();
  return Add2GCache(first.Data(), first.Size(), first.m_Serial);
}

void TNetSendBlocks::MarkSent() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  if (!m_SendBlock || m_bHeldBack) {
    LogMessage("Error TNetSendBlocks::MarkSent() m_pSendBlock is empty");
    return;
  }
  ClearBMarker();
  // A save is under way whose section starts with this block.
  if (m_NewMarker == TCandidate::Waiting) m_NewMarker = TCandidate::Sent;
  // Blocks leave in serial order: this one names every one before it too.
  m_ConfirmedSerial = std::max(m_ConfirmedSerial, m_SendBlock->m_Serial);
  const uint32_t size = m_SendBlock->Size();
  if (*m_pQueuedCount > 0) {
    *m_pQueuedBytes -= std::min(*m_pQueuedBytes, size);
    --*m_pQueuedCount;
  }
  if (m_bInFile) {
    if (!m_FileSizes.empty()) m_FileSizes.pop_front();
    if (!m_FileSerials.empty()) m_FileSerials.pop_front();
    if (--m_FileCount == 0) {
      m_ReadOffset = 0;
      m_WriteOffset = 0;
    } else {
      m_ReadOffset += size + 4;
    }
  }
  ReleasePending();
  const bool empty = m_FileCount == 0 && m_List.empty();
  if (m_JournalStale || (empty && m_JournalSize > kJournalCompactSize)) RewriteJournal();
  else JournalConfirm(m_ConfirmedSerial);
}

void TNetSendBlocks::CancelSend() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  if (!m_SendBlock || m_bHeldBack) return;
  // A block read from the file is still its first live block.
  if (!m_bInFile && !ClearSend(m_SendBlock->Data(), m_SendBlock->Size(), m_SendBlock->m_Serial)) {
    // Keep it rather than lose it: the next Block gives it again.
    m_bHeldBack = true;
    return;
  }
  ReleasePending();
}

bool TNetSendBlocks::ClearSend(const uint8_t* data, uint32_t size, uint64_t serial) {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  if (m_FileCount == 0) return Add2GCache(data, size, serial);

  const TString fresh = FreshCachePath(m_Path);
  bool ok = false;
  {
    TFile out;
    TFile in;
    if (out.Open(fresh.c_str(), kCreateFlags) && in.Open(m_Path.c_str(), kReadFlags) && out.WriteU32(size) &&
        out.Write(data, size) && in.Seek(m_ReadOffset, 0)) {
      ok = true;
      uint8_t piece[kCopyPiece];
      for (uint32_t left = m_WriteOffset - m_ReadOffset; ok && left > 0;) {
        uint32_t n = std::min(left, kCopyPiece);
        ok = in.Read(piece, n) && out.Write(piece, n);
        left -= n;
      }
      ok = ok && out.Flush();
    }
  }
  if (!ok) {
    LogMessage("Error append to gcache TNetSendBlocks::ClearSend()");
    TFile::Remove(fresh.c_str());
    return false;
  }
  // One step: the cache file is either the old one or the new one, never gone.
  if (!TFile::Rename(fresh.c_str(), m_Path.c_str())) {
    LogMessage("Error rename gcache TNetSendBlocks::ClearSend()");
    TFile::Remove(fresh.c_str());
    return false;
  }
  m_WriteOffset = m_WriteOffset - m_ReadOffset + size + 4;
  m_ReadOffset = 0;
  ++m_FileCount;
  m_FileSizes.push_front(size);
  m_FileSerials.push_front(serial);
  return true;
}

bool TNetSendBlocks::ClearMarkerAt(uint32_t position) {
  const TString path = GameFilePath(kDatabaseFile);
  TFile file;
  uint8_t marker = 0;
  if (!file.Open(path.c_str(), kReadWriteFlags) || !file.Seek(position, 0) || !file.ReadU8(marker) ||
      marker != kPendingMarker) {
    LogMessage("Error Clear BMarker %s", m_Path.c_str());
    return false;
  }
  return file.Seek(position, 0) && file.WriteU8(0) && file.Flush();
}

void TNetSendBlocks::ClearBMarker() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  if (m_MarkerPos == 0) return;
  if (ClearMarkerAt(m_MarkerPos)) m_MarkerPos = 0;
}

void TNetSendBlocks::CommitBMarker(bool databaseReplaced) {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  const TCandidate candidate = m_NewMarker;
  m_NewMarker = TCandidate::None;
  // A failed save leaves the old database, and the position remembered for it.
  if (!databaseReplaced) return;
  // The database's section has a name now: the count of a section without
  // one means nothing any more.
  Platform::RemoveFile(SiblingOf(m_Path, kSendConfirmedFile));
  m_UnnamedCheck = 0;
  m_MarkerPos = 0;
  if (candidate == TCandidate::Waiting) m_MarkerPos = m_NewMarkerPos;
  // Confirmed while the save was still running.
  else if (candidate == TCandidate::Sent) ClearMarkerAt(m_NewMarkerPos);
}

std::string TNetSendBlocks::JournalPath() const { return SiblingOf(m_Path, kSendJournalFile); }

void TNetSendBlocks::JournalAppend(const std::vector<uint8_t>& record) {
  const std::string path = JournalPath();
  const int fd = Platform::FileStep() ? ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW) : -1;
  bool ok = false;
  if (fd >= 0) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size >= kJournalHeaderSize) {
      const off_t end = st.st_size;
      size_t done = 0;
      while (done < record.size()) {
        if (!Platform::FileStep()) break;
        const ssize_t n = ::pwrite(fd, record.data() + done, record.size() - done, end + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      ok = done == record.size();
      // Part of a record stays no longer than the failed write: the next
      // record would be read back behind it, as damage.
      if (ok) {
        m_JournalSize = static_cast<uint64_t>(end) + record.size();
      } else {
        [[maybe_unused]] const int cut = ::ftruncate(fd, end);
      }
    }
    ::close(fd);
  }
  if (ok) return;
  if (!m_JournalStale) LogMessage("Error TNetSendBlocks journal %s cannot be written", path.c_str());
  m_JournalStale = true;
}

void TNetSendBlocks::JournalBlock(const TBlock& block) {
  TByteWriter out(block.Size() + 21);
  out.U8(kRecordBlock).U64(block.m_Serial).U32(block.Size()).Bytes(block.Data(), block.Size());
  SealRecord(out, 0);
  JournalAppend(out.Vector());
}

void TNetSendBlocks::JournalConfirm(uint64_t serial) {
  TByteWriter out(13);
  out.U8(kRecordConfirm).U64(serial);
  SealRecord(out, 0);
  JournalAppend(out.Vector());
}

void TNetSendBlocks::HealJournal() {
  if (RewriteJournal()) LogMessage("TNetSendBlocks journal %s written again", JournalPath().c_str());
}

bool TNetSendBlocks::RewriteJournal() {
  if (m_Path.IsEmpty()) return false;
  // The live blocks in sending order: the one in flight when the file does
  // not hold it, the file's, then the memory list's.
  TByteWriter out(4096);
  out.Bytes(kJournalMagic, 4).U64(m_Lineage).U64(0).U32(m_UnnamedCheck);
  out.U32(0);
  uint64_t base = 0;
  auto add = [&](uint64_t serial, const uint8_t* data, uint32_t size) {
    if (base == 0) base = serial;
    const size_t from = out.Size();
    out.U8(kRecordBlock).U64(serial).U32(size).Bytes(data, size);
    SealRecord(out, from);
  };
  if (m_SendBlock && !m_bInFile) add(m_SendBlock->m_Serial, m_SendBlock->Data(), m_SendBlock->Size());
  if (m_FileCount > 0) {
    TFile cache;
    if (!cache.Open(m_Path.c_str(), kReadFlags) || !cache.Seek(m_ReadOffset, 0)) return false;
    std::vector<uint8_t> work;
    for (uint32_t i = 0; i < m_FileCount; ++i) {
      uint32_t size = 0;
      if (!cache.ReadU32(size) || i >= m_FileSizes.size() || size != m_FileSizes[i]) return false;
      work.resize(size);
      if (!cache.Read(work.data(), size)) return false;
      add(m_FileSerials[i], work.data(), size);
    }
  }
  for (const TBlock& block : m_List) add(block.m_Serial, block.Data(), block.Size());
  if (base == 0) base = m_NextSerial;
  std::vector<uint8_t> bytes = out.Take();
  PutLE32(bytes.data() + 12, static_cast<uint32_t>(base));
  PutLE32(bytes.data() + 16, static_cast<uint32_t>(base >> 32));
  PutLE32(bytes.data() + 24, CheckOf(bytes.data(), 24));
  if (!Platform::WriteFileAtomic(JournalPath(), std::span<const uint8_t>(bytes))) {
    if (!m_JournalStale) LogMessage("Error TNetSendBlocks journal %s cannot be written", JournalPath().c_str());
    m_JournalStale = true;
    return false;
  }
  m_JournalSize = bytes.size();
  m_JournalStale = false;
  return true;
}

bool TNetSendBlocks::CheckFile() {
  TFile cache;
  if (!cache.Open(m_Path.c_str(), kReadFlags)) {
    LogMessage("Error open file: %s", m_Path.c_str());
    return false;
  }
  enum class TDamage { None, Short, Overgrow, Empty } damage = TDamage::None;
  const int64_t fileSize = cache.Size();
  uint64_t position = m_ReadOffset;
  uint32_t good = 0;
  uint32_t size = 0;
  for (; good < m_FileCount; ++good) {
    if (!cache.Seek(static_cast<int64_t>(position), 0) || !cache.ReadU32(size)) {
      damage = TDamage::Short;
      break;
    }
    if (size > kMaxBlockSize) {
      damage = TDamage::Overgrow;
      break;
    }
    if (size == 0) {
      damage = TDamage::Empty;
      break;
    }
    const uint64_t end = position + 4 + size;
    if (good >= m_FileSizes.size() || size != m_FileSizes[good] || end > m_WriteOffset ||
        static_cast<int64_t>(end) > fileSize) {
      damage = TDamage::Short;
      break;
    }
    position = end;
  }
  // The blocks must fill the live part exactly.
  if (damage == TDamage::None && position != m_WriteOffset) damage = TDamage::Short;
  switch (damage) {
    case TDamage::None:
      return true;
    case TDamage::Overgrow:
      LogMessage("Error size cache block:%8.2f overgrow %8.2f", size / 1024.0, kMaxBlockSize / 1024.0);
      break;
    case TDamage::Empty:
      LogMessage("TNetSendBlocks::Save() GCBlocks<G_DEFRAGMENT_THRESHOLD, BSize==0");
      break;
    case TDamage::Short:
      LogMessage("Error TNetSendBlocks::Save() fCache.Read data");
      break;
  }
  // Keep the blocks before the damage; what follows cannot be delimited.
  if (good == 0) {
    DropFileBlocks();
  } else {
    m_FileCount = good;
    m_FileSizes.resize(good);
    m_FileSerials.resize(good);
    m_WriteOffset = static_cast<uint32_t>(position);
  }
  return true;
}

bool TNetSendBlocks::Save(TFile& database) {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  m_NewMarker = TCandidate::None;
  if (m_JournalStale) HealJournal();
  // Damage is cut off before the memory blocks are appended behind it.
  if (m_FileCount > 0 && !CheckFile()) return false;
  if (!FlushList()) return false;

  const bool pendingFromMemory = m_SendBlock && !m_bInFile;
  const uint32_t count = m_FileCount + (pendingFromMemory ? 1 : 0);
  // The name: the lineage, the next serial and each block's serial.
  TByteWriter name(24 + 8 * static_cast<size_t>(count));
  name.Bytes(kSectionNameMagic, 4).U64(m_Lineage).U64(m_NextSerial);
  if (pendingFromMemory) name.U64(m_SendBlock->m_Serial);
  for (uint32_t i = 0; i < m_FileCount; ++i) name.U64(i < m_FileSerials.size() ? m_FileSerials[i] : 0);
  SealRecord(name, 0);
  auto named = [&]() { return database.Write(name.Data(), static_cast<uint32_t>(name.Size())); };
  if (!database.WriteU8(kSectionMarker) || !database.WriteU32(count)) return false;
  const int64_t markerPos = database.Tell();
  if (!database.WriteU8(kPendingMarker)) return false;
  if (count == 0) return named();

  TFile cache;
  if (m_FileCount > 0 && !cache.Open(m_Path.c_str(), kReadFlags)) {
    LogMessage("Error open file: %s", m_Path.c_str());
    return false;
  }
  if (pendingFromMemory) {
    if (!database.WriteU32(m_SendBlock->Size()) || !database.Write(m_SendBlock->Data(), m_SendBlock->Size()))
      return false;
  }
  if (m_FileCount > 0) {
    if (!cache.Seek(m_ReadOffset, 0)) return false;
    std::vector<uint8_t> work;
    for (uint32_t i = 0; i < m_FileCount; ++i) {
      uint32_t size = 0;
      if (!cache.ReadU32(size)) return false;
      // Checked just now, but never trusted for an allocation.
      if (i >= m_FileSizes.size() || size != m_FileSizes[i]) {
        LogMessage("Error TNetSendBlocks::Save() fCache.Read data");
        return false;
      }
      if (work.size() < size) work.resize(size);
      if (!cache.Read(work.data(), size) || !database.WriteU32(size) || !database.Write(work.data(), size))
        return false;
    }
  }
  // The first block of the section is the one in flight; its marker is cleared
  // once it is confirmed, but only in the file this save produced.
  if (m_SendBlock && !m_bHeldBack) {
    m_NewMarkerPos = static_cast<uint32_t>(markerPos);
    m_NewMarker = TCandidate::Waiting;
  }
  return named();
}

bool TNetSendBlocks::Load(TFile& database, const char* path) {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  // The journal beside the cache is read before anything is written there.
  ResetQueue(path);
  const TJournalRead journal = ReadJournal(JournalPath());
  TFile cache;
  if (!cache.Open(m_Path.c_str(), kCreateFlags)) {
    LogMessage("Error create file: %s", m_Path.c_str());
    return false;
  }

  // The section: its blocks, whether it was read whole, and its name.
  std::vector<std::vector<uint8_t>> section;
  bool whole = false;
  bool marked = false;
  bool hasName = false;
  uint64_t lineage = 0;
  uint64_t next = 0;
  std::vector<uint64_t> serials;
  uint32_t count = 0;
  uint8_t pending = 0;
  TSectionCheck check;
  uint8_t marker = 0;
  if (!database.ReadU8(marker) || marker != kSectionMarker) {
    LogMessage("Error marker of cache block");
  } else if (!database.ReadU32(count) || !database.ReadU8(pending)) {
    LogMessage("Error TNetSendBlocks::Load() broken cache block");
  } else {
    marked = true;
    const int64_t databaseSize = database.Size();
    check.AddU32(count);
    whole = true;
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t size = 0;
      if (!database.ReadU32(size) || size == 0 || size > databaseSize - database.Tell()) {
        whole = false;
        break;
      }
      std::vector<uint8_t> block(size);
      if (!database.Read(block.data(), size)) {
        whole = false;
        break;
      }
      check.AddU32(size);
      check.Add(block.data(), size);
      section.push_back(std::move(block));
    }
    if (!whole) LogMessage("Error TNetSendBlocks::Load() broken cache block");
    // The name follows the blocks; a database written before names has the
    // rest of the database there.
    const int64_t after = database.Tell();
    const uint64_t nameSize = 24 + 8 * static_cast<uint64_t>(count);
    if (whole && after >= 0 && nameSize <= static_cast<uint64_t>(databaseSize - after)) {
      std::vector<uint8_t> name(static_cast<size_t>(nameSize));
      if (database.Read(name.data(), static_cast<uint32_t>(nameSize)) &&
          std::memcmp(name.data(), kSectionNameMagic, 4) == 0 &&
          GetLE32(name.data() + nameSize - 4) == CheckOf(name.data(), nameSize - 4)) {
        TByteReader in(name.data() + 4, nameSize - 8);
        in.U64(lineage);
        in.U64(next);
        hasName = lineage != 0 && next != 0;
        for (uint32_t i = 0; i < count && hasName; ++i) {
          uint64_t serial = 0;
          in.U64(serial);
          // Serials grow from block to block, below the next one.
          hasName = serial != 0 && serial < next && (serials.empty() || serial > serials.back());
          serials.push_back(serial);
        }
      }
    }
    if (!hasName && after >= 0) database.Seek(after, 0);
  }

  // The blocks to send, by serial, and the last confirmation.
  std::map<uint64_t, const std::vector<uint8_t>*> blocks;
  uint64_t confirmed = 0;
  const uint32_t read = static_cast<uint32_t>(section.size());
  // The first block was confirmed after the save when its marker is cleared.
  const bool firstSent = marked && pending != kPendingMarker && read > 0;
  // A journal goes with a named section of its lineage, or with the section
  // without a name that it was written from (by its check).
  const bool withJournal = journal.valid && (hasName ? journal.lineage == lineage : journal.unnamed == check.hash);
  m_UnnamedCheck = hasName ? 0 : check.hash;
  if (hasName) {
    m_Lineage = lineage;
    for (uint32_t i = 0; i < read; ++i) blocks.emplace(serials[i], &section[i]);
    // Every block before the section's first was confirmed when it was saved.
    confirmed = (read > 0 ? serials[0] : next) - 1;
    if (firstSent) confirmed = serials[0];
  } else if (withJournal) {
    // The journal was written whole when this section was loaded before: it
    // holds the queue by itself.
    m_Lineage = journal.lineage;
  } else {
    m_Lineage = FreshQueueLineage();
    uint32_t skip = firstSent ? 1 : 0;
    if (whole) skip = std::max(skip, ReadConfirmed(m_Path, check.hash, count));
    for (uint32_t i = skip; i < read; ++i) blocks.emplace(i + 1, &section[i]);
  }
  if (withJournal) {
    confirmed = std::max(confirmed, journal.base - 1);
    for (const auto& [serial, data] : journal.blocks) blocks.emplace(serial, &data);
  }
  uint64_t known = confirmed;
  if (!blocks.empty()) known = std::max(known, blocks.rbegin()->first);
  if (withJournal) {
    for (uint64_t serial : journal.confirms) {
      // A confirmation of a block never queued cannot be believed.
      if (serial > known) {
        LogMessage("Error TNetSendBlocks::Load() confirmation of block %llu past the queue",
                   static_cast<unsigned long long>(serial));
        continue;
      }
      confirmed = std::max(confirmed, serial);
    }
  }
  m_ConfirmedSerial = confirmed;
  m_NextSerial = std::max(known + 1, hasName ? next : 0);

  bool written = true;
  for (auto it = blocks.upper_bound(confirmed); it != blocks.end(); ++it) {
    const std::vector<uint8_t>& work = *it->second;
    const uint32_t size = static_cast<uint32_t>(work.size());
    if (size > kMaxFramedBlock) {
      // A frame's length word would lose the high bits, as for AddBlock.
      LogMessage("Error TNetSendBlocks::Load() block of %u bytes is too large to send", size);
      continue;
    }
    if (!cache.WriteU32(size) || !cache.Write(work.data(), size) || !cache.Flush()) {
      LogMessage("Error write file: %s", m_Path.c_str());
      written = false;
      break;
    }
    ++m_FileCount;
    m_FileSizes.push_back(size);
    m_FileSerials.push_back(it->first);
    m_WriteOffset += size + 4;
    *m_pQueuedBytes += size;
    *m_pLargestBlock = std::max(*m_pLargestBlock, size);
    ++*m_pQueuedCount;
  }
  cache.Close();
  // The journal goes on from here, whole: what it held is in the queue now.
  RewriteJournal();
  return marked && whole && written;
}

bool TNetSendBlocks::InFile() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  return m_bInFile;
}

uint32_t TNetSendBlocks::MemoryCount() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  return static_cast<uint32_t>(m_List.size());
}

uint32_t TNetSendBlocks::FileCount() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  return m_FileCount;
}

uint32_t TNetSendBlocks::ReadOffset() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  return m_ReadOffset;
}

uint32_t TNetSendBlocks::WriteOffset() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  return m_WriteOffset;
}

uint32_t TNetSendBlocks::MarkerPosition() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  return m_MarkerPos;
}

const TNetSendBlocks::TBlock* TNetSendBlocks::Pending() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  return m_SendBlock ? &*m_SendBlock : nullptr;
}

TString TNetSendBlocks::Path() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  return m_Path;
}

uint64_t TNetSendBlocks::Lineage() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  return m_Lineage;
}

uint64_t TNetSendBlocks::NextSerial() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  return m_NextSerial;
}

uint64_t TNetSendBlocks::ConfirmedSerial() {
  TCriticalSection::TLock lock(Program().SendQueueLock);
  return m_ConfirmedSerial;
}

}  // namespace Game
