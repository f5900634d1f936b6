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
//   then           the section's name (our own; a reader that goes by the
//                  database's end-of-section offset never sees it):
//     +0  "OVSL"
//     +4  u64  lineage of the queue (a random number, new whenever the queue
//              starts anew)
//     +12 u64  the serial the next block queued gets
//     +20      N x u64: the serial of each block, in order
//     then u32 check: FNV-1a of the name's bytes before it
// The first block of the section is the one in flight at save time, if any.
//
// Every block gets a serial when it is queued, counted from 1 within a
// lineage; blocks leave in serial order, so "every block up to serial S was
// confirmed" says all the server has. Between two saves the queue is kept in
// a journal beside the cache ("SEND.JNL", our own), so that an order is on
// disk when it is given, not at the next save:
//   offset 0  "OVSJ"
//   offset 4  u64  lineage
//   offset 12 u64  base: every block below this serial was confirmed
//   offset 20 u32  0, or the check of the section without a name (below) it
//                  was written from at a load
//   offset 24 u32  check: FNV-1a of bytes 0..23
//   offset 28      records, appended:
//     'A' u64 serial, u32 size, the block's data, u32 check   a block queued
//     'S' u64 serial, u32 check                  every block up to it confirmed
//   each check the FNV-1a of the record's bytes before it.
// A record cut by a crash, or damaged, ends the journal where it begins. An
// append that fails marks the journal stale: it is written anew, whole, at
// the next chance (the next block queued, picked or confirmed, or a save), and
// until then no later record goes behind the gap. The journal is written anew
// at a load and once the queue is empty and the journal has grown.
//
// A load takes the section's blocks and the journal's of the same lineage
// (those queued after the save), and leaves out every block up to the last
// confirmation either names (a confirmation past every block queued is not
// believed). A section without a name (a database written before sections had
// names, or a damaged one) is numbered afresh, and a journal written from it
// is all the queue; "SENT.POS" (16 bytes: "OVSP", u32 FNV-1a of the section's
// block count and blocks, u32 blocks confirmed, u32 FNV-1a of bytes 0..11)
// still tells how many of its blocks were confirmed, unless it claims more
// than the section holds. A block too large for a frame is refused, as
// AddBlock refuses it.
//
// Every operation holds SendQueueLock from start to end, file work included.
// Callers keep the lock order ClientLock, SendListLock, SendQueueLock.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/foundation/base/tstring.h"

namespace Game {

class TFile;

// The send queue's journal and the confirmations of a database written before
// sections had names, beside the cache file.
inline constexpr char kSendJournalFile[] = "SEND.JNL";
inline constexpr char kSendConfirmedFile[] = "SENT.POS";

class TNetSendBlocks {
 public:
  // One block of the queue: a command's bytes, as built, and the block's
  // serial. The bytes change hands by move: queued into the block, and shared
  // with the network thread that sends them while the block is in flight, so
  // that neither side copies them and neither frees them under the other.
  struct TBlock {
    std::shared_ptr<const std::vector<uint8_t>> m_pBytes;
    uint64_t m_Serial = 0;

    explicit operator bool() const { return m_pBytes != nullptr; }
    const uint8_t* Data() const { return m_pBytes->data(); }
    uint32_t Size() const { return static_cast<uint32_t>(m_pBytes->size()); }
  };

  static constexpr uint32_t kMemoryBlocks = 10;
  static constexpr uint8_t kSectionMarker = 0xBB;
  static constexpr uint8_t kPendingMarker = 'f';
  static constexpr uint32_t kMaxBlockSize = 2147483645u;
  static constexpr uint32_t kCopyPiece = 4096;
  // The journal is written anew once the queue is empty and it holds more.
  static constexpr uint32_t kJournalCompactSize = 64 * 1024;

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
  // Queues a command's bytes as one block (moved in, not copied). When more
  // than 10 blocks then wait in memory they all move to the file cache. An
  // empty block, or one too large for a frame to announce (1,048,576 bytes or
  // more), is reported and answers false; the queue stays as it was.
  bool AddBlock(std::vector<uint8_t>&& bytes);
  // The network thread that sends this queue waits on fd (an eventfd) between
  // server messages: each block queued afterwards wakes it, so that a command
  // leaves at once. -1 ends that; StopWaking(fd) ends it only while fd is the
  // one set (a client going away leaves its successor's alone).
  void WakeOnAdd(int fd);
  void StopWaking(int fd);
  // Appends [size][data] at the file cache's write offset; the caller keeps data.
  // serial is the block's number in the queue.
  bool Add2GCache(const uint8_t* data, uint32_t size, uint64_t serial = 0);

