// The queue of outgoing command blocks, kept until the server has them.
//
// The session queues every command as one block (AddBlock); the network thread
// takes one block at a time (Block), sends it and confirms it (MarkSent), or
// gives it back when the connection ends first (CancelSend). Blocks leave in the
// order they were queued, and a block leaves the queue only through MarkSent.
//
// Up to 10 blocks wait in memory; beyond that they live in a file cache
// ("CACHE.OUT" in the game folder), which is always sent before the memory list.
// The file has no header: blocks one after another, each a u32 size
// (little-endian) and its data. The live blocks run from the read offset to the
// write offset; what lies before the read offset has been sent. The file is
// never truncated while in use: when the last live block is confirmed both
// offsets return to 0. The queue remembers the size of every live block it
// wrote, so a file damaged behind its back never yields a block: the blocks
// read back must tile the file from the read offset to the write offset with
// exactly those sizes, and from the first one that does not, the file's blocks
// are reported and dropped.
//
// Every database save copies the whole unsent queue into the local database
// (Save), and a load rebuilds the file cache from it (Load). The section:
//   offset 0  u8   marker 0xBB
//   offset 1  u32  number of blocks N
//   offset 5  u8   pending marker: 'f'; set to 0 once the block that was in
//                  flight at save time has been confirmed
//   offset 6       N blocks, each u32 size then its data
// The first block of the section is the one in flight at save time, if any.
//
// Which blocks of the section the server has confirmed since is kept beside
// the database in "SENT.POS" (our own), replaced after every confirmation:
//   offset 0  "OVSP"
//   offset 4  u32  check of the section it counts for: FNV-1a of its block
//                  count and blocks (the pending marker left out)
//   offset 8  u32  how many of its first blocks were confirmed
//   offset 12 u32  check: FNV-1a of bytes 0..11
// A load that finds it written for the section it reads leaves those blocks
// out, so a restart sends only what the server has not confirmed.
//
// Every operation holds SendQueueLock from start to end, file work included.
// Callers keep the lock order ClientLock, SendListLock, SendQueueLock.
#pragma once
#include <cstdint>
#include <deque>

#include "client/foundation/base/datablock.h"
#include "client/foundation/base/tstring.h"

namespace Game {

class TFile;

class TNetSendBlocks {
 public:
  // One block of the queue; it owns its data.
  using TBlock = TDataBlock;

  static constexpr uint32_t kMemoryBlocks = 10;
  static constexpr uint8_t kSectionMarker = 0xBB;
  static constexpr uint8_t kPendingMarker = 'f';
  static constexpr uint32_t kMaxBlockSize = 2147483645u;
  static constexpr uint32_t kCopyPiece = 4096;

  // The three counters of the owner (queued block count, queued bytes, largest
  // queued block) are kept up to date by the queue; they are set to 0 here.
  TNetSendBlocks(uint32_t* queuedCount, uint32_t* queuedBytes, uint32_t* largestBlock);
  ~TNetSendBlocks();
  TNetSendBlocks(const TNetSendBlocks&) = delete;
  TNetSendBlocks& operator=(const TNetSendBlocks&) = delete;

  // Empties the queue (a block still in flight is freed and reported), zeroes
  // every count, offset and counter, and creates the cache file at path empty.
  bool Init(const char* path);
  // Frees every block of the memory list; the counters are not touched.
  void ClearList();
  // Queues block (ownership passes). When more than 10 blocks then wait in
  // memory they all move to the file cache. A null or empty block, or one too
  // large for a frame to announce (1,048,576 bytes or more), is reported, freed
  // and answers false; the queue stays as it was.
  bool AddBlock(TBlock* block);
  // The network thread that sends this queue waits on fd (an eventfd) between
  // server messages: each block queued afterwards wakes it, so that a command
  // leaves at once. -1 ends that; StopWaking(fd) ends it only while fd is the
  // one set (a client going away leaves its successor's alone).
  void WakeOnAdd(int fd);
  void StopWaking(int fd);
  // Appends [size][data] at the file cache's write offset; the caller keeps data.
  bool Add2GCache(const uint8_t* data, uint32_t size);

