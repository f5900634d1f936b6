// What the description panels draw on (the form's image control "vDescr",
// cleared to the button face, with the panels' row and memo layout) and the
// two charts of the panels: an engine's fuel use by warp and a planetary
// defence's coverage by the number of defences.
#pragma once
#include <QRect>
#include <cstdint>
#include <memory>

#include "client/foundation/base/tstring.h"
#include "platform/gdi/canvas.h"

class QWidget;

namespace Platform {
class TImage;
}

namespace Game {

class TBaseDescribe;
class TShipEngine;
class TPlanetaryDefence;

// Where a panel puts its memo.
enum class TMemoPlace {
  AfterRows,  // two row steps below the last row
  Close,      // one and a half row steps below the last row
  Bottom,     // the last 2.2 memo lines of the panel
  Whole,      // from the top of the panel
};

class TDescrPanel {
 public:
  // Finds vDescr on the form (a missing one is reported, and Ok() is false)
  // and clears its picture to the button face; the font is black. describe:
  // the description of the item shown (null when the catalogue has none),
  // which gives the property captions.
  TDescrPanel(QWidget* form, const TBaseDescribe* describe);
  // Shows what was drawn.
  ~TDescrPanel();
  TDescrPanel(const TDescrPanel&) = delete;
  TDescrPanel& operator=(const TDescrPanel&) = delete;

  bool Ok() const { return m_pCanvas != nullptr; }
  Platform::TCanvas& Canvas() { return *m_pCanvas; }

  // The client rectangle as left, top, right, bottom, and its middle.
  int Left() const { return m_Left; }
  int Top() const { return m_Top; }
  int Right() const { return m_Right; }
  int Bottom() const { return m_Bottom; }
  int Cx() const { return m_Cx; }
  // The height of the panel's text ("123").
  int LineHeight();

  // The rows start at y (the first row of most panels: Top() + 2).
  void StartRows(int y);
  // One row: "caption:" ending at cx, the value at cx + 4; the next row one
  // step (1.3 text heights) lower.
  void Row(const char* caption, const char* value);
  // The caption k (from 1) of the description; empty without one.
  const char* Caption(int k) const;
  // The row of the description's caption k.
  void CaptionRow(int k, const char* value);
  // The row "Mass:" with the mass in kT.
  void MassRow(int32_t mass);
  // Draws the memo word-wrapped at its place; an empty memo draws nothing.
  void Memo(const TString& memo, TMemoPlace place);

 private:
  const TBaseDescribe* m_pDescribe = nullptr;
  Platform::TImage* m_pControl = nullptr;
  std::unique_ptr<Platform::TCanvas> m_pCanvas;
  int m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0, m_Cx = 0;
  int m_RowY = 0;      // where the next row goes
  int m_LastRowY = 0;  // the last row drawn
  int m_Step = 0;
};

// The engine's panel: the mass row, the memo in a small font at the bottom,
// and above it the fuel use at warp 1 to 10 against a percent scale of 25 to
// 800 (the standard use, 100 %, dotted), with the unsafe warps hatched in red
// and the optimal warp's number in green.
void DrawFuelChart(TDescrPanel& panel, const TShipEngine& engine);

// The planetary defence's panel: the coverage against both attack kinds at
// 10 to 100 defences, in navy and green, with a legend.
void DrawCoverageChart(TDescrPanel& panel, const TPlanetaryDefence& defence);

}  // namespace Game
