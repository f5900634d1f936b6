#include "client/foundation/net/netsendblocks.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include <string>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/report.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/base/thread.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/net/netframes.h"
#include "platform/kernel/filewrite.h"

namespace Game {

namespace {

constexpr char kConfirmedFile[] = "SENT.POS";
constexpr char kConfirmedMagic[4] = {'O', 'V', 'S', 'P'};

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

std::string ConfirmedPath(const TString& cache) { return Platform::FolderOf(cache.c_str()) + "/" + kConfirmedFile; }

// The confirmations SENT.POS holds for the section with check; 0 when it
// holds none for it.
uint32_t ReadConfirmed(const TString& cache, uint32_t check) {
  TFile file;
  uint8_t b[16];
  if (!file.Open(ConfirmedPath(cache).c_str(), kReadFlags) || file.Size() != 16 || !file.Read(b, 16)) return 0;
  TSectionCheck own;
  own.Add(b, 12);
  if (std::memcmp(b, kConfirmedMagic, 4) != 0 || GetLE32(b + 12) != own.hash || GetLE32(b + 4) != check) return 0;
  return GetLE32(b + 8);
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

uint8_t* CopyOf(const uint8_t* data, uint32_t size) {
  uint8_t* copy = new uint8_t[size];
  std::memcpy(copy, data, size);
  return copy;
}
}  // namespace

TNetSendBlocks::TNetSendBlocks(uint32_t* queuedCount, uint32_t* queuedBytes, uint32_t* largestBlock)
    : m_bInFile(false),
      m_MemoryCount(0),
      m_FileCount(0),
      m_ReadOffset(0),
      m_WriteOffset(0),
      m_MarkerPos(0),
      m_pHead(nullptr),
      m_pTail(nullptr),
      m_pSendBlock(nullptr),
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
  TCriticalSection::TLock lock(SendQueueLock);
  ClearList();
  ReleasePending();
}

void TNetSendBlocks::ReleasePending() {
  delete m_pSendBlock;
  m_pSendBlock = nullptr;
  m_bInFile = false;
  m_bHeldBack = false;
}

void TNetSendBlocks::ClearList() {
  TCriticalSection::TLock lock(SendQueueLock);
  while (m_pHead) {
    TBlock* next = m_pHead->m_pNext;
    delete m_pHead;
    m_pHead = next;
  }
  m_pTail = nullptr;
  m_MemoryCount = 0;
}

TNetSendBlocks::TBlock* TNetSendBlocks::TakeFirst() {
  TBlock* first = m_pHead;
  if (!first) return nullptr;
  m_pHead = first->m_pNext;
  if (!m_pHead) m_pTail = nullptr;
  first->m_pNext = nullptr;
  --m_MemoryCount;
  return first;
}

bool TNetSendBlocks::FlushList() {
  // Block by block, so that a failure keeps the rest in memory, in order, behind
  // the ones already in the file.
  while (m_pHead) {
    if (!Add2GCache(m_pHead->m_pData, m_pHead->m_Size)) return false;
    delete TakeFirst();
  }
  return true;
}

void TNetSendBlocks::DropFileBlocks() {
  m_FileSizes.clear();
  m_FileCount = 0;
  m_ReadOffset = 0;
  m_WriteOffset = 0;
  // A block in flight read from the file stays held, now as the only copy.
  m_bInFile = false;
}

bool TNetSendBlocks::Init(const char* path) {
  TCriticalSection::TLock lock(SendQueueLock);
  ClearList();
  if (m_pSendBlock) {
    LogMessage("Error TNetSendBlocks::Init() delete m_pSendBlock");
    ReleasePending();
  }
  m_bInFile = false;
  m_bHeldBack = false;
  m_FileSizes.clear();
  m_FileCount = 0;
  m_ReadOffset = 0;
  m_WriteOffset = 0;
  m_MarkerPos = 0;
  m_NewMarker = TCandidate::None;
  m_NewMarkerPos = 0;
  m_SectionCheck = m_SectionCount = m_Confirmed = 0;
  m_NewSection = false;
  *m_pQueuedCount = 0;
  *m_pQueuedBytes = 0;
  *m_pLargestBlock = 0;
  m_Path = path ? path : "";
  TFile file;
  if (!file.Open(m_Path.c_str(), kCreateFlags)) {
    LogMessage("Error create file: %s", m_Path.c_str());
    return false;
  }
  return true;
}

bool TNetSendBlocks::AddBlock(TBlock* block) {
  TCriticalSection::TLock lock(SendQueueLock);
  if (!block) {
    LogMessage("Error TNetSendBlocks::AddBlock() block is null");
    return false;
  }
  if (!block->m_pData || block->m_Size == 0) {
    // Nothing to send; in the file cache a size of 0 would read as damage.
    delete block;
    LogMessage("Error TNetSendBlocks::AddBlock() block is empty");
    return false;
  }
  if (block->m_Size > kMaxFramedBlock) {
    // The frame's length word would lose the high bits and the server its
    // place in the stream.
    LogMessage("Error TNetSendBlocks::AddBlock() block of %u bytes is too large to send", block->m_Size);
    delete block;
    return false;
  }
  block->m_pNext = nullptr;
  if (m_pTail) m_pTail->m_pNext = block;
  else m_pHead = block;
  m_pTail = block;
  ++m_MemoryCount;
  *m_pQueuedBytes += block->m_Size;
  *m_pLargestBlock = std::max(*m_pLargestBlock, block->m_Size);
  ++*m_pQueuedCount;
  if (m_MemoryCount > kMemoryBlocks) FlushList();
  SignalWake(m_WakeFd);
  return true;
}

void TNetSendBlocks::WakeOnAdd(int fd) {
  TCriticalSection::TLock lock(SendQueueLock);
  m_WakeFd = fd;
}

void TNetSendBlocks::StopWaking(int fd) {
  TCriticalSection::TLock lock(SendQueueLock);
  if (m_WakeFd == fd) m_WakeFd = -1;
}

bool TNetSendBlocks::Add2GCache(const uint8_t* data, uint32_t size) {
  TCriticalSection::TLock lock(SendQueueLock);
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
  return true;
}

TNetSendBlocks::TBlock* TNetSendBlocks::Block() {
  TCriticalSection::TLock lock(SendQueueLock);
  m_MarkerPos = 0;
  // A block given back and picked again is treated as a new one.
  if (m_NewMarker == TCandidate::Waiting) m_NewMarker = TCandidate::None;

  if (m_pSendBlock) {
    if (m_bHeldBack) {
      // Given back by CancelSend but not written back: it is still the front.
      m_bHeldBack = false;
      return m_pSendBlock;
    }
    LogMessage("Error TNetSendBlocks::Block() m_pSendBlock is not empty");
    // Not confirmed, so it must not be lost: back to the front of the queue.
    CancelSend();
    return nullptr;
  }

  if (m_FileCount > 0) {
    TFile file;
    if (!file.Open(m_Path.c_str(), kReadFlags)) {
      LogMessage("Error open file: %s", m_Path.c_str());
      return nullptr;
    }
    if (!file.Seek(m_ReadOffset, 0)) {
      LogMessage("Error TNetSendBlocks::Block() fCache.Seek");
      return nullptr;
    }
    // The live blocks end at the write offset; a file shorter than that, or a
    // size other than the one written (one running past the end, or a smaller
    // one that would cut a block out of the middle of the file), is damaged
    // from here on and cannot be resynchronised.
    uint32_t size = 0;
    if (!file.ReadU32(size)) {
      LogMessage("Error TNetSendBlocks::Block() fCache.Read size");
      DropFileBlocks();
      return nullptr;
    }
    const uint64_t end = static_cast<uint64_t>(m_ReadOffset) + 4 + size;
    if (size == 0 || m_FileSizes.empty() || size != m_FileSizes.front() || end > m_WriteOffset ||
        static_cast<int64_t>(end) > file.Size()) {
      LogMessage("Error TNetSendBlocks::Block() fCache.Read data");
      DropFileBlocks();
      return nullptr;
    }
    uint8_t* data = new uint8_t[size];
    if (!file.Read(data, size)) {
      delete[] data;
      LogMessage("Error TNetSendBlocks::Block() fCache.Read data");
      return nullptr;
    }
    m_pSendBlock = new TBlock(data, size);
    m_bInFile = true;
    return m_pSendBlock;
  }

  if (m_MemoryCount == 1) {
    m_pSendBlock = TakeFirst();
    m_bInFile = false;
    return m_pSendBlock;
  }

  if (m_MemoryCount > 1) {
    // Several waiting: move them all to the file, so that a lost connection
    // cannot reorder them, and send the first from there.
    uint8_t* copy = CopyOf(m_pHead->m_pData, m_pHead->m_Size);
    uint32_t size = m_pHead->m_Size;
    FlushList();
    if (m_FileCount > 0) {
      m_pSendBlock = new TBlock(copy, size);
      m_bInFile = true;
    } else {
      // Nothing could be written: send the first straight from memory.
      delete[] copy;
      m_pSendBlock = TakeFirst();
      m_bInFile = false;
    }
    return m_pSendBlock;
  }
  return nullptr;
}

void TNetSendBlocks::MarkSent() {
  TCriticalSection::TLock lock(SendQueueLock);
  if (!m_pSendBlock || m_bHeldBack) {
    LogMessage("Error TNetSendBlocks::MarkSent() m_pSendBlock is empty");
    return;
  }
  ClearBMarker();
  // A save is under way whose section starts with this block.
  if (m_NewMarker == TCandidate::Waiting) m_NewMarker = TCandidate::Sent;
  // Blocks leave in order: the first ones confirmed after a save are the
  // first ones of its section.
  if (m_NewSection && m_NewConfirmed < m_NewSectionCount) ++m_NewConfirmed;
  if (m_Confirmed < m_SectionCount) {
    ++m_Confirmed;
    SaveConfirmed();
  }
  const uint32_t size = m_pSendBlock->m_Size;
  if (*m_pQueuedCount > 0) {
    *m_pQueuedBytes -= std::min(*m_pQueuedBytes, size);
    --*m_pQueuedCount;
  }
  if (m_bInFile) {
    if (!m_FileSizes.empty()) m_FileSizes.pop_front();
    if (--m_FileCount == 0) {
      m_ReadOffset = 0;
      m_WriteOffset = 0;
    } else {
      m_ReadOffset += size + 4;
    }
  }
  ReleasePending();
}

void TNetSendBlocks::CancelSend() {
  TCriticalSection::TLock lock(SendQueueLock);
  if (!m_pSendBlock || m_bHeldBack) return;
  // A block read from the file is still its first live block.
  if (!m_bInFile && !ClearSend(m_pSendBlock->m_pData, m_pSendBlock->m_Size)) {
    // Keep it rather than lose it: the next Block gives it again.
    m_bHeldBack = true;
    return;
  }
  ReleasePending();
}

bool TNetSendBlocks::ClearSend(const uint8_t* data, uint32_t size) {
  TCriticalSection::TLock lock(SendQueueLock);
  if (m_FileCount == 0) return Add2GCache(data, size);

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
  TCriticalSection::TLock lock(SendQueueLock);
  if (m_MarkerPos == 0) return;
  if (ClearMarkerAt(m_MarkerPos)) m_MarkerPos = 0;
}

void TNetSendBlocks::CommitBMarker(bool databaseReplaced) {
  TCriticalSection::TLock lock(SendQueueLock);
  const TCandidate candidate = m_NewMarker;
  m_NewMarker = TCandidate::None;
  const bool newSection = m_NewSection;
  m_NewSection = false;
  // A failed save leaves the old database, and the position remembered for it.
  if (!databaseReplaced) return;
  if (newSection) {
    m_SectionCheck = m_NewSectionCheck;
    m_SectionCount = m_NewSectionCount;
    m_Confirmed = m_NewConfirmed;
    SaveConfirmed();
  }
  m_MarkerPos = 0;
  if (candidate == TCandidate::Waiting) m_MarkerPos = m_NewMarkerPos;
  // Confirmed while the save was still running.
  else if (candidate == TCandidate::Sent) ClearMarkerAt(m_NewMarkerPos);
}

void TNetSendBlocks::SaveConfirmed() {
  TByteWriter out(16);
  out.Bytes(kConfirmedMagic, 4).U32(m_SectionCheck).U32(m_Confirmed);
  TSectionCheck own;
  own.Add(out.Data(), out.Size());
  out.U32(own.hash);
  Platform::WriteFileAtomic(ConfirmedPath(m_Path), out.Span());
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
    m_WriteOffset = static_cast<uint32_t>(position);
  }
  return true;
}

