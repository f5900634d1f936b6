/*
 * Builds the column of tool buttons beside the star map and answers their clicks. Build has to run
 * first, because it sets the bar and the wait timer that the other methods use; Arrange then
 * places the bottom buttons whenever the bar's height changes. Clicks reach the dialogs through a
 * pointer read at the click, so the dialogs may be supplied after the buttons exist. A map refresh
 * runs as a cycle: RequestMapRefresh disables the button and starts the timer, and
 * MapRefreshAnswered undoes both when an answer comes or the timer gives up.
 */
#include "client/ui/main/frame/maintoolbar.h"

#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QObject>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <utility>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/sessionstate.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/mainpictures.h"
#include "client/ui/main/tools/dialogs/greed.h"
#include "client/ui/main/tools/dialogs/mrefresh.h"
#include "client/ui/main/tools/dialogs/scanrng.h"
#include "client/ui/main/tools/filters/stpenemyfleets.h"
#include "client/ui/main/tools/filters/stpfamove.h"
#include "client/ui/main/tools/filters/stpfmarker.h"
#include "client/ui/main/tools/filters/stpfrace.h"
#include "client/ui/main/tools/filters/stpfsmove.h"
#include "client/ui/main/tools/filters/stpmfield.h"
#include "client/ui/main/tools/filters/stppath.h"
#include "client/ui/main/tools/filters/stpselffleets.h"
#include "platform/kernel/kernel.h"
#include "platform/ui/formcomponent.h"

namespace Game {

namespace {

// Hands a button's mouse releases to a handler (the map refresh button acts on
// the right button's release, which a tool button does not report).
class TReleaseWatcher : public QObject {
 public:
  // The watcher is made a child of its button, so Qt deletes it with the button and the caller
  // need not keep the pointer.
  TReleaseWatcher(QWidget* button, std::function<void(QMouseEvent*)> handler)
      : QObject(button), m_Handler(std::move(handler)) {
    // An event filter sees the release before the button's own handler does.
    button->installEventFilter(this);
  }
  // Returning false passes the event on. Swallowing a left release would leave the button pressed
  // and its click would not be sent.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonRelease) m_Handler(static_cast<QMouseEvent*>(e));
    return false;
  }

 private:
  // Called for the release of whichever mouse button, so the handler has to test the button
  // itself.
  std::function<void(QMouseEvent*)> m_Handler;
};

// How long a refresh request may wait for its answer before the button may
// ask again (the answer of a large map takes a while on a slow link).
constexpr uint32_t kRefreshAnswerWaitMs = 120000;

}  // namespace

// The mask comes out 0 where a pixel has the given colour and 255 elsewhere, and these values
// become the alpha channel. A null picture is handed back as it is.
QImage MaskedImage(const QImage& image, QRgb transparent) {
  if (image.isNull()) return image;
  QImage result = image.convertToFormat(QImage::Format_ARGB32);
  result.setAlphaChannel(
      image.createMaskFromColor(transparent, Qt::MaskOutColor).convertToFormat(QImage::Format_Grayscale8));
  return result;
}

// For a 16 by 16 glyph the colour is read at (0, 15). The null test comes first because a null
// picture has no pixel to read.
QImage GlyphImage(const QImage& image) {
  return image.isNull() ? image : MaskedImage(image, image.pixel(0, image.height() - 1));
}

// The object name is the key under which Button finds the button later. Buttons 24 pixels high at
// tops 26 apart, such as 64 and 90, leave a gap of 2 pixels.
QToolButton* TMainToolBar::AddButton(const char* name, int top, bool toggle) {
  auto* b = new QToolButton(m_pBar);
  b->setObjectName(name);
  b->setCheckable(toggle);
  b->setGeometry(4, top, 32, 24);
  b->setToolTipDuration(5000);
  return b;
}

// Build uses the result without a null test, so a name has to go through AddButton before it is
// looked up here.
QToolButton* TMainToolBar::Button(const char* name) const {
  return Platform::FindFormComponent<QToolButton>(m_pBar, name);
}

