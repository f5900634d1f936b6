#include "platform/ini/inifile.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <chrono>
#include <filesystem>

#include "platform/text/codepage.h"
#include "support/filefaults.h"
#include "support/tempdir.h"

using Platform::TIniFile;
using TestSupport::ReadFileBytes;
using TestSupport::TempDir;
using TestSupport::WriteFileBytes;

namespace {

TEST(IniFile, ReadsWithProfileRules) {
  TempDir dir;
  const std::string path = dir.File("A.INI");
  ASSERT_TRUE(WriteFileBytes(path,
                             "; leading comment\r\n"
                             "Orphan=before any section\r\n"
                             "[Head]\r\n"
                             "  Counter =  3  \r\n"
                             "Name=\"  padded  \"\r\n"
                             "Single='x'\r\n"
                             "Empty=\r\n"
                             ";Hidden=1\r\n"
                             "Counter=99\r\n"
                             "[ head ]\r\n"
                             "Other=second section of the same name\r\n"
                             "[Lang0]\r\n"
                             "Id=ENG\r\n"
                             "Eq=a=b"));  // no final line break
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("HEAD", "counter", 0), 3);  // first of two wins
  EXPECT_EQ(ini.ReadString("head", "Name", "d"), "  padded  ");
  EXPECT_EQ(ini.ReadString("Head", "Single", "d"), "x");
  EXPECT_EQ(ini.ReadString("Head", "Empty", "d"), "");
  EXPECT_EQ(ini.ReadString("Head", "Hidden", "d"), "d");
  EXPECT_EQ(ini.ReadString("Head", "Other", "d"), "d");
  EXPECT_EQ(ini.ReadString("Head", "Orphan", "d"), "d");
  EXPECT_EQ(ini.ReadString("Lang0", "Id", "Error"), "ENG");
  EXPECT_EQ(ini.ReadString("Lang0", "Eq", ""), "a=b");
  EXPECT_EQ(ini.ReadString("Lang1", "Id", "Error"), "Error");
  EXPECT_EQ(ini.ReadString("Lang0", "Name", "Error"), "Error");
  EXPECT_TRUE(ini.SectionExists("LANG0"));
  EXPECT_FALSE(ini.SectionExists("Lang1"));
  EXPECT_TRUE(ini.ValueExists("lang0", "ID"));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Head", "head", "Lang0"}));
  EXPECT_EQ(ini.ReadSection("lang0"), (std::vector<std::string>{"Id", "Eq"}));
}

TEST(IniFile, MissingFileReadsAsEmpty) {
  TempDir dir;
  TIniFile ini(dir.File("NONE.INI"));
  EXPECT_EQ(ini.ReadString("S", "K", "def"), "def");
  EXPECT_EQ(ini.ReadInteger("S", "K", -7), -7);
  EXPECT_FALSE(ini.SectionExists("S"));
  EXPECT_TRUE(ReadFileBytes(dir.File("NONE.INI")).empty());
}

TEST(IniFile, IntegersAreDecimalOrTheDefault) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  const Case cases[] = {
      {"42", 42},
      {"-17", -17},
      {"+5", 5},
      {" 8 ", 8},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", -1},
      {"99999999999999", -1},
      {"", -1},
      {"abc", -1},
      {"12abc", -1},
      {"0x10", -1},
      {"-", -1},
      {"1 2", -1},
  };
  TempDir dir;
  const std::string path = dir.File("N.INI");
  std::string content = "[N]\n";
  for (size_t i = 0; i < std::size(cases); ++i) {
    content += "K" + std::to_string(i) + "=" + cases[i].text + "\n";
  }
  ASSERT_TRUE(WriteFileBytes(path, content));
  TIniFile ini(path);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ini.ReadInteger("N", "K" + std::to_string(i), -1), cases[i].expected)
        << "text \"" << cases[i].text << "\"";
  }
}

