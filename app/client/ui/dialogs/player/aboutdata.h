// What the about box shows, without a screen: the version texts, the budget
// and rank, the object counts, the traffic figures with their colours, and the
// scrolling credits (their lines and where each lies in a frame).
//
// Credits resource (one per list and language variant): i16 line count n,
// little-endian, then n lines of 8-bit text (Windows-1251), each ended by a 0
// byte; bytes after the n-th line are ignored. A developers line beginning with
// '>' is a heading (the '>' is not shown).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/colors.h"

namespace Game {

// The version of the program as the build gives it, the package's: the one
// version the player is shown (the database and protocol words are the
// files' and the link's, not the program's).
const char* PackageVersionText();
// "%d.%d.%d": the protocol byte's bits 0-2, 3-4, 5-7.
std::string ProtocolVersionText(uint8_t protocol);

// The budget in decimal: lime green above 0, red when its magnitude passes
// ceil(0.7 x overdraft), yellow otherwise.
std::string BudgetText(int16_t budget);
Platform::TColor BudgetColor(int16_t budget, int16_t overdraft);

// A count as "%.0f"; empty for 0 unless shown always.
std::string CountText(double value, bool showZero);

// The texts of the count grid from the 20 statistics figures: per row i 0..5
// self (figure i), alien (10 + i) and total; the four single counts (figures
// 6..9, the last always shown).
struct TCountTexts {
  std::string Self[6], Alien[6], Total[6], Single[4];
};
TCountTexts CountTexts(const double figures[20]);

// A traffic size: bytes below 1024, "%8.1fKb" below 1 MiB, else "%8.1fMb".
std::string TrafficSizeText(uint32_t bytes);
// "%7.2f%%" and its colour: lime green at 0 or more, red below.
std::string TrafficPercentText(double percent);
Platform::TColor TrafficPercentColor(double percent);

// One row of the network page for one array of 15 counters: rows 0..6 the
// counters 0, 2, 3, 6, 8, 10, 11 (decimal or size), row 7 the compression
// percent 100 - 100 x counter 2 / counter 3 (0 when counter 3 is 0).
struct TTrafficColumn {
  std::string Rows[8];
  double Percent = 0;
};
TTrafficColumn TrafficColumn(const uint32_t counters[15]);

// The lines of a credits resource; a short resource gives the lines it holds.
std::vector<std::string> CreditLines(std::span<const uint8_t> resource);
// The translator lines for a "creator" value: none for a blank value or one
// beginning with '#'; else ">translator" or ">translators" and one line per
// name ('#' separates names; empty pieces are dropped).
std::vector<std::string> TranslatorLines(const std::string& creator);
// Whether the language folder's name (its last part, upper-cased) holds "RU".
bool RussianVariant(const std::string& languageFolder);

// One credits line as a frame draws it.
struct TCreditsLine {
  std::string Text;
  int32_t Y = 0;
  bool Heading = false;
};
constexpr int32_t CreditsBottom = 274;
constexpr int32_t DevelopersTop = 84;
constexpr int32_t TestersTop = 13;
// The lines of one frame inside the band top..CreditsBottom, every line
// lineHeight high, the list starting at offset; headings (with headings set)
// add a line of space before them, except the first line. Moves offset up one
// pixel and back to the bottom once the last line has left the band.
std::vector<TCreditsLine> CreditsFrame(const std::vector<std::string>& lines, bool headings, int32_t top,
                                       int32_t lineHeight, int32_t& offset);

}  // namespace Game
