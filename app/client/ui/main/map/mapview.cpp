/*
 * Fills the map's back buffer and shows it in the paint box. The buffer operations return at once
 * without a back buffer, and IntroMode decides who owns the bitmap: while it is set, RecenterView
 * leaves the intro picture alone and the paint box centres it. SetGameMode drops that picture, and
 * the next RecenterView makes a bitmap of the window's size.
 */
#include "client/ui/main/map/mapview.h"

#include <QPainter>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/settings.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/mainpictures.h"

namespace Game {

namespace {
TMapView defaultView;
TMapView* installedView = nullptr;
}  // namespace

TMapView& MapView() { return installedView ? *installedView : defaultView; }

void SetMapView(TMapView* view) { installedView = view; }

int32_t TMapView::ZoomIndex() const { return IdxZoom; }

void TMapView::SetZoom(int32_t index) {
  if (index < 0 || index >= kZoomSteps) return;
  IdxZoom = index;
}

void TMapView::RecenterView(QWidget* scanner) {
  // In intro mode the bitmap is the loaded picture, so resizing here would wipe it.
  if (!MapState().BackBuffer || !scanner || MapState().BackBuffer->IntroMode) return;
  const QSize size = scanner->size();
  if (MapState().BackBuffer->Bitmap().size() != size) {
    // A new QImage holds undefined pixels, so the background is drawn at once; the 1 by 1 minimum
    // keeps the image from being null.
    MapState().BackBuffer->Bitmap() = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    DrawBackground();
  }
  MapState().BackBuffer->ClientRect = {0, 0, size.width(), size.height()};
}

void TMapView::LoadIntroImage(const std::string& path) {
  if (!MapState().BackBuffer) return;
  MapState().BackBuffer->IntroMode = true;
  QImage picture;
  // A failed load leaves a null image, which the paint box shows as plain black.
  if (!picture.load(QString::fromLocal8Bit(path.c_str()))) picture = QImage();
  MapState().BackBuffer->Bitmap() = picture;
}

void TMapView::SetGameMode() {
  if (!MapState().BackBuffer) return;
  MapState().BackBuffer->IntroMode = false;
  MapState().BackBuffer->Bitmap() = QImage();
}

void TMapView::DrawBackground() {
  if (!MapState().BackBuffer || MapState().BackBuffer->Bitmap().isNull()) return;
  QImage& bitmap = MapState().BackBuffer->Bitmap();
  QPainter painter(&bitmap);
  if (MapState().BackBuffer->IntroMode || CommonSet(csPlainBackground) || !MapState().Pictures.StarBackground ||
      MapState().Pictures.StarBackground->isNull()) {
    painter.fillRect(bitmap.rect(), Qt::black);
    return;
  }
  painter.drawTiledPixmap(bitmap.rect(), QPixmap::fromImage(*MapState().Pictures.StarBackground));
}

TScannerBox::TScannerBox(QWidget* parent) : QWidget(parent) {
  setObjectName("Scanner");
  // Qt no longer clears the widget, so paintEvent has to cover the whole rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TScannerBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QImage* bitmap = MapState().BackBuffer ? &MapState().BackBuffer->Bitmap() : nullptr;
  if (!bitmap || bitmap->isNull()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  if (MapState().BackBuffer->IntroMode) {
    painter.fillRect(rect(), Qt::black);
    painter.drawImage((width() - bitmap->width()) / 2, (height() - bitmap->height()) / 2, *bitmap);
    return;
  }
  painter.fillRect(rect(), Qt::black);
  painter.drawImage(0, 0, *bitmap);
}

}  // namespace Game
