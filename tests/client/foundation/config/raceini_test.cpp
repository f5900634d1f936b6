/*
 * Race records go through INI text here and are checked both as fields and as the fixed byte image
 * that ToBytes gives. Each test writes a file into its own temporary directory, lets ReadRaceIni
 * fill a record from it, and compares the result. Whether a password can be saved depends on two
 * hooks in the program state. So the tests that save first make a TFreshGame and then put either
 * no secret store or a reversing one into it.
 */
#include "client/foundation/config/raceini.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/foundation/config/secrets.h"
#include "platform/ini/inifile.h"
#include "support/freshgame.h"
#include "support/tempdir.h"

using Game::RaceRecord;
using Game::RaceRecordSize;
using TestSupport::TempDir;

namespace {

// Drops the result of ReadRaceIni, so a test that cares about the password flags has to call the
// reader itself.
RaceRecord ReadFile(const std::string& path) {
  Platform::TIniFile file(path);
  RaceRecord r;
  Game::ReadRaceIni(file, r);
  return r;
}

// Without a secret store no password is written at all.
struct NoSecretStore {
  // Changes the program it is given, so it must be made after the TFreshGame whose program the
  // writer will use.
  explicit NoSecretStore(Game::TProgramState& program) { program.ProtectSecretHook = nullptr; }
};

}  // namespace

TEST(RaceIni, TextsEndAtTheirFirstNul) {
  TempDir dir;
  const std::string path = dir.File("RACE.URC");
  using namespace std::string_literals;
  // The s suffix keeps the NULs: a plain literal would end at the first one, and the file would
  // stop after "LognName=AB".
  ASSERT_TRUE(TestSupport::WriteFileBytes(
      path, "[Step1]\r\nLognName=AB\0CDEF\r\nPassword=XY\0ZW\r\nRaceName=Hu\0mans and more\r\n"s));
  const RaceRecord r = ReadFile(path);
  uint8_t bytes[RaceRecordSize];
  r.ToBytes(bytes);
  // Login name at 9, password at 18, race name at 65: nothing after the NUL.
  const struct {
    uint32_t at, size;
    const char* text;
  } fields[] = {{9, 9, "AB"}, {18, 9, "XY"}, {65, 31, "Hu"}};
  // The text must match and the rest of its field must be zero. For the login name, "AB" fills
  // bytes 9 and 10, and 11 to 17 must be 0, so a leftover "CDEF" would show.
  for (const auto& f : fields) {
    const size_t length = std::strlen(f.text);
    EXPECT_EQ(std::memcmp(bytes + f.at, f.text, length), 0) << f.at;
    for (uint32_t i = f.at + length; i < f.at + f.size; ++i) EXPECT_EQ(bytes[i], 0) << i;
  }
}

TEST(RaceIni, MissingKeysReadAsDefaultsAndIntegersKeepTheirLowBits) {
  TempDir dir;
  const std::string path = dir.File("PLAYER.INI");
  ASSERT_TRUE(TestSupport::WriteFileBytes(
      path, "[Step1]\r\nRaceName=Humans\r\nEmblem=260\r\n[Step2]\r\nMaxGrowthYRate=200\r\nEnv1Max=x\r\n"));
  const RaceRecord r = ReadFile(path);
  EXPECT_STREQ(r.RaceName, "Humans");
  // 260 is 0x104, and the one-byte field keeps only 0x04.
  EXPECT_EQ(r.Emblem, 4);
  EXPECT_EQ(r.MaxGrowthYRate, -56);  // a signed byte
  // Env1Max=x is no number, so it reads as the default 100, just like the keys that are absent.
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(r.EnvMin[e], 0);
    EXPECT_EQ(r.EnvMax[e], 100);
  }
  EXPECT_EQ(r.NMineWork10000, 0);
  EXPECT_EQ(r.Advantage, 0);
  EXPECT_EQ(r.FS[5], 0);
}