  // Network thread. Picks the next block to send and makes it the block in
  // flight; an empty block when there is none. The queue keeps the block in
  // flight until MarkSent, CancelSend or Init; the caller shares its bytes
  // and may hold them past that.
  TBlock Block();
  // Confirms the block in flight: it leaves the queue for good.
  void MarkSent();
  // The connection ended before the block in flight was confirmed: it goes back
  // to the front of the queue and is the next one Block gives.
  void CancelSend();
  // Puts [size][data] in front of every block of the file cache (the caller
  // keeps data). On failure the file cache is left as it was and false returned.
  bool ClearSend(const uint8_t* data, uint32_t size, uint64_t serial = 0);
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
  // current position and from the journal beside it. The blocks confirmed
  // since (the first one when its marker says so, and those the journal
  // names) are left out. A damaged section, or a cache file that cannot be
  // written, is reported and answers false; what could be read is kept.
  bool Load(TFile& database, const char* path);

  // State, for the owner's diagnostics and the tests.
  bool InFile();
  uint32_t MemoryCount();
  uint32_t FileCount();
  uint32_t ReadOffset();
  uint32_t WriteOffset();
  uint32_t MarkerPosition();
  // The block in flight, null when there is none; valid until the next call
  // that changes the queue.
  const TBlock* Pending();
  TString Path();
  uint64_t Lineage();
  uint64_t NextSerial();
  // Every block up to this serial has been confirmed.
  uint64_t ConfirmedSerial();

  // The blocks restored from the local database at load that the server has
  // still to confirm: the session sets the count (under ClientLock), the
  // network thread that sends this queue lowers it for each confirmed block
  // (under SendListLock) and raises the flag when it reaches 0, which the
  // session takes back once it has told the player. They outlive a network
  // client, as the queue does, and the two threads share them, so they are
  // atomic. Init leaves them alone.
  std::atomic<uint32_t> RestoredBlockCount{0};
  std::atomic<bool> RestoredBlocksSent{false};

 private:
  enum class TCandidate : uint8_t { None, Waiting, Sent };

  // Moves the memory list into the file cache, in order; false when a block
  // could not be written (it and the ones behind it stay in memory).
  bool FlushList();
  // Writes the first block of the memory list to the file cache, keeping it
  // in the list; false when it could not be written.
  bool FlushFirst();
  TBlock TakeFirst();
  void ReleasePending();
  // Forgets the file cache's live blocks (damaged beyond use).
  void DropFileBlocks();
  // Walks the live blocks of the file cache; damage is reported and the blocks
  // from it on are dropped. False only when the file cannot be opened.
  bool CheckFile();
  // Writes 0 over the pending marker at position of the game's database.
  bool ClearMarkerAt(uint32_t position);
  // The empty queue's state, the journal left alone.
  void ResetQueue(const char* path);
  // Appends a record to the journal; a failure marks it stale.
  void JournalAppend(const std::vector<uint8_t>& record);
  void JournalBlock(const TBlock& block);
  void JournalConfirm(uint64_t serial);
  // Writes the journal anew from the live blocks; false when it cannot.
  bool RewriteJournal();
  // A stale journal is written anew (the retry of a failed append).
  void HealJournal();
  std::string JournalPath() const;

  // The size and serial of each live block of the file cache, in file order,
  // as written.
  std::deque<uint32_t> m_FileSizes;
  std::deque<uint64_t> m_FileSerials;
  bool m_bInFile;
  uint32_t m_FileCount;
  uint32_t m_ReadOffset;
  uint32_t m_WriteOffset;
  uint32_t m_MarkerPos;
  // The memory list, in order.
  std::deque<TBlock> m_List;
  // The block in flight.
  std::optional<TBlock> m_SendBlock;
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

  uint64_t m_Lineage = 0;
  uint64_t m_NextSerial = 1;
  uint64_t m_ConfirmedSerial = 0;
  // The check of the database's section when it has no name (FNV-1a of its
  // block count and the blocks read), 0 once it has one.
  uint32_t m_UnnamedCheck = 0;
  // An append failed: the journal on disk misses a record until written anew.
  bool m_JournalStale = false;
  uint64_t m_JournalSize = 0;
};

}  // namespace Game
