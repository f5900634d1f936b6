#include "platform/ini/inifile.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <limits>
#include <utility>

#include "platform/kernel/filewrite.h"
#include "platform/text/codepage.h"

namespace Platform {

namespace {

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlankChar(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankChar(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view Unquote(std::string_view text) {
  if (text.size() >= 2 && text.front() == text.back() && (text.front() == '"' || text.front() == '\'')) {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const uint16_t codePage = GetCodePage();
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && ToUpperChar(a[i], codePage) != ToUpperChar(b[i], codePage)) return false;
  }
  return true;
}

// What may be stored on one line: no line breaks and no NUL.
std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\r' && c != '\n' && c != '\0') out += c;
  }
  return out;
}

std::atomic<uint64_t> g_FileReads{0};

// A change made this close to the moment a file was read may carry the same
// modification time as the read content (file systems stamp times from a
// coarse clock); such a file is read again rather than trusted.
constexpr int64_t kStampSlackNs = 100'000'000;

int64_t NowNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  ++g_FileReads;
  bytes.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char buffer[8192];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  std::fclose(f);
  return true;
}

}  // namespace

TIniFile::TIniFile(std::string path) : m_Path(std::move(path)) {}

TIniFile::TIniFile(std::string path, bool readOnce) : m_Path(std::move(path)), m_ReadOnce(readOnce) {}

uint64_t IniFileReadCount() { return g_FileReads; }

void TIniFile::TakeStamp() {
  // The clock is read first: a change after it has a later time.
  m_StampTakenAt = NowNs();
  m_Stamp = TFileStamp{};
  struct stat st {};
  if (::stat(m_Path.c_str(), &st) != 0) return;
  m_Stamp.exists = true;
  m_Stamp.device = st.st_dev;
  m_Stamp.inode = st.st_ino;
  m_Stamp.size = st.st_size;
  m_Stamp.modified = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
}

bool TIniFile::StampStillHolds() const {
  if (m_Stamp.exists && m_Stamp.modified >= m_StampTakenAt - kStampSlackNs) return false;
  TFileStamp now;
  struct stat st {};
  if (::stat(m_Path.c_str(), &st) == 0) {
    now.exists = true;
    now.device = st.st_dev;
    now.inode = st.st_ino;
    now.size = st.st_size;
    now.modified = int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  }
  return now == m_Stamp;
}

void TIniFile::Refresh() {
  // The copy in memory holds the batch's writes, which the file does not yet.
  if ((m_ReadOnce || m_BatchDepth > 0) && m_Loaded) return;
  if (m_Loaded && StampStillHolds()) return;
  TakeStamp();
  std::string bytes;
  ReadWholeFile(m_Path, bytes);  // a missing file reads as an empty one
  if (m_Loaded && bytes == m_Bytes) return;
  Parse(bytes);
  m_Bytes = std::move(bytes);
  m_Loaded = true;
}

void TIniFile::Parse(const std::string& bytes) {
  m_Lines.clear();
  m_Sections.clear();
  m_Eol.assign(1, '\n');
  bool eolKnown = false;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const bool terminated = end != std::string::npos;
    if (!terminated) end = bytes.size();
    std::string_view raw(bytes.data() + start, end - start);
    if (terminated && !eolKnown) {
      m_Eol = (!raw.empty() && raw.back() == '\r') ? "\r\n" : "\n";
      eolKnown = true;
    }
    // Every CR at the end belongs to the line break: a stray one kept in the
    // line would vanish at the next rewrite and change the value under it.
    while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    start = end + 1;

    TLine line;
    line.text = std::string(raw);
    line.section = m_Sections.empty() ? -1 : static_cast<int>(m_Sections.size()) - 1;
    std::string_view t = Trim(raw);
    if (!t.empty() && t.front() == '[') {
      std::string_view name = t.substr(1);
      const size_t close = name.find(']');
      if (close != std::string_view::npos) name = name.substr(0, close);
      m_Sections.push_back({std::string(Trim(name)), m_Lines.size()});
      line.section = static_cast<int>(m_Sections.size()) - 1;
    } else if (line.section >= 0 && !t.empty() && t.front() != ';') {
      const size_t eq = t.find('=');
      if (eq != std::string_view::npos) {
        std::string_view key = Trim(t.substr(0, eq));
        if (!key.empty()) {
          line.isEntry = true;
          line.key = std::string(key);
          // A CR inside a value cannot be written back (a write keeps a
          // value on one line), so it is dropped as the value is read: what
          // is read then survives being saved and read again.
          std::string stored(t.substr(eq + 1));
          std::erase(stored, '\r');
          line.value = std::string(Unquote(Trim(stored)));
        }
      }
    }
    m_Lines.push_back(std::move(line));
  }
}

int TIniFile::FindSection(std::string_view section) const {
  section = Trim(section);
  for (size_t i = 0; i < m_Sections.size(); ++i) {
    if (SameName(m_Sections[i].name, section)) return static_cast<int>(i);
  }
  return -1;
}

int TIniFile::FindKey(int section, std::string_view key) const {
  if (section < 0) return -1;
  key = Trim(key);
  for (size_t i = m_Sections[section].header + 1; i < m_Lines.size(); ++i) {
    const TLine& line = m_Lines[i];
    if (line.section != section) break;
    if (line.isEntry && SameName(line.key, key)) return static_cast<int>(i);
  }
  return -1;
}