bool TNetSendBlocks::Save(TFile& database) {
  TCriticalSection::TLock lock(SendQueueLock);
  m_NewMarker = TCandidate::None;
  // Damage is cut off before the memory blocks are appended behind it.
  if (m_FileCount > 0 && !CheckFile()) return false;
  if (!FlushList()) return false;

  const bool pendingFromMemory = m_pSendBlock && !m_bInFile;
  const uint32_t count = m_FileCount + (pendingFromMemory ? 1 : 0);
  m_NewSection = false;
  TSectionCheck check;
  check.AddU32(count);
  auto sectionDone = [&]() {
    m_NewSection = true;
    m_NewSectionCheck = check.hash;
    m_NewSectionCount = count;
    m_NewConfirmed = 0;
    return true;
  };
  if (!database.WriteU8(kSectionMarker) || !database.WriteU32(count)) return false;
  const int64_t markerPos = database.Tell();
  if (!database.WriteU8(kPendingMarker)) return false;
  if (count == 0) return sectionDone();

  TFile cache;
  if (m_FileCount > 0 && !cache.Open(m_Path.c_str(), kReadFlags)) {
    LogMessage("Error open file: %s", m_Path.c_str());
    return false;
  }
  if (pendingFromMemory) {
    if (!database.WriteU32(m_pSendBlock->m_Size) || !database.Write(m_pSendBlock->m_pData, m_pSendBlock->m_Size))
      return false;
    check.AddU32(m_pSendBlock->m_Size);
    check.Add(m_pSendBlock->m_pData, m_pSendBlock->m_Size);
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
      check.AddU32(size);
      check.Add(work.data(), size);
    }
  }
  // The first block of the section is the one in flight; its marker is cleared
  // once it is confirmed, but only in the file this save produced.
  if (m_pSendBlock && !m_bHeldBack) {
    m_NewMarkerPos = static_cast<uint32_t>(markerPos);
    m_NewMarker = TCandidate::Waiting;
  }
  return sectionDone();
}

