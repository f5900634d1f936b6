/*
 * Ties the icon grid to the main window's controls. The frame's hooks create, resize, fill and
 * destroy one TDrawBuffer, and the hooks other than Init and Free do nothing while there is none.
 * Scroll bar actions go to the grid and its answer goes back to the bar, while the event filter
 * turns paint events into Blit and mouse presses into Click. What a click asks for returns through
 * the TNeighbourActions methods, which pass it to the main window, the dialogs or the hint. Init
 * has to run before Reload can show anything.
 */
#include "client/ui/commands/planet/neighbourspage.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "client/foundation/config/interfsettings.h"
#include "client/model/world/base/object.h"
#include "client/ui/commands/planet/productiondialogs.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/mainpictures.h"
#include "client/ui/main/tools/dialogs/hintinfo.h"

namespace Game {

namespace {

// The scanner cursor over the page.
constexpr int kScannerCursor = 7;
// The race hint of the grid's race column.

}  // namespace

TNeighboursPage::TNeighboursPage(TMainServices& main)
    : QObject(main.Window()),
      m_Main(main),
      m_Image(main.PageControls().pnCmdNG_Image),
      m_Panel(main.PageControls().pnCmdNG) {
  m_Image->installEventFilter(this);
  m_Panel->installEventFilter(this);
  connect(m_Main.PageControls().pnCmdNG_SBHor, &QScrollBar::actionTriggered, this,
          [this](int action) { ScrollBarAction(true, action); });
  connect(m_Main.PageControls().pnCmdNG_SBVer, &QScrollBar::actionTriggered, this,
          [this](int action) { ScrollBarAction(false, action); });
}

TNeighboursPage::~TNeighboursPage() = default;

TNeighbourPictures TNeighboursPage::Pictures() const {
  TNeighbourPictures p;
  p.PlanetImages = MapState().Pictures.PlanetImages.get();
  p.StarBackground = MapState().Pictures.StarBackground.get();
  p.SB32 = &m_Main.Pictures().imgm_SB32;
  p.FT32 = &m_Main.Pictures().imgm_FT32;
  p.OT32 = &m_Main.Pictures().imgm_OT32;
  p.Race16 = &m_Main.Pictures().imgm_Race16;
  // Without a back buffer the scale is 0, so the focus position drops out of the background offset
  // and the stars follow scrolling alone.
  p.MapScale = MapState().BackBuffer != nullptr ? MapState().BackBuffer->Scale : 0;
  return p;
}

// Leaves an empty grid that is laid out but holds no objects; pnCmdNG_Reload fills it.
void TNeighboursPage::pnCmdNG_Init() {
  m_Main.PageControls().pnCmdNG->setCursor(GameCursor(kScannerCursor));
  m_Buffer.reset();
  TNeighbourControls controls;
  controls.Image = m_Main.PageControls().pnCmdNG_Image;
  controls.SBHor = m_Main.PageControls().pnCmdNG_SBHor;
  controls.SBVer = m_Main.PageControls().pnCmdNG_SBVer;
  controls.SBDummy = m_Main.PageControls().pnCmdNG_SBDummy;
  m_Buffer = std::make_unique<TDrawBuffer>(controls, Pictures(), *this);
  pnCmdNG_Resize();
}

void TNeighboursPage::pnCmdNG_Free() { m_Buffer.reset(); }

// The paint box keeps inside the panel's border: a panel of 200 x 100 gives a box of 195 x 95 at
// (2, 2), and a tiny panel gives 0 instead of a negative size. Layout runs even when the size is
// unchanged.
void TNeighboursPage::pnCmdNG_Resize() {
  if (!m_Buffer) return;
  const QSize size(std::max(0, m_Main.PageControls().pnCmdNG->width() - 5),
                   std::max(0, m_Main.PageControls().pnCmdNG->height() - 5));
  if (m_Main.PageControls().pnCmdNG_Image->size() != size)
    m_Main.PageControls().pnCmdNG_Image->setGeometry(2, 2, size.width(), size.height());
  m_Buffer->Layout();
}

void TNeighboursPage::pnCmdNG_Reload() {
  if (!m_Buffer) return;
  // The star map's zoom may have changed since the grid was made.
  m_Buffer->Pictures = Pictures();
  m_Buffer->Reload();
}

void TNeighboursPage::pnCmdNG_UpdateSizes() {
  if (m_Buffer) m_Buffer->UpdateSizes();
}

void TNeighboursPage::pnCmdNG_FocusChanged() {
  if (!m_Buffer) return;
  m_Buffer->Pictures = Pictures();
  m_Buffer->FocusChanged();
}

void TNeighboursPage::ScrollBarAction(bool horizontal, int action) {
  if (!m_Buffer) return;
  QScrollBar* bar = horizontal ? m_Main.PageControls().pnCmdNG_SBHor : m_Main.PageControls().pnCmdNG_SBVer;
  const int code = ScrollCodeOf(action, scEndScroll);
  // While Qt reports an action, the slider position already holds the bar's own proposed step,
  // which the grid may replace.
  int position = bar->sliderPosition();
  const int before = position;
  m_Buffer->Scroll(horizontal, code, position);
  // The bar shows where the grid went, not where its own step would have put it.
  if (code == scThumbTrack || code <= scPageDown) bar->setSliderPosition(position);
  else bar->setSliderPosition(before);
}

void TNeighboursPage::FocusMapObject(TObject* object) { m_Main.FocusPageObject(object); }

void TNeighboursPage::SelectOwnObject(TObject* object) { m_Main.SelectOwnObject(object, false); }

// The flag is set before the two updates, so they run with the new view already in force.
void TNeighboursPage::ShowStarbaseSummary(bool starbase) {
  if (starbase) InterfaceFlags |= vfStarbaseSummary;
  else InterfaceFlags &= ~vfStarbaseSummary;
  m_Main.UpdateSummaryTab();
  m_Main.UpdateSummary();
}

void TNeighboursPage::DesignPreview(uint8_t player, uint8_t design, const QPoint& screen) {
  if (ProductionDialogs() != nullptr) ProductionDialogs()->DesignPreview(player, design, screen.x(), screen.y());
}

void TNeighboursPage::RaceHint(TObject* object, const QPoint& screen) {
  ShowHintInfoRace(object, hkPlayer, 0, screen.x(), screen.y());
}

// Returning true for a paint or a press keeps the label's own handling from running after the
// grid's. Without a grid these events pass through unchanged.
bool TNeighboursPage::eventFilter(QObject* watched, QEvent* event) {
  // Only the page's own events; the window may be going (its controls are
  // compared by address, never reached through it).
  const QEvent::Type type = event->type();
  if (type == QEvent::Resize && watched == m_Panel) {
    pnCmdNG_Resize();
  } else if (watched == m_Image && m_Buffer) {
    if (type == QEvent::Paint) {
      QPainter painter(m_Image);
      m_Buffer->Blit(painter);
      return true;
    }
    if (type == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      m_Buffer->Click(mouse->button(), at.x(), at.y(), m_Image->mapToGlobal(at));
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace Game
