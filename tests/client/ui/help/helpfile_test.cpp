// The help file reader, and the help files the program ships: both languages
// hold a topic for every number a window opens, and their links lead to topics.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/ui/help/helpfile.h"
#include "client/ui/help/helptopics.h"
#include "platform/text/codepage.h"
#include "support/tempdir.h"

namespace {

using Game::THelpFile;
namespace fs = std::filesystem;

struct TParseCase {
  const char* name;
  const char* text;
  std::vector<int> numbers;
  std::vector<int> broken;
};

TEST(HelpFile, ReadsTopicsAndSkipsWhatItCannotRead) {
  const TParseCase cases[] = {
      {"two topics", "@300 Contents\n<p>a</p>\n@301 Intro\n<p>b</p>\n", {300, 301}, {}},
      {"notes before and inside", "; the file's notes\n@5 Five\n; not shown\ntext\n", {5}, {}},
      {"CR LF lines", "@7 Seven\r\nbody\r\n", {7}, {}},
      {"no number", "@ Title\nlost\n@8 Eight\n", {8}, {1}},
      {"letters in the number", "@3a Title\n@9 Nine\n", {9}, {1}},
      {"no title", "@10\n@11   \n@12 Twelve\n", {12}, {1, 2}},
      {"number out of range", "@0 Zero\n@100000 Big\n@99999 Last\n", {99999}, {1, 2}},
      {"a number given twice keeps its first", "@4 First\none\n@4 Second\ntwo\n", {4}, {3}},
      {"text before any topic", "stray\n<p>x</p>\n", {}, {}},
      {"empty", "", {}, {}},
  };
  for (const auto& c : cases) {
    THelpFile file;
    file.Parse(QString::fromUtf8(c.text));
    EXPECT_EQ(file.Numbers(), c.numbers) << c.name;
    EXPECT_EQ(file.BrokenLines(), c.broken) << c.name;
  }
}

TEST(HelpFile, KeepsTitleAndBodyOfEachTopicAndDropsTheLinesOfABrokenHeader) {
  THelpFile file;
  file.Parse(
      "@300  Contents \n<p><a href=\"301\">Intro</a></p>\n@x broken\nlost line\n@301 Introduction\nfirst\n"
      "; a note\nsecond\n");
  const Game::THelpTopic* contents = file.Topic(300);
  ASSERT_NE(contents, nullptr);
  EXPECT_EQ(contents->Title, "Contents");
  EXPECT_EQ(contents->Body, "<p><a href=\"301\">Intro</a></p>\n");
  const Game::THelpTopic* intro = file.Topic(301);
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->Title, "Introduction");
  EXPECT_EQ(intro->Body, "first\nsecond\n");
  EXPECT_EQ(file.Topic(302), nullptr);
  EXPECT_EQ(file.BrokenLines(), std::vector<int>{3});
}

TEST(HelpFile, LinksNameTopicsByNumber) {
  const struct {
    const char* href;
    int topic;
  } cases[] = {{"301", 301},   {"#515", 515}, {"1086", 1086},   {"", 0},   {"#", 0},
               {"30a", 0},     {"0", 0},      {"123456", 0},    {"-5", 0}, {"http://example.org/", 0},
               {"file:/x", 0}, {" 301", 0},   {"301#anchor", 0}};
  for (const auto& c : cases) EXPECT_EQ(Game::HelpLinkTopic(c.href), c.topic) << c.href;
}

TEST(HelpFile, LoadsAFileInTheCodePageOfTheLanguageAndFailsOnAMissingOne) {
  TestSupport::TempDir dir;
  // "Справка" in Windows-1251.
  ASSERT_TRUE(TestSupport::WriteFileBytes(dir.File("ORVANE.HLP"), "@300 \xD1\xEF\xF0\xE0\xE2\xEA\xE0\n<p>x</p>\n"));
  Platform::SetCodePage(Platform::CodePageCyrillic);
  THelpFile file;
  const bool loaded = file.Load(dir.File("ORVANE.HLP"));
  Platform::SetCodePage(Platform::CodePageWestern);
  ASSERT_TRUE(loaded);
  ASSERT_NE(file.Topic(300), nullptr);
  EXPECT_EQ(file.Topic(300)->Title, QString::fromUtf8("Справка"));

  EXPECT_FALSE(file.Load(dir.File("NONE.HLP")));
  EXPECT_TRUE(file.Empty());
  EXPECT_FALSE(file.Load(dir.Path()));  // a folder is no file
}

// --- The shipped files -------------------------------------------------------

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TShipped {
  const char* language;
  const char* path;  // in the source tree, UTF-8
};
const TShipped kShipped[] = {{"English", "data/TEXT/ENG/ORVANE.HLP"}, {"Russian", "data-cp1251/TEXT/RUS/ORVANE.HLP"}};

THelpFile ShippedFile(const TShipped& shipped) {
  THelpFile file;
  const std::string text = ReadText(fs::path(ORVANE_SOURCE_DIR) / shipped.path);
  EXPECT_FALSE(text.empty()) << shipped.path;
  file.Parse(QString::fromUtf8(text));
  return file;
}