bool TNetSendBlocks::Load(TFile& database, const char* path) {
  TCriticalSection::TLock lock(SendQueueLock);
  if (!Init(path)) return false;
  uint8_t marker = 0;
  if (!database.ReadU8(marker) || marker != kSectionMarker) {
    LogMessage("Error marker of cache block");
    return false;
  }
  // The caller starts an empty queue when this fails, so every failure is
  // reported: the commands of the section are not sent.
  const auto broken = [] {
    LogMessage("Error TNetSendBlocks::Load() broken cache block");
    return false;
  };
  uint32_t count = 0;
  if (!database.ReadU32(count)) return broken();
  TFile cache;
  if (!cache.Open(m_Path.c_str(), kReadWriteFlags)) {
    LogMessage("Error open file: %s", m_Path.c_str());
    return false;
  }
  uint8_t pending = 0;
  if (!database.ReadU8(pending)) return broken();
  const int64_t databaseSize = database.Size();
  // The section is read whole first: which of its blocks were confirmed
  // since it was written is known only from its check.
  std::vector<std::vector<uint8_t>> blocks;
  TSectionCheck check;
  check.AddU32(count);
  bool whole = true;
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
    blocks.push_back(std::move(block));
  }
  // The first block was confirmed after the save when its marker is cleared;
  // SENT.POS may know of more (of a section read whole). Of a damaged section
  // the blocks before the damage are kept, and the damage reported.
  const uint32_t read = static_cast<uint32_t>(blocks.size());
  uint32_t confirmed = pending != kPendingMarker && read > 0 ? 1 : 0;
  if (whole) confirmed = std::min(count, std::max(confirmed, ReadConfirmed(m_Path, check.hash)));
  m_SectionCheck = whole ? check.hash : 0;
  m_SectionCount = whole ? count : 0;
  m_Confirmed = whole ? confirmed : 0;
  for (uint32_t i = confirmed; i < read; ++i) {
    const std::vector<uint8_t>& work = blocks[i];
    const uint32_t size = static_cast<uint32_t>(work.size());
    if (!cache.WriteU32(size) || !cache.Write(work.data(), size) || !cache.Flush()) {
      LogMessage("Error write file: %s", m_Path.c_str());
      return false;
    }
    ++m_FileCount;
    m_FileSizes.push_back(size);
    m_WriteOffset += size + 4;
    *m_pQueuedBytes += size;
    *m_pLargestBlock = std::max(*m_pLargestBlock, size);
    ++*m_pQueuedCount;
  }
  return whole || broken();
}

bool TNetSendBlocks::InFile() {
  TCriticalSection::TLock lock(SendQueueLock);
  return m_bInFile;
}

uint32_t TNetSendBlocks::MemoryCount() {
  TCriticalSection::TLock lock(SendQueueLock);
  return m_MemoryCount;
}

uint32_t TNetSendBlocks::FileCount() {
  TCriticalSection::TLock lock(SendQueueLock);
  return m_FileCount;
}

uint32_t TNetSendBlocks::ReadOffset() {
  TCriticalSection::TLock lock(SendQueueLock);
  return m_ReadOffset;
}

uint32_t TNetSendBlocks::WriteOffset() {
  TCriticalSection::TLock lock(SendQueueLock);
  return m_WriteOffset;
}

uint32_t TNetSendBlocks::MarkerPosition() {
  TCriticalSection::TLock lock(SendQueueLock);
  return m_MarkerPos;
}

TNetSendBlocks::TBlock* TNetSendBlocks::Pending() {
  TCriticalSection::TLock lock(SendQueueLock);
  return m_pSendBlock;
}

TString TNetSendBlocks::Path() {
  TCriticalSection::TLock lock(SendQueueLock);
  return m_Path;
}

}  // namespace Game
