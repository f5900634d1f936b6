#include "client/foundation/net/netistream.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/foundation/base/tstring.h"
#include "client/foundation/text/labels.h"
#include "support/bytes.h"
#include "support/capturedreports.h"
#include "support/filefaults.h"
#include "support/tempdir.h"

#include <sys/resource.h>

using Game::TNetIStream;
using TestSupport::ReadFileBytes;
using TestSupport::U16;
using TestSupport::U32;
using TestSupport::WriteFileBytes;

namespace {

TNetIStream::TBlock* MakeBlock(const std::string& bytes) {
  uint8_t* data = new uint8_t[bytes.size()];
  std::memcpy(data, bytes.data(), bytes.size());
  return new TNetIStream::TBlock(data, static_cast<uint32_t>(bytes.size()));
}

std::string ReadBytes(TNetIStream& stream, uint32_t n) {
  std::string out(n, '\0');
  if (!stream.Read(out.data(), n)) return "<failed>";
  return out;
}

class NetIStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(stream.Init(cache.c_str())); }

  TestSupport::TempDir dir;
  std::string cache = dir.File("CACHE.IN");
  TestSupport::CapturedReports reports{Game::Program()};
  TNetIStream stream;
};

const char* const kBadOffset = "Error TNetIStream::Read() bad read offset";
const char* const kBadParameters = "Warning TNetIStream::Read() bad out parameters";

}  // namespace

TEST_F(NetIStreamTest, ReadsExactSizesAndFreesUsedBlocks) {
  stream.AddBlock(MakeBlock("0123456789"), 1);
  EXPECT_EQ(ReadBytes(stream, 4), "0123");
  // Past the end of the block: reported, nothing consumed.
  EXPECT_EQ(ReadBytes(stream, 7), "<failed>");
  EXPECT_EQ(reports.All(), std::vector<std::string>{kBadOffset});
  EXPECT_EQ(stream.Offset(), 4u);
  EXPECT_EQ(ReadBytes(stream, 6), "456789");
  EXPECT_TRUE(stream.IsEmpty());
  EXPECT_EQ(stream.Offset(), 0u);
  // Empty: false without a report.
  EXPECT_EQ(ReadBytes(stream, 1), "<failed>");
  EXPECT_EQ(reports.All().size(), 1u);
  // The chain was fully reset: a new block is read from its start.
  stream.AddBlock(MakeBlock("ab"), 2);
  stream.AddBlock(MakeBlock("cd"), 2);
  EXPECT_EQ(ReadBytes(stream, 2), "ab");
  EXPECT_EQ(ReadBytes(stream, 2), "cd");
  EXPECT_TRUE(stream.IsEmpty());

  char c;
  EXPECT_FALSE(stream.Read(&c, 0));
  EXPECT_FALSE(stream.Read(nullptr, 1));
  EXPECT_EQ(reports.All(), (std::vector<std::string>{kBadOffset, kBadParameters, kBadParameters}));
}

TEST_F(NetIStreamTest, SkipBlockDropsTheRestOfTheHeadBlock) {
  stream.AddBlock(MakeBlock("abcdef"), 1);
  stream.AddBlock(MakeBlock("gh"), 1);
  EXPECT_EQ(stream.Count(), 2u);
  EXPECT_EQ(ReadBytes(stream, 2), "ab");
  stream.SkipBlock();
  EXPECT_EQ(stream.Count(), 1u);
  EXPECT_EQ(stream.Offset(), 0u);
  EXPECT_EQ(ReadBytes(stream, 2), "gh");
  stream.AddBlock(MakeBlock("ij"), 1);
  stream.SkipBlock();
  EXPECT_TRUE(stream.IsEmpty());
  stream.SkipBlock();  // nothing left: no effect
  stream.AddBlock(MakeBlock("kl"), 1);
  EXPECT_EQ(ReadBytes(stream, 2), "kl");
}

