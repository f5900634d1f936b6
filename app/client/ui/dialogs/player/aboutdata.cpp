/*
 * Turns raw figures, packed bytes and strings into the texts, colours and line positions of the
 * about box, and keeps no state between calls. The larger results are built from the small ones:
 * CountTexts formats through CountText, and TrafficColumn through TrafficSizeText and
 * TrafficPercentText. CreditLines and TranslatorLines yield lists of lines, which CreditsFrame
 * places one frame at a time. The scroll lives in the caller's offset, so it moves one pixel for
 * each call of CreditsFrame.
 */
#include "client/ui/dialogs/player/aboutdata.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Game {

namespace {

// The format must hold exactly one conversion for a double. snprintf stops at 63 characters, so a
// huge value is cut short instead of overrunning the buffer.
std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

const char* PackageVersionText() { return ORVANE_VERSION; }

std::string ProtocolVersionText(uint8_t protocol) {
  char text[32];
  // For example 74 (binary 01001010) gives 74 & 7 = 2, (74 >> 3) & 3 = 1 and 74 >> 5 = 2, so
  // "2.1.2".
  std::snprintf(text, sizeof text, "%d.%d.%d", protocol & 7, (protocol >> 3) & 3, protocol >> 5);
  return text;
}

std::string BudgetText(int16_t budget) { return std::to_string(budget); }

Platform::TColor BudgetColor(int16_t budget, int16_t overdraft) {
  if (budget > 0) return Platform::clLime;
  // With an overdraft of 15 the limit is ceil(10.5) = 11, so -11 is still yellow and -12 is red.
  return std::abs(budget) > std::ceil(0.7 * overdraft) ? Platform::clRed : Platform::clYellow;
}

std::string CountText(double value, bool showZero) {
  return value == 0 && !showZero ? std::string() : Printf("%.0f", value);
}

TCountTexts CountTexts(const double figures[20]) {
  TCountTexts t;
  for (int i = 0; i < 6; ++i) {
    // A zero in a part is left blank while a zero total shows as "0": figures 3 and 0 give "3", ""
    // and "3".
    t.Self[i] = CountText(figures[i], false);
    t.Alien[i] = CountText(figures[10 + i], false);
    t.Total[i] = CountText(figures[i] + figures[10 + i], true);
  }
  for (int i = 0; i < 4; ++i) t.Single[i] = CountText(figures[6 + i], i == 3);
  return t;
}

std::string TrafficSizeText(uint32_t bytes) {
  if (bytes < 1024) return std::to_string(bytes);
  // The width of 8 pads with spaces on the left: 1536 becomes "1.5Kb" with five spaces before it.
  if (bytes < 1048576) return Printf("%8.1fKb", bytes / 1024.0);
  return Printf("%8.1fMb", bytes / 1048576.0);
}

std::string TrafficPercentText(double percent) { return Printf("%7.2f%%", percent); }

Platform::TColor TrafficPercentColor(double percent) { return percent >= 0 ? Platform::clLime : Platform::clRed; }

TTrafficColumn TrafficColumn(const uint32_t counters[15]) {
  TTrafficColumn c;
  c.Rows[0] = std::to_string(counters[0]);
  c.Rows[1] = TrafficSizeText(counters[2]);
  c.Rows[2] = TrafficSizeText(counters[3]);
  c.Rows[3] = std::to_string(counters[6]);
  c.Rows[4] = TrafficSizeText(counters[8]);
  c.Rows[5] = std::to_string(counters[10]);
  c.Rows[6] = TrafficSizeText(counters[11]);
  // Multiplying by 100.0 first makes the sum a double, so the 32-bit counters can't overflow.
  // Counters 250 and 1000 give 75; a counter 2 above counter 3 gives a negative percent.
  c.Percent = counters[3] == 0 ? 0.0 : 100.0 - 100.0 * counters[2] / counters[3];
  c.Rows[7] = TrafficPercentText(c.Percent);
  return c;
}

std::vector<std::string> CreditLines(std::span<const uint8_t> resource) {
  std::vector<std::string> lines;
  if (resource.size() < 2) return lines;
  // A count with its top bit set reads as negative and gives no lines.
  const int16_t count = static_cast<int16_t>(resource[0] | resource[1] << 8);
  size_t at = 2;
  for (int16_t i = 0; i < count && at < resource.size(); ++i) {
    std::string line;
    while (at < resource.size() && resource[at] != 0) line += static_cast<char>(resource[at++]);
    // Steps over the 0 byte. A last line without one is still kept, and the position then lies
    // past the end, which stops the loop.
    ++at;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> TranslatorLines(const std::string& creator) {
  const size_t first = creator.find_first_not_of(" \t");
  if (first == std::string::npos || creator[first] == '#') return {};
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= creator.size()) {
    // The clamp makes the last piece end at the string's end when no '#' follows. "A##B" gives "A"
    // and "B"; the empty piece between them has end equal to start.
    const size_t end = std::min(creator.find('#', start), creator.size());
    if (end > start) names.push_back(creator.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string> lines = {names.size() == 1 ? ">translator" : ">translators"};
  lines.insert(lines.end(), names.begin(), names.end());
  return lines;
}

bool RussianVariant(const std::string& languageFolder) {
  const size_t slash = languageFolder.find_last_of("\\/");
  std::string name = slash == std::string::npos ? languageFolder : languageFolder.substr(slash + 1);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name.find("RU") != std::string::npos;
}

std::vector<TCreditsLine> CreditsFrame(const std::vector<std::string>& lines, bool headings, int32_t top,
                                       int32_t lineHeight, int32_t& offset) {
  std::vector<TCreditsLine> frame;
  int32_t gap = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    TCreditsLine line{lines[i], 0, false};
    if (headings && !line.Text.empty() && line.Text[0] == '>') {
      line.Text.erase(0, 1);
      line.Heading = true;
      if (i != 0) gap += lineHeight;
    }
    line.Y = offset + gap + lineHeight * static_cast<int32_t>(i);
    // A line up to one lineHeight above top is kept, as its lower part can still show. With three
    // lines, the second a heading, lineHeight 16 and offset 200, Y is 200, 232 and 248.
    if (line.Y >= top - lineHeight) {
      // Y grows with the index, so the lines after this one lie below the band too.
      if (line.Y > CreditsBottom) break;
      frame.push_back(line);
    } else if (i + 1 == lines.size()) {
      offset = CreditsBottom;
    }
  }
  offset -= 1;
  return frame;
}

}  // namespace Game