// The connections use the bar as their context and end with it, but their handlers hold this
// object, which therefore has to live as long as the bar. The buttons are made first, since the
// connections and the glyphs look them up by name.
void TMainToolBar::Build(QWidget* bar) {
  m_pBar = bar;
  TMainToolButtons& buttons = m_Frame.ToolButtons();
  buttons.bnScannerCmd = AddButton("bnScannerCmd", 6, true);
  buttons.bnScannerVFilter = AddButton("bnScannerVFilter", 38, false);
  // The step from 194 to 228 is 34 pixels instead of 26, which sets the lower group apart from the
  // layers above it.
  static const struct {
    const char* name;
    int top;
  } kLayers[] = {{"bnScannerGreed", 64},        {"bnScannerRange", 90},       {"bnScannerPaths", 116},
                 {"bnScannerPlanetNames", 142}, {"bnScannerShipCounts", 168}, {"bnScannerPlayerColor", 194},
                 {"bnScannerBlowMine", 228},    {"bnScannerMarker", 254},     {"bnScannerSelfMove", 280},
                 {"bnScannerSelfDesign", 306},  {"bnScannerAlienMove", 332},  {"bnScannerAlienClass", 358},
                 {"bnScannerRaces", 384}};
  for (const auto& l : kLayers) AddButton(l.name, l.top, true);
  // The top of 0 is a placeholder here and for the next two buttons: Arrange works out their real
  // place from the bar's height.
  AddButton("bnScannerZoom", 0, false);
  AddButton("bnScannerAddMarker", 0, false);
  QToolButton* const refresh = buttons.bnScannerMRefresh = AddButton("bnScannerMRefresh", 0, false);
  QObject::connect(buttons.bnScannerCmd, &QToolButton::clicked, bar, [this] { bnScannerCmdClick(); });
  // A plain layer sets its drawing flag from its state.
  for (const auto& plain : {std::pair{"bnScannerPlanetNames", dfPlanetNames},
                            {"bnScannerShipCounts", dfShipCounts},
                            {"bnScannerPlayerColor", dfPlayerColours}}) {
    QToolButton* b = Button(plain.first);
    // Button and bit are copied into the handler, because the loop's variables are gone by the
    // time of a click. Qt flips a checkable button before it sends clicked, so the handler reads
    // the new state.
    const uint32_t bit = plain.second;
    QObject::connect(b, &QToolButton::clicked, bar, [b, bit] {
      SetDrawFlag(bit, b->isChecked());
      KeepPlayerEdit(TPlayerEdit::View);
    });
  }
  // The others open their tool dialog.
  QToolButton* grid = Button("bnScannerGreed");
  QObject::connect(grid, &QToolButton::clicked, bar, [this, grid] { RunGreedDialog(m_pDialogs->DlgGreed, grid); });
  QToolButton* range = Button("bnScannerRange");
  QObject::connect(range, &QToolButton::clicked, bar,
                   [this, range] { RunScannerDialog(m_pDialogs->DlgScanner, range); });
  // The filter dialogs are made after the main window: each is looked up at the click.
  static const struct {
    const char* name;
    TFilterDlg* (*dialog)(const TMapToolDialogs&);
  } kFilters[] = {{"bnScannerPaths", [](const TMapToolDialogs& d) -> TFilterDlg* { return d.DlgPath; }},
                  {"bnScannerBlowMine", [](const TMapToolDialogs& d) -> TFilterDlg* { return d.DlgMField; }},
                  {"bnScannerMarker", [](const TMapToolDialogs& d) -> TFilterDlg* { return d.DlgFMarker; }},
                  {"bnScannerSelfMove", [](const TMapToolDialogs& d) -> TFilterDlg* { return d.DlgFSMove; }},
                  {"bnScannerSelfDesign", [](const TMapToolDialogs& d) -> TFilterDlg* { return d.DlgSelfFleets; }},
                  {"bnScannerAlienMove", [](const TMapToolDialogs& d) -> TFilterDlg* { return d.DlgFAMove; }},
                  {"bnScannerAlienClass", [](const TMapToolDialogs& d) -> TFilterDlg* { return d.DlgEnemyFleets; }},
                  {"bnScannerRaces", [](const TMapToolDialogs& d) -> TFilterDlg* { return d.DlgFRace; }}};
  for (const auto& f : kFilters) {
    QToolButton* b = Button(f.name);
    // The function pointer is copied for the handler. It picks its dialog out of whatever set
    // m_pDialogs points to at the click, and a null result opens nothing.
    const auto dialog = f.dialog;
    QObject::connect(b, &QToolButton::clicked, bar, [this, b, dialog] {
      if (TFilterDlg* d = dialog(*m_pDialogs)) RunFilterDialog(*d, b);
    });
  }
  QObject::connect(refresh, &QToolButton::clicked, bar, [this] { bnScannerMRefreshClick(); });
  // The release counts only over the button, as a click does: pressing on the 32 by 24 button,
  // dragging to (40, 10) and letting go there asks for nothing.
  new TReleaseWatcher(refresh, [this, refresh](QMouseEvent* e) {
    if (e->button() == Qt::RightButton && refresh->rect().contains(e->position().toPoint()))
      m_Frame.bnScannerMRefreshMouseUp(e->button(), e->modifiers(), static_cast<int>(e->position().x()),
                                       static_cast<int>(e->position().y()));
  });
  // The timer belongs to the bar and stays idle until RequestMapRefresh starts it.
  m_RefreshWait = new QTimer(bar);
  m_RefreshWait->setInterval(1000);
  QObject::connect(m_RefreshWait, &QTimer::timeout, bar, [this] {
    // A link lost meanwhile (a reconnect follows) or an answer long overdue
    // would leave the button disabled for the rest of the run.
    const bool sameLink = Session().GServer != nullptr && m_RefreshLink[0] == Session().GServer &&
                          m_RefreshLink[1] == Session().GServer->Client();
    // The remembered session and client are compared as addresses and not followed, so it does not
    // matter whether they still exist. A wait of more than 120000 ms ends at the next one-second
    // tick.
    if (!sameLink || !MapRefreshOnline() || Platform::GetTickCount() - m_RefreshSent > kRefreshAnswerWaitMs)
      MapRefreshAnswered();
  });
  // The pop-up menus open to the left of their button.
  QToolButton* filter = buttons.bnScannerVFilter;
  // Buttons stand 4 pixels in from the bar's left side, so x less 4 is the bar's own edge. Taking
  // off the menu's width as well puts the menu's right side there.
  QObject::connect(filter, &QToolButton::clicked, bar, [this, bar, filter] {
    QMenu* menu = m_Frame.ViewFilterPopup();
    menu->popup(bar->mapToGlobal(QPoint(filter->x() - 4, filter->y())) - QPoint(menu->sizeHint().width(), 0));
  });
  QToolButton* zoom = Button("bnScannerZoom");
  QObject::connect(zoom, &QToolButton::clicked, bar, [this, bar, zoom] {
    QMenu* menu = m_Frame.ZoomPopup();
    menu->popup(bar->mapToGlobal(QPoint(zoom->x() - 4, zoom->y())) - QPoint(menu->sizeHint().width(), 0));
  });
  QToolButton* marker = Button("bnScannerAddMarker");
  QObject::connect(marker, &QToolButton::clicked, bar, [this, bar, marker] {
    m_Frame.NewMarkerPopup()->popup(bar->mapToGlobal(QPoint(marker->x() - 4, marker->y())));
  });
  // The glyphs, in the bar's order (the view filter's comes from its menu);
  // the map refresh has a second one for its disabled state.
  static const char* const kGlyphOrder[] = {
      "bnScannerCmd",        "bnScannerGreed",       "bnScannerRange",      "bnScannerPaths",  "bnScannerPlanetNames",
      "bnScannerShipCounts", "bnScannerPlayerColor", "bnScannerBlowMine",   "bnScannerMarker", "bnScannerSelfMove",
      "bnScannerSelfDesign", "bnScannerAlienMove",   "bnScannerAlienClass", "bnScannerRaces",  "bnScannerZoom",
      "bnScannerAddMarker",  "bnScannerMRefresh"};
  // The strip is a row of 16-pixel cells, and a name's index in kGlyphOrder is its cell: cell 3
  // starts at x 48 and belongs to bnScannerPaths.
  const QImage strip = LoadResourcePicture("ToolBar");
  auto glyph = [&strip](int i) { return QPixmap::fromImage(GlyphImage(strip.copy(i * 16, 0, 16, 16))); };
  // Eighteen cells need 288 pixels. A missing or narrower strip leaves these buttons without icons
  // rather than with blank ones.
  if (strip.width() >= 18 * 16) {
    for (int i = 0; i < 17; ++i) {
      QIcon icon(glyph(i));
      // Without a picture of its own for the disabled state, Qt would derive one from the normal
      // glyph.
      if (i == 16) icon.addPixmap(glyph(17), QIcon::Disabled);
      Button(kGlyphOrder[i])->setIcon(icon);
    }
  }
}

