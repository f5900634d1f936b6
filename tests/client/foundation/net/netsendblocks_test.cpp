#include "client/foundation/net/netsendblocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "client/foundation/base/programstate.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/base/thread.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/netframes.h"
#include "support/bytes.h"
#include "support/capturedreports.h"
#include "support/filefaults.h"
#include "support/tempdir.h"

using Game::TFile;
using Game::TNetSendBlocks;
using TestSupport::ReadFileBytes;
using TestSupport::U32;
using TestSupport::WriteFileBytes;

namespace {

// A cache or section record: u32 size, then the data.
std::string Record(const std::string& data) { return U32(static_cast<uint32_t>(data.size())) + data; }

// Commands of different lengths, so that a wrong offset shows.
std::string Command(int i) { return "cmd" + std::to_string(i) + std::string(i % 5, '.'); }

std::string Records(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += Record(Command(i));
  return out;
}

uint32_t Fnv(const std::string& bytes) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : bytes) hash = (hash ^ c) * 16777619u;
  return hash;
}

// The name a save writes behind the section's blocks: "OVSL", the queue's
// lineage, its next serial, each block's serial, and the check.
std::string SectionName(TNetSendBlocks& q, const std::vector<uint64_t>& serials) {
  std::string name = "OVSL" + TestSupport::U64(q.Lineage()) + TestSupport::U64(q.NextSerial());
  for (uint64_t serial : serials) name += TestSupport::U64(serial);
  return name + U32(Fnv(name));
}

// Serials from .. to.
std::vector<uint64_t> Serials(uint64_t from, uint64_t to) {
  std::vector<uint64_t> out;
  for (uint64_t i = from; i <= to; ++i) out.push_back(i);
  return out;
}

std::vector<uint8_t> MakeSendBlock(const std::string& bytes) {
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// What the database holds before the section: "OVNA" and the version word.
const std::string kPrefix("OVNA\x01\x00", 6);
constexpr uint32_t kSectionStart = 6;
constexpr uint32_t kMarkerAt = kSectionStart + 5;  // the pending marker byte

class SendBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedGamePath = Game::GamePath;
    Game::GamePath = dir.Path().c_str();
    ASSERT_TRUE(queue.Init(cacheOut.c_str()));
  }
  void TearDown() override { Game::GamePath = savedGamePath; }

  void Queue(int from, int to) {
    for (int i = from; i <= to; ++i) queue.AddBlock(MakeSendBlock(Command(i)));
  }
  // Picks the next block as the network thread does; "<none>" when there is none.
  static std::string Take(TNetSendBlocks& q) {
    const TNetSendBlocks::TBlock block = q.Block();
    if (!block) return "<none>";
    return std::string(reinterpret_cast<const char*>(block.Data()), block.Size());
  }
  static std::vector<std::string> Drain(TNetSendBlocks& q) {
    std::vector<std::string> sent;
    for (std::string next = Take(q); next != "<none>"; next = Take(q)) {
      q.MarkSent();
      sent.push_back(next);
    }
    return sent;
  }
  static std::vector<std::string> Commands(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(Command(i));
    return out;
  }

  // Saves the way the session does: the section inside "ORVANE.NEW" between
  // other content, which becomes "ORVANE.DAT" when the whole save succeeded.
  bool SaveDatabase(TNetSendBlocks& q, bool succeeds) {
    bool ok;
    {
      TFile file(newDb.c_str(), Game::fmCreate | Game::fmBinary);
      ok = file.Write("OVNA\x01\x00", kSectionStart) && q.Save(file) && file.WriteU32(0xC0DEC0DE);
    }
    if (succeeds) {
      EXPECT_TRUE(TFile::Rename(newDb.c_str(), db.c_str()));
    }
    q.CommitBMarker(succeeds);
    return ok;
  }
  bool LoadDatabase(TNetSendBlocks& q) {
    TFile file(db.c_str(), Game::fmRead | Game::fmBinary);
    return file.Seek(kSectionStart, 0) && q.Load(file, cacheOut.c_str());
  }

  TestSupport::TempDir dir;
  std::string cacheOut = dir.File(Game::kSendCacheFile);
  std::string db = dir.File(Game::kDatabaseFile);
  std::string newDb = dir.File(Game::kDatabaseNewFile);
  TestSupport::CapturedReports reports{Game::Program()};
  uint32_t counters[3] = {7, 7, 7};
  TNetSendBlocks queue{&counters[0], &counters[1], &counters[2]};
  Game::TString savedGamePath;
};

}  // namespace

TEST_F(SendBlocksTest, OneCommandIsSentStraightFromMemory) {
  Queue(0, 0);
  EXPECT_EQ(counters[0], 1u);
  EXPECT_EQ(counters[1], Command(0).size());
  EXPECT_EQ(Take(queue), Command(0));
  EXPECT_FALSE(queue.InFile());
  EXPECT_EQ(queue.MemoryCount(), 0u);
  EXPECT_EQ(ReadFileBytes(cacheOut), "");
  queue.MarkSent();
  EXPECT_EQ(counters[0], 0u);
  EXPECT_EQ(counters[1], 0u);
  EXPECT_EQ(counters[2], Command(0).size());  // the largest size stays
  EXPECT_EQ(Take(queue), "<none>");
  EXPECT_TRUE(reports.All().empty());
}

