/*
 * Draws on the image control "vDescr": TDescrPanel lays a canvas over its picture, and its methods
 * and the two chart functions draw through that canvas. A missing control leaves the canvas null,
 * so Ok() has to be checked before anything else is called. Rows are laid from a running position,
 * and Memo places itself by the last one, so the rows come before the memo. Both charts share the
 * axis and tick helpers and measure themselves by the panel's edges and text height. The drawing
 * reaches the screen when the panel object is destroyed.
 */
#include "client/ui/techview/panelcharts.h"

#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "client/foundation/text/labels.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/players/tech/technology.h"
#include "platform/gdi/fonts.h"
#include "platform/ui/formcomponent.h"
#include "platform/ui/imagecontrol.h"

namespace Game {

using Platform::BrushStyle;
using Platform::PenStyle;
using Platform::TCanvas;

namespace {

const char* const kSample = "123";

void Text(TCanvas& canvas, int x, int y, const char* text) { canvas.TextOut(x, y, text); }

// Axes from (x0, y0) down to (x0, y1) and on to (x1 + 1, y1).
void Axes(TCanvas& canvas, int x0, int y0, int x1, int y1) {
  canvas.MoveTo(x0, y0);
  canvas.LineTo(x0, y1);
  canvas.LineTo(x1 + 1, y1);
}

// A tick across the horizontal axis at x, with its number centred below.
void XTick(TCanvas& canvas, int x, int y1, const char* label) {
  canvas.MoveTo(x, y1 - 3);
  canvas.LineTo(x, y1 + 3);
  canvas.TextOut(x - canvas.TextWidth(label) / 2, y1 + 2, label);
}

// The percent label left of the vertical axis, centred on y.
void YLabel(TCanvas& canvas, int x0, int y, int h, int percent) {
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", percent);
  canvas.TextOut(x0 - canvas.TextWidth(text) - 2, y - h / 2, text);
}

void YTick(TCanvas& canvas, int x0, int y) {
  canvas.MoveTo(x0 - 2, y);
  canvas.LineTo(x0 + 4, y);
}

}  // namespace

// When the control is missing the constructor stops early, with the canvas null and all positions
// at 0.
TDescrPanel::TDescrPanel(QWidget* form, const TBaseDescribe* describe) : m_pDescribe(describe) {
  m_pControl = Platform::FindFormComponent<Platform::TImage>(form, "vDescr", true);
  if (m_pControl == nullptr) return;
  // The picture covers the whole client rectangle.
  if (m_pControl->HasPicture() && m_pControl->Picture().size() != m_pControl->size()) m_pControl->ClearPicture();
  m_pCanvas = std::make_unique<TCanvas>(m_pControl->Picture());
  const QRect client = m_pControl->rect();
  m_Left = client.left();
  m_Top = client.top();
  // Right and bottom are exclusive edges, left + width and top + height, one more than
  // QRect::right() and bottom() would give.
  m_Right = client.left() + client.width();
  m_Bottom = client.top() + client.height();
  m_Cx = (m_Right - m_Left) / 2;
  TCanvas& canvas = *m_pCanvas;
  canvas.Font.Color = Platform::clBlack;
  canvas.Brush.Color = Platform::clBtnFace;
  canvas.Brush.Style = BrushStyle::Solid;
  canvas.FillRect(Platform::WinRect(m_Left, m_Top, m_Right, m_Bottom));
  // The step is cut to whole pixels: a text height of 13 gives 16.9, so 16. It is measured once
  // here, and a later font change does not alter it.
  m_Step = static_cast<int>(1.3 * LineHeight());
  StartRows(m_Top + 2);
}

TDescrPanel::~TDescrPanel() {
  if (m_pCanvas == nullptr) return;
  // The canvas is released before the update is requested, so nothing still draws on the picture
  // when the control repaints.
  m_pCanvas.reset();
  m_pControl->update();
}

int TDescrPanel::LineHeight() { return m_pCanvas->TextHeight(kSample); }

void TDescrPanel::StartRows(int y) {
  m_RowY = y;
  // With no row drawn yet, a memo is placed relative to this start.
  m_LastRowY = y;
}

void TDescrPanel::Row(const char* caption, const char* value) {
  // A caption longer than the buffer is cut off by snprintf; the value is drawn directly and has
  // no such limit.
  char text[512];
  std::snprintf(text, sizeof text, "%s:", caption);
  TCanvas& canvas = *m_pCanvas;
  Text(canvas, m_Cx - canvas.TextWidth(text), m_RowY, text);
  Text(canvas, m_Cx + 4, m_RowY, value);
  m_LastRowY = m_RowY;
  m_RowY += m_Step;
}

// Without a description the charts still work: the empty axis name has no width, so their vertical
// axis moves to x = 4.
const char* TDescrPanel::Caption(int k) const { return m_pDescribe != nullptr ? m_pDescribe->Caption(k).c_str() : ""; }

void TDescrPanel::CaptionRow(int k, const char* value) { Row(Caption(k), value); }

void TDescrPanel::MassRow(int32_t mass) {
  char value[32];
  std::snprintf(value, sizeof value, "%dkT", mass);
  Row(TechnologyLabels[tlMass].c_str(), value);
}

// With the last row at y = 50 and a step of 16, AfterRows starts the memo at 82 and Close at 74.
void TDescrPanel::Memo(const TString& memo, TMemoPlace place) {
  if (memo.IsEmpty()) return;
  TCanvas& canvas = *m_pCanvas;
  int top = m_Top;
  switch (place) {
    case TMemoPlace::AfterRows:
      top = m_LastRowY + 2 * m_Step;
      break;
    case TMemoPlace::Close:
      top = static_cast<int>(m_LastRowY + 1.5 * m_Step);
      break;
    case TMemoPlace::Bottom:
      // A text height of 13 gives 28.6, cut to 28 pixels above the bottom edge.
      top = m_Bottom - static_cast<int>(2.2 * canvas.TextHeight(memo.c_str()));
      break;
    case TMemoPlace::Whole:
      break;
  }
  // Many rows in a low panel can push the start past the bottom edge, where no room is left.
  if (top >= m_Bottom) return;
  QRect area = Platform::WinRect(m_Left, top, m_Right, m_Bottom);
  canvas.DrawText(memo.c_str(), area, Platform::DT_WORDBREAK);
}

void DrawFuelChart(TDescrPanel& panel, const TShipEngine& engine) {
  TCanvas& canvas = panel.Canvas();
  const int h = panel.LineHeight();
  const int left = panel.Left(), top = panel.Top(), right = panel.Right(), bottom = panel.Bottom();
  const int cx = panel.Cx();

  // The mass row starts at the very top instead of 2 pixels lower, because the title follows at
  // one text height plus 1.
  panel.StartRows(top);
  panel.MassRow(engine.Mass);

  // The memo in a small font at the bottom; the chart stands above it.
  int lower = bottom;
  const TString memo = PlayerState().Technology != nullptr
                           ? GetTechnologyMemo(*PlayerState().Technology, engine.Category, engine.Index)
                           : TString();
  if (!memo.IsEmpty()) {
    // Name and height are all that change for the memo, and both are put back below. The line
    // height h was measured before this, so the chart keeps the spacing of the normal font.
    const Platform::TFontSpec saved = canvas.Font;
    canvas.Font.Name = "MS Serif";
    canvas.Font.Height = Platform::HeightFromPoints(7);
    const int memoTop = bottom - 2 * canvas.TextHeight(memo.c_str());
    QRect area = Platform::WinRect(left, memoTop, right, bottom);
    canvas.DrawText(memo.c_str(), area, Platform::DT_WORDBREAK);
    canvas.Font.Name = saved.Name;
    canvas.Font.Height = saved.Height;
    lower = memoTop - 1;
  }

  const char* title = panel.Caption(2);
  const char* axisName = panel.Caption(1);
  canvas.TextOut(cx - canvas.TextWidth(title) / 2, top + h + 1, title);
  canvas.TextOut(left, lower - h + 1, axisName);

  // The axis starts right of its own name, which stands at the left of the bottom line beside the
  // tick numbers.
  const int x0 = canvas.TextWidth(axisName) + 4;
  const int x1 = right - 4;
  const int y0 = top + h;
  const int y1 = lower - h;
  Axes(canvas, x0, y0, x1, y1);
  // Whole-pixel division: a width of 205 gives columns of 20, so warp 10 lies at x0 + 200 and the
  // axis line runs a little further.
  const int cw = (x1 - x0) / 10;
  const int rh = (y1 - y0) / 6;

  // The warps above the highest safe one, hatched; an index past warp 10
  // counts as warp 10.
  const int safe = std::min<int>(engine.SafeWarp, 9);
  // SafeWarp counts from 0, so index 5 means warp 6 and the hatching runs from column 6 to column
  // 10. Index 9 means warp 10 is safe and nothing is hatched.
  if (safe + 1 != 10) {
    // The pen takes the background colour so that the hatched area shows no black outline.
    canvas.Pen.Color = Platform::clBtnFace;
    canvas.Brush.Color = Platform::clRed;
    canvas.Brush.Style = BrushStyle::DiagCross;
    canvas.Rectangle(x0 + (safe + 1) * cw, y0 - 3, x0 + 10 * cw, y1);
    canvas.Brush.Style = BrushStyle::Solid;
    canvas.Brush.Color = Platform::clBtnFace;
    canvas.Pen.Color = Platform::clBlack;
  }

  for (int i = 0; i <= 10; ++i) {
    char label[8];
    std::snprintf(label, sizeof label, "%d", i);
    // OptimalWarp also counts from 0: index 4 colours the number 5.
    canvas.Font.Color = i == engine.OptimalWarp + 1 ? Platform::clGreen : Platform::clBlack;
    XTick(canvas, x0 + i * cw, y1, label);
  }

  // The zero level lies one pixel above the axis, so a curve of zero use stays visible.
  int yk[7] = {y1 - 1};
  for (int k = 1; k <= 6; ++k) {
    // The marks are 25, 50, 100, 200, 400 and 800, evenly spaced, so each step up doubles the use.
    const int v = 25 << (k - 1);
    yk[k] = y1 - k * rh;
    if (v == 100) {
      canvas.Pen.Color = Platform::clGray;
      canvas.Pen.Style = PenStyle::Dot;
      canvas.MoveTo(x0 - 2, yk[k]);
      canvas.LineTo(x1 + 1, yk[k]);
      canvas.Pen.Color = Platform::clBlack;
      canvas.Pen.Style = PenStyle::Solid;
    } else {
      YTick(canvas, x0, yk[k]);
    }
    canvas.Font.Color = v > 100 ? Platform::clMaroon : Platform::clBlack;
    YLabel(canvas, x0, yk[k], h, v);
  }

  // The use at each warp on the scale: linear between the marks, up to 1600 %
  // at the top of the panel.
  const int scaleUse[8] = {0, 25, 50, 100, 200, 400, 800, 1600};
  // The stretch from 800 to 1600 runs from the highest mark to pixel row 1, so its height differs
  // from rh.
  const int scaleY[8] = {y1 - 1, yk[1], yk[2], yk[3], yk[4], yk[5], yk[6], 1};
  canvas.Pen.Color = Platform::clNavy;
  canvas.MoveTo(x0, y1 - 1);
  for (int i = 1; i <= 10; ++i) {
    // The clamp keeps the value inside the table, so the interpolation below never goes past its
    // last entry.
    const int use = std::min<int>(engine.Fuel[i - 1], 1600);
    // j becomes the lower mark of the segment holding the use. For 150 it stops at 3, the segment
    // 100 to 200, and y falls halfway between yk[3] and yk[4]. For exactly 100 it stops at 2 and
    // the result is yk[3] itself.
    int j = 0;
    while (j < 6 && scaleUse[j + 1] < use) ++j;
    const double y = scaleY[j] + static_cast<double>(use - scaleUse[j]) * (scaleY[j + 1] - scaleY[j]) /
                                     (scaleUse[j + 1] - scaleUse[j]);
    canvas.LineTo(x0 + i * cw, static_cast<int>(y));
  }
  canvas.Pen.Color = Platform::clBlack;
  canvas.Font.Color = Platform::clBlack;
}

void DrawCoverageChart(TDescrPanel& panel, const TPlanetaryDefence& defence) {
  TCanvas& canvas = panel.Canvas();
  const int h = panel.LineHeight();
  const int left = panel.Left(), top = panel.Top(), right = panel.Right(), bottom = panel.Bottom();

  const char* title = panel.Caption(2);
  const char* axisName = panel.Caption(1);
  canvas.TextOut(panel.Cx() - canvas.TextWidth(title) / 2, top, title);
  canvas.TextOut(left, bottom - h + 1, axisName);

  const int x0 = canvas.TextWidth(axisName) + 4;
  const int x1 = right - 4;
  const int y0 = top + h;
  const int y1 = bottom - h;
  Axes(canvas, x0, y0, x1, y1);
  const int cw = (x1 - x0) / 10;
  // Five marks of 20 % each, so 100 % lies at y1 - 5 * rh.
  const int rh = (y1 - y0) / 5;

  for (int i = 0; i <= 10; ++i) {
    char label[8];
    std::snprintf(label, sizeof label, "%d", 10 * i);
    XTick(canvas, x0 + i * cw, y1, label);
  }
  for (int k = 1; k <= 5; ++k) {
    const int y = y1 - k * rh;
    YTick(canvas, x0, y);
    YLabel(canvas, x0, y, h, 20 * k);
  }

  const Platform::TColor colours[2] = {Platform::clNavy, Platform::clGreen};
  for (int n = 0; n < 2; ++n) {
    const char* name = lblTypeAttackPlanetF[n].c_str();
    canvas.Font.Color = colours[n];
    // The two legend names end at the right edge of the chart, one text height apart, just above
    // the horizontal axis.
    canvas.TextOut(x1 - canvas.TextWidth(name), y1 - 2 * h - 5 + n * h + 1, name);
  }
  canvas.Font.Color = Platform::clBlack;

  for (int n = 0; n < 2; ++n) {
    canvas.Pen.Color = colours[n];
    canvas.MoveTo(x0, y1 - 1);
    // Entry i holds the coverage for 10 * (i + 1) defences. With rh = 20, a coverage of 60 rises
    // 60 * 20 * 5 / 100 = 60 pixels, level with the third mark, 60 %.
    for (int i = 0; i < 10; ++i) canvas.LineTo(x0 + (i + 1) * cw, y1 - (defence.Coverage[n][i] * rh * 5) / 100);
  }
  canvas.Pen.Color = Platform::clBlack;
}

}  // namespace Game
