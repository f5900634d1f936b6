/*
 * Turns the text of a help file into a map of topics and looks topics up in it by number. Load
 * reads the whole file and hands the converted text to Parse, which goes through the lines once,
 * adding body lines to the topic last opened. Headers and links share one number check, so a link
 * can only name a number that a header could carry.
 */
#include "client/ui/help/helpfile.h"

#include <QStringList>

#include "client/foundation/base/tfile.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

constexpr int kLastTopic = 99999;

// The number of a run of digits alone, or 0 when it is none or out of range.
int TopicNumber(const QString& digits) {
  // The length limit keeps toInt far from overflow; 0 can mean failure because topics start at 1.
  if (digits.isEmpty() || digits.size() > 5) return 0;
  for (QChar c : digits)
    if (c < '0' || c > '9') return 0;
  const int n = digits.toInt();
  return n >= 1 && n <= kLastTopic ? n : 0;
}

}  // namespace

void THelpFile::Parse(const QString& text) {
  m_Topics.clear();
  m_BrokenLines.clear();
  THelpTopic* current = nullptr;
  QStringList lines = text.split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();  // the end of the last line
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith('\r')) line.chop(1);
    if (line.startsWith(';')) continue;
    if (!line.startsWith('@')) {
      if (current != nullptr) current->Body += line + '\n';
      continue;
    }
    current = nullptr;
    const int space = line.indexOf(' ');
    // In "@301 Intro" the space is at 4, so mid(1, 3) gives "301"; without a space the header
    // counts as broken.
    const int number = space < 0 ? 0 : TopicNumber(line.mid(1, space - 1));
    const QString title = space < 0 ? QString() : line.mid(space + 1).trimmed();
    if (number == 0 || title.isEmpty() || m_Topics.count(number) != 0) {
      m_BrokenLines.push_back(i + 1);
      continue;
    }
    current = &m_Topics[number];
    current->Number = number;
    current->Title = title;
  }
}

bool THelpFile::Load(const std::string& path) {
  // Cleared before the file is opened, so a failed load leaves no topics of an earlier file.
  m_Topics.clear();
  m_BrokenLines.clear();
  TFile file;
  if (!file.Open(path.c_str(), kReadFlags)) return false;
  const int64_t size = file.Size();
  if (size < 0) return false;
  std::string bytes(static_cast<size_t>(size), '\0');
  if (size > 0 && !file.Read(bytes.data(), static_cast<uint32_t>(size))) return false;
  Parse(Platform::ToQString(bytes.c_str()));
  return true;
}

const THelpTopic* THelpFile::Topic(int number) const {
  const auto it = m_Topics.find(number);
  return it == m_Topics.end() ? nullptr : &it->second;
}

std::vector<int> THelpFile::Numbers() const {
  std::vector<int> out;
  for (const auto& [number, topic] : m_Topics) out.push_back(number);
  return out;
}

int HelpLinkTopic(const QString& href) {
  const QString s = href.startsWith('#') ? href.mid(1) : href;
  return TopicNumber(s);
}

}  // namespace Game