TEST(ShippedHelp, EveryLanguageCoversEveryWindowAndItsLinksLeadToTopics) {
  std::vector<std::vector<int>> numbers;
  for (const TShipped& shipped : kShipped) {
    const THelpFile file = ShippedFile(shipped);
    EXPECT_TRUE(file.BrokenLines().empty()) << shipped.language;
    for (int topic : {Game::kHelpContents, Game::kHelpIntroduction})
      EXPECT_NE(file.Topic(topic), nullptr) << shipped.language << " " << topic;
    for (int topic : Game::kWindowHelpTopics)
      EXPECT_NE(file.Topic(topic), nullptr) << shipped.language << " has no topic " << topic;
    // Every link leads to a topic, and the contents lead to every topic.
    const std::regex link("href=\"([^\"]*)\"");
    std::set<int> fromContents;
    for (int number : file.Numbers()) {
      const Game::THelpTopic* topic = file.Topic(number);
      EXPECT_FALSE(topic->Body.trimmed().isEmpty()) << shipped.language << " " << number;
      const std::string body = topic->Body.toStdString();
      for (std::sregex_iterator it(body.begin(), body.end(), link), end; it != end; ++it) {
        const int target = Game::HelpLinkTopic(QString::fromStdString((*it)[1].str()));
        EXPECT_NE(file.Topic(target), nullptr) << shipped.language << " " << number << " links " << (*it)[1];
        if (number == Game::kHelpContents) fromContents.insert(target);
      }
    }
    for (int number : file.Numbers())
      if (number != Game::kHelpContents) {
        EXPECT_EQ(fromContents.count(number), 1u) << shipped.language << ": the contents miss " << number;
      }
    numbers.push_back(file.Numbers());
  }
  // Both languages hold the same topics.
  EXPECT_EQ(numbers[0], numbers[1]);
}

// The shipped Russian file is converted to the language's code page; read the
// way the program reads it, it gives the text it was written in.
TEST(ShippedHelp, TheConvertedRussianFileReadsAsWritten) {
  const THelpFile written = ShippedFile(kShipped[1]);
  Platform::SetCodePage(Platform::CodePageCyrillic);
  THelpFile shipped;
  const bool loaded = shipped.Load(std::string(ORVANE_PROGRAM_DIR) + "/TEXT/RUS/ORVANE.HLP");
  Platform::SetCodePage(Platform::CodePageWestern);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(shipped.Numbers(), written.Numbers());
  for (int number : written.Numbers()) {
    EXPECT_EQ(shipped.Topic(number)->Title, written.Topic(number)->Title) << number;
    EXPECT_EQ(shipped.Topic(number)->Body, written.Topic(number)->Body) << number;
  }
}

// The numbers the windows' code gives itself as help topics: on lines that
// name a help context or topic, and the last argument of the map's filter
// dialogs and of the command modes.
std::set<int> HelpNumbersInTheSources() {
  const std::regex filterDialog("TFilterDlg\\(owner, \"\\w+\", \\d+, (\\d+)\\)");
  const std::regex commandMode("ModeBits\\([^)]*, (\\d+)\\)");
  const std::regex number("\\b(\\d{3,4})\\b");
  auto has = [](const std::string& line, const char* part) { return line.find(part) != std::string::npos; };
  std::set<int> out;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(ORVANE_SOURCE_DIR) / "app")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if ((has(line, "TFilterDlg(") && std::regex_search(line, m, filterDialog)) ||
          (has(line, "ModeBits(") && std::regex_search(line, m, commandMode))) {
        out.insert(std::stoi(m[1].str()));
        continue;
      }
      if (!has(line, "elpContext") && !has(line, "kHelp")) continue;
      for (std::sregex_iterator it(line.begin(), line.end(), number), end; it != end; ++it)
        out.insert(std::stoi((*it)[1].str()));
    }
  }
  out.erase(0);  // a window without a topic
  return out;
}

TEST(ShippedHelp, EveryTopicAWindowGivesItselfIsListed) {
  const std::set<int> listed(std::begin(Game::kWindowHelpTopics), std::end(Game::kWindowHelpTopics));
  const std::set<int> used = HelpNumbersInTheSources();
  // The scan sees the windows' numbers (a few known ones, so that it cannot
  // pass by finding nothing).
  for (int known : {302, 515, 536, 541, 1086}) EXPECT_EQ(used.count(known), 1u) << known;
  for (int topic : used) {
    if (topic == Game::kHelpContents || topic == Game::kHelpIntroduction) continue;
    EXPECT_EQ(listed.count(topic), 1u) << "topic " << topic << " is given to a window but not listed";
  }
}

// The main window's topic lists the function keys the main menu and the
// window's own keys give (read from their sources, so that a key added there
// and missing here fails), in both languages.
TEST(ShippedHelp, TheMainWindowTopicNamesEveryFunctionKeyOfTheWindow) {
  const std::regex functionKey("Qt::Key_(F\\d+)");
  std::set<std::string> keys;
  for (const char* source : {"app/client/ui/main/frame/mainmenus.cpp", "app/client/ui/main/frame/accelerators.cpp"}) {
    const std::string text = ReadText(fs::path(ORVANE_SOURCE_DIR) / source);
    for (std::sregex_iterator it(text.begin(), text.end(), functionKey), end; it != end; ++it)
      keys.insert((*it)[1].str());
  }
  for (const char* known : {"F1", "F4", "F5", "F11"}) EXPECT_EQ(keys.count(known), 1u) << known;
  for (const TShipped& shipped : kShipped) {
    const Game::THelpTopic* topic = ShippedFile(shipped).Topic(302);
    ASSERT_NE(topic, nullptr) << shipped.language;
    const std::string body = topic->Body.toStdString();
    for (const std::string& key : keys) {
      const std::regex named("\\b" + key + "\\b");
      EXPECT_TRUE(std::regex_search(body, named)) << shipped.language << " does not name " << key;
    }
  }
}

}  // namespace
