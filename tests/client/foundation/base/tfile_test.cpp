#include "client/foundation/base/tfile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/tempdir.h"

using Game::TFile;
using TestSupport::ReadFileBytes;
using TestSupport::TempDir;
using TestSupport::WriteFileBytes;

TEST(TFile, ModeStrings) {
  struct Case {
    int flags;
    const char* mode;
  };
  const Case cases[] = {{66, "rb"}, {68, "r+b"}, {65, "w+b"}, {73, "w+b"}, {1, "w+b"},
                        {72, "wb"}, {33, "w+t"}, {34, "rt"},  {16, "a+b"}};
  for (const Case& c : cases) {
    char buffer[8];
    ASSERT_NE(TFile::ModeString(c.flags, buffer), nullptr) << c.flags;
    EXPECT_STREQ(buffer, c.mode) << c.flags;
  }
  char buffer[8];
  EXPECT_EQ(TFile::ModeString(64, buffer), nullptr);
  EXPECT_EQ(TFile::ModeString(32, buffer), nullptr);
  TFile f;
  TempDir dir;
  EXPECT_FALSE(f.Open(dir.File("x").c_str(), 64));
}

TEST(TFile, OpenModesReadWriteAndSize) {
  TempDir dir;
  std::string path = dir.File("a.bin");
  TFile f;
  EXPECT_FALSE(f.Open(path.c_str(), 66));  // read needs an existing file
  EXPECT_FALSE(TFile::Exists(path.c_str()));
  ASSERT_TRUE(f.Open(path.c_str(), 73));
  EXPECT_TRUE(f.Write("hello", 5));
  EXPECT_TRUE(f.Write("", 0));
  EXPECT_EQ(f.Size(), 5);  // what is still in the stream's buffer counts
  EXPECT_TRUE(f.Flush());
  EXPECT_EQ(f.Size(), 5);
  EXPECT_TRUE(f.Seek(1, 0));
  char buf[4] = {};
  EXPECT_TRUE(f.Read(buf, 3));
  EXPECT_STREQ(buf, "ell");
  EXPECT_FALSE(f.Read(buf, 0));
  EXPECT_FALSE(f.Read(buf, 4));  // only one byte is left
  f.Close();
  EXPECT_EQ(f.Size(), -1);
  EXPECT_TRUE(TFile::Exists(path.c_str()));

  ASSERT_TRUE(f.Open(path.c_str(), 73));  // truncates
  f.Close();
  EXPECT_EQ(ReadFileBytes(path), "");

  WriteFileBytes(path, "xyz");
  ASSERT_TRUE(f.Open(path.c_str(), 68));
  EXPECT_TRUE(f.Seek(0, 2));
  EXPECT_TRUE(f.WriteU32(0x04030201));
  f.Close();
  EXPECT_EQ(ReadFileBytes(path), std::string("xyz\x01\x02\x03\x04", 7));

  std::string other = dir.File("b.bin");
  WriteFileBytes(other, "B");
  ASSERT_TRUE(f.Open(path.c_str(), 66));
  ASSERT_TRUE(f.Open(other.c_str(), 66));  // closes the first
  char c;
  EXPECT_TRUE(f.Read(&c, 1));
  EXPECT_EQ(c, 'B');
  f.Close();

  EXPECT_TRUE(TFile::Rename(other.c_str(), dir.File("c.bin").c_str()));
  EXPECT_FALSE(TFile::Exists(other.c_str()));
  EXPECT_TRUE(TFile::Remove(dir.File("c.bin").c_str()));
  EXPECT_FALSE(TFile::Remove(dir.File("c.bin").c_str()));
}