TEST_F(NetIStreamTest, SkipConsumesAsReadDoesAndReportsUnderItsOwnName) {
  stream.AddBlock(MakeBlock("abcdef"), 1);
  stream.AddBlock(MakeBlock("gh"), 1);
  EXPECT_TRUE(stream.Skip(2));
  EXPECT_EQ(stream.Offset(), 2u);
  // Past the end of the head block: reported, nothing consumed.
  EXPECT_FALSE(stream.Skip(5));
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Error TNetIStream::Skip() bad read offset"});
  EXPECT_EQ(stream.Offset(), 2u);
  // The rest of the block: the next read starts the next block.
  EXPECT_TRUE(stream.Skip(4));
  EXPECT_EQ(stream.Offset(), 0u);
  EXPECT_EQ(ReadBytes(stream, 2), "gh");
  EXPECT_FALSE(stream.Skip(1));  // empty: false without a report
  EXPECT_EQ(reports.All().size(), 1u);
}

TEST_F(NetIStreamTest, ReadStringStopsAtNulAndAt511Characters) {
  const std::string longest(511, 'a');
  stream.AddBlock(MakeBlock(longest + '\0' + "xy" + '\0' + std::string(1, '\0')), 1);
  Game::TString text;
  ASSERT_TRUE(stream.ReadString(text));
  EXPECT_EQ(std::string(text.c_str()), longest);
  ASSERT_TRUE(stream.ReadString(text));
  EXPECT_EQ(std::string(text.c_str()), "xy");
  ASSERT_TRUE(stream.ReadString(text));
  EXPECT_EQ(std::string(text.c_str()), "");
  EXPECT_TRUE(stream.IsEmpty());

  stream.AddBlock(MakeBlock(std::string(512, 'b') + '\0'), 1);
  EXPECT_FALSE(stream.ReadString(text));
  EXPECT_EQ(stream.Offset(), 512u);  // the bytes read stay consumed
  // A block that ends before the NUL.
  stream.SkipBlock();
  stream.AddBlock(MakeBlock("abc"), 1);
  EXPECT_FALSE(stream.ReadString(text));
  EXPECT_TRUE(reports.All().empty());
}

TEST_F(NetIStreamTest, JournalsEveryBlockInTheCacheFile) {
  EXPECT_EQ(ReadFileBytes(cache), std::string(10, '\0'));
  stream.AddBlock(MakeBlock("AAAAA"), 3);
  stream.AddBlock(MakeBlock("BBBBBBB"), 4);
  const std::string expected = U32(2) + U16(4) + U32(0) + U32(5) + "AAAAA" + U32(7) + "BBBBBBB";
  EXPECT_EQ(ReadFileBytes(cache), expected);
  EXPECT_EQ(expected.size(), 30u);
  EXPECT_EQ(stream.Tag(), 4);
  EXPECT_EQ(stream.Count(), 2u);

  // Empty blocks are refused and leave memory and file alone.
  uint8_t* noBytes = new uint8_t[1];
  stream.AddBlock(new TNetIStream::TBlock(noBytes, 0), 9);
  stream.AddBlock(new TNetIStream::TBlock(nullptr, 5), 9);
  stream.AddBlock(nullptr, 9);
  EXPECT_EQ(reports.All(), std::vector<std::string>(3, "Warning TNetIStream::AddBlock() block is empty"));
  EXPECT_EQ(ReadFileBytes(cache), expected);
  EXPECT_EQ(stream.Tag(), 4);
  EXPECT_EQ(stream.Count(), 2u);

  // Reading does not touch the journal: only Save rewrites it.
  EXPECT_EQ(ReadBytes(stream, 5), "AAAAA");
  EXPECT_EQ(ReadFileBytes(cache), expected);
}

TEST_F(NetIStreamTest, SaveKeepsUnreadBlocksAndLoadResumesThere) {
  stream.AddBlock(MakeBlock(U32(11) + U32(12)), 7);
  stream.AddBlock(MakeBlock(U32(21)), 7);
  stream.AddBlock(MakeBlock(U32(31)), 8);
  EXPECT_EQ(ReadBytes(stream, 4), U32(11));
  ASSERT_TRUE(stream.Save());
  EXPECT_EQ(ReadFileBytes(cache),
            U32(3) + U16(8) + U32(4) + U32(8) + U32(11) + U32(12) + U32(4) + U32(21) + U32(4) + U32(31));

  // A restart: a fresh stream picks up where the saved one stood.
  TNetIStream restored;
  ASSERT_TRUE(restored.Load(cache.c_str()));
  EXPECT_EQ(restored.Count(), 3u);
  EXPECT_EQ(restored.Tag(), 8);
  EXPECT_EQ(restored.Offset(), 4u);
  EXPECT_EQ(ReadBytes(restored, 4), U32(12));
  EXPECT_EQ(ReadBytes(restored, 4), U32(21));

  // Everything read: the journal is only the header with tag and offset.
  EXPECT_EQ(ReadBytes(restored, 4), U32(31));
  ASSERT_TRUE(restored.Save());
  EXPECT_EQ(ReadFileBytes(cache), U32(0) + U16(8) + U32(0));
  EXPECT_TRUE(reports.All().empty());
}

