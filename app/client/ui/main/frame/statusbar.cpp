/*
 * Turns the map focus, the selection or a point on the map into texts for the status bar's panels,
 * and paints the two panels that are pictures. The focus, waypoint, measure and marker read-outs
 * each write panels 0 to 4, so the last one called is what shows; the measure and marker ones fall
 * back to the focus read-out when they have no point to measure from. ScannerStatusDrawPanel works
 * apart from them, from the link state and the synchronisation progress.
 */
#include "client/ui/main/frame/statusbar.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/object.h"
#include "client/session/universe.h"
#include "client/ui/main/frame/commandframe.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/frame/statuspanels.h"
#include "client/ui/main/map/scannerview.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

QString Name(const TObject* object) { return object ? Platform::ToQString(object->GetName().c_str()) : QString(); }

// Map units become light years by a division in floating point: 250 at 100 units to the light year
// reads "X:2.500". A unit size of zero gives 0.000 instead of a division by zero.
QString Coordinate(const char* axis, int32_t value) {
  const double units = UnitsPerLightYear();
  return QString::asprintf("%s:%.3f", axis, units > 0 ? value / units : 0.0);
}

// The object or waypoint number: the panel grows to hold a longer one whole.
void SetNumberPanel(TFMain& main, const QString& text) {
  main.ScannerStatus->SetPanelText(0, text);
  // A layout is asked for only when the text outgrows the panel's set width; a text that fits, or
  // a shorter one, leaves the widths alone.
  if (main.ScannerStatus->WidthFor(text) > main.ScannerStatus->PanelWidth(0)) main.FormResize();
}

// The point's coordinates: the two panels grow to hold a longer one whole (a
// galaxy wider than a thousand light years).
void SetCoordinatePanels(TFMain& main, int32_t x, int32_t y) {
  TStatusPanels& bar = *main.ScannerStatus;
  bar.SetPanelText(1, Coordinate("X", x));
  bar.SetPanelText(2, Coordinate("Y", y));
  if (bar.WidthFor(bar.PanelText(1)) > bar.PanelWidth(1) || bar.WidthFor(bar.PanelText(2)) > bar.PanelWidth(2))
    main.FormResize();
}

}  // namespace

QString DistanceText(const std::string& format, const TPoint& from, const TPoint& to, const TObject* named) {
  // Widened to double before the subtraction, so that neither the difference nor its square can
  // overflow an integer.
  const double dx = static_cast<double>(to.x) - from.x;
  const double dy = static_cast<double>(to.y) - from.y;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (static_cast<int64_t>(d) == 0) return QString();
  const double units = UnitsPerLightYear();
  const TString name = named ? named->GetName() : TString();
  return Platform::ToQString(FormatLabel(format.c_str(), "%.3f %s", units > 0 ? d / units : 0.0, name).c_str());
}

// Draws the bar, then lays the figure over it by exclusive or, so that one drawing of the text
// stays readable on both sides of the bar's end.
QImage ProgressPanelPicture(const QString& text, const QSize& size, const QFont& font, const QColor& background) {
  bool ok = false;
  // The text must be a bare number apart from spaces round it: "45" gives 45, while "45%" does not
  // parse and counts as 0.
  int pct = text.trimmed().toInt(&ok);
  if (!ok) pct = 0;
  QImage bar(size, QImage::Format_RGB32);
  bar.fill(background);
  const int w = size.width();
  // At 200 pixels wide, 45 percent fills 90. More than 100 percent stops at the full width, and a
  // negative share draws no bar, though the figure still shows it.
  const int fill = std::min(w, static_cast<int>(std::floor(w * 0.01 * pct)));
  QPainter painter(&bar);
  if (fill > 0) painter.fillRect(0, 0, fill, size.height(), QColor(0x00, 0x00, 0x80));
  QImage label(size, QImage::Format_RGB32);
  label.fill(Qt::black);
  {
    // This painter ends with the block, so the label is finished before it is drawn as an image
    // below.
    QPainter p(&label);
    p.setFont(font);
    p.setPen(Qt::white);
    const QString shown = QString::number(pct) + "%";
    const QFontMetrics metrics(font);
    const int left = (w - metrics.horizontalAdvance(shown)) / 2;
    const int top = (size.height() - metrics.height()) / 2;
    p.drawText(QRect(left, top, metrics.horizontalAdvance(shown), metrics.height()), Qt::AlignLeft | Qt::AlignTop,
               shown);
  }
  // Black label pixels leave the bar as it is and white ones invert it: navy 000080 turns to
  // FFFF7F, a background of F0F0F0 to 0F0F0F.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.drawImage(0, 0, label);
  return bar;
}