// The distances run from the bar's lower edge to each button's top: in a bar 600 pixels high the
// refresh button goes to 567, the new marker to 540 and the zoom to 513. The x set by AddButton is
// kept.
void TMainToolBar::Arrange() {
  static const struct {
    const char* name;
    int fromBottom;
  } kBottom[] = {{"bnScannerMRefresh", 33}, {"bnScannerAddMarker", 60}, {"bnScannerZoom", 87}};
  for (const auto& b : kBottom)
    if (auto* button = Platform::FindFormComponent<QToolButton>(m_pBar, b.name, false))
      button->move(button->x(), m_pBar->height() - b.fromBottom);
}

// To be called after DrawFlags changes by another way than a click. The table names the same
// buttons as the layer table in Build, so a new layer needs a row in both.
void TMainToolBar::SetLayerButtonsFromDrawFlags() {
  static const struct {
    const char* name;
    uint32_t bit;
  } kLayers[] = {{"bnScannerGreed", dfGrid},
                 {"bnScannerRange", dfScanRanges},
                 {"bnScannerBlowMine", dfMineFieldFilter},
                 {"bnScannerPaths", dfPaths},
                 {"bnScannerPlanetNames", dfPlanetNames},
                 {"bnScannerShipCounts", dfShipCounts},
                 {"bnScannerPlayerColor", dfPlayerColours},
                 {"bnScannerSelfMove", dfOwnMoveFilter},
                 {"bnScannerSelfDesign", dfOwnFleetFilter},
                 {"bnScannerAlienMove", dfAlienMoveFilter},
                 {"bnScannerAlienClass", dfAlienFleetFilter},
                 {"bnScannerMarker", dfMarkerFilter},
                 {"bnScannerRaces", dfRaceFilter}};
  // setChecked does not send clicked, which is what the handlers are connected to, so no dialog
  // opens and no flag is written back.
  for (const auto& l : kLayers)
    if (auto* b = Platform::FindFormComponent<QToolButton>(m_pBar, l.name)) b->setChecked((DrawFlags & l.bit) != 0);
}