TEST_F(SendBlocksTest, EleventhCommandMovesAllToTheFileAndOrderHolds) {
  Queue(0, 9);
  EXPECT_EQ(queue.MemoryCount(), 10u);
  EXPECT_EQ(ReadFileBytes(cacheOut), "");
  Queue(10, 10);
  EXPECT_EQ(queue.MemoryCount(), 0u);
  EXPECT_EQ(queue.FileCount(), 11u);
  EXPECT_EQ(ReadFileBytes(cacheOut), Records(0, 10));
  EXPECT_EQ(queue.WriteOffset(), Records(0, 10).size());

  EXPECT_EQ(Take(queue), Command(0));
  EXPECT_TRUE(queue.InFile());
  queue.MarkSent();
  EXPECT_EQ(queue.ReadOffset(), Command(0).size() + 4);
  EXPECT_EQ(queue.FileCount(), 10u);

  // Newer commands wait in memory behind the file.
  Queue(11, 13);
  EXPECT_EQ(queue.MemoryCount(), 3u);
  EXPECT_EQ(counters[0], 13u);
  EXPECT_EQ(Drain(queue), Commands(1, 13));
  EXPECT_EQ(queue.FileCount(), 0u);
  EXPECT_EQ(queue.ReadOffset(), 0u);
  EXPECT_EQ(queue.WriteOffset(), 0u);
  EXPECT_EQ(counters[0], 0u);
  EXPECT_EQ(counters[1], 0u);
  EXPECT_EQ(counters[2], Command(9).size());
  EXPECT_TRUE(reports.All().empty());
}

TEST_F(SendBlocksTest, SeveralInMemoryMoveToTheFileWhenOneIsPicked) {
  Queue(0, 1);
  EXPECT_EQ(Take(queue), Command(0));
  EXPECT_TRUE(queue.InFile());
  EXPECT_EQ(queue.MemoryCount(), 0u);
  EXPECT_EQ(queue.FileCount(), 2u);
  EXPECT_EQ(ReadFileBytes(cacheOut), Records(0, 1));
  queue.MarkSent();
  EXPECT_EQ(Drain(queue), Commands(1, 1));
}

TEST_F(SendBlocksTest, CancelSendPutsTheBlockInFlightBackInFront) {
  // Taken from memory, nothing in the file: it becomes the file's only block.
  Queue(0, 0);
  EXPECT_EQ(Take(queue), Command(0));
  queue.CancelSend();
  EXPECT_EQ(queue.Pending(), nullptr);
  EXPECT_EQ(ReadFileBytes(cacheOut), Records(0, 0));
  EXPECT_EQ(Take(queue), Command(0));
  EXPECT_TRUE(queue.InFile());

  // Taken from the file: the file still holds it first.
  queue.CancelSend();
  EXPECT_EQ(ReadFileBytes(cacheOut), Records(0, 0));
  EXPECT_EQ(Take(queue), Command(0));
  queue.MarkSent();

  // Taken from memory while newer blocks went to the file: it is written in
  // front of them through the ".kqc" file, which then replaces the cache.
  Queue(1, 1);
  EXPECT_EQ(Take(queue), Command(1));
  EXPECT_FALSE(queue.InFile());
  Queue(2, 12);
  ASSERT_EQ(queue.FileCount(), 11u);
  queue.CancelSend();
  EXPECT_EQ(ReadFileBytes(cacheOut), Records(1, 12));
  EXPECT_FALSE(std::filesystem::exists(dir.File("CACHE.kqc")));
  EXPECT_EQ(queue.ReadOffset(), 0u);
  EXPECT_EQ(queue.WriteOffset(), Records(1, 12).size());
  EXPECT_EQ(queue.FileCount(), 12u);
  EXPECT_EQ(counters[0], 12u);  // cancelling neither adds nor removes a block
  EXPECT_EQ(Drain(queue), Commands(1, 12));
  EXPECT_TRUE(reports.All().empty());
}

TEST_F(SendBlocksTest, ClearSendCopiesOnlyTheLiveBlocks) {
  Queue(0, 10);
  for (int i = 0; i < 2; ++i) {
    Take(queue);
    queue.MarkSent();
  }
  ASSERT_EQ(queue.ReadOffset(), Records(0, 1).size());
  Queue(11, 11);
  const std::string front = "front";
  EXPECT_TRUE(queue.ClearSend(reinterpret_cast<const uint8_t*>(front.data()), 5));
  EXPECT_EQ(ReadFileBytes(cacheOut), Record(front) + Records(2, 10));
  EXPECT_EQ(queue.ReadOffset(), 0u);
  EXPECT_EQ(queue.WriteOffset(), (Record(front) + Records(2, 10)).size());
  EXPECT_EQ(queue.FileCount(), 10u);
  std::vector<std::string> expected = {front};
  for (const std::string& c : Commands(2, 11)) expected.push_back(c);
  EXPECT_EQ(Drain(queue), expected);
}