TEST(RaceIni, WritesEveryKeyInOrderAndReadsItBack) {
  TestSupport::TFreshGame game;
  NoSecretStore noStore(game.Program);
  TempDir dir;
  const std::string path = dir.File("RACE.URC");
  RaceRecord r;
  r.RaceInfo = 0x21;
  std::strcpy(r.RaceName, "Hu\tmans");  // a control character is not written
  std::strcpy(r.LognName, "LOGIN1");
  std::strcpy(r.Password, "SECRET");
  r.Emblem = 9;
  r.RemainderTo = 4;
  r.EnvMin[0] = 102;
  r.EnvMax[0] = 102;
  r.EnvMin[1] = 15;
  r.EnvMax[1] = 85;
  r.EnvMin[2] = 0;
  r.EnvMax[2] = 100;
  r.MaxGrowthYRate = -3;
  r.NColonistYTo1Resource = 1000;
  r.NResourceYFrom10Factory = 10;
  r.NResourceBuildFactory = 11;
  r.NFactoryWork10000 = 12;
  r.NMineralYFrom10Mine = 13;
  r.NResourceBuildMine = 5;
  r.NMineWork10000 = 14;
  r.Advantage = 0x4001;
  r.Disadvantage = 0x1000;
  const int8_t fs[6] = {25, 0, -25, 0, 25, -25};
  std::memcpy(r.FS, fs, 6);
  {
    // The block ends the TIniFile before the file is read back as plain bytes.
    Platform::TIniFile file(path);
    EXPECT_TRUE(Game::WriteRaceIni(file, r));
  }
  const std::string text = TestSupport::ReadFileBytes(path);
  std::string keys;
  // Joins the lines with semicolons and drops the carriage returns, so the comparison does not
  // depend on line endings. A last line without a newline makes find return npos; the rest is then
  // taken and the loop ends.
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    keys += line + ";";
    at = end == std::string::npos ? text.size() : end + 1;
  }
  // Order matters as well as content. Values stand in decimal (0x21 is 33, 0x4001 is 16385), the
  // tab is gone from the race name, and no Password key stands between LognName and Emblem.
  EXPECT_EQ(keys,
            "[Step1];RaceInfo=33;RaceName=Humans;LognName=LOGIN1;Emblem=9;RemainderTo=4;"
            "[Step2];Env0Min=102;Env0Max=102;Env1Min=15;Env1Max=85;Env2Min=0;Env2Max=100;MaxGrowthYRate=-3;"
            "[Step3];NColonistYTo1Resource=1000;NResourceYFrom10Factory=10;NResourceBuildFactory=11;"
            "NFactoryWork10000=12;NMineralYFrom10Mine=13;NResourceBuildMine=5;NMineWork10000=14;"
            "[Step4];Advantage=16385;Disadvantage=4096;"
            "[Step5];FS0=25;FS1=0;FS2=-25;FS3=0;FS4=25;FS5=-25;");

  RaceRecord back = ReadFile(path);
  // The tab never reached the file, so the expected name loses it too. The shorter text leaves
  // nothing behind: its NUL replaces the final "s", and the old NUL follows.
  std::strcpy(r.RaceName, "Humans");
  std::memset(r.Password, 0, sizeof r.Password);  // never written without the store
  EXPECT_TRUE(back == r);
}

namespace {

// A secret store of the test's own: a protected value is the text reversed.
struct ReversingStore {
  // The hooks capture nothing and stay in the program, so the store object itself holds no state.
  // Reversing twice gives the text back, while the stored form still differs from the clear one.
  explicit ReversingStore(Game::TProgramState& program) {
    program.ProtectSecretHook = [](const std::string& clear, std::string& stored) {
      stored.assign(clear.rbegin(), clear.rend());
      return true;
    };
    program.UnprotectSecretHook = [](const std::string& stored, std::string& clear) {
      clear.assign(stored.rbegin(), stored.rend());
      return true;
    };
  }
  // Builds by hand what the file should hold for a sealed password: "SECRET1" becomes the prefix
  // followed by "1TERCES".
  static std::string Sealed(const std::string& clear) {
    return Game::kProtectedPrefix + std::string(clear.rbegin(), clear.rend());
  }
};

// Comparing the whole image also finds bytes left behind a text's NUL, which a string comparison
// would miss. The length is passed because the image contains NULs.
std::string RecordBytes(const RaceRecord& r) {
  uint8_t bytes[RaceRecordSize];
  r.ToBytes(bytes);
  return std::string(reinterpret_cast<const char*>(bytes), RaceRecordSize);
}

}  // namespace