size_t TIniFile::SectionEnd(int section) const {
  size_t end = m_Sections[section].header + 1;
  for (size_t i = end; i < m_Lines.size() && m_Lines[i].section == section; ++i) {
    if (m_Lines[i].isEntry) end = i + 1;
  }
  return end;
}

bool TIniFile::Save() {
  std::string bytes;
  for (const TLine& line : m_Lines) {
    bytes += line.text;
    bytes += m_Eol;
  }
  // Written beside and renamed over: a crash or a full disk leaves the old
  // file whole, never an empty or cut one.
  m_Loaded = false;  // read the file again next time, unless written below
  if (!WriteFileAtomic(m_Path, bytes)) return false;
  TakeStamp();
  Parse(bytes);
  m_Bytes = std::move(bytes);
  m_Loaded = true;
  return true;
}

bool TIniFile::Commit(bool reparse) {
  if (m_BatchDepth == 0) return Save();
  if (reparse) {
    std::string bytes;
    for (const TLine& line : m_Lines) {
      bytes += line.text;
      bytes += m_Eol;
    }
    Parse(bytes);
  }
  m_BatchDirty = true;
  return true;
}

void TIniFile::BeginBatch() {
  // The batch starts from the file as it is now.
  if (m_BatchDepth == 0) Refresh();
  ++m_BatchDepth;
}

bool TIniFile::EndBatch() {
  if (m_BatchDepth == 0 || --m_BatchDepth > 0 || !m_BatchDirty) return true;
  m_BatchDirty = false;
  return Save();
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) {
  Refresh();
  const int line = FindKey(FindSection(section), key);
  if (line < 0) return std::string(defaultValue);
  return m_Lines[line].value;
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) {
  Refresh();
  const int line = FindKey(FindSection(section), key);
  if (line < 0) return defaultValue;
  std::string_view text = Trim(m_Lines[line].value);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return defaultValue;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return defaultValue;
    value = value * 10 + (c - '0');
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return defaultValue;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) {
    return defaultValue;
  }
  return static_cast<int32_t>(value);
}

bool TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string sectionName(Trim(OneLine(section)));
  const std::string keyName(Trim(OneLine(key)));
  if (sectionName.empty() || keyName.empty() || keyName.find('=') != std::string::npos) {
    return false;
  }
  Refresh();
  std::string entryValue = OneLine(value);
  // A value that reading would change (blanks at either end, or a pair of
  // matching quotes around it) goes in double quotes, which reading takes off
  // again: what is written reads back as it was.
  if (Unquote(Trim(entryValue)) != entryValue) entryValue = "\"" + entryValue + "\"";
  // The lines stay parsed as Parse would parse them, so that a batch's later
  // calls find what this one wrote.
  const std::string readValue(Unquote(Trim(entryValue)));
  int sec = FindSection(sectionName);
  if (sec < 0) {
    sec = static_cast<int>(m_Sections.size());
    m_Sections.push_back({sectionName, m_Lines.size()});
    TLine header;
    header.text = "[" + sectionName + "]";
    header.section = sec;
    m_Lines.push_back(std::move(header));
    m_Lines.push_back({keyName + "=" + entryValue, sec, true, keyName, readValue});
    return Commit(false);
  }
  const int line = FindKey(sec, keyName);
  if (line >= 0) {
    m_Lines[line].text = m_Lines[line].key + "=" + entryValue;
    m_Lines[line].value = readValue;
    return Commit(false);
  }
  const size_t at = SectionEnd(sec);
  m_Lines.insert(m_Lines.begin() + static_cast<std::ptrdiff_t>(at),
                 {keyName + "=" + entryValue, sec, true, keyName, readValue});
  for (TSection& later : m_Sections)
    if (later.header >= at) ++later.header;
  return Commit(false);
}

bool TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  return WriteString(section, key, std::to_string(value));
}

bool TIniFile::SectionExists(std::string_view section) {
  Refresh();
  return FindSection(section) >= 0;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) {
  Refresh();
  return FindKey(FindSection(section), key) >= 0;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) {
  Refresh();
  std::vector<std::string> keys;
  const int sec = FindSection(section);
  if (sec < 0) return keys;
  for (size_t i = m_Sections[sec].header + 1; i < m_Lines.size() && m_Lines[i].section == sec; ++i) {
    if (m_Lines[i].isEntry) keys.push_back(m_Lines[i].key);
  }
  return keys;
}

std::vector<std::string> TIniFile::ReadSections() {
  Refresh();
  std::vector<std::string> names;
  for (const TSection& s : m_Sections) names.push_back(s.name);
  return names;
}

bool TIniFile::DeleteKey(std::string_view section, std::string_view key) {
  Refresh();
  const int line = FindKey(FindSection(section), key);
  if (line < 0) return true;
  m_Lines.erase(m_Lines.begin() + line);
  return Commit(true);
}

bool TIniFile::EraseSection(std::string_view section) {
  Refresh();
  const int sec = FindSection(section);
  if (sec < 0) return true;
  size_t end = m_Sections[sec].header + 1;
  while (end < m_Lines.size() && m_Lines[end].section == sec) ++end;
  m_Lines.erase(m_Lines.begin() + static_cast<std::ptrdiff_t>(m_Sections[sec].header),
                m_Lines.begin() + static_cast<std::ptrdiff_t>(end));
  return Commit(true);
}

}  // namespace Platform