TEST_F(SendBlocksTest, FailedWriteBackLeavesTheCacheAndLosesNothing) {
  Queue(0, 0);
  EXPECT_EQ(Take(queue), Command(0));
  Queue(1, 11);
  const std::string before = ReadFileBytes(cacheOut);
  ASSERT_EQ(before, Records(1, 11));
  // The ".kqc" file cannot be made.
  std::filesystem::create_directory(dir.File("CACHE.kqc"));
  queue.CancelSend();
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Error append to gcache TNetSendBlocks::ClearSend()"});
  EXPECT_EQ(ReadFileBytes(cacheOut), before);
  EXPECT_EQ(queue.FileCount(), 11u);
  EXPECT_EQ(queue.ReadOffset(), 0u);
  // The held block is still the front of the queue, and nothing is not sent.
  EXPECT_EQ(Drain(queue), Commands(0, 11));
  EXPECT_EQ(reports.All().size(), 1u);
}

// A frame announces at most 2^20 - 1 bytes: a larger command is refused where
// it is queued, and the blocks around it go out as they are.
TEST_F(SendBlocksTest, BlockTooLargeForAFrameIsRefusedAtTheQueue) {
  Queue(0, 0);
  const std::string largest(Game::kMaxFramedBlock, 'L');
  EXPECT_TRUE(queue.AddBlock(MakeSendBlock(largest)));
  EXPECT_FALSE(queue.AddBlock(MakeSendBlock(std::string(Game::kMaxFramedBlock + 1, 'X'))));
  EXPECT_EQ(reports.All(),
            (std::vector<std::string>{"Error TNetSendBlocks::AddBlock() block of 1048576 bytes is too large to send"}));
  EXPECT_TRUE(queue.AddBlock(MakeSendBlock(Command(1))));
  EXPECT_EQ(counters[0], 3u);
  EXPECT_EQ(Drain(queue), (std::vector<std::string>{Command(0), largest, Command(1)}));
}

TEST_F(SendBlocksTest, MisuseIsReportedWithoutLosingBlocks) {
  EXPECT_FALSE(queue.AddBlock({}));
  queue.MarkSent();
  EXPECT_EQ(reports.All(), (std::vector<std::string>{"Error TNetSendBlocks::AddBlock() block is empty",
                                                     "Error TNetSendBlocks::MarkSent() m_pSendBlock is empty"}));
  EXPECT_EQ(counters[0], 0u);
  EXPECT_EQ(Take(queue), "<none>");
  reports.Clear();

  // Picking again before the first is confirmed: reported, and the first is
  // given again by the next pick instead of being dropped.
  Queue(0, 0);
  EXPECT_EQ(Take(queue), Command(0));
  EXPECT_EQ(Take(queue), "<none>");
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Error TNetSendBlocks::Block() m_pSendBlock is not empty"});
  EXPECT_EQ(Drain(queue), Commands(0, 0));
  reports.Clear();

  // Init empties everything, a block in flight included; the sender's share
  // of its bytes stays readable.
  Queue(1, 12);
  const TNetSendBlocks::TBlock inFlight = queue.Block();
  ASSERT_TRUE(queue.Init(cacheOut.c_str()));
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Error TNetSendBlocks::Init() delete m_pSendBlock"});
  EXPECT_EQ(queue.Pending(), nullptr);
  ASSERT_TRUE(inFlight);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(inFlight.Data()), inFlight.Size()), Command(1));
  EXPECT_EQ(queue.FileCount() + queue.MemoryCount() + queue.WriteOffset(), 0u);
  EXPECT_EQ(counters[0] + counters[1] + counters[2], 0u);
  EXPECT_EQ(ReadFileBytes(cacheOut), "");
  EXPECT_EQ(Take(queue), "<none>");
  reports.Clear();

  // A cache that cannot be written keeps the blocks in memory, in order.
  const std::string nowhere = dir.File("missing/CACHE.OUT");
  EXPECT_FALSE(queue.Init(nowhere.c_str()));
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Error create file: " + nowhere});
  reports.Clear();
  Queue(0, 10);
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Error open file: " + nowhere});
  EXPECT_EQ(queue.MemoryCount(), 11u);
  reports.Clear();
  EXPECT_EQ(Take(queue), Command(0));
  EXPECT_FALSE(queue.InFile());
  queue.MarkSent();
  EXPECT_EQ(queue.MemoryCount(), 10u);
}

