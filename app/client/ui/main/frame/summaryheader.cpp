/*
 * Builds the header above the summary panels and keeps it in step with the object in the map's
 * focus: picture, owner's emblem, name, report date with its age, and memo button.
 * BuildSummaryHeader has to run first, since the other methods use its widgets unchecked.
 * UpdateSummaryTab chooses the panel for the focus; UpdateSummary fills the header, lets the
 * panel's hook show its part, and only then lays the row out from left to right, closing the gap
 * of a missing picture or emblem. The mouse methods act on whatever focus and panel are current at
 * the click.
 */
#include "client/ui/main/frame/summaryheader.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/gametime.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/heldobject.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/space/marker.h"
#include "client/model/world/space/minefield.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/mainpictures.h"
#include "client/ui/main/map/mapstate.h"
#include "client/ui/main/map/scannerview.h"
#include "platform/ui/plaintext.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

constexpr int kHeaderTop = 5;
// Also the width of a cell in the picture strip. OtherObjectCell writes its offsets as plain
// multiples of 64, so the two must change together.
constexpr int kPictureSize = 64;
// Also the step from one emblem to the next in the emblem strip.
constexpr int kEmblemSize = 32;

// The emblem number of the player with that number; false when no player has it.
bool OwnerEmblem(uint8_t owner, int& emblem) {
  // Set before any return, so the caller has a valid number even when the answer is false.
  emblem = 0;
  if (owner == 0) return false;
  if (PlayerState().Players != nullptr) {
    const TPlayer* player = PlayerState().Players->Player(owner);
    if (player == nullptr) return false;
    emblem = player->Emblem;
    return true;
  }
  // Without a player list only the player's existence can be told; the emblem then stays 0.
  return WorldPlayers().Exists(owner);
}

// Shows the name in the header's name box from the box's left edge to the
// right edge given: whole when it fits, else cut with an ellipsis (never cut
// silently, so that a name never seems to end where it does not), the whole
// name then its tip.
void ShowObjectName(QLineEdit* edit, const QString& name, int right) {
  // The box never gets narrower than 40 pixels, even when the right edge given lies at or left of
  // its own start.
  edit->resize(std::max(40, right - edit->x()), edit->height());
  const QMargins margins = edit->textMargins();
  const int room = edit->contentsRect().width() - margins.left() - margins.right() - 4;
  const QString shown = edit->fontMetrics().elidedText(name, Qt::ElideRight, room);
  edit->setText(shown);
  // Setting a text puts the cursor at its end, which could scroll the beginning out of view; the
  // cursor goes back to the start.
  edit->setCursorPosition(0);
  Platform::ShowPlainToolTip(edit, shown != name ? name : QString());
}

}  // namespace

// Answers the left edge, in pixels, of the object's cell in the strip of other objects' pictures,
// or -1 for a type that has none there. UpdateSummary takes -1 as the sign to show no picture.
int OtherObjectCell(const TObject* object) {
  if (object == nullptr) return -1;
  switch (object->Type()) {
    case otWormhole:
      return 0;
    case otMineralPacket:
      return 64;
    case otMineField:
      // Mine fields have a cell for each type: type 0 starts at 128 and type 1 at 192, and the
      // debris cell follows at 256.
      return 128 + 64 * static_cast<int8_t>(static_cast<const TMineField*>(object)->MineType);
    case otDebris:
      return 256;
    case otBattle:
      return 320;
    default:
      return -1;
  }
}

QString ReportAgeText(uint32_t reportTime, uint32_t now) {
  const uint32_t age = now - reportTime;
  const uint32_t day = Server().ServerParams.TimeUnits[tuDay];
  // A report less than a day old counts as current and gets no text; the age shows from exactly
  // one day on.
  if (age < day) return QString();
  TString span = FormatGameSpan(age);
  span.ToLower();
  return QStringLiteral("(-") + Platform::ToQString(span.c_str()) + QStringLiteral(")");
}

