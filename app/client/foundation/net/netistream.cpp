#include "client/foundation/net/netistream.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "client/foundation/base/report.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/base/thread.h"

namespace Game {

namespace {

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
  TCriticalSection::TLock lock(StreamLock);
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
  TCriticalSection::TLock journal(m_CacheFileLock);
  TCriticalSection::TLock lock(StreamLock);
  FreeBlocks();
  m_Offset = 0;
  m_Count = 0;
  m_Tag = 0;
  if (TFile::Exists(path)) TFile::Remove(path);
  return CreateCache(path);
}

bool TNetIStream::CreateCache(const char* path) {
  TCriticalSection::TLock journal(m_CacheFileLock);
  TCriticalSection::TLock lock(StreamLock);
  m_Path = path ? path : "";
  if (TFile::Exists(m_Path.c_str())) return true;
  TFile file;
  const uint8_t header[kHeaderSize] = {};
  if (!file.Open(m_Path.c_str(), kCreateFlags) || !file.Write(header, kHeaderSize)) {
    LogMessage("Error create cache %s", m_Path.c_str());
    return false;
  }
  return true;
}

bool TNetIStream::Save() {
  TCriticalSection::TLock journal(m_CacheFileLock);
  TCriticalSection::TLock lock(StreamLock);
  TFile file;
  if (!file.Open(m_Path.c_str(), kCreateFlags)) {
    LogMessage("Error create cache %s", m_Path.c_str());
    return false;
  }
  // The header counts every block from the start, so that a journal cut short
  // reads back as damaged rather than as complete; each piece is pushed out to
  // the file as it goes, so that a failure is known to lie in the piece being
  // written.
  uint32_t count = 0;
  for (TBlock* block = m_pHead; block; block = block->m_pNext) ++count;
  int64_t end = 0;
  bool ok = file.WriteU32(count) && file.WriteU16(m_Tag) && file.WriteU32(m_Offset) && file.Flush();
  if (ok) end = kHeaderSize;
  for (TBlock* block = m_pHead; ok && block; block = block->m_pNext) {
    ok = file.WriteU32(block->m_Size) && file.Write(block->m_pData, block->m_Size) && file.Flush();
    if (ok) end += 4 + static_cast<int64_t>(block->m_Size);
  }
  if (ok) return true;
  // Nothing of the failed piece may stay: a later append would be read back
  // together with it as one block.
  file.Close();
  std::error_code ignored;
  std::filesystem::resize_file(m_Path.c_str(), static_cast<uintmax_t>(end), ignored);
  return false;
}

bool TNetIStream::Load(const char* path) {
  TCriticalSection::TLock journal(m_CacheFileLock);
  TCriticalSection::TLock lock(StreamLock);
  if (!CreateCache(path)) return false;
  TFile file;
  if (!file.Open(m_Path.c_str(), kReadFlags)) {
    LogMessage("Error open cache %s", m_Path.c_str());
    return false;
  }
  const int64_t fileSize = file.Size();
  uint32_t count = 0;
  uint16_t tag = 0;
  uint32_t offset = 0;
  if (!file.ReadU32(count) || !file.ReadU16(tag) || !file.ReadU32(offset)) {
    LogMessage("Error TNetIStream::Load() broken cache %s", m_Path.c_str());
    return false;
  }
  // The saved read offset belongs to the first block of the file; a block
  // fully read would not have been saved, so the offset lies inside it.
  uint32_t firstSize = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t size = 0;
    if (!file.ReadU32(size) || size == 0 || size > fileSize - file.Tell()) {
      LogMessage("Error TNetIStream::Load() broken cache %s", m_Path.c_str());
      return false;
    }
    uint8_t* data = new uint8_t[size];
    TBlock* block = new TBlock(data, size);
    if (!file.Read(data, size)) {
      delete block;
      LogMessage("Error TNetIStream::Load() broken cache %s", m_Path.c_str());
      return false;
    }
    Append(block);
    if (i == 0) {
      // The blocks kept are read on from where the saved stream stopped.
      firstSize = size;
      m_Tag = tag;
      if (offset < size) m_Offset = offset;
    }
  }
  m_Tag = tag;
  if (count > 0 ? offset >= firstSize : offset != 0) {
    LogMessage("Error TNetIStream::Load() broken cache %s", m_Path.c_str());
    return false;
  }
  m_Offset = offset;
  return true;
}

bool TNetIStream::IsEmpty() {
  TCriticalSection::TLock lock(StreamLock);
  return m_pHead == nullptr;
}