TEST(IniFile, WritesInPlaceAppendsAndKeepsComments) {
  TempDir dir;
  const std::string path = dir.File("W.INI");
  ASSERT_TRUE(WriteFileBytes(path,
                             "; list of languages\r\n"
                             "[Head]\r\n"
                             "Counter=1\r\n"
                             "\r\n"
                             "; the entries\r\n"
                             "[Lang0]\r\n"
                             "Id=ENG\r\n"));
  TIniFile ini(path);
  EXPECT_TRUE(ini.WriteInteger("HEAD", "counter", 2));   // in place, keeps the file's spelling
  EXPECT_TRUE(ini.WriteString("Head", "Current", "1"));  // appended to its section
  EXPECT_TRUE(ini.WriteString("Lang1", "Id", "RUS"));    // new section at the end
  EXPECT_EQ(ReadFileBytes(path),
            "; list of languages\r\n"
            "[Head]\r\n"
            "Counter=2\r\n"
            "Current=1\r\n"
            "\r\n"
            "; the entries\r\n"
            "[Lang0]\r\n"
            "Id=ENG\r\n"
            "[Lang1]\r\n"
            "Id=RUS\r\n");
  EXPECT_TRUE(ini.DeleteKey("head", "CURRENT"));
  EXPECT_TRUE(ini.EraseSection("lang0"));
  EXPECT_EQ(ReadFileBytes(path),
            "; list of languages\r\n"
            "[Head]\r\n"
            "Counter=2\r\n"
            "\r\n"
            "; the entries\r\n"
            "[Lang1]\r\n"
            "Id=RUS\r\n");
}

// A batch writes the file once, at its end, with the same bytes the writes
// one by one leave; inside it, reads see the batch's own writes.
TEST(IniFile, BatchWritesOnceWhatSingleWritesWouldWrite) {
  TempDir dir;
  const std::string start =
      "; settings\r\n[Head]\r\nCounter=1\r\n\r\n[Lang0]\r\nId=ENG\r\nName=English\r\n[Tail]\r\nK=1\r\n";
  auto script = [](TIniFile& ini) {
    EXPECT_TRUE(ini.WriteInteger("head", "Counter", 2));
    EXPECT_TRUE(ini.WriteString("Head", "Current", " 1 "));  // appended, shifting the later sections
    EXPECT_TRUE(ini.EraseSection("Tail"));
    EXPECT_TRUE(ini.WriteString("Lang0", "Id", "RUS"));
    EXPECT_TRUE(ini.WriteString("New", "A", "x"));
    EXPECT_TRUE(ini.DeleteKey("Head", "Counter"));
    EXPECT_TRUE(ini.WriteString("new", "B", "y"));
    EXPECT_EQ(ini.ReadString("Head", "Current", ""), " 1 ");
    EXPECT_EQ(ini.ReadSection("NEW"), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(ini.SectionExists("Tail"));
  };
  const std::string single = dir.File("SINGLE.INI"), batched = dir.File("BATCHED.INI");
  ASSERT_TRUE(WriteFileBytes(single, start));
  ASSERT_TRUE(WriteFileBytes(batched, start));
  {
    TIniFile ini(single);
    script(ini);
  }
  TIniFile ini(batched);
  {
    TIniFile::TBatch batch(ini);
    ini.BeginBatch();  // batches nest: the outermost one writes
    script(ini);
    EXPECT_TRUE(ini.EndBatch());
    EXPECT_EQ(ReadFileBytes(batched), start);
  }
  EXPECT_EQ(ReadFileBytes(batched), ReadFileBytes(single));
  EXPECT_NE(ReadFileBytes(single), start);

  // A batch that cannot write its file says so at its end.
  TIniFile lost(dir.File("NO_SUCH_DIR/X.INI"));
  TIniFile::TBatch batch(lost);
  EXPECT_TRUE(lost.WriteInteger("S", "K", 1));
  EXPECT_FALSE(batch.Close());
}

TEST(IniFile, WriteCreatesTheFileAndStripsLineBreaks) {
  TempDir dir;
  const std::string path = dir.File("NEW.INI");
  TIniFile ini(path);
  EXPECT_TRUE(ini.WriteString("S\r\n", "Text", std::string("a\r\nb\0c\n", 8)));
  EXPECT_EQ(ReadFileBytes(path), "[S]\nText=abc\n");
  // A forged value cannot add a key or a section.
  EXPECT_TRUE(ini.WriteString("S", "Text", "x\n[Evil]\nK=1"));
  EXPECT_FALSE(ini.SectionExists("Evil"));
  EXPECT_EQ(ini.ReadString("S", "Text", ""), "x[Evil]K=1");
  EXPECT_FALSE(ini.WriteString("", "K", "v"));
  EXPECT_FALSE(ini.WriteString("S", "", "v"));
}

TEST(IniFile, WriteFailureIsReported) {
  TempDir dir;
  TIniFile ini(dir.File("NO_SUCH_DIR/X.INI"));
  EXPECT_FALSE(ini.WriteInteger("S", "K", 1));
  EXPECT_EQ(ini.ReadInteger("S", "K", 5), 5);
}

TEST(IniFile, TwoObjectsOnOneFileSeeEachOthersWrites) {
  TempDir dir;
  const std::string path = dir.File("SHARED.INI");
  TIniFile a(path);
  TIniFile b(path);
  EXPECT_EQ(a.ReadInteger("Head", "Counter", 0), 0);
  ASSERT_TRUE(b.WriteInteger("Head", "Counter", 1));
  EXPECT_EQ(a.ReadInteger("Head", "Counter", 0), 1);
  ASSERT_TRUE(b.WriteInteger("Head", "Counter", 2));  // same size, same moment
  EXPECT_EQ(a.ReadInteger("Head", "Counter", 0), 2);
  ASSERT_TRUE(a.WriteString("Head", "Current", "0"));
  EXPECT_EQ(b.ReadInteger("Head", "Counter", 0), 2);
  EXPECT_EQ(b.ReadInteger("Head", "Current", 9), 0);
}

// A file that has not changed on disk is not read again for every key; one
// that another writer changed is, even at the same size.
TEST(IniFile, ReadsTheFileAgainOnlyWhenItChangedOnDisk) {
  TempDir dir;
  const std::string path = dir.File("STILL.INI");
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  WriteFileBytes(path, "[Head]\nCounter=1\n");
  std::filesystem::last_write_time(path, old);
  TIniFile ini(path);
  const uint64_t reads = Platform::IniFileReadCount();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ini.ReadInteger("Head", "Counter", 0), 1);
  EXPECT_EQ(Platform::IniFileReadCount() - reads, 1u);

  WriteFileBytes(path, "[Head]\nCounter=2\n");
  std::filesystem::last_write_time(path, old + std::chrono::nanoseconds(1));
  EXPECT_EQ(ini.ReadInteger("Head", "Counter", 0), 2);
  EXPECT_EQ(ini.ReadInteger("Head", "Counter", 0), 2);
  EXPECT_EQ(Platform::IniFileReadCount() - reads, 2u);
}