TEST_F(SendBlocksTest, RestartKeepsExactlyTheUnsentBlocks) {
  struct Case {
    const char* name;
    bool inFlightFromFile;
    bool confirmedAfterSave;
  };
  const Case cases[] = {
      {"in flight from memory, lost with the crash", false, false},
      {"in flight from memory, confirmed after the save", false, true},
      {"in flight from the file, lost with the crash", true, false},
      {"in flight from the file, confirmed after the save", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(queue.Init(cacheOut.c_str()));  // may drop the last case's block in flight
    reports.Clear();
    int first;  // the block in flight
    int last;
    if (c.inFlightFromFile) {
      Queue(0, 14);
      for (int i = 0; i < 3; ++i) {
        Take(queue);
        queue.MarkSent();
      }
      EXPECT_EQ(Take(queue), Command(3));
      EXPECT_TRUE(queue.InFile());
      first = 3;
      last = 14;
    } else {
      Queue(0, 0);
      EXPECT_EQ(Take(queue), Command(0));
      EXPECT_FALSE(queue.InFile());
      Queue(1, 3);
      first = 0;
      last = 3;
    }
    ASSERT_TRUE(SaveDatabase(queue, true));
    const std::string section = "\xBB" + U32(static_cast<uint32_t>(last - first + 1)) + "f" + Records(first, last);
    // Queued as serials 1, 2, ...: the block of command i is serial i + 1.
    EXPECT_EQ(ReadFileBytes(db),
              kPrefix + section + SectionName(queue, Serials(first + 1, last + 1)) + U32(0xC0DEC0DE));
    EXPECT_EQ(queue.MarkerPosition(), kMarkerAt);
    if (c.confirmedAfterSave) {
      std::string cleared = ReadFileBytes(db);
      cleared[kMarkerAt] = 0;
      queue.MarkSent();
      EXPECT_EQ(ReadFileBytes(db), cleared);
      EXPECT_EQ(queue.MarkerPosition(), 0u);
    }

    uint32_t restoredCounters[3];
    TNetSendBlocks restored(&restoredCounters[0], &restoredCounters[1], &restoredCounters[2]);
    ASSERT_TRUE(LoadDatabase(restored));
    const int next = c.confirmedAfterSave ? first + 1 : first;
    EXPECT_EQ(restored.FileCount(), static_cast<uint32_t>(last - next + 1));
    EXPECT_EQ(restoredCounters[0], static_cast<uint32_t>(last - next + 1));
    EXPECT_EQ(restoredCounters[1], Records(next, last).size() - 4 * (last - next + 1));
    EXPECT_EQ(ReadFileBytes(cacheOut), Records(next, last));
    EXPECT_EQ(Drain(restored), Commands(next, last));
    EXPECT_EQ(restoredCounters[0], 0u);
    EXPECT_TRUE(reports.All().empty());
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("orvane.dat")));
}

TEST_F(SendBlocksTest, MarkerIsClearedOnlyInTheDatabaseTheSaveProduced) {
  // An earlier database whose first queued block has not been sent.
  const std::string older = kPrefix + "\xBB" + U32(1) + "f" + Record("older") + U32(0);
  ASSERT_TRUE(WriteFileBytes(db, older));

  // A save that fails after writing the section: the database stays the older
  // one, and confirming the block in flight must not touch it.
  Queue(0, 1);
  EXPECT_EQ(Take(queue), Command(0));
  SaveDatabase(queue, false);
  queue.MarkSent();
  EXPECT_EQ(ReadFileBytes(db), older);
  EXPECT_TRUE(reports.All().empty());

  // A save that succeeds, then one that fails with the same block in flight:
  // the marker is cleared in the first one, which is still the database.
  EXPECT_EQ(Take(queue), Command(1));
  Queue(2, 2);
  ASSERT_TRUE(SaveDatabase(queue, true));
  const std::string saved = ReadFileBytes(db);
  ASSERT_EQ(saved[kMarkerAt], 'f');
  SaveDatabase(queue, false);
  queue.MarkSent();
  std::string expected = saved;
  expected[kMarkerAt] = 0;
  EXPECT_EQ(ReadFileBytes(db), expected);

  // Confirmed while the save was still being written: the marker is cleared in
  // the new database as soon as it is in place.
  EXPECT_EQ(Take(queue), Command(2));
  Queue(3, 3);
  {
    TFile file(newDb.c_str(), Game::fmCreate | Game::fmBinary);
    ASSERT_TRUE(file.Write("OVNA\x01\x00", kSectionStart) && queue.Save(file));
  }
  queue.MarkSent();
  ASSERT_TRUE(TFile::Rename(newDb.c_str(), db.c_str()));
  queue.CommitBMarker(true);
  EXPECT_EQ(ReadFileBytes(db),
            kPrefix + "\xBB" + U32(2) + std::string(1, '\0') + Records(2, 3) + SectionName(queue, Serials(3, 4)));
  uint32_t restoredCounters[3];
  TNetSendBlocks restored(&restoredCounters[0], &restoredCounters[1], &restoredCounters[2]);
  ASSERT_TRUE(LoadDatabase(restored));
  EXPECT_EQ(Drain(restored), Commands(3, 3));
  EXPECT_TRUE(reports.All().empty());
}

