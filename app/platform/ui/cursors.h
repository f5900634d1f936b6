// Cursors by number, as the windows of the client name them: the standard
// ones (negative numbers) and the custom ones the main window registers from
// the program's cursor resources (4 "ohand", 5 "chand", 6 "phand",
// 7 "scanner", 8 "add", 9 "empty", 10 "garbage"). The screen cursor, which
// overrides every window's own cursor while it is not crDefault, is a Qt
// override cursor.
#pragma once
#include <QCursor>
#include <QIcon>

namespace Platform {

constexpr int crDefault = 0;
constexpr int crArrow = -2;
constexpr int crCross = -3;
constexpr int crIBeam = -4;
constexpr int crSizeAll = -22;
constexpr int crHourGlass = -11;
constexpr int crDrag = -12;
constexpr int crNoDrop = -13;
constexpr int crHelp = -20;
constexpr int crHandPoint = -21;

// Registers the cursor resource of that name under the number; false (and a
// report) when the resource is missing.
bool RegisterCursor(int number, const char* resourceName);

// The cursors the main window registers, 4 to 10; false when one is missing.
bool RegisterGameCursors();

// The cursor of a number: a standard one, a registered one, or the arrow for a
// number that names none.
QCursor CursorByNumber(int number);

// The screen cursor: crDefault lets every window show its own cursor again.
void SetScreenCursor(int number);
int ScreenCursor();

// Shows the hourglass while it lives and then puts back the screen cursor of
// before; guards nest.
class TWaitCursor {
 public:
  TWaitCursor();
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

 private:
  int m_Saved;
};

// The icon resource of that name ("TrayMain", "TrayInfo"); a null icon when missing.
QIcon IconResource(const char* name);

}  // namespace Platform