bool TNetIStream::AddBlock(TBlock* block, uint16_t tag) {
  // The file has one writer at a time, in the order the blocks come; the
  // queue's own lock is held only to link the block in, so that the reader
  // never waits while a large block goes to the disk.
  TCriticalSection::TLock journal(m_CacheFileLock);
  if (!block || !block->m_pData || block->m_Size == 0) {
    delete block;
    LogMessage("Warning TNetIStream::AddBlock() block is empty");
    return true;
  }
  // A server that sends faster than the player's game takes it in, or more
  // than any galaxy holds, is refused before the block costs memory or disk.
  {
    TCriticalSection::TLock lock(StreamLock);
    if (m_QueuedBytes + block->m_Size > m_QueueLimit) {
      delete block;
      return false;
    }
  }
  if (!JournalBlock(*block, tag)) {
    delete block;
    return false;
  }
  TCriticalSection::TLock lock(StreamLock);
  m_Tag = tag;
  Append(block);
  return true;
}

bool TNetIStream::JournalBlock(const TBlock& block, uint16_t tag) {
  TFile file;
  if (!file.Open(m_Path.c_str(), kReadWriteFlags)) {
    LogMessage("Error open cache %s", m_Path.c_str());
    return true;
  }
  const int64_t end = file.Seek(0, 2) ? file.Tell() : -1;
  if (end >= 0 && static_cast<uint64_t>(end) + 4 + block.m_Size > m_JournalLimit) return false;
  uint32_t fileCount = 0;
  if (end < 0 || !file.Seek(0, 0) || !file.ReadU32(fileCount) || !file.Seek(0, 2)) return true;
  // The seek back to the header pushes the block out to the file, so it fails
  // when the block could not be written. The read offset at 6 belongs to the
  // first block and stays as it is.
  if (file.WriteU32(block.m_Size) && file.Write(block.m_pData, block.m_Size) && file.Seek(0, 0) &&
      file.WriteU32(fileCount + 1) && file.WriteU16(tag) && file.Flush())
    return true;
  // Whatever part of the block reached the file goes again: the next block
  // appended behind it would otherwise be read back shifted, as damage taken
  // for a server block.
  file.Close();
  std::error_code ignored;
  std::filesystem::resize_file(m_Path.c_str(), static_cast<uintmax_t>(end), ignored);
  return true;
}

void TNetIStream::SkipBlock() {
  TCriticalSection::TLock lock(StreamLock);
  if (!m_pHead) return;
  TBlock* head = m_pHead;
  --m_Count;
  m_Offset = 0;
  m_pHead = head->m_pNext;
  if (!m_pHead) m_pTail = nullptr;
  m_QueuedBytes -= head->m_Size;
  delete head;
}

bool TNetIStream::Read(void* destination, uint32_t n) {
  TCriticalSection::TLock lock(StreamLock);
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
  TBlock* head = m_pHead;
  m_Offset = 0;
  m_pHead = head->m_pNext;
  if (!m_pHead) m_pTail = nullptr;
  m_QueuedBytes -= head->m_Size;
  delete head;
  return true;
}

TByteSpan TNetIStream::HeadView() {
  TCriticalSection::TLock lock(StreamLock);
  if (!m_pHead || m_Offset >= m_pHead->m_Size) return {};
  return {m_pHead->m_pData + m_Offset, m_pHead->m_Size - m_Offset};
}

bool TNetIStream::Skip(uint32_t n) {
  TCriticalSection::TLock lock(StreamLock);
  if (!m_pHead || n == 0) return false;
  const uint64_t end = static_cast<uint64_t>(m_Offset) + n;
  if (end > m_pHead->m_Size) {
    LogMessage("Error TNetIStream::Read() bad read offset");
    return false;
  }
  if (end < m_pHead->m_Size) {
    m_Offset += n;
    return true;
  }
  TBlock* head = m_pHead;
  m_Offset = 0;
  m_pHead = head->m_pNext;
  if (!m_pHead) m_pTail = nullptr;
  m_QueuedBytes -= head->m_Size;
  delete head;
  return true;
}

bool TNetIStream::ReadString(TString& text) {
  TCriticalSection::TLock lock(StreamLock);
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
  TCriticalSection::TLock lock(StreamLock);
  return m_Count;
}

uint32_t TNetIStream::Offset() {
  TCriticalSection::TLock lock(StreamLock);
  return m_Offset;
}

uint64_t TNetIStream::QueuedBytes() {
  TCriticalSection::TLock lock(StreamLock);
  return m_QueuedBytes;
}

void TNetIStream::SetLimits(uint64_t queue, uint64_t journal) {
  TCriticalSection::TLock file(m_CacheFileLock);
  TCriticalSection::TLock lock(StreamLock);
  m_QueueLimit = queue;
  m_JournalLimit = journal;
}

uint16_t TNetIStream::Tag() {
  TCriticalSection::TLock lock(StreamLock);
  return m_Tag;
}

TString TNetIStream::Path() {
  TCriticalSection::TLock lock(StreamLock);
  return m_Path;
}

}  // namespace Game
