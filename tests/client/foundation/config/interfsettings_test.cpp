/*
 * Loads and saves the interface settings of a game folder and checks the file's text and the
 * values that result. The settings are globals that a load fills from INTERF.INI, with defaults in
 * place of missing or unusable values, and a save writes back.
 */
#include "client/foundation/config/interfsettings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/foundation/base/tfile.h"
#include "support/tempdir.h"

using namespace Game;
using TestSupport::ReadFileBytes;
using TestSupport::TempDir;
using TestSupport::WriteFileBytes;

// The defaults are set before and after each test because the globals would carry one test's
// values into the next.
class InterfaceSettings : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaultInterfaceSettings(); }
  void TearDown() override { SetDefaultInterfaceSettings(); }
  TempDir game;
  std::string File() { return game.File("INTERF.INI"); }
};

TEST_F(InterfaceSettings, ANewGameFolderGetsAnEmptyFileAndTheDefaultsThenTheSaveWritesEveryKeyInOrder) {
  // A value that is not the default shows that loading an empty file resets it.
  DrawFlags = 7;
  LoadInterfaceSettings(game.Path());
  EXPECT_EQ(ReadFileBytes(File()), "");
  EXPECT_EQ(DrawFlags, 200545u);
  SaveInterfaceSettings(game.Path(), 0);
  const std::string text = ReadFileBytes(File());
  EXPECT_EQ(text.substr(0, text.find("[DlgPath]")),
            "[Command]\nFlags=40\nMnrScale=1000\nNeedArrange=1\n"
            "[Scanner]\nDrawFlags=200545\nIdxZoom=6\nGreedStep=500\nScanRange=100\n");
  EXPECT_NE(text.find("[FBattle]\nMove=0\nAttack=0\nSpeed=1"), std::string::npos);
  EXPECT_NE(text.find("[DlgSelfFleets]\nMode=0\nFilter=65535"), std::string::npos);
}

TEST_F(InterfaceSettings, ValuesAreReadWithTheirWidthsAndTheCommandFlagsMadeConsistent) {
  struct Case {
    const char* file;
    uint32_t flags;
    uint8_t pathKinds;
    int32_t zoom;
    int32_t greed;
  } cases[] = {
      {"[Command]\nFlags=1\n[Scanner]\nDrawFlags=5\n[DlgPath]\nFilter=-1\n", 0x29, 255, 6, 500},
      {"[Command]\nFlags=511\n[Scanner]\nDrawFlags=5\nIdxZoom=11\n[DlgPath]\nFilter=3\n", 0x23D & 511, 3, 11, 500},
      // Values a damaged file gives that the map cannot use.
      {"[Command]\nFlags=8\n[Scanner]\nDrawFlags=5\nIdxZoom=12\nGreedStep=0\n", 8, 255, 6, 500},
  };
  // Nothing is reset between cases, so a load must also clear what the last one set: zoom goes 6,
  // 11 and back to 6, as 12 is refused. Flags=1 becomes 0x29 and 511 becomes 0x3D. Filter=-1 is
  // kept in eight bits as 255.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(WriteFileBytes(File(), c.file));
    LoadInterfaceSettings(game.Path());
    EXPECT_EQ(InterfaceFlags, c.flags);
    EXPECT_EQ(PathFilterKinds, c.pathKinds);
    EXPECT_EQ(IdxZoom, c.zoom);
    EXPECT_EQ(GreedStep, c.greed);
    EXPECT_EQ(DrawFlags, 5u);
  }
}

TEST_F(InterfaceSettings, DrawFlagsOfZeroCountsAsNoSettingsAndTheClosingSequenceWritesNothing) {
  // The zero discards the whole file, so the zoom of 2 and speed of 9 are ignored too.
  ASSERT_TRUE(WriteFileBytes(File(), "[Scanner]\nDrawFlags=0\nIdxZoom=2\n[FBattle]\nSpeed=9\n"));
  LoadInterfaceSettings(game.Path());
  EXPECT_EQ(DrawFlags, 200545u);
  EXPECT_EQ(IdxZoom, 6);
  EXPECT_EQ(BattleViewerSpeed, 1);

  // With the file gone, its presence tells whether a save wrote: mode 2 does not, mode 1 does.
  std::filesystem::remove(File());
  SaveInterfaceSettings(game.Path(), 2);
  EXPECT_FALSE(TFile::Exists(File().c_str()));
  SaveInterfaceSettings(game.Path(), 1);
  EXPECT_TRUE(TFile::Exists(File().c_str()));
}