// The database in place is no longer the one the marker was written into (put
// back from the backup, or gone): nothing is written into it, and that is said.
TEST_F(SendBlocksTest, MarkerIsLeftAloneInAnotherDatabase) {
  for (bool gone : {false, true}) {
    SCOPED_TRACE(gone ? "database gone" : "another database");
    ASSERT_TRUE(queue.Init(cacheOut.c_str()));
    Queue(0, 0);
    EXPECT_EQ(Take(queue), Command(0));
    ASSERT_TRUE(SaveDatabase(queue, true));
    ASSERT_EQ(queue.MarkerPosition(), kMarkerAt);
    std::string other = kPrefix + "\xBB" + U32(0) + "g" + U32(0x66666666);
    if (gone) {
      std::filesystem::remove(db);
    } else {
      ASSERT_TRUE(WriteFileBytes(db, other));
    }
    reports.Clear();
    queue.MarkSent();
    EXPECT_EQ(reports.All(), std::vector<std::string>{"Error Clear BMarker " + cacheOut});
    if (gone) {
      EXPECT_FALSE(std::filesystem::exists(db));
    } else {
      EXPECT_EQ(ReadFileBytes(db), other);
    }
    EXPECT_EQ(counters[0], 0u);  // confirmed all the same
    EXPECT_EQ(Take(queue), "<none>");
  }
}

