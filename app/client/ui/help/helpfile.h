// The help file "ORVANE.HLP" of a language folder: numbered topics, each a
// title and a body in a small subset of HTML.
//
// The file is plain text in the language's code page, read line by line:
//   - a line starting with ';' is a comment and is skipped;
//   - a line "@<number> <title>" starts a topic (number 1 to 99999, then at
//     least one space and a title that is not blank);
//   - every other line belongs to the body of the topic above it.
// A line starting with '@' that is not such a header is broken: it is noted
// and the lines up to the next header belong to no topic. A number given a
// second time keeps its first topic (the second header is noted as broken).
// Lines before the first header are the file's own notes and are dropped.
//
// Bodies use <p>, <ul>/<ol> with <li>, <b>, <i>, <br> and links to other
// topics, <a href="NNN">...</a>, where NNN is the topic number.
#pragma once
#include <QString>
#include <map>
#include <string>
#include <vector>

namespace Game {

// The topics the help menu opens.
inline constexpr int kHelpContents = 300;
inline constexpr int kHelpIntroduction = 301;

struct THelpTopic {
  int Number = 0;
  QString Title;
  QString Body;
};

class THelpFile {
 public:
  // Replaces the topics with those of the text; what Load reads is passed here.
  void Parse(const QString& text);
  // Reads the file (in the current code page); false, with no topics, when it
  // cannot be read.
  bool Load(const std::string& path);

  bool Empty() const { return m_Topics.empty(); }
  const THelpTopic* Topic(int number) const;
  std::vector<int> Numbers() const;
  // Lines (from 1) of headers that could not be read.
  const std::vector<int>& BrokenLines() const { return m_BrokenLines; }

 private:
  std::map<int, THelpTopic> m_Topics;
  std::vector<int> m_BrokenLines;
};

// The topic a link names ("301", or "#301"); 0 when it names none.
int HelpLinkTopic(const QString& href);

}  // namespace Game