// Records appended one after the other with a seek to where the last one ended
// (the seek is left out), mixed with reads and writes elsewhere: every byte
// lands where it was written and every read sees what was written before it.
TEST(TFile, AppendsReadsAndRewritesKeepTheirPlaces) {
  TempDir dir;
  const std::string path = dir.File("log.bin");
  TFile f;
  ASSERT_TRUE(f.Open(path.c_str(), 65));
  ASSERT_TRUE(f.Write("head", 4));
  for (const char* record : {"AB", "CD", "EF"}) {
    ASSERT_TRUE(f.Seek(f.Tell(), 0));
    ASSERT_TRUE(f.Write(record, 2));
  }
  char bytes[5] = {};
  ASSERT_TRUE(f.Seek(4, 0));
  ASSERT_TRUE(f.Read(bytes, 4));
  EXPECT_STREQ(bytes, "ABCD");
  // Back at the end after a read, then the header rewritten, then appending on.
  ASSERT_TRUE(f.Seek(10, 0));
  ASSERT_TRUE(f.Write("GH", 2));
  ASSERT_TRUE(f.Seek(0, 0));
  ASSERT_TRUE(f.Write("H", 1));
  ASSERT_TRUE(f.Seek(12, 0));
  ASSERT_TRUE(f.Write("IJ", 2));
  // A read straight after a write, with no seek between, reads on from there.
  ASSERT_TRUE(f.Seek(0, 0));
  ASSERT_TRUE(f.Write("h", 1));
  ASSERT_TRUE(f.Read(bytes, 3));
  EXPECT_EQ(std::string(bytes, 3), "ead");
  EXPECT_EQ(f.Size(), 14);
  f.Close();
  EXPECT_EQ(ReadFileBytes(path), "headABCDEFGHIJ");
}

// A folder opens for reading on this platform; the callers ask for files.
TEST(TFile, ExistsIsTrueOnlyForAFile) {
  TempDir dir;
  const std::string file = dir.File("ELEMENT.TXT");
  WriteFileBytes(file, "x");
  std::filesystem::create_directories(dir.File("FOLDER"));
  EXPECT_TRUE(TFile::Exists(file.c_str()));
  EXPECT_FALSE(TFile::Exists(dir.File("FOLDER").c_str()));
  EXPECT_FALSE(TFile::Exists(dir.Path().c_str()));
  EXPECT_FALSE(TFile::Exists(dir.File("MISSING").c_str()));
}

TEST(TFile, ReadStringStopsAfterEachNul) {
  TempDir dir;
  std::string path = dir.File("s.bin");
  WriteFileBytes(path, std::string("ab\0cd\0", 6));
  TFile f(path.c_str(), 66);
  Game::TString s("keep");
  ASSERT_TRUE(f.ReadString(s));
  EXPECT_STREQ(s.c_str(), "ab");
  EXPECT_EQ(f.Tell(), 3);
  ASSERT_TRUE(f.ReadString(s));
  EXPECT_STREQ(s.c_str(), "cd");
  EXPECT_EQ(f.Tell(), 6);
  EXPECT_FALSE(f.ReadString(s));
  EXPECT_STREQ(s.c_str(), "cd");
}

TEST(TFile, ReadStringAcrossChunksAndAtTheEnd) {
  TempDir dir;
  std::string path = dir.File("s.bin");
  // 49, 50, 51 and 120 characters test the 50-byte chunk boundary; the last has no NUL.
  std::string a(49, 'a'), b(50, 'b'), c(51, 'c'), d(120, 'd');
  WriteFileBytes(path, a + '\0' + b + '\0' + c + '\0' + d);
  TFile f(path.c_str(), 66);
  Game::TString s;
  for (const std::string* want : {&a, &b, &c, &d}) {
    ASSERT_TRUE(f.ReadString(s));
    EXPECT_EQ(std::string(s.c_str()), *want);
  }
  EXPECT_FALSE(f.ReadString(s));
  EXPECT_EQ(std::string(s.c_str()), d);
}

// A text without its NUL that ends exactly at a chunk boundary: the chunk after
// it reads nothing, which answers false, although earlier chunks held bytes.
TEST(TFile, ReadStringOfAnUnterminatedTextEndingOnAChunkIsFalse) {
  TempDir dir;
  std::string path = dir.File("s.bin");
  WriteFileBytes(path, std::string("ok") + '\0' + std::string(100, 'e'));
  TFile f(path.c_str(), 66);
  Game::TString s;
  ASSERT_TRUE(f.ReadString(s));
  EXPECT_FALSE(f.ReadString(s));
  EXPECT_STREQ(s.c_str(), "ok");
}

TEST(TFile, ReadStringCutsLongTextsAt1023) {
  TempDir dir;
  std::string path = dir.File("s.bin");
  WriteFileBytes(path, std::string(1500, 'x') + '\0' + "next" + '\0');
  TFile f(path.c_str(), 66);
  Game::TString s;
  ASSERT_TRUE(f.ReadString(s));
  EXPECT_EQ(s.Length(), 1023u);
}