// What the reader takes from a file is what the writer stores: the record of
// any file survives a save and a load byte for byte, and the reader tells
// when a stored password had to be cleaned.
TEST(RaceIni, WhatIsReadSavesAndReadsBackTheSame) {
  using namespace std::string_literals;
  TestSupport::TFreshGame game;
  ReversingStore store(game.Program);
  // A password counts as in clear when its value is not empty and has no prefix, even if cleaning
  // leaves nothing of it. It counts as cleaned when a control byte or a NUL was dropped; a cut to
  // eight characters does not count, nor does a change to the race name. "AB\x7F" stands apart
  // from "CD" because the hex escape would otherwise take C and D as digits.
  const struct {
    const char* what;
    std::string password;  // the stored value, as it stands in the file
    std::string name;      // the race name's value
    std::string expected;  // the password the record holds
    bool inClear, cleaned;
    const char* expectedName;
  } cases[] = {
      {"a control byte before the end", "$\x12\0"s, "Humans", "$", true, true, "Humans"},
      {"a control byte in the middle",
       "AB\x7F"
       "CD",
       "Humans", "ABCD", true, true, "Humans"},
      {"a NUL inside", "AB\0CD"s, "Humans", "AB", true, true, "Humans"},
      {"control bytes only", "\x01\x02\x03", "Humans", "", true, true, "Humans"},
      {"an empty value", "", "Humans", "", false, false, "Humans"},
      {"the longest allowed", "ABCDEFGH", "Humans", "ABCDEFGH", true, false, "Humans"},
      {"longer than allowed", "ABCDEFGHIJKL", "Humans", "ABCDEFGH", true, false, "Humans"},
      {"protected", ReversingStore::Sealed("SECRET1"), "Humans", "SECRET1", false, false, "Humans"},
      {"protected, with a control byte", ReversingStore::Sealed("SE\tCRET"), "Humans", "SECRET", false, true, "Humans"},
      {"a control byte in the race name", "PASS", "Hu\x05mans\x7F", "PASS", true, false, "Humans"},
      {"a NUL in the race name", "PASS", "Hu\0mans"s, "PASS", true, false, "Hu"},
  };
  // Each case gets a new directory, so SAVED.INI cannot still hold a Password key from the case
  // before.
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir.File("PLAYER.INI");
    ASSERT_TRUE(TestSupport::WriteFileBytes(
        path, "[Step1]\r\nRaceName=" + c.name + "\r\nLognName=PILOT\r\nPassword=" + c.password + "\r\nEmblem=4\r\n"));
    RaceRecord first;
    Game::TRaceIniRead read;
    {
      Platform::TIniFile file(path);
      read = Game::ReadRaceIni(file, first);
    }
    EXPECT_EQ(std::string(first.Password), c.expected) << c.what;
    EXPECT_STREQ(first.RaceName, c.expectedName) << c.what;
    EXPECT_EQ(read.PasswordInClear, c.inClear) << c.what;
    EXPECT_EQ(read.PasswordCleaned, c.cleaned) << c.what;

    const std::string saved = dir.File("SAVED.INI");
    {
      Platform::TIniFile file(saved);
      ASSERT_TRUE(Game::WriteRaceIni(file, first)) << c.what;
    }
    {
      // Saved sealed, never in clear; no password, no key.
      Platform::TIniFile file(saved);
      const std::string stored = file.ReadString("Step1", "Password", "");
      // The first four characters must be the prefix. A missing key reads as the empty default,
      // which is what a record without a password should give.
      EXPECT_EQ(stored.empty() ? "" : stored.substr(0, 4), c.expected.empty() ? "" : Game::kProtectedPrefix) << c.what;
    }
    RaceRecord second;
    Game::TRaceIniRead again;
    {
      Platform::TIniFile file(saved);
      again = Game::ReadRaceIni(file, second);
    }
    EXPECT_EQ(RecordBytes(second), RecordBytes(first)) << c.what;
    // The writer sealed the password that was already cleaned, so the second read finds nothing to
    // clean, even where the first one did.
    EXPECT_FALSE(again.PasswordCleaned) << c.what;
    EXPECT_FALSE(again.PasswordInClear) << c.what;
    // The single-value function must agree with the full reader on the raw text, prefix and
    // control bytes included.
    EXPECT_EQ(Game::PasswordFromIni(c.password), c.expected) << c.what;
  }
}