TEST_F(SendBlocksTest, DamagedSectionIsRefused) {
  struct Case {
    const char* name;
    std::string section;
    std::vector<std::string> kept;
    std::vector<std::string> texts;
  };
  const std::vector<std::string> broken = {"Error TNetSendBlocks::Load() broken cache block"};
  const Case cases[] = {
      {"wrong marker", "\xAA" + U32(0) + "f", {}, {"Error marker of cache block"}},
      {"cut inside the count", "\xBB\x01\x00", {}, broken},
      {"no pending marker", "\xBB" + U32(1), {}, broken},
      {"fewer blocks than counted", "\xBB" + U32(3) + "f" + Records(0, 1), Commands(0, 1), broken},
      {"size past the end", "\xBB" + U32(2) + "f" + Records(0, 0) + U32(1000) + "xx", Commands(0, 0), broken},
      {"huge size", "\xBB" + U32(2) + "f" + Records(0, 0) + U32(0xFFFFFFFF) + "xx", Commands(0, 0), broken},
      {"empty block", "\xBB" + U32(1) + "f" + U32(0), {}, broken},
      {"sent first block cut", "\xBB" + U32(1) + std::string(1, '\0') + U32(9) + "abc", {}, broken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(queue.Init(cacheOut.c_str()));  // no journal of an earlier case
    reports.Clear();
    ASSERT_TRUE(WriteFileBytes(db, kPrefix + c.section));
    EXPECT_FALSE(LoadDatabase(queue));
    EXPECT_EQ(reports.All(), c.texts);
    EXPECT_EQ(Drain(queue), c.kept);
  }

  // A cache that takes no data (a link to /dev/full, so that the journal
  // beside it lies in the test's folder): that is said.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  reports.Clear();
  const std::string full = dir.File("FULL.OUT");
  std::filesystem::create_symlink("/dev/full", full);
  ASSERT_TRUE(WriteFileBytes(db, kPrefix + "\xBB" + U32(1) + "f" + Records(0, 0)));
  TFile file(db.c_str(), Game::fmRead | Game::fmBinary);
  ASSERT_TRUE(file.Seek(kSectionStart, 0));
  EXPECT_FALSE(queue.Load(file, full.c_str()));
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Error write file: " + full});
  ASSERT_TRUE(queue.Init(cacheOut.c_str()));
}

TEST_F(SendBlocksTest, DamagedCacheKeepsTheBlocksBeforeTheDamage) {
  const std::string overgrow = "Error size cache block:4194303.98 overgrow 2097152.00";
  const std::string zero = "TNetSendBlocks::Save() GCBlocks<G_DEFRAGMENT_THRESHOLD, BSize==0";
  const std::string shortRead = "Error TNetSendBlocks::Save() fCache.Read data";
  struct Case {
    const char* name;
    std::string file;
    int good;  // blocks 0 .. good-1 survive
    std::string text;
  };
  const Case cases[] = {
      {"cut inside block 4", Records(0, 3) + Records(4, 4).substr(0, 6), 4, shortRead},
      {"cut inside a size", Records(0, 2) + "\x05", 3, shortRead},
      {"huge size", Records(0, 1) + U32(0xFFFFFFF0) + Records(3, 10), 2, overgrow},
      {"zero size", Records(0, 1) + U32(0) + Records(3, 10), 2, zero},
      {"size past the live end", Records(0, 1) + U32(1000) + Records(3, 10), 2, shortRead},
      {"damage in the first block", U32(0xFFFFFFF0) + Records(1, 10), 0, overgrow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(queue.Init(cacheOut.c_str()));
    Queue(0, 10);
    ASSERT_TRUE(WriteFileBytes(cacheOut, c.file));
    Queue(11, 11);  // waits in memory, behind the damaged file
    reports.Clear();
    ASSERT_TRUE(SaveDatabase(queue, true));
    EXPECT_EQ(reports.All(), std::vector<std::string>{c.text});
    std::vector<uint64_t> serials = Serials(1, c.good);
    serials.push_back(12);
    EXPECT_EQ(ReadFileBytes(db), kPrefix + "\xBB" + U32(c.good + 1) + "f" + Records(0, c.good - 1) + Records(11, 11) +
                                     SectionName(queue, serials) + U32(0xC0DEC0DE));
    std::vector<std::string> expected = Commands(0, c.good - 1);
    expected.push_back(Command(11));
    EXPECT_EQ(Drain(queue), expected);
  }
}

TEST_F(SendBlocksTest, DamagedCacheFrontIsDroppedWhenPicked) {
  struct Case {
    const char* name;
    std::string file;
    std::string text;
  };
  const Case cases[] = {
      {"huge size", U32(0xFFFFFFF0) + Records(1, 10), "Error TNetSendBlocks::Block() fCache.Read data"},
      {"zero size", U32(0) + Records(1, 10), "Error TNetSendBlocks::Block() fCache.Read data"},
      {"cut inside the data", Records(0, 0).substr(0, 6), "Error TNetSendBlocks::Block() fCache.Read data"},
      {"cut inside the size", "\x05\x00", "Error TNetSendBlocks::Block() fCache.Read size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(queue.Init(cacheOut.c_str()));
    Queue(0, 10);
    ASSERT_TRUE(WriteFileBytes(cacheOut, c.file));
    Queue(11, 11);
    reports.Clear();
    EXPECT_EQ(Take(queue), "<none>");
    EXPECT_EQ(reports.All(), std::vector<std::string>{c.text});
    EXPECT_EQ(queue.FileCount(), 0u);
    EXPECT_EQ(Drain(queue), Commands(11, 11));
  }
}

// A size field made smaller still fits the file, yet cuts a block out of the
// middle of another: it must never be picked as a command, nor saved.
TEST_F(SendBlocksTest, ShrunkenSizeIsDamageAtPickAndAtSave) {
  const std::string first = Records(0, 0);
  const std::string shrunkFirst = U32(1) + first.substr(4);
  const std::string third = Records(2, 2);
  const std::string shrunkThird = U32(1) + third.substr(4);

  ASSERT_TRUE(queue.Init(cacheOut.c_str()));
  Queue(0, 10);
  ASSERT_TRUE(WriteFileBytes(cacheOut, shrunkFirst + Records(1, 10)));
  Queue(11, 11);
  reports.Clear();
  EXPECT_EQ(Take(queue), "<none>");
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Error TNetSendBlocks::Block() fCache.Read data"});
  EXPECT_EQ(queue.FileCount(), 0u);
  EXPECT_EQ(Drain(queue), Commands(11, 11));

  ASSERT_TRUE(queue.Init(cacheOut.c_str()));
  Queue(0, 10);
  ASSERT_TRUE(WriteFileBytes(cacheOut, Records(0, 1) + shrunkThird + Records(3, 10)));
  Queue(11, 11);
  reports.Clear();
  ASSERT_TRUE(SaveDatabase(queue, true));
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Error TNetSendBlocks::Save() fCache.Read data"});
  EXPECT_EQ(ReadFileBytes(db), kPrefix + "\xBB" + U32(3) + "f" + Records(0, 1) + Records(11, 11) +
                                   SectionName(queue, {1, 2, 12}) + U32(0xC0DEC0DE));
  std::vector<std::string> expected = Commands(0, 1);
  expected.push_back(Command(11));
  EXPECT_EQ(Drain(queue), expected);
}

// The user-interface thread queues commands and saves the database while the
// network thread picks, confirms and now and then loses the connection.
TEST_F(SendBlocksTest, TwoThreadsLoseAndDuplicateNothing) {
  constexpr uint32_t kCommands = 3000;
  std::vector<uint32_t> confirmed;
  std::thread network([&] {
    uint32_t picks = 0;
    while (confirmed.size() < kCommands) {
      TNetSendBlocks::TBlock block;
      {
        Game::TCriticalSection::TLock list(Game::Program().SendListLock);
        block = queue.Block();
      }
      if (!block) {
        std::this_thread::yield();
        continue;
      }
      uint32_t sequence;
      std::memcpy(&sequence, block.Data(), 4);
      if (++picks % 7 == 0) {
        Game::TCriticalSection::TLock client(Game::Program().ClientLock);
        queue.CancelSend();
        continue;
      }
      Game::TCriticalSection::TLock client(Game::Program().ClientLock);
      Game::TCriticalSection::TLock list(Game::Program().SendListLock);
      queue.MarkSent();
      confirmed.push_back(sequence);
    }
  });
  for (uint32_t i = 0; i < kCommands; ++i) {
    std::string bytes = U32(i) + std::string(i % 23, 'x');
    {
      Game::TCriticalSection::TLock list(Game::Program().SendListLock);
      queue.AddBlock(MakeSendBlock(bytes));
    }
    if (i % 150 == 0) {
      Game::TCriticalSection::TLock client(Game::Program().ClientLock);
      EXPECT_TRUE(SaveDatabase(queue, true));
    }
    if (i % 40 == 0) std::this_thread::yield();
  }
  network.join();
  ASSERT_EQ(confirmed.size(), kCommands);
  for (uint32_t i = 0; i < kCommands; ++i) ASSERT_EQ(confirmed[i], i);
  EXPECT_EQ(Take(queue), "<none>");
  EXPECT_EQ(counters[0], 0u);
  EXPECT_EQ(counters[1], 0u);
  EXPECT_TRUE(reports.All().empty());
}

// Case: only the block in flight at the save was marked as sent; commands the
// server confirmed after it were sent again after a crash, and commands queued
// after the save were lost.
TEST_F(SendBlocksTest, ARestartSendsOnlyWhatTheServerDidNotConfirm) {
  for (int confirmed = 0; confirmed <= 6; ++confirmed) {
    SCOPED_TRACE(std::to_string(confirmed) + " confirmed after the save");
    ASSERT_TRUE(queue.Init(cacheOut.c_str()));
    std::filesystem::remove(dir.File("SENT.POS"));
    Queue(0, 0);
    EXPECT_EQ(Take(queue), Command(0));  // in flight at the save
    Queue(1, 5);
    ASSERT_TRUE(SaveDatabase(queue, true));
    Queue(6, 7);  // after the save: only in the journal
    for (int i = 0; i < confirmed; ++i) {
      if (i > 0) {
        EXPECT_EQ(Take(queue), Command(i));
      }
      queue.MarkSent();
    }
    // The crash: the next start rebuilds the queue from the database and
    // the journal.
    uint32_t restoredCounters[3];
    TNetSendBlocks restored(&restoredCounters[0], &restoredCounters[1], &restoredCounters[2]);
    ASSERT_TRUE(LoadDatabase(restored));
    EXPECT_EQ(Drain(restored), Commands(confirmed, 7));
  }
  // A section written anew counts from its own first block.
  ASSERT_TRUE(queue.Init(cacheOut.c_str()));
  Queue(10, 13);
  EXPECT_EQ(Take(queue), Command(10));
  queue.MarkSent();
  ASSERT_TRUE(SaveDatabase(queue, true));
  EXPECT_EQ(Take(queue), Command(11));
  queue.MarkSent();
  uint32_t restoredCounters[3];
  TNetSendBlocks restored(&restoredCounters[0], &restoredCounters[1], &restoredCounters[2]);
  ASSERT_TRUE(LoadDatabase(restored));
  EXPECT_EQ(Drain(restored), Commands(12, 13));
}

// Every order whose AddBlock has returned is on disk: a kill at any file step
// of queueing three orders after a save leaves a start that sends the orders
// given so far, each once, in order.
TEST_F(SendBlocksTest, AKillWhileOrdersAreQueuedKeepsEveryOrderGiven) {
  Queue(0, 0);
  EXPECT_EQ(Take(queue), Command(0));
  queue.MarkSent();
  ASSERT_TRUE(SaveDatabase(queue, true));
  const std::string savedDb = ReadFileBytes(db);
  const std::string savedJournal = ReadFileBytes(dir.File("SEND.JNL"));
  auto work = [this] {
    for (int i = 1; i <= 3; ++i) queue.AddBlock(MakeSendBlock(Command(i)));
  };
  auto restore = [&] {
    ASSERT_TRUE(WriteFileBytes(db, savedDb));
    ASSERT_TRUE(WriteFileBytes(dir.File("SEND.JNL"), savedJournal));
  };
  const uint64_t steps = TestSupport::StepsOf(work);
  ASSERT_GT(steps, 0u);
  for (uint64_t n = 1; n <= steps + 1; ++n) {
    SCOPED_TRACE("killed at step " + std::to_string(n));
    restore();
    const bool ended = TestSupport::EndsAtStep(n, work);
    EXPECT_EQ(ended, n <= steps);
    uint32_t restoredCounters[3];
    TNetSendBlocks restored(&restoredCounters[0], &restoredCounters[1], &restoredCounters[2]);
    LoadDatabase(restored);
    const std::vector<std::string> sent = Drain(restored);
    ASSERT_LE(sent.size(), 3u);
    EXPECT_EQ(sent, Commands(1, static_cast<int>(sent.size())));
    if (!ended) {
      EXPECT_EQ(sent, Commands(1, 3));
    }
  }
}

// Sections are named by serials, not by their bytes: the same command queued
// again after the first was confirmed, and a kill between the database's
// rename and the bookkeeping after it, still sends the second once.
TEST_F(SendBlocksTest, TheSameBytesQueuedAgainAreNotTakenForTheConfirmedOnes) {
  Queue(0, 0);
  EXPECT_EQ(Take(queue), Command(0));
  ASSERT_TRUE(SaveDatabase(queue, true));
  queue.MarkSent();
  Queue(0, 0);  // a map refresh asked again, byte for byte
  {
    TFile file(newDb.c_str(), Game::fmCreate | Game::fmBinary);
    ASSERT_TRUE(file.Write("OVNA\x01\x00", kSectionStart) && queue.Save(file) && file.WriteU32(0xC0DEC0DE));
  }
  ASSERT_TRUE(TFile::Rename(newDb.c_str(), db.c_str()));
  // Killed here: CommitBMarker never runs.
  uint32_t restoredCounters[3];
  TNetSendBlocks restored(&restoredCounters[0], &restoredCounters[1], &restoredCounters[2]);
  ASSERT_TRUE(LoadDatabase(restored));
  EXPECT_EQ(Drain(restored), Commands(0, 0));
}

// Confirmations that the disk refused are written once it takes them again,
// without waiting for another confirmation: a kill afterwards sends none of
// the three again.
TEST_F(SendBlocksTest, ConfirmationsTheFullDiskRefusedAreWrittenLater) {
  Queue(0, 2);
  ASSERT_TRUE(SaveDatabase(queue, true));
  {
    TestSupport::FullDisk full;
    EXPECT_EQ(Drain(queue), Commands(0, 2));
  }
  reports.Clear();
  EXPECT_EQ(Take(queue), "<none>");  // the network thread's next look for work
  uint32_t restoredCounters[3];
  TNetSendBlocks restored(&restoredCounters[0], &restoredCounters[1], &restoredCounters[2]);
  ASSERT_TRUE(LoadDatabase(restored));
  EXPECT_EQ(Drain(restored), std::vector<std::string>{});
}

// A confirmation count or serial past every block queued is damage, not news:
// the blocks are sent (again, at worst) rather than dropped.
TEST_F(SendBlocksTest, AConfirmationPastTheQueueIsNotBelieved) {
  // A database written before sections had names, with the SENT.POS of that
  // time claiming five of its two blocks.
  const std::string section = "\xBB" + U32(2) + "f" + Records(0, 1);
  const uint32_t check = Fnv(U32(2) + Records(0, 1));
  std::string sentPos = "OVSP" + U32(check) + U32(5);
  sentPos += U32(Fnv(sentPos));
  ASSERT_TRUE(WriteFileBytes(db, kPrefix + section + U32(0xC0DEC0DE)));
  ASSERT_TRUE(WriteFileBytes(dir.File("SENT.POS"), sentPos));
  ASSERT_TRUE(LoadDatabase(queue));
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Error TNetSendBlocks::Load() SENT.POS claims 5 of 2 blocks"});
  EXPECT_EQ(Drain(queue), Commands(0, 1));

  // The same in the journal: a confirmation of serial 9 of a queue of two.
  ASSERT_TRUE(queue.Init(cacheOut.c_str()));
  Queue(0, 1);
  ASSERT_TRUE(SaveDatabase(queue, true));
  std::string record = "S" + TestSupport::U64(9);
  record += U32(Fnv(record));
  ASSERT_TRUE(WriteFileBytes(dir.File("SEND.JNL"), ReadFileBytes(dir.File("SEND.JNL")) + record));
  reports.Clear();
  uint32_t restoredCounters[3];
  TNetSendBlocks restored(&restoredCounters[0], &restoredCounters[1], &restoredCounters[2]);
  ASSERT_TRUE(LoadDatabase(restored));
  EXPECT_EQ(reports.All(),
            std::vector<std::string>{"Error TNetSendBlocks::Load() confirmation of block 9 past the queue"});
  EXPECT_EQ(Drain(restored), Commands(0, 1));
}

// A section may hold a block no frame can carry (a file from elsewhere): it is
// refused as AddBlock refuses it, and the blocks around it are sent.
TEST_F(SendBlocksTest, ABlockTooLargeForAFrameIsRefusedAtTheLoad) {
  const std::string huge(Game::kMaxFramedBlock + 12, 'h');
  ASSERT_TRUE(WriteFileBytes(
      db, kPrefix + "\xBB" + U32(3) + "f" + Records(0, 0) + Record(huge) + Records(2, 2) + U32(0xC0DEC0DE)));
  ASSERT_TRUE(LoadDatabase(queue));
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Error TNetSendBlocks::Load() block of 1048587 bytes is too "
                                                    "large to send"});
  EXPECT_EQ(Drain(queue), (std::vector<std::string>{Command(0), Command(2)}));
}
