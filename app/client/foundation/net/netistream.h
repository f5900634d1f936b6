// The queue of blocks received from the game server, and its journal file.
//
// The network thread appends every decoded server block with AddBlock; the
// user-interface thread reads the server messages out of the head block field by
// field (Read, ReadString) and drops the rest of a block with SkipBlock. A block
// holds whole messages; a message never spans two blocks.
//
// Every appended block is also appended to a cache file ("CACHE.IN" in the game
// folder). After each database save the owner calls Save, which rewrites the
// file to hold only the blocks not yet consumed and the read position inside
// the first; Load puts them back after a restart.
//
// Cache file, little-endian:
//   offset 0  u32  number of blocks that follow
//   offset 4  u16  tag of the last block appended
//   offset 6  u32  read offset inside the first block
//   offset 10      blocks: u32 size, then size bytes of data
// A new cache file is the 10-byte header with every byte 0.
//
// Both are bounded, far above what a real galaxy's first login brings: a
// server that sends more than the queue holds unread, or than the file takes
// between two rewrites, has the block refused, and the network client ends
// the link.
//
// Every operation holds StreamLock from start to end, so it may be called from
// either thread; the cache file has a lock of its own, taken before StreamLock
// by every operation that touches the file. AddBlock writes the file under
// that lock alone: the reader never waits on the disk.
#pragma once
#include <cstdint>

#include "client/foundation/base/datablock.h"
#include "client/foundation/base/thread.h"
#include "client/foundation/base/tstring.h"

namespace Game {

// A view of bytes owned elsewhere.
struct TByteSpan {
  const uint8_t* Data = nullptr;
  uint32_t Size = 0;
};

class TNetIStream {
 public:
  // One block of the queue; it owns its data.
  using TBlock = TDataBlock;

  static constexpr uint32_t kHeaderSize = 10;
  static constexpr uint32_t kStringBufferSize = 512;
  // The most bytes of blocks the queue holds unread, and the largest the
  // cache file grows to between two rewrites.
  static constexpr uint64_t kQueueLimit = 512ull << 20;
  static constexpr uint64_t kJournalLimit = 1024ull << 20;

  TNetIStream();
  ~TNetIStream();
  TNetIStream(const TNetIStream&) = delete;
  TNetIStream& operator=(const TNetIStream&) = delete;

  // Frees every block, zeroes offset, count and tag, deletes any file at path
  // and creates a fresh cache there (CreateCache). Used when a login starts
  // afresh or a session connects with a fresh cache.
  bool Init(const char* path);
  // Remembers path; creates an empty cache file there unless one exists.
  // Reports "Error create cache %s" and answers false when it cannot.
  bool CreateCache(const char* path);
  // Rewrites the whole cache file from the blocks in memory. A rewrite cut
  // short leaves the blocks written whole under a header that still counts
  // them all, so that Load reports the journal as damaged.
  bool Save();
  // CreateCache(path), then appends the file's blocks to the chain and restores
  // the tag and the read offset. A damaged file is reported; the blocks before
  // the damage are kept and false is answered.
  bool Load(const char* path);

  bool IsEmpty();
  // Appends the block (ownership passes; may be null) to the chain and to the
  // cache file, and remembers tag. An empty block is freed with a warning. A
  // failure to write the cache file keeps the block in memory. False when the
  // block would take the queue's unread bytes or the cache file past its
  // bound: the block is freed and nothing changes.
  bool AddBlock(TBlock* block, uint16_t tag);
  // Drops the head block (the rest of a message block that failed to decode).
  void SkipBlock();
  // Copies exactly n bytes of the head block to destination; false when the
  // stream is empty or the head block has fewer than n bytes left (reported).
  bool Read(void* destination, uint32_t n);
  // Reads a NUL-terminated text of at most 511 characters.
  bool ReadString(TString& text);
  // The unread bytes of the head block, without consuming them (empty when the
  // stream is empty). Only the consuming thread may use the view, and only
  // until it next consumes: the network thread appends behind the head and
  // never moves or frees it.
  TByteSpan HeadView();
  // Consumes n bytes of the head block as Read does, without copying them.
  bool Skip(uint32_t n);

  // The bounds of AddBlock, for a test that shows them at a smaller size; the
  // defaults are those a stream made afterwards starts with.
  void SetLimits(uint64_t queue, uint64_t journal);
  static void SetDefaultLimits(uint64_t queue, uint64_t journal);

  // State, for the owner's diagnostics and the tests.
  uint32_t Count();
  // Bytes of the blocks in memory: the head block whole, read or not.
  uint64_t QueuedBytes();
  uint32_t Offset();
  uint16_t Tag();
  TString Path();

 private:
  void FreeBlocks();
  void Append(TBlock* block);
  // Appends the block to the cache file, under the file's lock; false only
  // when it would take the file past its bound (a failed write keeps the
  // block in memory all the same).
  bool JournalBlock(const TBlock& block, uint16_t tag);

  TBlock* m_pTail;
  TBlock* m_pHead;
  uint32_t m_Offset;
  uint32_t m_Count;
  uint16_t m_Tag;
  TString m_Path;
  uint64_t m_QueuedBytes = 0;
  // Guards the cache file and its path; taken before StreamLock.
  TCriticalSection m_CacheFileLock;
  uint64_t m_QueueLimit;
  uint64_t m_JournalLimit;
};

}  // namespace Game
