// The local database of a game, "ORVANE.DAT" in the game folder: everything the
// client has learnt about the game, so that a restarted client shows it at once.
// With "CACHE.IN" (the server blocks received since the save) and "CACHE.OUT"
// (the commands not yet sent) it restores the exact state of the session.
//
// File layout, little-endian, in this order:
//    1 magic "OVNA" (4 bytes)
//    2 u16 version word (DatabaseVersion of the writer)
//    3 server parameters (serverparams.h; 161 bytes, 155 before version part D 7)
//    4 technology catalogue            5 players            6 research settings
//    7 objects                          8 AdvertImage, NUL   9 AdvertLink, NUL
//   10 u32 AdvertRefresh               11 u32 last statistics roll time
//   12 15 x u32 current traffic        13 15 x u32 last-day traffic
//   14 15 x u32 average traffic
//   15 u32 file offset of item 17 (the end of the send-queue section)
//   16 send-queue section (netsendblocks.h), then the 24 bytes of CACHE.POS
//      for the received journal this file goes with (netistream.h; older
//      files lack them)
//   17 u32 model time of the last aging
//   18 six view bookmarks of 20 bytes (i32 zoom index, i32 left, top, right, bottom)
//   19 magic "OVNA"
//
// Replacing the file: "ORVANE.NEW" is written, flushed to the disk and closed;
// the received journal's new files ("CACHE.IN.NEW", "CACHE.POS.NEW": the
// blocks the new database has not yet seen) are written beside the old ones;
// the current "ORVANE.DAT" becomes the backup "ORVANE.DTB" by a hard link (so
// "ORVANE.DAT" never goes missing), "ORVANE.NEW" takes the name "ORVANE.DAT"
// by one atomic rename, and the journal's new files take their names after
// it. A crash at any moment leaves a complete "ORVANE.DAT"; the next load
// finishes the journal's renames when "ORVANE.NEW" is gone (the database was
// replaced) and drops the journal's new files when it is still there, so the
// journal always starts where the database ends.
#pragma once
#include <cstdint>

namespace Game {

// The points between the steps of replacing the database file, for the tests
// that stop a save there as a crash would (TUniverse::DatabaseSaveStop).
enum : int {
  dsNewWritten = 1,     // "ORVANE.NEW" complete and on disk
  dsBackupRemoved = 2,  // the old "ORVANE.DTB" deleted
  dsBackupLinked = 3,   // "ORVANE.DTB" is the current "ORVANE.DAT" too
  dsRenamed = 4,        // "ORVANE.NEW" is "ORVANE.DAT"
};

// True when the loaded server parameters give a map the model can hold (at
// most 256 x 256 sectors, a map of at least one unit per sector); the loaders
// have already refused zero sizes, years and calendar units.
bool ServerParamsFitTheModel();

// The file a rejected database is moved to; earlier rejected files move on to
// "ORVANE.BAD.1" and on, and the oldest of kKeptRejectedDatabases goes.
inline constexpr char kDatabaseRejectedFile[] = "ORVANE.BAD";
inline constexpr int kKeptRejectedDatabases = 3;

}  // namespace Game