TEST(IniFile, ReadOnceKeepsWhatItFirstReadAndItsOwnWrites) {
  TempDir dir;
  const std::string path = dir.File("ONCE.INI");
  WriteFileBytes(path, "[Head]\nCounter=1\n");
  TIniFile once(path, true);
  EXPECT_EQ(once.ReadInteger("Head", "Counter", 0), 1);
  WriteFileBytes(path, "[Head]\nCounter=2\n");  // another writer: not seen
  EXPECT_EQ(once.ReadInteger("Head", "Counter", 0), 1);
  ASSERT_TRUE(once.WriteInteger("Head", "Current", 3));
  EXPECT_EQ(once.ReadInteger("Head", "Current", 0), 3);
  EXPECT_EQ(ReadFileBytes(path), "[Head]\nCounter=1\nCurrent=3\n");
}

// A stray CR before the line break is part of the break: the value reads the
// same before and after another key is written.
TEST(IniFile, StrayCarriageReturnsEndTheLine) {
  TempDir dir;
  const std::string path = dir.File("CR.INI");
  WriteFileBytes(path, "[Head]\nCounter=2\nName=x\r\r\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Head", "Name", "?"), "x");
  ASSERT_TRUE(ini.WriteInteger("Head", "Counter", 3));
  EXPECT_EQ(TIniFile(path).ReadString("Head", "Name", "?"), "x");
}

// Reading drops blanks at the ends and one pair of quotes: a value that has
// them is written so that it still reads back as it was.
TEST(IniFile, WrittenValuesReadBackAsTheyWere) {
  TempDir dir;
  const std::string path = dir.File("QUOTE.INI");
  const struct {
    const char* value;
    const char* line;
  } cases[] = {{"plain", "K=plain"},     {"Va\t", "K=\"Va\t\""}, {" lead", "K=\" lead\""}, {"'a'", "K=\"'a'\""},
               {"\"q\"", "K=\"\"q\"\""}, {"\"half", "K=\"half"}, {"in side", "K=in side"}, {"", "K="}};
  for (const auto& c : cases) {
    TIniFile ini(path);
    ASSERT_TRUE(ini.WriteString("S", "K", c.value));
    EXPECT_EQ(TIniFile(path).ReadString("S", "K", "?"), c.value);
    EXPECT_EQ(ReadFileBytes(path), std::string("[S]\n") + c.line + "\n");
  }
}

