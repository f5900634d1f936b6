// What the summary panels share: their labels (texts that size the label to
// fit, value labels placed beside their captions or against a right edge),
// the coordinates read-out, the common texts, and the links to the windows
// built above the main window that some panels open.
#pragma once
#include <QColor>
#include <QLabel>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string_view>

#include "client/foundation/base/tstring.h"
#include "client/model/world/base/worldmap.h"

namespace Platform {
class TIniFile;
}

namespace Game {

class TObject;
class TPlanet;
class TPlayer;

// The colours the panels use (the same values as the shipped layouts).
inline const QColor kNavy(0x00, 0x00, 0x80);
inline const QColor kMaroon(0x80, 0x00, 0x00);
inline const QColor kGreen(0x00, 0x80, 0x00);
inline const QColor kOlive(0x80, 0x80, 0x00);

QString PanelText(const TString& text);
QString PanelText(const char* text);
// A text of "CONTROLS.TXT", empty when missing.
QString ReadPanelText(Platform::TIniFile& texts, std::string_view section, std::string_view key);

// A label of the panel, placed at (x, y), in the colour (black when invalid).
QLabel* PanelLabel(QWidget* parent, const char* name, int x, int y, const QColor& colour = QColor());
// Sets the text and makes the label as wide as it (its left stays).
void SetLabelText(QLabel* label, const QString& text);
// Sets the text, sizes the label and keeps its right edge at right.
void SetLabelTextRight(QLabel* label, const QString& text, int right);
// Makes the label's font smaller until its text fits the width (down to 8 pixels).
void FitLabel(QLabel* label, int width);
// The left of value := the right edge of caption + gap.
// Without a gap: a blank's width of the caption's font and 2 pixels, so that a
// caption's colon never runs into its value.
void PlaceAfter(QWidget* value, const QWidget* caption, int gap = -1);
// Shows or hides the widgets.
void ShowAll(std::initializer_list<QWidget*> widgets, bool shown);

// Calls the handler on every mouse press on the widget, with the screen point.
void OnPress(QWidget* widget, std::function<void(Qt::MouseButton button, const QPoint& screen)> handler);
// Calls the handler on a left click (press and release) on the widget.
void OnClick(QWidget* widget, std::function<void()> handler);

// "x:%.3f y:%.3f" of a map point in light years.
QString CoordinatesText(const TPoint& p);
// The technology text "None".
QString NoneText();
// The label of a warp code ("ELEMENT.TXT" WayPointWarp); empty beyond the table.
QString WarpLabel(int code);

// The windows above the main window that the panels open: the compact design
// summary of the starbase panel and the design and technology previews (the
// mass-driver limit dialog is the starbase panel's ShowMassDriverLimitDialog). The game
// context implements them (TWindowDialogs, orvane/gamecontext.h) and installs
// them for the whole run; while none are installed nothing happens.
class TSummaryPanelLinks {
 public:
  virtual ~TSummaryPanelLinks() = default;

  // The compact summary of design number design of owner, with owner's technologies.
  virtual void PaintDesignSummary(QWidget* image, const TPlayer& owner, uint8_t design) = 0;
  virtual void DesignPreview(uint8_t player, uint8_t category, uint8_t index, int32_t x, int32_t y) = 0;
  virtual void TechPreviewAt(uint8_t player, uint8_t category, uint8_t index, int32_t x, int32_t y, uint8_t flag) = 0;
};

// The links in force; null while none are installed.
TSummaryPanelLinks* SummaryPanelLinks();
void SetSummaryPanelLinks(TSummaryPanelLinks* links);

}  // namespace Game