  // Network thread. Picks the next block to send and makes it the block in
  // flight; null when there is none. The block stays owned by the queue: it
  // remains valid until MarkSent, CancelSend or Init.
  TBlock* Block();
  // Confirms the block in flight: it leaves the queue for good.
  void MarkSent();
  // The connection ended before the block in flight was confirmed: it goes back
  // to the front of the queue and is the next one Block gives.
  void CancelSend();
  // Puts [size][data] in front of every block of the file cache (the caller
  // keeps data). On failure the file cache is left as it was and false returned.
  bool ClearSend(const uint8_t* data, uint32_t size);
  // Clears the pending marker in the local database once the block that was in
  // flight when the database was saved has been confirmed.
  void ClearBMarker();

  // Writes the send-queue section at the database file's current position,
  // moving the memory list into the file cache first. A damaged file cache is
  // reported and cut at the damage; the blocks before it are saved.
  bool Save(TFile& database);
  // Called by the database save when it is over: databaseReplaced is true when
  // the file that Save wrote into has become the game's database file
  // (kDatabaseFile under GamePath). Only then is its pending marker cleared when
  // the block in flight is confirmed; a failed save leaves the old database's
  // marker alone. A block confirmed between Save and this call has its marker
  // cleared here. Without this call no marker is ever cleared, and a block in
  // flight at a save may be sent again after a crash.
  void CommitBMarker(bool databaseReplaced);
  // Rebuilds the file cache at path from the section at the database file's
  // current position. The first block is dropped when its marker says it was
  // already sent. A damaged section, or a cache file that cannot be written, is
  // reported and answers false.
  bool Load(TFile& database, const char* path);

  // State, for the owner's diagnostics and the tests.
  bool InFile();
  uint32_t MemoryCount();
  uint32_t FileCount();
  uint32_t ReadOffset();
  uint32_t WriteOffset();
  uint32_t MarkerPosition();
  TBlock* Pending();
  TString Path();

 private:
  enum class TCandidate : uint8_t { None, Waiting, Sent };

  // Moves the memory list into the file cache, in order; false when a block
  // could not be written (it and the ones behind it stay in memory).
  bool FlushList();
  TBlock* TakeFirst();
  void ReleasePending();
  // Forgets the file cache's live blocks (damaged beyond use).
  void DropFileBlocks();
  // Walks the live blocks of the file cache; damage is reported and the blocks
  // from it on are dropped. False only when the file cannot be opened.
  bool CheckFile();
  // Writes 0 over the pending marker at position of the game's database.
  bool ClearMarkerAt(uint32_t position);
  // Replaces SENT.POS with the confirmations of the database's section.
  void SaveConfirmed();

  // The size of each live block of the file cache, in file order, as written.
  std::deque<uint32_t> m_FileSizes;
  bool m_bInFile;
  uint32_t m_MemoryCount;
  uint32_t m_FileCount;
  uint32_t m_ReadOffset;
  uint32_t m_WriteOffset;
  uint32_t m_MarkerPos;
  TBlock* m_pHead;
  TBlock* m_pTail;
  TBlock* m_pSendBlock;
  uint32_t* m_pQueuedCount;
  uint32_t* m_pQueuedBytes;
  uint32_t* m_pLargestBlock;
  TString m_Path;
  int m_WakeFd = -1;

  // A block CancelSend could not write back: still held here, not in flight,
  // and given out again by the next Block.
  bool m_bHeldBack;
  // Marker written by the last Save, valid only once CommitBMarker confirms the
  // file it lies in.
  uint32_t m_NewMarkerPos;
  TCandidate m_NewMarker;

  // The section of the database in place (its check and block count) and how
  // many of its blocks were confirmed; the same for the section a save under
  // way wrote.
  uint32_t m_SectionCheck = 0;
  uint32_t m_SectionCount = 0;
  uint32_t m_Confirmed = 0;
  bool m_NewSection = false;
  uint32_t m_NewSectionCheck = 0;
  uint32_t m_NewSectionCount = 0;
  uint32_t m_NewConfirmed = 0;
};

}  // namespace Game
