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
// Which blocks the file holds is kept beside it in "CACHE.POS", a file of our
// own, so that a point in the journal can be named for good: every block
// carries a serial number, counted from 0 within a lineage (a random number
// chosen whenever the journal starts anew), and the saved state of the
// database and of the event and mail store say up to which message they hold
// (TJournalPos). A start after a crash replays only what they have not seen.
//   offset 0  "OVJP"
//   offset 4  u64  lineage
//   offset 12 u64  serial of the first block in CACHE.IN
//   offset 20 u32  check: FNV-1a of bytes 0..19
// The database keeps the same 24 bytes for the journal it goes with
// (StartMark): a CACHE.POS lost, damaged or copied from elsewhere would name
// the replayed blocks afresh, and the store would file their mail and events
// once more.
//
// The database's save replaces CACHE.IN and CACHE.POS together with
// "ORVANE.DAT": their new contents are written whole as "CACHE.IN.NEW" and
// "CACHE.POS.NEW" before the database is renamed into place, and renamed over
// the old ones after. A start finds the save finished (no "ORVANE.NEW": the
// two new files take their places) or not begun (they are removed); see
// FinishSave. So the journal in place always starts where the database ends.
//
// Both are bounded, far above what a real galaxy's first login brings: a
// server that sends more than the queue holds unread, or than the file takes
// between two rewrites, has the block refused, the file cut back to its last
// rewrite (so that no later start reloads the flood), and the network client
// ends the link. What a start reloaded from the file is its own backlog and
// counts against neither bound.
//
// A block that cannot be appended stays in memory, and no later block goes
// to the file behind the gap (it would be taken for the one before it) until
// the next save writes the file whole. A damaged file is set aside as
// "CACHE.IN.BAD" and written anew with the blocks before the damage, so that
// blocks appended later are read back. A CACHE.POS naming a serial too near
// 2^64 to number the file's blocks is taken as damaged.
//
// Every operation holds StreamLock from start to end, so it may be called from
// either thread; the cache file has a lock of its own, taken before StreamLock
// by every operation that touches the file. AddBlock writes the file under
// that lock alone: the reader never waits on the disk. Appends keep the file
// open between blocks; every rewrite, rename or cut of it closes that handle,
// so that the next block goes to the file at the path. The network thread
// calls AddBlock, and Init or CreateCache at a login (under ClientLock, which
// is so taken before both); the user-interface thread everything else.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "client/foundation/base/datablock.h"
#include "client/foundation/base/messagecontext.h"
#include "client/foundation/base/thread.h"
#include "client/foundation/base/tstring.h"

namespace Game {

// A view of bytes owned elsewhere.
struct TByteSpan {
  const uint8_t* Data = nullptr;
  uint32_t Size = 0;
};

// The file beside the journal that names its lineage and first serial, and the
// suffix of the files a save writes before it renames them into place.
inline constexpr char kJournalPosFile[] = "CACHE.POS";
inline constexpr char kJournalNewSuffix[] = ".NEW";

// What the commit step of a save answers.
enum class TSaveCommit { Done, Failed, Stopped };

class TNetIStream {
 public:
  // One block of the queue; it owns its data.
  using TBlock = TDataBlock;

  static constexpr uint32_t kHeaderSize = 10;
  static constexpr uint32_t kStartMarkSize = 24;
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
  // Writes the blocks in memory, as the new journal, beside the old one; then
  // commit (the database's rename) runs; when it is Done, the new journal
  // takes the old one's place. Failed removes the new files again; Stopped
  // (the crash tests) leaves them as they are. Without commit the new
  // journal replaces the old at once. A rename that fails after the commit
  // is taken up again before the next block is appended (the block goes to
  // the new journal meanwhile), and at the next start by FinishSave.
  bool Save(const std::function<TSaveCommit()>& commit = {});
  // Ends a save a crash interrupted, in the folder of the journal at path:
  // committed (the database was renamed into place) renames the new journal
  // files over the old ones, else they are removed.
  static void FinishSave(const char* path, bool committed);
  // Removes the journal at path with its positions and a save's new files:
  // for a database that it does not go with (one restored from its backup).
  static void Discard(const char* path);
  // CreateCache(path), then appends the file's blocks to the chain and restores
  // the tag and the read offset. A damaged file is reported; the blocks before
  // the damage are kept and false is answered. saved is where the database
  // says its journal starts (StartMark): it names the file's blocks when
  // CACHE.POS is missing, damaged or names another point, unless CACHE.POS
  // names a lineage begun after that save (a login that started afresh).
  bool Load(const char* path, const TJournalPos& saved = {});
  // Where the journal in memory starts (its lineage and the head block's
  // serial), in CACHE.POS's bytes: the database keeps a copy, so that a lost
  // or foreign CACHE.POS does not make the store take replayed messages for
  // new ones.
  std::string StartMark();
  // Reads a StartMark; not Known() when the bytes are none.
  static TJournalPos ReadStartMark(const uint8_t* bytes, size_t size);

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
  // never moves or frees it, but for a login's restart (Init), while which
  // the consuming thread must take no view at all (the session reads no
  // message while its login request is posted).
  TByteSpan HeadView();
  // Consumes n bytes of the head block as Read does, without copying them.
  bool Skip(uint32_t n);

  // Where the next message to read begins.
  TJournalPos Position();
  // True for a point in a block that Load brought back from the file: a
  // message there was seen before the last stop, maybe handled.
  bool IsReplayed(const TJournalPos& at);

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
  // Appends the block to the cache file (or to the new one a save has not yet
  // renamed into place), under the file's lock; false only when it would take
  // the file past its bound (a failed write keeps the block in memory all the
  // same).
  bool JournalBlock(const TBlock& block, uint16_t tag);
  // The head block is used up: it goes, and the next serial is the head's.
  void DropHead();
  std::string PosPath() const;
  std::string PosBytes() const;
  // A fresh lineage starting at serial 0, written to CACHE.POS.
  void StartLineage();
  bool FinishRenames();
  // A block was refused at a bound: the file goes back to its last rewrite.
  void CutJournal();
  // The handle appends go through, kept open from one block to the next (an
  // idle link's one block a second paid an open and a close each); opened
  // for the path named, again when the file behind it was removed or
  // replaced. Under the file's lock.
  int JournalHandle(const std::string& journal);
  void CloseJournalHandle();

  TBlock* m_pTail;
  TBlock* m_pHead;
  uint32_t m_Offset;
  uint32_t m_Count;
  uint16_t m_Tag;
  TString m_Path;
  uint64_t m_Lineage = 0;
  uint64_t m_HeadSerial = 0;  // the head block's, or the next block's when empty
  uint64_t m_LoadedEnd = 0;   // one past the last serial Load brought back
  // A save renamed the database but not yet its new journal.
  bool m_RenamePending = false;
  uint64_t m_QueuedBytes = 0;
  // Bytes of the blocks Load brought back that are still in the chain.
  uint64_t m_ReplayBytes = 0;
  // A block could not be appended: none goes behind it until the next save.
  bool m_JournalGap = false;
  // The file's size and block count at its last rewrite (or load): the bound
  // counts the growth from there, and a cut goes back there.
  uint64_t m_JournalStart = kHeaderSize;
  uint32_t m_JournalStartCount = 0;
  // The kept handle and the path it was opened for (-1: none).
  int m_JournalFd = -1;
  std::string m_JournalFdPath;
  // Guards the cache file, its path, its handle and a pending rename; taken
  // before StreamLock.
  TCriticalSection m_CacheFileLock;
  uint64_t m_QueueLimit;
  uint64_t m_JournalLimit;
};

}  // namespace Game