// These stamps count as no real report time for a marker; UpdateSummary then hides both the date
// and the age.
bool MarkerTimeUnreported(uint32_t time) { return time == 0 || time == 1 || time == UnitsPerLightYear(); }

// Creates the header's widgets at the places they have when picture and emblem both show: the
// picture at 5, the emblem at 5 + 64 + 2 = 71, the texts at 71 + 32 + 2 = 105. UpdateSummary moves
// them later. The planet's summary panel must exist already, as the starbase button is made inside
// it.
void TFMain::BuildSummaryHeader() {
  auto* frame = new QFrame(pnSummaryWrap);
  frame->setObjectName("pnImgCmdObj");
  frame->setGeometry(5, kHeaderTop, kPictureSize, kPictureSize);
  pnImgCmdObj = frame;
  imgCmdObj = new QLabel(frame);
  imgCmdObj->setObjectName("imgCmdObj");
  imgCmdObj->setGeometry(0, 0, kPictureSize, kPictureSize);
  // A label has no click signal, so the main window watches its events through the filter.
  imgCmdObj->installEventFilter(this);
  imgCmdRace = new QLabel(pnSummaryWrap);
  imgCmdRace->setObjectName("imgCmdRace");
  imgCmdRace->setGeometry(5 + kPictureSize + 2, kHeaderTop, kEmblemSize, kEmblemSize);
  imgCmdRace->setCursor(Qt::WhatsThisCursor);
  imgCmdRace->installEventFilter(this);
  eCmdObjName = new QLineEdit(pnSummaryWrap);
  eCmdObjName->setObjectName("eCmdObjName");
  eCmdObjName->setReadOnly(true);
  eCmdObjName->setFrame(false);
  eCmdObjName->setFocusPolicy(Qt::NoFocus);
  QFont bold = eCmdObjName->font();
  bold.setBold(true);
  eCmdObjName->setFont(bold);
  const int textLeft = imgCmdRace->x() + kEmblemSize + 2;
  // The name ends short of the memo button at the header's right edge.
  const int nameRight = bnCmdMemo != nullptr ? bnCmdMemo->x() - 4 : textLeft + 200;
  eCmdObjName->setGeometry(textLeft, kHeaderTop, std::max(40, nameRight - textLeft), 18);
  eCmdObjName->installEventFilter(this);
  vCmdDateReport = new QLabel(pnSummaryWrap);
  vCmdDateReport->setObjectName("vCmdDateReport");
  vCmdDateReport->move(textLeft, kHeaderTop + 20);
  vCmdReportOld = new QLabel(pnSummaryWrap);
  vCmdReportOld->setObjectName("vCmdReportOld");
  vCmdReportOld->setStyleSheet("color: #800000");
  // A child of the planet's panel, it appears and goes with that panel and so is not in the
  // header's list of widgets to hide.
  pnSumPTShowSB = new QToolButton(SummaryPanelByType[otPlanet]);
  pnSumPTShowSB->setObjectName("pnSumPTShowSB");
  // Nothing shows until UpdateSummary finds an object in focus.
  for (QWidget* w :
       {static_cast<QWidget*>(pnImgCmdObj), static_cast<QWidget*>(imgCmdRace), static_cast<QWidget*>(eCmdObjName),
        static_cast<QWidget*>(vCmdDateReport), static_cast<QWidget*>(vCmdReportOld)})
    w->hide();
}