// The button has already flipped when the click arrives, so isChecked gives the state asked for.
// The other bits of InterfaceFlags are kept.
void TMainToolBar::bnScannerCmdClick() {
  const bool down = m_Frame.ToolButtons().bnScannerCmd->isChecked();
  InterfaceFlags = down ? (InterfaceFlags | vfCommandShown) : (InterfaceFlags & ~vfCommandShown);
  m_Frame.ShowCommandArea(down);
}

// Without a back buffer there is no map to refresh and the dialog stays shut. The dialog's
// callback poses as a right release, so both ways of asking run through the same frame method.
void TMainToolBar::bnScannerMRefreshClick() {
  if (MapState().BackBuffer == nullptr) return;
  RunMapRefreshDialog(m_pDialogs->FMRefresh, m_Frame.ToolButtons().bnScannerMRefresh,
                      [this] { m_Frame.bnScannerMRefreshMouseUp(Qt::RightButton, Qt::NoModifier, 0, 0); });
}

void TMainToolBar::RequestMapRefresh(Qt::MouseButton button) {
  QToolButton* refresh = m_Frame.ToolButtons().bnScannerMRefresh;
  // The disabled button doubles as the mark of a pending request, so no separate flag is kept.
  if (button != Qt::RightButton || !refresh->isEnabled()) return;
  // A request that could not be sent leaves the button enabled and the timer idle, and the player
  // can try again at once.
  if (!SendMapRefreshRequest()) return;
  // No second request while this one is unanswered.
  refresh->setEnabled(false);
  m_RefreshSent = Platform::GetTickCount();
  // Session and client are both noted, since a change of either one means that the answer can no
  // longer come over this link.
  m_RefreshLink[0] = Session().GServer;
  m_RefreshLink[1] = Session().GServer != nullptr ? Session().GServer->Client() : nullptr;
  m_RefreshWait->start();
}

// Stopping an idle timer has no effect, so an answer may arrive after the timer has already given
// up.
void TMainToolBar::MapRefreshAnswered() {
  m_RefreshWait->stop();
  m_Frame.ToolButtons().bnScannerMRefresh->setEnabled(true);
}

}  // namespace Game