void TFMain::UpdateFocusStatus() {
  const TObject* f = World().MapFocus;
  const TObject* s = World().SelectedObject;
  if (f == nullptr && s == nullptr) {
    // Panels 5 and 6 do not depend on the focus and are left alone.
    for (int i = 0; i <= 4; ++i) ScannerStatus->SetPanelText(i, QString());
    return;
  }
  // When the focus is the target of one of the selected fleet's waypoints, the waypoint's number
  // takes the place of the object's.
  if (f != nullptr && s != nullptr && s->Type() == otFleet && WayPointEditor) {
    const int index = WayPointEditor->FindWayPointByTarget(f);
    if (index != -1) {
      ShowPointReadout(index, f);
      return;
    }
  }
  // From here neither is null. When one stood in for the other the distance is 0, so panel 4 comes
  // out empty.
  if (f == nullptr) f = s;
  if (s == nullptr) s = f;
  SetNumberPanel(*this, QString::asprintf("#%u", f->Object.IdName));
  SetCoordinatePanels(*this, f->Position.x, f->Position.y);
  ScannerStatus->SetPanelText(3, Name(f));
  ScannerStatus->SetPanelText(4, DistanceText(sDest, s->Position, f->Position, s));
}

void TFMain::ShowPointReadout(int index, const TObject* object) {
  const TObject* s = World().SelectedObject;
  // With either missing the panels keep what they show.
  if (s == nullptr || object == nullptr) return;
  SetNumberPanel(*this, Platform::ToQString(FormatLabel(sWP.c_str(), "%d", index).c_str()));
  SetCoordinatePanels(*this, object->Position.x, object->Position.y);
  ScannerStatus->SetPanelText(3, Name(object));
  ScannerStatus->SetPanelText(4, DistanceText(sDest, s->Position, object->Position, s));
}

void TFMain::ShowMeasureReadout(int32_t x, int32_t y) {
  if (m_MapMouse.MeasureAnchor == nullptr) {
    UpdateFocusStatus();
    return;
  }
  // A bare point has no number of its own.
  ScannerStatus->SetPanelText(0, QString());
  SetCoordinatePanels(*this, x, y);
  ScannerStatus->SetPanelText(3, Platform::ToQString(lblObjectTypeF[1].c_str()));
  ScannerStatus->SetPanelText(
      4, DistanceText(sDest, m_MapMouse.MeasureAnchor->Position, {x, y}, m_MapMouse.MeasureAnchor));
}

void TFMain::ShowMarkerReadout(int32_t x, int32_t y) {
  TPoint from;
  const TObject* marker = nullptr;
  // On success this supplies the starting point; the marker may stay null, which DistanceText
  // turns into an empty name.
  if (!MarkerReadoutReference(from, marker)) {
    UpdateFocusStatus();
    return;
  }
  ScannerStatus->SetPanelText(0, QString());
  SetCoordinatePanels(*this, x, y);
  ScannerStatus->SetPanelText(3, Platform::ToQString(lblObjectTypeF[1].c_str()));
  ScannerStatus->SetPanelText(4, DistanceText(sDest, from, {x, y}, marker));
}

void TFMain::ScannerStatusDrawPanel(int panel, QPainter& painter, const QRect& rect) {
  if (Session().Universe == nullptr) return;
  if (panel == 6) {
    const int32_t link = m_IdleLoop.LinkState;
    // A link state with no picture in the list draws nothing.
    if (link >= 0 && link < static_cast<int>(imgLinkStatus.Images.size()))
      painter.drawImage(rect.topLeft(), imgLinkStatus.Images[link]);
    return;
  }
  // The progress bar is drawn only while the model's time is behind the synchronisation target.
  if (panel == 5 && Server().ServerParams.ModelTime < Server().SyncTargetTime) {
    const QImage picture = ProgressPanelPicture(ScannerStatus->PanelText(5), rect.size(), ScannerStatus->font(),
                                                ScannerStatus->palette().color(QPalette::Window));
    painter.drawImage(rect.topLeft(), picture);
  }
}

}  // namespace Game