// Swaps the visible summary panel for the one that fits the focus. With no fitting panel the whole
// header is hidden too, and the current panel becomes null.
void TFMain::UpdateSummaryTab() {
  TObject* focus = World().MapFocus;
  QWidget* panel = nullptr;
  // The bound keeps the index within the types that can have a panel; a higher type gets none.
  if (focus != nullptr && focus->Type() < 10) panel = SummaryPanelByType[focus->Type()];
  // A planet with a starbase shows panel 0, the starbase's, while the interface flag asks for it.
  if (panel == SummaryPanelByType[otPlanet] && (InterfaceFlags & vfStarbaseSummary) &&
      static_cast<TPlanet*>(focus)->StarBase != nullptr)
    panel = SummaryPanelByType[0];
  // A null panel goes on even when the current one is null as well, so that the header is hidden
  // in any case.
  if (panel != nullptr && panel == CurrentSummaryPanel) return;
  if (panel != nullptr) {
    panel->show();
  } else {
    for (QWidget* w : {pnImgCmdObj, static_cast<QWidget*>(imgCmdRace), static_cast<QWidget*>(eCmdObjName),
                       static_cast<QWidget*>(bnCmdMemo), static_cast<QWidget*>(vCmdDateReport),
                       static_cast<QWidget*>(vCmdReportOld)})
      w->hide();
  }
  // The return above makes sure that this is not the panel just shown.
  if (CurrentSummaryPanel != nullptr) CurrentSummaryPanel->hide();
  CurrentSummaryPanel = panel;
}

