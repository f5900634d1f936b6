// A game of its own, a game folder and a language folder for the event and
// mail store, with the clock, the year length and the settings the store
// reads; the settings outside the game are put back after the test.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/mail/mailfilter.h"
#include "client/model/mail/mailstate.h"
#include "client/model/mail/usermail.h"
#include "client/model/players/tech/racedefinition.h"
#include "support/capturedreports.h"
#include "support/freshgame.h"
#include "support/tempdir.h"

namespace MailTest {

using Bytes = std::vector<uint8_t>;

inline Bytes FileBytes(const std::string& path) {
  const std::string s = TestSupport::ReadFileBytes(path);
  return Bytes(s.begin(), s.end());
}
inline void PutFile(const std::string& path, const Bytes& bytes) {
  ASSERT_TRUE(TestSupport::WriteFileBytes(path, std::string(bytes.begin(), bytes.end())));
}

// An event of a template with a text; kind 1 events name a world object.
inline Game::bEMsg Event(uint32_t time, uint16_t type, const char* text, uint8_t kind = 0) {
  Game::bEMsg e;
  e.Time = time;
  e.Template = static_cast<uint8_t>(type);
  e.Extra = static_cast<uint8_t>(type >> 8);
  e.ObjectFlag = kind;
  e.Text = text;
  e.TextLength = static_cast<uint16_t>(std::strlen(text) + 1);
  return e;
}

// The key word of a world object: type in bits 0-3, owner in bits 4-11.
inline Game::bEMsg ObjectEvent(uint32_t time, uint16_t type, const char* text, uint8_t objectType, uint8_t owner,
                               uint32_t number) {
  Game::bEMsg e = Event(time, type, text, 1);
  Game::PutLE32(e.Key, objectType | owner << 4);
  Game::PutLE32(e.Key + 4, number);
  e.X = 100;
  e.Y = 200;
  return e;
}

class MailStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSaveMailY = Game::SaveMailY;
    savedSets = Game::CommonSets;
    Game::GamePath = game.Path().c_str();
    Game::LangPath = lang.Path().c_str();
    ASSERT_TRUE(TestSupport::WriteFileBytes(lang.File("RMAIL.TXT"),
                                            "[MSG]\nM007=New {PM1}\n[EFILTER]\nM00=Losses\nM11=Fleets\n"
                                            "[UFILTER]\nM00=Personal\nM01=Allies\nM02=Everybody\n"));
    m_Game.Server.ServerParams.ModelTime = 10000;
    m_Game.Server.ServerParams.UnitsPerYear = 100;
    m_Game.Server.ServerParams.MaxPlayers = 16;
    Game::SaveMailY = 2;
    Game::CommonSets = Game::DefaultCommonSets;
    m_Game.PlayerState.SelfNumber = 1;
    for (int i = 0; i < Game::lblCommonCount; ++i) savedLabels[i] = Game::lblCommonF[i];
    Game::lblCommonF[3] = "Cannot open the file %s";
    Game::lblCommonF[4] = "Cannot create the file %s";
    Game::lblCommonF[6] = "The file %s is damaged";
    Game::lblCommonF[7] = "The file %s belongs to another version";
  }
  void TearDown() override {
    store.reset();
    Game::GamePath = "";
    Game::LangPath = "";
    Game::SaveMailY = savedSaveMailY;
    Game::CommonSets = savedSets;
    for (int i = 0; i < Game::lblCommonCount; ++i) Game::lblCommonF[i] = savedLabels[i];
  }

  // A new store on the game folder telling storeUpcalls of its changes,
  // opened; false when the opening failed.
  bool Open() {
    store.reset();
    store = std::make_unique<Game::TUserMail>(m_Game.Mail, m_Game.PlayerState, storeUpcalls);
    return store->OpenMailFiles(true);
  }

  // The texts of every stored event, in order.
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (uint32_t n = 1; n <= store->EventCount(); ++n) {
      Game::TStoredEvent e;
      if (!store->ReadEvent(n, e)) {
        out.push_back("(unreadable)");
        continue;
      }
      out.push_back(e.Text);
    }
    return out;
  }

  // The texts of the received and of the sent mail, in order.
  std::vector<std::string> ReceivedTexts() {
    std::vector<std::string> out;
    Game::bUserMail m;
    for (uint32_t n = 1; n <= store->UserMailCount(); ++n)
      out.push_back(store->ReadUserMail(n, m) ? m.Text : "(unreadable)");
    return out;
  }
  std::vector<std::string> SentTexts() {
    std::vector<std::string> out;
    Game::bSentMail m;
    for (uint32_t n = 1; n <= store->SentCount(); ++n)
      out.push_back(store->ReadCurrentSent(n, m) ? m.Text : "(unreadable)");
    return out;
  }

  // The game folder's files as they are now (the store closed first), and
  // the folder put back to them: the files made since go, the others get
  // their bytes back.
  std::map<std::string, Bytes> KeepFiles() {
    store.reset();
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::directory_iterator(game.Path()))
      files[entry.path().filename().string()] = FileBytes(entry.path().string());
    return files;
  }
  void PutFilesBack(const std::map<std::string, Bytes>& files) {
    store.reset();
    for (const auto& entry : std::filesystem::directory_iterator(game.Path()))
      if (files.count(entry.path().filename().string()) == 0) std::filesystem::remove(entry.path());
    for (const auto& [name, bytes] : files) PutFile(File(name.c_str()), bytes);
  }

  std::string File(const char* name) const { return game.File(name); }

  // First: the store and everything else here work on it, so it goes last.
  TestSupport::TFreshGame m_Game;
  TestSupport::TempDir game;
  TestSupport::TempDir lang;
  TestSupport::CapturedReports reports{Game::Program()};
  std::unique_ptr<Game::TUserMail> store;
  // Whom the store made by Open tells that its lists changed (none: nobody).
  Game::TModelUpcalls* storeUpcalls = nullptr;

 private:
  uint32_t savedSaveMailY = 0, savedSets = 0;
  Game::TString savedLabels[Game::lblCommonCount];
};

}  // namespace MailTest
