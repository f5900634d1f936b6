// The repair: the client's own data kept in REPAIR.DAT across a rebuild by the server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/heldobject.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/fleets/fleet.h"
#include "client/session/gamefixture.h"
#include "client/session/repair.h"
#include "platform/ini/inifile.h"

namespace SessionTest {
namespace {

using TestSupport::BegRepairMessage;
using TestSupport::Block;
using TestSupport::DebrisFullInfo;
using TestSupport::EndRepairMessage;

class Repair : public GameFixture {
 protected:
  TListObject* Seven() { return FindObject(TObjectKey::Make(5, 0, galaxy.SectorOf(1200, 3400), 7)); }

  // A loaded game with a debris the player wrote a memo on and a bookmark.
  void MakeGame() {
    OpenGame();
    Feed(DebrisFullInfo(galaxy, 0, 7, 1200, 3400));
    Game::Session().Universe->ProcessUniverse();
    ASSERT_NE(Seven(), nullptr);
    Seven()->Memo = "rich";
    m_Game.Session.ViewBookmarks[0] = {3, {1, 2, 3, 4}};
  }
  // The server's rebuild: begin, the game again, end.
  void RunRepair() {
    Feed(BegRepairMessage());
    Game::Session().Universe->ProcessUniverse();
    EXPECT_TRUE(Server().UniverseState & usRepair);
    EXPECT_TRUE(Server().UniverseState & usLoaded);
    EXPECT_EQ(ObjectCount(), 0u);  // the fresh model of the star map
    m_Game.Session.ViewBookmarks[0] = {};
    Feed(Block({DebrisFullInfo(galaxy, 0, 7, 1200, 3400), EndRepairMessage()}));
    Game::Session().Universe->ProcessUniverse();
    EXPECT_FALSE(Server().UniverseState & usRepair);
  }
};

TEST_F(Repair, WhatOnlyTheClientKnewComesBack) {
  MakeGame();
  entry->SetNeedRepair(1);
  RunRepair();
  ASSERT_NE(Seven(), nullptr);
  EXPECT_STREQ(Seven()->Memo.c_str(), "rich");
  EXPECT_EQ(Game::Session().ViewBookmarks[0].ZoomIndex, 3);
  EXPECT_EQ(entry->NeedRepair, 0);
  EXPECT_TRUE(reports.Has("Common15"));
  EXPECT_TRUE(Server().UniverseState & usDatabaseClean);  // saved after the merge
}

// A dialog, box or menu left open across the rebuild holds keys: what it held
// is not found in the rebuilt world, even where the same key comes back.
TEST_F(Repair, WhatWasHeldBeforeTheRebuildIsNotFoundAfterIt) {
  MakeGame();
  const THeldObject held(Seven());
  ASSERT_EQ(held.Find(), Seven());
  const uint32_t game = GameSerial();
  RunRepair();
  ASSERT_NE(Seven(), nullptr);  // the same key is in the world again
  EXPECT_NE(GameSerial(), game);
  EXPECT_FALSE(held.SameGame());
  EXPECT_EQ(held.Find(), nullptr);
}

TEST_F(Repair, OnlyAFileOfTheSameVersionAndPlayerIsMerged) {
  struct Case {
    size_t offset;  // the byte of REPAIR.DAT changed
    uint8_t value;
    bool merged;
  } cases[] = {
      {0, 0x89, true},   // unchanged
      {1, 0x49, false},  // version part C or D differs
      {0, 0x8A, false},  // version part A differs
      {2, 2, false},     // another player
  };
  for (const Case& c : cases) {
    MakeGame();
    ASSERT_TRUE(Game::Session().Universe->WriteRepairFile());
    Feed(BegRepairMessage());
    Game::Session().Universe->ProcessUniverse();
    std::vector<uint8_t> file = ReadFileBytes(File(kRepairFile));
    ASSERT_GT(file.size(), 3u);
    file[c.offset] = c.value;
    WriteFileBytes(File(kRepairFile), file);
    m_Game.Session.ViewBookmarks[0] = {};
    reports.Clear();
    Feed(Block({DebrisFullInfo(galaxy, 0, 7, 1200, 3400), EndRepairMessage()}));
    Game::Session().Universe->ProcessUniverse();
    ASSERT_NE(Seven(), nullptr);
    EXPECT_EQ(Seven()->Memo.c_str() == std::string("rich"), c.merged) << c.offset << "=" << int(c.value);
    EXPECT_EQ(Game::Session().ViewBookmarks[0].ZoomIndex == 3, c.merged);
    EXPECT_TRUE(reports.Has("Common15"));
    delete Game::Session().Universe;
    fs::remove(File(kDatabaseFile));
  }
}

TEST_F(Repair, AFileThatDoesNotReadWholeMergesNothing) {
  // The player's fleet 21 with a waypoint at the debris: its record keeps the
  // debris as a key, resolved after the part is read.
  auto ownFleet = [this] {
    auto* fleet = new TFleet();
    fleet->Object.IdOwner = 1;
    fleet->Object.IdName = 21;
    fleet->Position = {1300, 3400};
    fleet->Groups.push_back({0, 1, {}});
    fleet->WayPoints.emplace_back();
    fleet->WayPoints[0].SetTarget(Seven());
    return fleet;
  };
  // REPAIR.DAT as the game writes it, with a fleet entry added to the objects
  // part when asked.
  auto repairFile = [&](bool withFleet) {
    TByteWriter out;
    out.U16(DatabaseVersion).U8(1).U32(0xFFFFFFFFu).U32(0);
    out.I32(3).I32(1).I32(2).I32(3).I32(4).Zeros(5 * 20);
    PlayerState().Players->SaveRepair(out);
    const uint32_t sector = galaxy.SectorOf(1200, 3400);
    for (uint32_t i = 0; i < Game::World().ObjectDatabase->SectorTotal(); ++i) {
      if (i != sector) {
        out.U32(0);
        continue;
      }
      out.U32(withFleet ? 2 : 1);
      out.U8(0);
      MakeObjectKey(Seven()).Write(out);
      out.Bytes("rich", 5);
      if (withFleet) {
        std::unique_ptr<TFleet> fleet(ownFleet());
        out.U8(1).U8(otFleet);
        EXPECT_TRUE(fleet->Save(out));
      }
    }
    PlayerState().SelfPlayer->Designs.SaveRepair(out);
    out.U32(5).U32(6);
    return out.Take();
  };
  struct Case {
    const char* what;
    bool withFleet;
    size_t cut;  // bytes taken off the end
    bool merged;
  } cases[] = {
      {"whole", false, 0, true},
      {"short of its last byte", false, 1, false},
      {"naming a fleet the database holds", true, 0, false},
  };
  for (const Case& c : cases) {
    MakeGame();
    Feed(BegRepairMessage());
    Game::Session().Universe->ProcessUniverse();
    Feed(DebrisFullInfo(galaxy, 0, 7, 1200, 3400));
    Game::Session().Universe->ProcessUniverse();
    ASSERT_NE(Seven(), nullptr);
    TFleet* held = ownFleet();
    SectorInsertObject(Game::World().ObjectDatabase->HoldingSector(1300, 3400), held);
    std::vector<uint8_t> file = repairFile(c.withFleet);
    file.resize(file.size() - c.cut);
    WriteFileBytes(File(kRepairFile), file);
    m_Game.Session.ViewBookmarks[0] = {};
    reports.Clear();
    Feed(EndRepairMessage());
    Game::Session().Universe->ProcessUniverse();
    EXPECT_EQ(Seven()->Memo.c_str() == std::string("rich"), c.merged) << c.what;
    EXPECT_EQ(Game::Session().ViewBookmarks[0].ZoomIndex == 3, c.merged) << c.what;
    EXPECT_EQ(Game::World().ObjectDatabase->PendingRelations(), 0u) << c.what;
    EXPECT_TRUE(reports.Has("Common15")) << c.what;
    delete Game::Session().Universe;
    fs::remove(File(kDatabaseFile));
  }
}

TEST_F(Repair, ABeginWithoutAGameWritesNoFileAndStillBuildsTheGame) {
  fs::remove(StarMapPath());
  new TUniverse(entry, true, model);
  Game::Session().Universe->Received().Init(File(kReceiveCacheFile).c_str());
  WriteStarMap();
  m_Game.Session.Universe->Registration.StarMapId = galaxy.generation;
  Platform::TIniFile(File("INTERF.INI")).WriteString("Scanner", "IdxZoom", "20");
  Platform::TIniFile(File("INTERF.INI")).WriteString("Scanner", "GreedStep", "0");
  Feed(BegRepairMessage());
  Game::Session().Universe->ProcessUniverse();
  EXPECT_FALSE(fs::exists(File(kRepairFile)));
  EXPECT_EQ(Server().UniverseState & (usLoaded | usRepair), usLoaded | usRepair);
  // A damaged settings file is mended as it is read.
  EXPECT_EQ(IdxZoom, 6);
  EXPECT_EQ(GreedStep, 500);
}

TEST_F(Repair, ARepairFileThatCannotBeCreatedShowsTheCreateText) {
  MakeGame();
  fs::create_directories(File(kRepairFile));  // a folder in its place
  EXPECT_FALSE(Game::Session().Universe->WriteRepairFile());
  EXPECT_TRUE(reports.Has("Cannot write the file " + File(kRepairFile) + ": an error of the system"));
}

TEST_F(Repair, ClosingWithUnsavedChangesWritesTheRepairFile) {
  MakeGame();
  ASSERT_FALSE(Server().UniverseState & usDatabaseClean);
  delete Game::Session().Universe;
  EXPECT_TRUE(fs::exists(File(kRepairFile)));
  EXPECT_EQ(Game::Session().Universe, nullptr);
  EXPECT_EQ(Server().UniverseState, 0);
}

}  // namespace
}  // namespace SessionTest