TEST_F(NetIStreamTest, CacheFileCreationAndFailures) {
  // CreateCache keeps an existing journal; Init starts a fresh one.
  ASSERT_TRUE(WriteFileBytes(cache, "kept"));
  EXPECT_TRUE(stream.CreateCache(cache.c_str()));
  EXPECT_EQ(ReadFileBytes(cache), "kept");
  stream.AddBlock(MakeBlock("x"), 5);
  ASSERT_TRUE(stream.Init(cache.c_str()));
  EXPECT_EQ(ReadFileBytes(cache), std::string(10, '\0'));
  EXPECT_TRUE(stream.IsEmpty());
  EXPECT_EQ(stream.Count(), 0u);
  EXPECT_EQ(stream.Tag(), 0);

  const std::string nowhere = dir.File("missing/CACHE.IN");
  EXPECT_FALSE(stream.CreateCache(nowhere.c_str()));
  EXPECT_FALSE(stream.Load(nowhere.c_str()));
  EXPECT_EQ(reports.All(), std::vector<std::string>(2, "Error create cache " + nowhere));

  // A journal that cannot be written never costs the block in memory.
  reports.Clear();
  stream.AddBlock(MakeBlock("kept"), 6);
  EXPECT_EQ(reports.All(), std::vector<std::string>{"Error open cache " + nowhere});
  EXPECT_EQ(ReadBytes(stream, 4), "kept");
  EXPECT_FALSE(stream.Save());
}