// Refreshes the header for the focus, and does nothing without one: hiding it then is
// UpdateSummaryTab's work. The order matters. The hook may change the name and a tab switch the
// panel, so the row is laid out, and the name cut to its room, after both.
void TFMain::UpdateSummary() {
  TObject* focus = World().MapFocus;
  if (focus == nullptr) return;
  // The object's name; a panel may name it otherwise (a starbase puts its
  // design before the planet's name) while it shows.
  eCmdObjName->setText(Platform::ToQString(focus->GetName().c_str()));
  eCmdObjName->show();
  if (focus->Type() == otDeepSpace) {
    for (QWidget* w : {pnImgCmdObj, static_cast<QWidget*>(imgCmdRace), static_cast<QWidget*>(bnCmdMemo),
                       static_cast<QWidget*>(vCmdDateReport), static_cast<QWidget*>(vCmdReportOld)})
      w->hide();
    // With picture and emblem hidden, the name starts where the picture would.
    eCmdObjName->move(pnImgCmdObj->x(), eCmdObjName->y());
    // A point has no memo: its name has the header's width up to where the button would end.
    ShowObjectName(eCmdObjName, eCmdObjName->text(), bnCmdMemo->geometry().right());
    return;
  }
  // Past the deep-space return the focus is taken to be a TListObject, which has the report time
  // and the memo; a type that is not one has to be dealt with before this line.
  auto* object = static_cast<TListObject*>(focus);
  const uint32_t time = object->LastUpdate;
  if (time == 0) {
    vCmdDateReport->hide();
    vCmdReportOld->hide();
  } else {
    vCmdDateReport->setText(Platform::ToQString(FormatGameDate(time)));
    // The label must have its new width by the end of the method, where the age is placed right
    // behind it.
    vCmdDateReport->adjustSize();
    vCmdDateReport->show();
    const QString age = ReportAgeText(time, ModelTime());
    vCmdReportOld->setText(age);
    vCmdReportOld->adjustSize();
    vCmdReportOld->setVisible(!age.isEmpty());
  }
  bnCmdMemo->show();
  UpdateMemoButton();

  bool picture = false;
  auto hook = [this](int type) {
    if (SummaryHooks[type]) SummaryHooks[type]->Show();
  };
  switch (focus->Type()) {
    case otPlanet: {
      if (static_cast<TPlanet*>(focus)->StarBase != nullptr) {
        pnSumPTShowSB->show();
        // The focused planet can gain or lose its starbase while its summary shows. The tab is
        // switched here first, because the test below reads the current panel to choose cursor and
        // hook.
        if ((InterfaceFlags & vfStarbaseSummary) && CurrentSummaryPanel != SummaryPanelByType[0]) UpdateSummaryTab();
      } else {
        pnSumPTShowSB->hide();
        if (CurrentSummaryPanel != SummaryPanelByType[otPlanet]) UpdateSummaryTab();
      }
      if (CurrentSummaryPanel == SummaryPanelByType[otPlanet]) {
        imgCmdObj->unsetCursor();
        hook(otPlanet);
      } else {
        // The special cursor marks the pictures that answer a click: imgCmdObjMouseDown passes
        // clicks on only for the starbase and fleet panels.
        imgCmdObj->setCursor(Qt::WhatsThisCursor);
        hook(0);
      }
      picture = true;
      break;
    }
    case otFleet:
      imgCmdObj->setCursor(Qt::WhatsThisCursor);
      hook(otFleet);
      picture = true;
      break;
    default: {
      imgCmdObj->unsetCursor();
      const int cell = OtherObjectCell(focus);
      if (cell >= 0) {
        // Starts black, so a missing strip leaves a black square while the panel's hook still
        // runs.
        QImage image(imgCmdObj->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        if (MapState().Pictures.OtherObjectImages != nullptr && !MapState().Pictures.OtherObjectImages->isNull()) {
          QPainter painter(&image);
          painter.drawImage(image.rect(), *MapState().Pictures.OtherObjectImages,
                            QRect(cell, 0, kPictureSize, kPictureSize));
        }
        imgCmdObj->setPixmap(QPixmap::fromImage(image));
        hook(focus->Type());
        picture = true;
      } else if (focus->Type() == otMarker) {
        // A marker the server has not yet confirmed carries only our own stamp.
        const uint8_t state = static_cast<const TMarker*>(focus)->State;
        // This must come after the date labels were shown above, as it takes them away again.
        if (MarkerTimeUnreported(time) || (state & (msDrawing | msNew | msSent)) != 0) {
          vCmdDateReport->hide();
          vCmdReportOld->hide();
        }
        hook(otMarker);
      }
      break;
    }
  }

  // With a picture the emblem stands at 5 + 64 + 2 = 71 and the name at 71 + 32 + 2 = 105; without
  // one they move up to 5 and 39.
  const int x0 = pnImgCmdObj->x();
  int emblemLeft = x0;
  int textLeft = x0 + imgCmdRace->width() + 2;
  if (picture) {
    pnImgCmdObj->show();
    emblemLeft = x0 + pnImgCmdObj->width() + 2;
    textLeft = emblemLeft + imgCmdRace->width() + 2;
  } else {
    pnImgCmdObj->hide();
  }
  imgCmdRace->move(emblemLeft, imgCmdRace->y());
  int emblem = 0;
  // An object without a known owner has no emblem, and its name takes the emblem's place. The
  // text's left edge always lies beyond the emblem's, so comparing the two tells the cases apart
  // below.
  const int nameLeft = OwnerEmblem(focus->Object.IdOwner, emblem) ? textLeft : emblemLeft;
  if (nameLeft == emblemLeft) {
    imgCmdRace->hide();
  } else {
    QImage cell(kEmblemSize, kEmblemSize, QImage::Format_RGB32);
    cell.fill(Qt::black);
    if (!imgEmblems.Images.empty()) {
      QPainter painter(&cell);
      // Cuts the emblem out of one wide strip: emblem 3 starts at pixel 96.
      painter.drawImage(0, 0, imgEmblems.Images.front(), emblem * kEmblemSize, 0, kEmblemSize, kEmblemSize);
    }
    imgCmdRace->setPixmap(QPixmap::fromImage(cell));
    imgCmdRace->show();
  }
  if (eCmdObjName->x() != nameLeft) {
    eCmdObjName->move(nameLeft, eCmdObjName->y());
    vCmdDateReport->move(nameLeft, vCmdDateReport->y());
  }
  // The name ends short of the memo button at the header's right edge.
  ShowObjectName(eCmdObjName, eCmdObjName->text(), bnCmdMemo->x() - 4);
  vCmdReportOld->move(vCmdDateReport->x() + vCmdDateReport->width() + 2, vCmdDateReport->y());
}

// Glyph 3 stands for a blank memo and 4 for a written one. The number is also kept as a property
// of the button, even when the glyph list is too short to supply an icon.
void TFMain::UpdateMemoButton() {
  TObject* focus = World().MapFocus;
  // Deep space is turned away before the cast below, since a point has no memo.
  if (focus == nullptr || focus->Type() == otDeepSpace) return;
  const size_t glyph = static_cast<TListObject*>(focus)->Memo.IsBlank() ? 3 : 4;
  if (glyph < imgGlyphs.Images.size()) bnCmdMemo->setIcon(QIcon(QPixmap::fromImage(imgGlyphs.Images[glyph])));
  bnCmdMemo->setProperty("Glyph", static_cast<int>(glyph));
}

// Opens the memo of MemoObject if one was set beforehand, else of the focus. MemoObject is null
// again on every way out, so the next click starts from the focus.
void TFMain::bnCmdMemoClick(QObject* sender) {
  if (m_Selection.MemoObject == nullptr) {
    TObject* focus = World().MapFocus;
    if (focus == nullptr || focus->Type() == otDeepSpace) return;
    m_Selection.MemoObject = focus;
  }
  if (m_Selection.MemoObject->Type() == otDeepSpace) {
    m_Selection.MemoObject = nullptr;
    return;
  }
  // The dialog runs a loop of its own while the game goes on: the object is
  // found again by its key afterwards, and one that has gone changes nothing.
  const THeldObject held(static_cast<TListObject*>(m_Selection.MemoObject));
  bool changed = false;
  if (MemoDialog != nullptr) {
    // Beside the button: its right edge, level with the map's filter button.
    QPoint at;
    // A place is worked out only for a click on the button itself with the command panel showing;
    // otherwise the dialog gets a null position.
    const bool beside = sender != nullptr && sender == bnCmdMemo && !pnCommand->isHidden();
    if (beside) {
      const QPoint right = bnCmdMemo->mapTo(pnCommand, QPoint(bnCmdMemo->width(), 0));
      at = pnCommand->mapToGlobal(QPoint(right.x(), bnScannerVFilter->y()));
    }
    changed = MemoDialog(this, m_Selection.MemoObject, beside ? &at : nullptr);
  }
  // The plain pointer may be stale after the dialog, so it is dropped without being used and the
  // object is looked up through its held key.
  m_Selection.MemoObject = nullptr;
  TListObject* object = held.Find();
  if (changed && object != nullptr) {
    const size_t glyph = object->Memo.IsBlank() ? 3 : 4;
    if (glyph < imgGlyphs.Images.size()) bnCmdMemo->setIcon(QIcon(QPixmap::fromImage(imgGlyphs.Images[glyph])));
    bnCmdMemo->setProperty("Glyph", static_cast<int>(glyph));
    NotifyMainForm(nkMain, mnFocus, 0);
  }
}

// A click with Ctrl on one's own planet or fleet selects it, unless it is selected already, and
// goes no further. Any other click goes to the hook of the starbase or fleet panel, whichever is
// current; other panels ignore it.
void TFMain::imgCmdObjMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
  TObject* focus = World().MapFocus;
  if (focus == nullptr) return;
  if ((shift & Qt::ControlModifier) && focus != World().SelectedObject &&
      focus->Object.IdOwner == WorldPlayers().SelfNumber() && (focus->Type() == otPlanet || focus->Type() == otFleet)) {
    SelectOwnObject(focus, false);
    return;
  }
  // The hook gets the point in screen coordinates, so it need not know the label.
  const QPoint screen = imgCmdObj->mapToGlobal(QPoint(x, y));
  if (CurrentSummaryPanel == SummaryPanelByType[otFleet] && SummaryHooks[otFleet])
    SummaryHooks[otFleet]->PictureMouseDown(button, screen);
  else if (CurrentSummaryPanel == SummaryPanelByType[0] && SummaryHooks[0])
    SummaryHooks[0]->PictureMouseDown(button, screen);
}

void TFMain::imgCmdRaceMouseDown(int x, int y) {
  TObject* focus = World().MapFocus;
  // Owner 0 is nobody, so there is no race to tell about.
  if (focus != nullptr && focus->Object.IdOwner != 0) ShowRaceHint(focus, imgCmdRace->mapToGlobal(QPoint(x, y)));
}

void TFMain::eCmdObjNameMouseUp() { eCmdObjName->clearFocus(); }

}  // namespace Game