// A CR inside a value (not at the line's end) cannot be stored by a write:
// the value reads without it, so that saving what was read and reading it
// again gives the same value.
TEST(IniFile, ValuesReadAsAWriteWouldStoreThem) {
  TempDir dir;
  const std::string path = dir.File("MIDCR.INI");
  const struct {
    const char* line;
    const char* value;
  } cases[] = {{"K=a\rb", "ab"}, {"K=\"a\r\"", "a"}, {"K= \r x \r", "x"}, {"K=\r'q'", "q"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteFileBytes(path, std::string("[S]\n") + c.line + "\nOther=1\n"));
    TIniFile ini(path);
    const std::string read = ini.ReadString("S", "K", "?");
    EXPECT_EQ(read, c.value) << c.line;
    // Another key's write keeps the line as it stands; the value reads alike.
    ASSERT_TRUE(ini.WriteInteger("S", "Other", 2));
    EXPECT_EQ(TIniFile(path).ReadString("S", "K", "?"), read) << c.line;
    ASSERT_TRUE(ini.WriteString("S", "K", read));
    EXPECT_EQ(TIniFile(path).ReadString("S", "K", "?"), read) << c.line;
  }
}

TEST(IniFile, NamesCompareInTheCurrentCodePageAndValuesStayBytes) {
  TempDir dir;
  const std::string path = dir.File("CP.INI");
  // Windows-1251: 0xC8 'И' and 0xE8 'и'.
  ASSERT_TRUE(WriteFileBytes(path, "[\xC8\xEC\xFF]\nKey=\xCF\xF0\xE8\xE2\xE5\xF2\n"));
  Platform::SetCodePage(Platform::CodePageCyrillic);
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("\xE8\xEC\xFF", "key", ""), "\xCF\xF0\xE8\xE2\xE5\xF2");
  Platform::SetCodePage(Platform::CodePageWestern);
}

}  // namespace

namespace {

// A settings file rewritten by one key: a kill at any step of the write
// leaves the file as it was or as it became, never empty or cut; a full disk
// at any step leaves it as it was and answers false, and the next write goes
// through.
TEST(IniFile, AWriteCutAtAnyStepLeavesTheOldFileOrTheNew) {
  TempDir dir;
  const std::string path = dir.File("SERVERS.INI");
  std::string before = "[Servers]\r\nCount=40\r\n";
  for (int i = 0; i < 80; ++i)
    before += "[Server" + std::to_string(i) + "]\r\nName=Galaxy number " + std::to_string(i) + "\r\nAddress=game" +
              std::to_string(i) + ".example:7000\r\n";
  ASSERT_GT(before.size(), 4096u);
  auto write = [&] {
    TIniFile ini(path);
    ini.WriteString("Server79", "Name", "Renamed galaxy");
  };
  ASSERT_TRUE(WriteFileBytes(path, before));
  write();
  const std::string after = ReadFileBytes(path);
  ASSERT_NE(after, before);
  const uint64_t steps = TestSupport::StepsOf([&] {
    ASSERT_TRUE(WriteFileBytes(path, before));
    write();
  });
  ASSERT_GE(steps, 4u);
  for (uint64_t n = 1; n <= steps; ++n) {
    ASSERT_TRUE(WriteFileBytes(path, before));
    EXPECT_TRUE(TestSupport::EndsAtStep(n, write)) << n;
    const std::string found = ReadFileBytes(path);
    EXPECT_TRUE(found == before || found == after) << "killed at step " << n << ": " << found.size() << " bytes";
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Servers", "Count", 0), 40) << n;
  }
  for (uint64_t n = 1; n < steps; ++n) {
    ASSERT_TRUE(WriteFileBytes(path, before));
    TIniFile ini(path);
    {
      TestSupport::FailingStep full(n);
      EXPECT_FALSE(ini.WriteString("Server79", "Name", "Renamed galaxy")) << n;
    }
    EXPECT_EQ(ReadFileBytes(path), before) << "full disk at step " << n;
    EXPECT_TRUE(ini.WriteString("Server79", "Name", "Renamed galaxy"));
    EXPECT_EQ(ReadFileBytes(path), after);
  }
  std::printf("[ figures ] settings file: %llu kills and %llu full disks, one at every step\n",
              static_cast<unsigned long long>(steps), static_cast<unsigned long long>(steps - 1));
}

}  // namespace