TEST_F(NetIStreamTest, DamagedJournalKeepsTheBlocksBeforeTheDamage) {
  Game::lblFileErrorF[8] = "Received %s damaged, kept as %s";
  const std::string a = U32(5) + "AAAAA";
  const std::string b = U32(3) + "BBB";
  struct Case {
    const char* name;
    std::string file;
    bool loads;
    std::vector<std::string> kept;  // the blocks' data, in order
    uint32_t offset;
  };
  const Case cases[] = {
      {"intact", U32(2) + U16(9) + U32(2) + a + b, true, {"AAAAA", "BBB"}, 2},
      {"fewer blocks than counted", U32(3) + U16(9) + U32(2) + a + b, false, {"AAAAA", "BBB"}, 2},
      {"size past the end", U32(2) + U16(9) + U32(0) + a + U32(1000) + "BBB", false, {"AAAAA"}, 0},
      {"huge size", U32(2) + U16(9) + U32(0) + a + U32(0xFFFFFFFF) + "BBB", false, {"AAAAA"}, 0},
      {"empty block", U32(1) + U16(9) + U32(0) + U32(0), false, {}, 0},
      {"offset past the first block", U32(2) + U16(9) + U32(5) + a + b, false, {"AAAAA", "BBB"}, 0},
      {"offset without blocks", U32(0) + U16(9) + U32(1), false, {}, 0},
      {"short header", U32(1) + U16(9), false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports.Clear();
    ASSERT_TRUE(WriteFileBytes(cache, c.file));
    TNetIStream restored;
    EXPECT_EQ(restored.Load(cache.c_str()), c.loads);
    if (c.loads) {
      EXPECT_TRUE(reports.All().empty());
    } else {
      // Said in the player's language; the file as it was is kept aside.
      EXPECT_EQ(reports.All(), std::vector<std::string>{"Received " + cache + " damaged, kept as " + cache + ".BAD"});
      EXPECT_EQ(ReadFileBytes(cache + ".BAD"), c.file);
    }
    EXPECT_EQ(restored.Count(), c.kept.size());
    EXPECT_EQ(restored.Offset(), c.offset);
    // A block appended now is read back behind the ones kept, at the next
    // start too.
    restored.AddBlock(MakeBlock("ZZ"), 4);
    TNetIStream again;
    EXPECT_TRUE(again.Load(cache.c_str()));
    for (TNetIStream* s : {&restored, &again}) {
      for (size_t i = 0; i < c.kept.size(); ++i) {
        uint32_t start = i == 0 ? c.offset : 0;
        EXPECT_EQ(ReadBytes(*s, static_cast<uint32_t>(c.kept[i].size()) - start), c.kept[i].substr(start));
      }
      EXPECT_EQ(ReadBytes(*s, 2), "ZZ");
      EXPECT_TRUE(s->IsEmpty());
    }
    std::filesystem::remove(cache + ".BAD");
  }
  Game::lblFileErrorF[8] = "";
}

TEST_F(NetIStreamTest, NetworkThreadAppendsWhileTheReaderDrains) {
  constexpr uint32_t kBlocks = 400;
  std::thread network([this] {
    for (uint32_t i = 0; i < kBlocks; ++i)
      stream.AddBlock(MakeBlock(U32(i) + U32(i * 3)), static_cast<uint16_t>(i & 0xFFF));
  });
  std::vector<uint32_t> seen;
  while (seen.size() < kBlocks) {
    if (stream.IsEmpty()) {
      std::this_thread::yield();
      continue;
    }
    uint32_t first = 0;
    uint32_t second = 0;
    ASSERT_TRUE(stream.Read(&first, 4));
    ASSERT_TRUE(stream.Read(&second, 4));
    ASSERT_EQ(second, first * 3);
    seen.push_back(first);
  }
  network.join();
  for (uint32_t i = 0; i < kBlocks; ++i) ASSERT_EQ(seen[i], i);
  const std::string file = ReadFileBytes(cache);
  EXPECT_EQ(file.substr(0, 6), U32(kBlocks) + U16((kBlocks - 1) & 0xFFF));
  EXPECT_EQ(file.size(), 10u + kBlocks * 12u);
}

// The disk fills up in the middle of an append: the part of the block that made
// it into the journal must not be taken, after the next append, for a block;
// nor may a later block go behind the gap, where it would be taken for the
// missing one (a point in the journal is named by a block's place).
TEST_F(NetIStreamTest, FailedAppendLeavesNoPartOfTheBlockInTheJournal) {
  stream.AddBlock(MakeBlock("AAAAA"), 1);
  const std::string expected = U32(1) + U16(1) + U32(0) + U32(5) + "AAAAA";
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit tight = old;
        tight.rlim_cur = 19 + 6;  // the next size field and 2 of its 10 bytes
        setrlimit(RLIMIT_FSIZE, &tight);
        stream.AddBlock(MakeBlock("BBBBBBBBBB"), 2);
        setrlimit(RLIMIT_FSIZE, &old);
        stream.AddBlock(MakeBlock("CCCC"), 3);
        TNetIStream restored;
        const bool loaded = restored.Load(cache.c_str());
        std::string first(5, '\0');
        const bool same = ReadFileBytes(cache) == expected && loaded && restored.Read(first.data(), 5) &&
                          first == "AAAAA" && restored.IsEmpty();
        // The block stays in memory all the same.
        const bool inMemory =
            ReadBytes(stream, 5) == "AAAAA" && ReadBytes(stream, 10) == "BBBBBBBBBB" && ReadBytes(stream, 4) == "CCCC";
        if (!same || !inMemory) {
          for (unsigned char c : ReadFileBytes(cache)) std::fprintf(stderr, "%02x ", c);
          std::fprintf(stderr, "loaded %d in memory %d\n", loaded, inMemory);
        }
        std::fflush(stderr);
        std::_Exit(same && inMemory ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// An append stopped at any of its file steps, by a kill or by a full disk:
// the next start finds the blocks before it, and a block appended then is
// read back after them. (Killed after the block but before the count, the
// block stayed past the count; the next append went behind it and the start
// after read the stale block in its place.)
TEST_F(NetIStreamTest, AnAppendStoppedAtAnyStepLeavesTheJournalAppendable) {
  stream.AddBlock(MakeBlock("AAAAA"), 1);
  const std::string before = ReadFileBytes(cache);
  // The first append of a started client, which opens the file as well.
  uint64_t steps = 0;
  {
    TNetIStream first;
    ASSERT_TRUE(first.Load(cache.c_str()));
    steps = TestSupport::StepsOf([&] { first.AddBlock(MakeBlock("BBBBBBBBBB"), 2); });
  }
  ASSERT_GE(steps, 3u);
  for (const bool kill : {true, false}) {
    for (uint64_t n = 1; n <= steps; ++n) {
      SCOPED_TRACE(std::string(kill ? "killed" : "full disk") + " at step " + std::to_string(n));
      ASSERT_TRUE(WriteFileBytes(cache, before));
      if (kill) {
        std::unique_ptr<TNetIStream> started;
        EXPECT_TRUE(TestSupport::EndsAtStep(
            n, [&] { started->AddBlock(MakeBlock("BBBBBBBBBB"), 2); },
            [&] {
              started = std::make_unique<TNetIStream>();
              started->Load(cache.c_str());
            }));
      } else {
        TNetIStream writer;
        ASSERT_TRUE(writer.Load(cache.c_str()));
        TestSupport::FailingStep full(n);
        EXPECT_TRUE(writer.AddBlock(MakeBlock("BBBBBBBBBB"), 2));
      }
      {
        TNetIStream started;
        ASSERT_TRUE(started.Load(cache.c_str()));
        EXPECT_EQ(started.Count(), 1u);
        EXPECT_TRUE(started.AddBlock(MakeBlock("CCCC"), 3));
      }
      TNetIStream again;
      EXPECT_TRUE(again.Load(cache.c_str()));
      EXPECT_EQ(again.Count(), 2u);
      EXPECT_EQ(ReadBytes(again, 5), "AAAAA");
      EXPECT_EQ(ReadBytes(again, 4), "CCCC");
      EXPECT_TRUE(again.IsEmpty());
    }
  }
}

// Appends keep the journal open from one block to the next, and still go to
// the file at the path when another has taken its place (a save renames its
// new journal over it) or none is there any more. (Written through a handle
// of the file replaced, a block went nowhere a start would read it.)
TEST_F(NetIStreamTest, AppendsFollowTheFileAtThePath) {
  struct TCase {
    const char* name;
    std::function<void()> between;
    std::string after;  // what the next start reads back, in order
    bool refused;       // the file is gone: the append is reported, the block kept in memory
  };
  const std::vector<TCase> cases = {
      {"a save between", [&] { ASSERT_TRUE(stream.Save()); }, "AAAABBBB", false},
      {"replaced by a rename",
       [&] {
         ASSERT_TRUE(WriteFileBytes(cache + ".other", ReadFileBytes(cache)));
         std::filesystem::rename(cache + ".other", cache);
       },
       "AAAABBBB", false},
      {"removed", [&] { std::filesystem::remove(cache); }, "", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(stream.Init(cache.c_str()));
    reports.Clear();
    stream.AddBlock(MakeBlock("AAAA"), 1);
    c.between();
    EXPECT_TRUE(stream.AddBlock(MakeBlock("BBBB"), 2));
    EXPECT_EQ(reports.All(),
              c.refused ? std::vector<std::string>{"Error open cache " + cache} : std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(stream, 4), "AAAA");
    EXPECT_EQ(ReadBytes(stream, 4), "BBBB");
    if (c.refused) {
      EXPECT_FALSE(std::filesystem::exists(cache));
      continue;
    }
    TNetIStream started;
    ASSERT_TRUE(started.Load(cache.c_str()));
    std::string read;
    while (!started.IsEmpty()) read += ReadBytes(started, 4);
    EXPECT_EQ(read, c.after);
  }
}

// The disk fills up while the journal is rewritten: the old journal stays
// whole (the rewrite goes to a file beside it), so no block not yet applied
// is lost, and the next block is appended to it. (Rewritten in place, the
// journal lost the blocks the failed write did not reach.)
TEST_F(NetIStreamTest, FailedSaveLeavesTheOldJournalWhole) {
  stream.AddBlock(MakeBlock("AAAAA"), 1);
  stream.AddBlock(MakeBlock("BBBBBBBBBB"), 1);
  stream.AddBlock(MakeBlock("CC"), 2);
  ASSERT_EQ(ReadBytes(stream, 2), "AA");
  const std::string before = ReadFileBytes(cache);
  const std::string journal =
      U32(4) + U16(3) + U32(0) + U32(5) + "AAAAA" + U32(10) + "BBBBBBBBBB" + U32(2) + "CC" + U32(4) + "DDDD";
  for (uint32_t room : {10u + 9u + 6u, 10u + 3u, 6u}) {
    SCOPED_TRACE(room);
    EXPECT_EXIT(
        {
          WriteFileBytes(cache, before);  // as the earlier case found it
          std::signal(SIGXFSZ, SIG_IGN);
          rlimit old{};
          getrlimit(RLIMIT_FSIZE, &old);
          rlimit tight = old;
          tight.rlim_cur = room;
          setrlimit(RLIMIT_FSIZE, &tight);
          const bool saved = stream.Save();
          setrlimit(RLIMIT_FSIZE, &old);
          stream.AddBlock(MakeBlock("DDDD"), 3);
          TNetIStream restored;
          const bool loaded = restored.Load(cache.c_str());
          const bool same = !saved && ReadFileBytes(cache) == journal && loaded && restored.Count() == 4 &&
                            ReadBytes(restored, 5) == "AAAAA";
          if (!same) {
            for (unsigned char b : ReadFileBytes(cache)) std::fprintf(stderr, "%02x ", b);
            std::fprintf(stderr, "saved %d loaded %d\n", saved, loaded);
          }
          std::fflush(stderr);
          std::_Exit(same ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
  // Room enough: the very bytes of a journal written in one go.
  ASSERT_TRUE(stream.Save());
  EXPECT_EQ(ReadFileBytes(cache), U32(3) + U16(2) + U32(2) + U32(5) + "AAAAA" + U32(10) + "BBBBBBBBBB" + U32(2) + "CC");
}

// Every block keeps its serial number through saves and loads, so a point in
// the journal names the same message after a restart; a journal started anew
// starts a lineage no earlier point belongs to.
TEST_F(NetIStreamTest, PointsInTheJournalSurviveSavesAndLoads) {
  const Game::TJournalPos start = stream.Position();
  ASSERT_TRUE(start.Known());
  EXPECT_EQ(start.Serial, 0u);
  stream.AddBlock(MakeBlock("AAAA"), 1);
  stream.AddBlock(MakeBlock("BBBBBB"), 1);
  stream.AddBlock(MakeBlock("CC"), 1);
  ASSERT_EQ(ReadBytes(stream, 4), "AAAA");
  ASSERT_EQ(ReadBytes(stream, 2), "BB");
  const Game::TJournalPos at = stream.Position();
  EXPECT_EQ(at.Serial, 1u);
  EXPECT_EQ(at.Offset, 2u);
  ASSERT_TRUE(stream.Save());

  TNetIStream restored;
  ASSERT_TRUE(restored.Load(cache.c_str()));
  EXPECT_EQ(restored.Position(), at);
  EXPECT_TRUE(restored.IsReplayed(at));
  ASSERT_EQ(ReadBytes(restored, 4), "BBBB");
  EXPECT_EQ(restored.Position().Serial, 2u);
  restored.AddBlock(MakeBlock("DD"), 1);  // arrives after the start: not handed over again
  ASSERT_EQ(ReadBytes(restored, 2), "CC");
  EXPECT_FALSE(restored.IsReplayed(restored.Position()));
  EXPECT_EQ(restored.Position().Serial, 3u);
  EXPECT_TRUE(start.Before(restored.Position()));

  ASSERT_TRUE(restored.Init(cache.c_str()));
  EXPECT_NE(restored.Position().Lineage, at.Lineage);
  EXPECT_FALSE(at.Before(restored.Position()));
  EXPECT_FALSE(restored.Position().Before(at));
}

// A save whose database rename is the point of no return: stopped before
// it, the old journal stays; stopped after it, the next start puts the new
// journal in place, so the blocks the database holds are not handed over again.
TEST_F(NetIStreamTest, ASaveStoppedAroundItsCommitEndsAtTheNextStart) {
  stream.AddBlock(MakeBlock("AAAA"), 1);
  stream.AddBlock(MakeBlock("BB"), 1);
  ASSERT_EQ(ReadBytes(stream, 4), "AAAA");
  const std::string before = ReadFileBytes(cache);
  for (bool committed : {false, true}) {
    SCOPED_TRACE(committed);
    ASSERT_TRUE(WriteFileBytes(cache, before));
    EXPECT_FALSE(stream.Save([] { return Game::TSaveCommit::Stopped; }));
    EXPECT_EQ(ReadFileBytes(cache), before);
    TNetIStream::FinishSave(cache.c_str(), committed);
    TNetIStream restored;
    ASSERT_TRUE(restored.Load(cache.c_str()));
    EXPECT_EQ(ReadBytes(restored, committed ? 2 : 4), committed ? "BB" : "AAAA");
    EXPECT_FALSE(std::filesystem::exists(cache + ".NEW"));
  }
}

// A server that sends faster than the game takes it in, or more than the
// journal takes between two rewrites, has its block refused whole, and the
// journal goes back to its last rewrite on disk, so that no later start
// reloads the flood; room made by reading or by a rewrite takes blocks again.
TEST_F(NetIStreamTest, BlocksPastTheQueueOrTheJournalBoundAreRefusedWhole) {
  // Unread bytes at most 20; the journal grows by at most 40 bytes.
  stream.SetLimits(20, 40);
  const struct {
    const char* what;
    std::string block;
    bool taken;
    uint64_t queued;  // unread bytes afterwards
  } steps[] = {
      {"fits", std::string(12, 'a'), true, 12},
      {"exactly to the queue's bound", std::string(8, 'b'), true, 20},
      {"one byte past it", "c", false, 20},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(stream.AddBlock(MakeBlock(step.block), 5), step.taken) << step.what;
    EXPECT_EQ(stream.QueuedBytes(), step.queued) << step.what;
  }
  EXPECT_EQ(stream.Count(), 2u);
  EXPECT_EQ(ReadFileBytes(cache), U32(0) + U16(5) + U32(0));  // back to the fresh journal

  // The rewrite after a database save keeps the unread block; the journal
  // counts from there.
  EXPECT_EQ(ReadBytes(stream, 12), std::string(12, 'a'));
  ASSERT_TRUE(stream.Save());
  const std::string saved = ReadFileBytes(cache);
  EXPECT_EQ(saved, U32(1) + U16(5) + U32(0) + U32(8) + std::string(8, 'b'));
  EXPECT_TRUE(stream.AddBlock(MakeBlock(std::string(8, 'e')), 6));
  EXPECT_TRUE(stream.AddBlock(MakeBlock(std::string(4, 'f')), 7));
  EXPECT_EQ(stream.QueuedBytes(), 20u);
  EXPECT_EQ(ReadBytes(stream, 8), std::string(8, 'b'));
  EXPECT_EQ(ReadBytes(stream, 8), std::string(8, 'e'));
  EXPECT_EQ(ReadBytes(stream, 4), std::string(4, 'f'));
  // Read, the blocks make room in memory, but the journal holds 12 + 8 of
  // its 40 bytes since the save.
  EXPECT_FALSE(stream.AddBlock(MakeBlock(std::string(17, 'g')), 8));
  EXPECT_EQ(ReadFileBytes(cache).substr(10), saved.substr(10));
  EXPECT_TRUE(reports.All().empty());

  // A start's own backlog counts against neither bound: three blocks of 12
  // reloaded, and the server's next block is taken.
  TNetIStream::SetDefaultLimits(20, 40);
  ASSERT_TRUE(WriteFileBytes(cache, U32(3) + U16(5) + U32(0) + U32(12) + std::string(12, 'x') + U32(12) +
                                        std::string(12, 'y') + U32(12) + std::string(12, 'z')));
  TNetIStream restored;
  TNetIStream::SetDefaultLimits(TNetIStream::kQueueLimit, TNetIStream::kJournalLimit);
  ASSERT_TRUE(restored.Load(cache.c_str()));
  EXPECT_TRUE(restored.AddBlock(MakeBlock(std::string(16, 'n')), 6));
  EXPECT_EQ(restored.QueuedBytes(), 52u);
}

// A CACHE.POS whose first serial leaves no room to number the file's blocks
// (2^64 - 1 would wrap round to 0 at the next one) is taken as damaged: the
// blocks loaded are marked as seen before, and the serials go on from them.
TEST_F(NetIStreamTest, AFirstSerialAtTheTopIsNotBelieved) {
  std::string pos = "OVJP" + U32(0x1234) + U32(0) + U32(0xFFFFFFFF) + U32(0xFFFFFFFF);
  uint32_t check = 2166136261u;
  for (unsigned char c : pos) check = (check ^ c) * 16777619u;
  pos += U32(check);
  ASSERT_TRUE(WriteFileBytes(dir.File("CACHE.POS"), pos));
  ASSERT_TRUE(WriteFileBytes(cache, U32(2) + U16(1) + U32(0) + U32(2) + "AA" + U32(2) + "BB"));
  TNetIStream restored;
  ASSERT_TRUE(restored.Load(cache.c_str()));
  EXPECT_NE(restored.Position().Lineage, 0x1234u);
  EXPECT_TRUE(restored.IsReplayed(restored.Position()));
  EXPECT_EQ(ReadBytes(restored, 2), "AA");
  EXPECT_TRUE(restored.IsReplayed(restored.Position()));
  EXPECT_EQ(ReadBytes(restored, 2), "BB");
  EXPECT_EQ(restored.Position().Serial, 2u);
}

// The database keeps where its journal starts: a start without a CACHE.POS
// it can believe goes by that (and writes CACHE.POS again); only a lineage
// begun after the save, at serial 0, is newer than the database's word.
TEST_F(NetIStreamTest, TheDatabasesMarkNamesTheJournalWhenCachePosCannotBeBelieved) {
  stream.AddBlock(MakeBlock("AA"), 1);
  stream.AddBlock(MakeBlock("BB"), 1);
  ASSERT_EQ(ReadBytes(stream, 2), "AA");
  const std::string mark = stream.StartMark();
  const Game::TJournalPos saved =
      TNetIStream::ReadStartMark(reinterpret_cast<const uint8_t*>(mark.data()), mark.size());
  ASSERT_TRUE(saved.Known());
  EXPECT_EQ(saved.Serial, 1u);
  ASSERT_TRUE(stream.Save());
  const std::string pos = dir.File("CACHE.POS");
  const std::string kept = ReadFileBytes(pos);
  TestSupport::TempDir elsewhere;
  TNetIStream other;
  ASSERT_TRUE(other.Init(elsewhere.File("CACHE.IN").c_str()));
  const std::string fresh = ReadFileBytes(elsewhere.File("CACHE.POS"));
  other.AddBlock(MakeBlock("X"), 1);
  ASSERT_EQ(ReadBytes(other, 1), "X");
  ASSERT_TRUE(other.Save());
  const std::string foreign = ReadFileBytes(elsewhere.File("CACHE.POS"));
  std::string flipped = kept;
  flipped[12] ^= 1;
  const struct {
    const char* what;
    std::string bytes;  // empty: no file
    bool databaseWins;
  } cases[] = {
      {"as saved", kept, true},
      {"missing", "", true},
      {"damaged", flipped, true},
      {"another journal's", foreign, true},
      {"a lineage begun after the save", fresh, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(pos);
    if (!c.bytes.empty()) {
      ASSERT_TRUE(WriteFileBytes(pos, c.bytes));
    }
    TNetIStream restored;
    ASSERT_TRUE(restored.Load(cache.c_str(), saved));
    const Game::TJournalPos at = restored.Position();
    if (c.databaseWins) {
      EXPECT_EQ(at, saved);
      EXPECT_EQ(ReadFileBytes(pos), kept);
    } else {
      EXPECT_NE(at.Lineage, saved.Lineage);
      EXPECT_EQ(at.Serial, 0u);
    }
    EXPECT_TRUE(restored.IsReplayed(at));
    EXPECT_EQ(ReadBytes(restored, 2), "BB");
  }
  // A database without the mark leaves CACHE.POS its say.
  ASSERT_TRUE(WriteFileBytes(pos, foreign));
  TNetIStream restored;
  ASSERT_TRUE(restored.Load(cache.c_str()));
  EXPECT_NE(restored.Position().Lineage, saved.Lineage);
}
