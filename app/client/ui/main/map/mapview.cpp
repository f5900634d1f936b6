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
  if (!BackBuffer || !scanner || BackBuffer->IntroMode) return;
  const QSize size = scanner->size();
  if (BackBuffer->Bitmap().size() != size) {
    BackBuffer->Bitmap() = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    DrawBackground();
  }
  BackBuffer->ClientRect = {0, 0, size.width(), size.height()};
}

void TMapView::LoadIntroImage(const std::string& path) {
  if (!BackBuffer) return;
  BackBuffer->IntroMode = true;
  QImage picture;
  if (!picture.load(QString::fromLocal8Bit(path.c_str()))) picture = QImage();
  BackBuffer->Bitmap() = picture;
}

void TMapView::SetGameMode() {
  if (!BackBuffer) return;
  BackBuffer->IntroMode = false;
  BackBuffer->Bitmap() = QImage();
}

void TMapView::DrawBackground() {
  if (!BackBuffer || BackBuffer->Bitmap().isNull()) return;
  QImage& bitmap = BackBuffer->Bitmap();
  QPainter painter(&bitmap);
  if (BackBuffer->IntroMode || CommonSet(csPlainBackground) || !StarBackground || StarBackground->isNull()) {
    painter.fillRect(bitmap.rect(), Qt::black);
    return;
  }
  painter.drawTiledPixmap(bitmap.rect(), QPixmap::fromImage(*StarBackground));
}

TScannerBox::TScannerBox(QWidget* parent) : QWidget(parent) {
  setObjectName("Scanner");
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TScannerBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QImage* bitmap = BackBuffer ? &BackBuffer->Bitmap() : nullptr;
  if (!bitmap || bitmap->isNull()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  if (BackBuffer->IntroMode) {
    painter.fillRect(rect(), Qt::black);
    painter.drawImage((width() - bitmap->width()) / 2, (height() - bitmap->height()) / 2, *bitmap);
    return;
  }
  painter.fillRect(rect(), Qt::black);
  painter.drawImage(0, 0, *bitmap);
}

}  // namespace Game
