/*
 * Edits the marker that has the map focus. Show binds the panel to it through World().EditedMarker
 * and keeps a clone in World().EditedMarkerCopy as the state to compare with and go back to. The
 * change handlers write straight into the marker's shape and then call Changed, which redraws the
 * map and updates the buttons; they do nothing while m_Filling is above zero, that is, while code
 * fills the controls. A marker still being placed is owned by m_Placing until FinishPlacement
 * releases it. The clone is owned through a raw pointer, so it is deleted wherever it is replaced
 * or dropped.
 */
#include "client/ui/main/panels/markerpanel.h"
#include "client/session/universe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/net/commandsink.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/heldobject.h"
#include "client/model/world/space/marker.h"
#include "client/ui/main/frame/mainservices.h"
#include "client/ui/main/frame/mapmouse.h"
#include "client/ui/main/map/mainpictures.h"
#include "client/ui/main/map/markerdraw.h"
#include "platform/gdi/colors.h"
#include "platform/ini/inifile.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

constexpr int kItemHeight = 16;
constexpr int kPanelWidth = 310;

QString Q(const TString& text) { return Platform::ToQString(text.c_str()); }

QColor Colour(uint32_t code) { return Platform::ToQColor(MarkerColour(code)); }

// The index is the pen code itself: code 2 is DashLine. The order must match the codes held in the
// style word, and the same goes for the brush table below.
constexpr Qt::PenStyle kPenStyles[6] = {Qt::NoPen,   Qt::SolidLine,   Qt::DashLine,
                                        Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
constexpr Qt::BrushStyle kBrushStyles[8] = {Qt::NoBrush,      Qt::SolidPattern, Qt::HorPattern,   Qt::VerPattern,
                                            Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};

// The style word of a shape (0 for a point): bits 0-3 pen style, 4-7 brush
// style, 8-10 pen width, 11 arrow.
uint16_t& StyleWord(TMarkerType& shape) {
  // A point has no style word, so callers get a reference to this shared dummy. It is set back to
  // 0 on each such call, and whatever was written to it is lost. Types other than multi-line and
  // point are cast to TMarkerPairShape, so a new kind of shape without that base needs a branch of
  // its own.
  static uint16_t none = 0;
  if (shape.Type() == mtMultiLine) return static_cast<TMarkerMultiLine&>(shape).Style;
  if (shape.Type() == mtPoint) {
    none = 0;
    return none;
  }
  return static_cast<TMarkerPairShape&>(shape).Style;
}

// The colour code of the edited marker at that bit offset (code 1 without one).
uint32_t EditedColour(int shift) {
  TMarker* m = World().EditedMarker;
  // Colors packs four codes of four bits: text at bit 0, pen at 4, brush at 8, image at 12. With
  // Colors 0x3A51 a shift of 8 gives 0xA, brush colour 10.
  return m != nullptr && m->Shape != nullptr ? (m->Shape->Colors >> shift) & 0x0F : 1;
}

// The edit of an up-down takes no typing: the arrows change it.
void ReadOnlyEdit(QSpinBox* box, const char* name) {
  if (auto* edit = box->findChild<QLineEdit*>()) {
    edit->setObjectName(name);
    edit->setReadOnly(true);
  }
}

}  // namespace

// A code the palette does not know falls back to the colour of code 1.
uint32_t MarkerColour(uint32_t code) {
  Platform::TColor colour = 0;
  if (!MarkerPaletteColor(code, colour)) MarkerPaletteColor(1, colour);
  return colour;
}

// Draws the icon of one drop-down item on black, with a one pixel border left free. For a colour
// item the code itself is the colour; for the style items the code picks the style and colourCode
// the colour it is drawn in.
QImage MarkerItemPicture(TMarkerItemKind kind, int code, uint32_t colourCode, const QSize& size, const QImage* pins,
                         const QString& none) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  const QRect box = image.rect().adjusted(1, 1, -1, -1);
  const QColor colour = Colour(colourCode);
  const auto noneText = [&] {
    QFont font = painter.font();
    // The size comes out as 7 or 8 pixels: a height of 14 gives 8, a height of 10 gives 7.
    font.setPixelSize(std::max(7, std::min(8, size.height() - 3)));
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, none);
  };
  switch (kind) {
    case TMarkerItemKind::Colour:
      painter.fillRect(box, Colour(static_cast<uint32_t>(code)));
      break;
    case TMarkerItemKind::ImageStyle: {
      // Codes outside 0..31 mean no picture; Init uses 32 for that entry.
      if (code >= 32 || code < 0) {
        noneText();
        break;
      }
      // The image colour uses codes 0..6 only.
      const int column = static_cast<int>(std::min<uint32_t>(colourCode, 6)) + 1;
      // The symbol is copied if its 13 x 13 cell lies wholly on the sheet; otherwise the item
      // stays black. Column 0 is skipped by the + 1 above: style 5 in colour 3 is column 4, so the
      // cell starts at (52, 65).
      if (pins != nullptr && !pins->isNull() && (code + 1) * 13 <= pins->height() && (column + 1) * 13 <= pins->width())
        painter.drawImage(QPoint(box.center().x() - 6, box.center().y() - 6), *pins,
                          QRect(column * 13, code * 13, 13, 13));
      break;
    }
    case TMarkerItemKind::BrushStyle:
      if (code > 0 && code < 8) painter.fillRect(box, QBrush(colour, kBrushStyles[code]));
      else noneText();
      break;
    case TMarkerItemKind::PenStyle:
      if (code > 0 && code < 6) {
        painter.setPen(QPen(colour, 1, kPenStyles[code]));
        painter.drawLine(box.left(), box.center().y(), box.right(), box.center().y());
      } else {
        noneText();
      }
      break;
  }
  return image;
}

// Tells which controls a shape needs. A point has a use for the pen group when it shows no image
// (style 32 or more), and then penStyle stays false, so style and width are hidden and the pen
// colour remains. An unknown shape gets no rows at all.
TMarkerRows MarkerRowsFor(uint8_t shape, uint8_t imageStyle) {
  TMarkerRows rows;
  switch (shape) {
    case mtPoint:
      rows.pen = imageStyle >= 32;
      break;
    case mtLine:
      rows.pen = rows.penStyle = rows.arrow = true;
      break;
    case mtMultiLine:
      rows.pen = rows.penStyle = rows.arrow = rows.segment = true;
      break;
    case mtRectangle:
    case mtCircle:
      rows.pen = rows.penStyle = rows.brush = true;
      break;
    default:
      break;
  }
  return rows;
}

TMarkerPanel::TMarkerPanel(TMainServices& main) : QObject(main.Window()), m_Main(main) { Build(); }

// World().EditedMarker has to be cleared before m_Placing frees the marker, or it would point to
// deleted memory. A marker that is not held by m_Placing is not freed here.
TMarkerPanel::~TMarkerPanel() {
  if (m_Placing != nullptr && World().EditedMarker == m_Placing.get()) World().EditedMarker = nullptr;
  m_Placing.reset();
  delete World().EditedMarkerCopy;
  World().EditedMarkerCopy = nullptr;
}

void TMarkerPanel::Build() {
  // Uses the page already registered for markers and makes a widget of its own if there is none.
  pnSumMR = m_Main.PageControls().SummaryPanelByType[otMarker];
  if (pnSumMR == nullptr) pnSumMR = new QWidget(m_Main.Window());
  // The layout is narrowed to the command column (320 wide): everything keeps its order and rows.
  pnSumMR->resize(kPanelWidth, 140);
  // The prefix is 8 characters long, and LoadTexts cuts it off with mid(8) to get the key of a
  // label. A prefix of another length would break that lookup. The widget is returned so that
  // calls can be chained.
  const auto name = [](QWidget* w, const char* n) {
    w->setObjectName(QString("pnSumMR_") + n);
    return w;
  };
  const auto button = [&](const char* n, int x, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(pnSumMR);
    name(b, n);
    b->setGeometry(x, 113, 25, 25);
    b->setIcon(QApplication::style()->standardIcon(icon));
    b->setAutoRaise(true);
    return b;
  };
  bnSend2Race = button("bnSend2Race", 4, QStyle::SP_ArrowForward);
  bnSend2Race->move(4, 5);
  vLookers = new QLabel(pnSumMR);
  name(vLookers, "vLookers")->setGeometry(4, 31, 25, 13);
  vLookers->setAlignment(Qt::AlignCenter);

  const auto combo = [&](QWidget* parent, const char* n, QRect place, int visible) {
    auto* c = new QComboBox(parent);
    name(c, n)->setGeometry(place);
    c->setIconSize(QSize(place.width() - 20, kItemHeight - 2));
    c->setMaxVisibleItems(visible);
    return c;
  };
  const auto label = [&](QWidget* parent, const char* n, int x, int y) {
    auto* l = new QLabel(parent);
    name(l, n)->move(x, y);
    return l;
  };
  gbImage = new QGroupBox(pnSumMR);
  name(gbImage, "gbImage")->setGeometry(32, 1, 88, 65);
  sImageStyle = label(gbImage, "sImageStyle", 4, 19);
  sImageColor = label(gbImage, "sImageColor", 4, 43);
  cbImageStyle = combo(gbImage, "cbImageStyle", QRect(42, 15, 43, 22), 10);
  cbImageColor = combo(gbImage, "cbImageColor", QRect(42, 39, 43, 22), 10);
  gbBrush = new QGroupBox(pnSumMR);
  name(gbBrush, "gbBrush")->setGeometry(122, 1, 88, 65);
  sBrushStyle = label(gbBrush, "sBrushStyle", 4, 19);
  sBrushColor = label(gbBrush, "sBrushColor", 4, 43);
  cbBrushStyle = combo(gbBrush, "cbBrushStyle", QRect(42, 15, 43, 22), 10);
  cbBrushColor = combo(gbBrush, "cbBrushColor", QRect(42, 39, 43, 22), 15);
  gbPen = new QGroupBox(pnSumMR);
  name(gbPen, "gbPen")->setGeometry(212, 1, 96, 137);
  sPenStyle = label(gbPen, "sPenStyle", 4, 19);
  sPenColor = label(gbPen, "sPenColor", 4, 43);
  sPenWidth = label(gbPen, "sPenWidth", 4, 66);
  sSegment = label(gbPen, "sSegment", 4, 90);
  cbPenStyle = combo(gbPen, "cbPenStyle", QRect(44, 15, 49, 22), 10);
  cbPenColor = combo(gbPen, "cbPenColor", QRect(44, 39, 49, 22), 15);
  udPenWidth = new QSpinBox(gbPen);
  name(udPenWidth, "udPenWidth")->setGeometry(44, 63, 49, 21);
  // The range matches the three bits that hold the width in the style word, with 0 left out.
  udPenWidth->setRange(1, 7);
  ReadOnlyEdit(udPenWidth, "pnSumMR_ePenWidth");
  udSegment = new QSpinBox(gbPen);
  name(udSegment, "udSegment")->setGeometry(44, 87, 49, 21);
  udSegment->setRange(0, 255);
  ReadOnlyEdit(udSegment, "pnSumMR_eSegment");
  chPenArrow = new QCheckBox(gbPen);
  name(chPenArrow, "chPenArrow")->setGeometry(5, 113, 88, 20);

  sText = label(pnSumMR, "sText", 4, 71);
  eText = new QLineEdit(pnSumMR);
  name(eText, "eText")->setGeometry(4, 86, 168, 22);
  eText->setMaxLength(50);
  cbTextColor = combo(pnSumMR, "cbTextColor", QRect(173, 86, 37, 22), 10);
  bnEditMode = button("bnEditMode", 4, QStyle::SP_FileDialogDetailedView);
  bnEditMode->setCheckable(true);
  bnSave = button("bnSave", 36, QStyle::SP_DialogSaveButton);
  bnCancel = button("bnCancel", 69, QStyle::SP_DialogCancelButton);
  bnDelete = button("bnDelete", 172, QStyle::SP_TrashIcon);

  // This page fills its own background and covers the whole panel, so the editing controls are out
  // of sight and reach while a marker is being placed.
  pnInitMode = new QWidget(pnSumMR);
  name(pnInitMode, "pnInitMode")->setGeometry(0, 0, kPanelWidth, 140);
  pnInitMode->setAutoFillBackground(true);
  initCaption = label(pnInitMode, "initCaption", 4, 4);
  initCaption->setGeometry(4, 4, kPanelWidth - 8, 16);
  initCaption->setAlignment(Qt::AlignCenter);
  initCaption->setStyleSheet("color: #0054e3; font-weight: bold");
  rbDrawCorner = new QRadioButton(pnInitMode);
  name(rbDrawCorner, "rbDrawCorner")->setGeometry(4, 24, kPanelWidth - 8, 18);
  rbDrawCenter = new QRadioButton(pnInitMode);
  name(rbDrawCenter, "rbDrawCenter")->setGeometry(4, 44, kPanelWidth - 8, 18);
  sInitStep = label(pnInitMode, "sInitStep", 4, 68);
  sInitStep->setGeometry(4, 68, kPanelWidth - 8, 30);
  sInitStep->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  sInitStep->setWordWrap(true);
  bnInitCancel = new QPushButton(pnInitMode);
  name(bnInitCancel, "bnInitCancel")->setGeometry(kPanelWidth - 83, 104, 75, 25);
  pnInitMode->hide();

  // The signals are connected at the end, so that setting up the controls does not call the
  // handlers; setRange(1, 7), for instance, already moves the pen width from 0 to 1.
  for (QComboBox* box : {cbImageColor, cbBrushColor, cbPenColor, cbTextColor})
    connect(box, &QComboBox::currentIndexChanged, this, [this, box] { ColorChange(box); });
  connect(cbImageStyle, &QComboBox::currentIndexChanged, this, [this] { cbImageStyleChange(); });
  connect(cbBrushStyle, &QComboBox::currentIndexChanged, this, [this] { cbBrushStyleChange(); });
  connect(cbPenStyle, &QComboBox::currentIndexChanged, this, [this] { cbPenStyleChange(); });
  connect(udPenWidth, &QSpinBox::valueChanged, this, [this] { udPenWidthClick(); });
  connect(udSegment, &QSpinBox::valueChanged, this, [this] { udSegmentClick(); });
  // The clicked signal does not fire on setChecked, so ticking the box from code does not come
  // back as an edit.
  connect(chPenArrow, &QCheckBox::clicked, this, [this] { chPenArrowClick(); });
  connect(eText, &QLineEdit::textChanged, this, [this] { eTextChange(); });
  connect(bnEditMode, &QToolButton::clicked, this, [this] { bnEditModeClick(); });
  connect(bnSave, &QToolButton::clicked, this, [this] { bnSaveClick(); });
  connect(bnCancel, &QToolButton::clicked, this, [this] { bnCancelClick(true); });
  connect(bnDelete, &QToolButton::clicked, this, [this] { bnDeleteClick(); });
  connect(bnSend2Race, &QToolButton::clicked, this, [this] { bnSend2RaceClick(); });
  connect(bnInitCancel, &QPushButton::clicked, this, [this] { bnInitCancelClick(); });
}

void TMarkerPanel::LoadTexts(Platform::TIniFile& texts) {
  const auto read = [&texts](const char* key) {
    return Platform::ToQString(texts.ReadString("pnSumMR", key, "").c_str());
  };
  bnEditMode->setToolTip(read("bnEditMode"));
  // The hint is parked in a property because Show puts it up as a tool tip only when the marker
  // has lookers.
  vLookers->setProperty("Hint", read("vLookers"));
  bnSave->setToolTip(read("bnSave"));
  bnCancel->setToolTip(read("bnCancel"));
  bnSend2Race->setToolTip(read("bnSend2Race"));
  bnDelete->setToolTip(read("bnDelete"));
  gbImage->setTitle(read("gbImage"));
  gbBrush->setTitle(read("gbBrush"));
  for (QLabel* l : {sText, sPenWidth, sSegment}) {
    l->setText(read(l->objectName().mid(8).toUtf8().constData()));
    l->adjustSize();
  }
  chPenArrow->setText(read("chPenArrow"));
  for (QLabel* l : {sPenStyle, sImageStyle, sBrushStyle}) {
    l->setText(read("Style"));
    l->adjustSize();
  }
  for (QLabel* l : {sPenColor, sImageColor, sBrushColor}) {
    l->setText(read("Color"));
    l->adjustSize();
  }
  bnInitCancel->setText(read("bnCancel"));
  rbDrawCorner->setText(read("rbDrawCorner"));
  rbDrawCenter->setText(read("rbDrawCenter"));
  m_InitPoint = read("vInitPoint");
  m_InitLine0 = read("vInitLine0");
  m_InitLine1 = read("vInitLine1");
  m_InitCaption = read("vInitCaption");
  m_DropSegment = read("vDropSegment");
  m_DropMarker = read("vDropMarker");
}

void TMarkerPanel::Init() {
  // Adding the first item to an empty box selects it and fires the change signal, which the
  // handlers must ignore here. m_Filling is a counter rather than a flag, so that one filling may
  // run inside another.
  ++m_Filling;
  const auto fill = [](QComboBox* box, std::initializer_list<int> codes) {
    box->clear();
    for (int code : codes) box->addItem(QString(), code);
  };
  cbImageStyle->clear();
  // The entry for no picture comes first, so an item's index differs from its code: code 5 sits at
  // index 6. For this reason the code is stored as item data and looked up from there.
  cbImageStyle->addItem(QString(), 32);
  for (int code = 0; code < 32; ++code) cbImageStyle->addItem(QString(), code);
  fill(cbBrushStyle, {0, 1, 2, 3, 4, 5, 6, 7});
  fill(cbPenStyle, {0, 1, 2, 3, 4, 5});
  for (QComboBox* box : {cbPenColor, cbBrushColor, cbTextColor})
    fill(box, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  fill(cbImageColor, {0, 1, 2, 3, 4, 5, 6});
  for (QComboBox* box : {cbImageStyle, cbBrushStyle, cbPenStyle, cbPenColor, cbBrushColor, cbTextColor, cbImageColor})
    RepaintItems(box);
  pnInitMode->setGeometry(pnSumMR->rect());
  pnInitMode->hide();
  --m_Filling;
}

// Redraws the icons of one box. Those of the three style boxes use the colours of the edited
// marker, so this must be called again when the marker or one of these colours changes. In a
// colour box an icon depends on its own code alone.
void TMarkerPanel::RepaintItems(QComboBox* box) {
  TMarkerItemKind kind = TMarkerItemKind::Colour;
  uint32_t colour = 1;
  if (box == cbImageStyle) {
    kind = TMarkerItemKind::ImageStyle;
    colour = EditedColour(12);
  } else if (box == cbBrushStyle) {
    kind = TMarkerItemKind::BrushStyle;
    colour = EditedColour(8);
  } else if (box == cbPenStyle) {
    kind = TMarkerItemKind::PenStyle;
    colour = EditedColour(4);
  }
  const QString none = Q(TechnologyLabels[tlNone]);
  const QSize size = box->iconSize();
  for (int i = 0; i < box->count(); ++i)
    box->setItemIcon(i, QIcon(QPixmap::fromImage(MarkerItemPicture(kind, box->itemData(i).toInt(), colour, size,
                                                                   MapState().Pictures.MarkerSymbols.get(), none))));
}

// A code without an item, such as colour 15 where the list ends at 14, gives findData -1 and
// clears the selection.
void TMarkerPanel::SelectCode(QComboBox* box, int code) { box->setCurrentIndex(box->findData(code)); }

// Returns -1 when nothing is selected; the change handlers take that as nothing to write.
int TMarkerPanel::SelectedCode(const QComboBox* box) const {
  return box->currentIndex() < 0 ? -1 : box->currentData().toInt();
}

// Takes ownership of the marker. A former one still being placed is freed by the reset, so the
// world's pointer to it is cleared first.
void TMarkerPanel::TakeNewMarker(TMarker* marker) {
  if (m_Placing != nullptr && World().EditedMarker == m_Placing.get()) {
    // The focus is moving to the new one: the old placement ends without a marker.
    World().EditedMarker = nullptr;
    delete World().EditedMarkerCopy;
    World().EditedMarkerCopy = nullptr;
    m_Main.Selection().MarkerInitMode = m_Main.Selection().MarkerInitStep = 0;
  }
  m_Placing.reset(marker);
}

// Ends the editing of the old marker before another is bound; World().EditedMarker must not be
// null. A marker still being drawn is dropped, one with IdName 0 is taken out of the world if it
// is in a sector, and one with unsaved changes has them cancelled. In each case the copy is
// deleted at the end.
void TMarkerPanel::LeaveEditedMarker() {
  TMarker* old = World().EditedMarker;
  if (old->State & msDrawing) {
    World().EditedMarker = nullptr;
    // The raw pointer above is cleared before the marker is freed.
    if (m_Placing.get() == old) m_Placing.reset();
    m_Main.Selection().MarkerInitMode = m_Main.Selection().MarkerInitStep = 0;
  } else if (old->Object.IdName == 0) {
    if (old->Sector != nullptr) RemoveObjectFromWorld(old);
  } else if (old->State & msModified) {
    // No refresh here: this method is called by Show, and a refresh would enter Show again in the
    // middle of the switch.
    bnCancelClick(false);
  }
  World().EditedMarker = nullptr;
  delete World().EditedMarkerCopy;
  World().EditedMarkerCopy = nullptr;
}

// Binds the panel to the focused marker if it is a new one, then fills either the placement page
// or the editing controls. Without a focused marker that has a shape, the panel stays as it was.
void TMarkerPanel::Show() {
  TObject* focus = World().MapFocus;
  if (focus == nullptr || focus->Type() != otMarker) return;
  auto* marker = static_cast<TMarker*>(focus);
  if (marker->Shape == nullptr) return;
  // Runs just when the marker changes. Calling Show again for the same marker keeps the old copy,
  // so changes not yet saved still count as changes and can be cancelled.
  if (World().EditedMarker != marker) {
    if (World().EditedMarker != nullptr) LeaveEditedMarker();
    World().EditedMarker = marker;
    World().EditedMarkerCopy = marker->Clone();
    if (marker->State & msDrawing) {
      m_Main.Selection().MarkerInitMode = 1;
      m_Main.Selection().MarkerInitStep = 0;
    } else {
      m_Main.Selection().MarkerInitMode = 0;
      // A multi-line starts with the segment position at its point count, the highest value the
      // up-down accepts.
      if (marker->Shape->Type() == mtMultiLine)
        m_Main.Selection().MarkerSegment = static_cast<TMarkerMultiLine&>(*marker->Shape).PointCount();
    }
    SetEditButton(false);
    m_Main.Selection().MarkerEditMode = 0;
    RedrawMarkerMap(m_Main.Selection());
  }
  const uint8_t type = marker->Shape->Type();
  if (m_Main.Selection().MarkerInitMode == 1) {
    const QString typeName = type < lblMarkerTypeCount ? Q(lblMarkerTypeF[type]) : QString();
    initCaption->setText(QString("%1: '%2'").arg(m_InitCaption, typeName));
    pnInitMode->setGeometry(pnSumMR->rect());
    pnInitMode->show();
    pnInitMode->raise();
    // For a rectangle or circle the player chooses between drawing from a corner and from the
    // centre, preset to corner for the rectangle and centre for the circle. The other shapes show
    // a prompt for the next point instead.
    const bool box = type == mtRectangle || type == mtCircle;
    rbDrawCorner->setVisible(box);
    rbDrawCenter->setVisible(box);
    sInitStep->setVisible(!box);
    if (type == mtPoint) sInitStep->setText(m_InitPoint);
    else if (!box) sInitStep->setText(m_Main.Selection().MarkerInitStep == 0 ? m_InitLine0 : m_InitLine1);
    else if (type == mtRectangle) rbDrawCorner->setChecked(true);
    else rbDrawCenter->setChecked(true);
    m_Main.Selection().MarkerEditMode = 1;
    RedrawMarkerMap(m_Main.Selection());
    // The return comes before m_Filling is raised, so the counter stays balanced.
    return;
  }
  pnInitMode->hide();
  // Filling the controls fires their change signals. Without this guard the handlers would write
  // displayed values back into the marker: a stored pen width of 0 is shown as 1 and would be
  // saved as 1.
  ++m_Filling;
  TMarkerType& shape = *marker->Shape;
  const bool own = marker->Object.IdOwner == WorldPlayers().SelfNumber();
  if (own) {
    for (QWidget* w :
         {static_cast<QWidget*>(gbImage), static_cast<QWidget*>(cbTextColor), static_cast<QWidget*>(bnEditMode),
          static_cast<QWidget*>(bnSave), static_cast<QWidget*>(bnCancel), static_cast<QWidget*>(bnSend2Race)})
      w->show();
    bnDelete->setEnabled(true);
    // Aligns the button with the right end of the text field: 171 + 1 - 25 = 147 with the sizes
    // set in Build.
    bnDelete->move(eText->geometry().right() + 1 - bnDelete->width(), bnDelete->y());
    gbPen->setTitle(type < lblMarkerTypeCount ? Q(lblMarkerTypeF[type]) : QString());
    SelectCode(cbPenColor, (shape.Colors >> 4) & 0x0F);
    SelectCode(cbTextColor, shape.Colors & 0x0F);
    SelectCode(cbImageColor, (shape.Colors >> 12) & 0x0F);
    SelectCode(cbBrushColor, (shape.Colors >> 8) & 0x0F);
    SelectCode(cbImageStyle, shape.ImageStyle);
    // The style icons are drawn in the marker's own colours, so they are out of date after a
    // change of marker. The icons of the colour boxes do not depend on it.
    for (QComboBox* box : {cbImageStyle, cbBrushStyle, cbPenStyle}) RepaintItems(box);
    eText->setText(Q(shape.Text));
    eText->setReadOnly(false);
    if (marker->Lookers != 0) {
      vLookers->setText(QString::number(marker->Lookers));
      vLookers->setToolTip(vLookers->property("Hint").toString());
    } else {
      vLookers->clear();
      vLookers->setToolTip(QString());
    }
    const TMarkerRows rows = MarkerRowsFor(type, shape.ImageStyle);
    const uint16_t style = StyleWord(shape);
    gbPen->setVisible(rows.pen);
    for (QWidget* w : {static_cast<QWidget*>(sPenStyle), static_cast<QWidget*>(cbPenStyle),
                       static_cast<QWidget*>(sPenWidth), static_cast<QWidget*>(udPenWidth)})
      w->setVisible(rows.penStyle);
    chPenArrow->setVisible(rows.arrow);
    sSegment->setVisible(rows.segment);
    udSegment->setVisible(rows.segment);
    gbBrush->setVisible(rows.brush);
    if (rows.segment) {
      // The maximum is set before the value, since the up-down would otherwise cut the value to
      // its old limit. A position left from a longer line is clamped: 9 on a line with a point
      // count of 6 becomes 6.
      const int count = static_cast<TMarkerMultiLine&>(shape).PointCount();
      udSegment->setMaximum(count);
      m_Main.Selection().MarkerSegment = std::clamp(m_Main.Selection().MarkerSegment, 0, count);
      udSegment->setValue(m_Main.Selection().MarkerSegment);
    }
    // Example for the word: 0x0B12 has the arrow bit set, width 3, brush style 1 and pen style 2.
    if (rows.arrow) chPenArrow->setChecked((style & 0x0800) != 0);
    if (rows.penStyle) {
      udPenWidth->setValue(std::clamp((style >> 8) & 0x07, 1, 7));
      SelectCode(cbPenStyle, style & 0x0F);
    }
    if (rows.brush) SelectCode(cbBrushStyle, (style >> 4) & 0x0F);
    // Only a marker the server knows can be shared.
    bnSend2Race->setVisible(!(marker->State & msNew));
    // Comes after the marker is bound and its copy made, because the buttons depend on comparing
    // the two.
    UpdateButtons();
  } else {
    for (QWidget* w :
         {static_cast<QWidget*>(gbImage), static_cast<QWidget*>(gbPen), static_cast<QWidget*>(gbBrush),
          static_cast<QWidget*>(cbTextColor), static_cast<QWidget*>(bnEditMode), static_cast<QWidget*>(bnSave),
          static_cast<QWidget*>(bnCancel), static_cast<QWidget*>(bnSend2Race)})
      w->hide();
    // Another player's marker can be read and deleted but not edited. The delete button moves to
    // the place of the hidden edit button.
    bnDelete->setEnabled(true);
    bnDelete->move(bnEditMode->x(), bnDelete->y());
    vLookers->clear();
    vLookers->setToolTip(QString());
    eText->setText(Q(shape.Text));
    eText->setReadOnly(true);
  }
  --m_Filling;
}

bool TMarkerPanel::DrawCenter() const { return rbDrawCenter->isChecked(); }

void TMarkerPanel::ShowSecondPointPrompt() { sInitStep->setText(m_InitLine1); }

// Sets the up-down from code; the guard keeps udSegmentClick from storing the position and
// redrawing the map in response. The maximum goes first so that the new position is not cut to the
// old one.
void TMarkerPanel::ShowSegment(int maximum, int position) {
  ++m_Filling;
  udSegment->setMaximum(maximum);
  udSegment->setValue(position);
  --m_Filling;
}

void TMarkerPanel::SetEditButton(bool down) {
  const QSignalBlocker block(bnEditMode);
  bnEditMode->setChecked(down);
}

void TMarkerPanel::CancelEdit(bool refresh) { bnCancelClick(refresh); }

// Handlers that alter the marker end here, so that the map and the save and cancel buttons follow
// the change at once.
void TMarkerPanel::Changed() {
  RedrawMarkerMap(m_Main.Selection());
  UpdateButtons();
}

void TMarkerPanel::ColorChange(QComboBox* box) {
  TMarker* m = World().EditedMarker;
  const int code = SelectedCode(box);
  if (m_Filling > 0 || m == nullptr || m->Shape == nullptr || code < 0) return;
  // Shift 0 is the text colour, for cbTextColor. It has no style box whose icons would need a
  // repaint.
  int shift = 0;
  QComboBox* repaint = nullptr;
  if (box == cbImageColor) {
    shift = 12;
    repaint = cbImageStyle;
  } else if (box == cbBrushColor) {
    shift = 8;
    repaint = cbBrushStyle;
  } else if (box == cbPenColor) {
    shift = 4;
    repaint = cbPenStyle;
  }
  uint16_t& colours = m->Shape->Colors;
  // Clears the four bits of this colour and puts the new code in: 0x3A51 with code 4 at shift 8
  // becomes 0x3451, and the other three colours stay as they are.
  colours = static_cast<uint16_t>((colours & ~(0x0F << shift)) | ((code & 0x0F) << shift));
  if (repaint != nullptr) RepaintItems(repaint);
  Changed();
}

void TMarkerPanel::cbImageStyleChange() {
  TMarker* m = World().EditedMarker;
  const int code = SelectedCode(cbImageStyle);
  if (m_Filling > 0 || m == nullptr || m->Shape == nullptr || code < 0) return;
  m->Shape->ImageStyle = static_cast<uint8_t>(code);
  // The same rule as in MarkerRowsFor: a point offers its pen colour when it has no image. It is
  // repeated here because Show is not run after this change.
  if (m->Shape->Type() == mtPoint) gbPen->setVisible(code >= 32);
  Changed();
}

void TMarkerPanel::cbBrushStyleChange() {
  TMarker* m = World().EditedMarker;
  const int code = SelectedCode(cbBrushStyle);
  if (m_Filling > 0 || m == nullptr || m->Shape == nullptr || code < 0) return;
  const uint8_t type = m->Shape->Type();
  // Only these two shapes are given a brush. For them 0x0B12 with brush code 5 becomes 0x0B52.
  if (type == mtRectangle || type == mtCircle) {
    uint16_t& style = StyleWord(*m->Shape);
    style = static_cast<uint16_t>((style & ~0x00F0) | (code << 4));
  }
  Changed();
}

void TMarkerPanel::cbPenStyleChange() {
  TMarker* m = World().EditedMarker;
  const int code = SelectedCode(cbPenStyle);
  if (m_Filling > 0 || m == nullptr || m->Shape == nullptr || code < 0) return;
  // For a point StyleWord would return its dummy, so there is nothing to write.
  if (m->Shape->Type() != mtPoint) {
    uint16_t& style = StyleWord(*m->Shape);
    style = static_cast<uint16_t>((style & ~0x000F) | code);
  }
  Changed();
}

void TMarkerPanel::udPenWidthClick() {
  TMarker* m = World().EditedMarker;
  if (m_Filling > 0 || m == nullptr || m->Shape == nullptr) return;
  if (m->Shape->Type() != mtPoint) {
    uint16_t& style = StyleWord(*m->Shape);
    const int width = std::clamp(udPenWidth->value(), 1, 7);
    // Replaces bits 8 to 10 and keeps the arrow bit above them: 0x0B12 with width 5 becomes
    // 0x0D12.
    style = static_cast<uint16_t>((style & ~0x0700) | (width << 8));
  }
  Changed();
}

void TMarkerPanel::chPenArrowClick() {
  TMarker* m = World().EditedMarker;
  if (m_Filling > 0 || m == nullptr || m->Shape == nullptr) return;
  const uint8_t type = m->Shape->Type();
  // Bit 11 is written for the two line shapes, the ones for which MarkerRowsFor offers the arrow
  // box.
  if (type == mtLine || type == mtMultiLine) {
    uint16_t& style = StyleWord(*m->Shape);
    style = static_cast<uint16_t>(chPenArrow->isChecked() ? style | 0x0800 : style & ~0x0800);
  }
  Changed();
}

void TMarkerPanel::eTextChange() {
  TMarker* m = World().EditedMarker;
  if (m_Filling > 0 || m == nullptr || m->Shape == nullptr) return;
  m->Shape->Text = Platform::FromQString(eText->text()).c_str();
  Changed();
}

// The segment is a choice in the map selection, not part of the marker. So the map is redrawn, but
// Changed is not called and the buttons keep their state.
void TMarkerPanel::udSegmentClick() {
  if (m_Filling > 0 || World().EditedMarker == nullptr || World().EditedMarker->Shape == nullptr ||
      World().EditedMarker->Shape->Type() != mtMultiLine)
    return;
  m_Main.Selection().MarkerSegment = udSegment->value();
  RedrawMarkerMap(m_Main.Selection());
}

void TMarkerPanel::UpdateButtons() {
  TMarker* m = World().EditedMarker;
  bool save = true, cancel = true;
  // Save and cancel are both off for a marker equal to its copy, except that one with IdName 0 can
  // be saved without a change. Where there is no marker or no copy to compare, both stay on.
  if (m != nullptr && World().EditedMarkerCopy != nullptr && m->IsUnchangedFrom(*World().EditedMarkerCopy)) {
    save = m->Object.IdName == 0;
    cancel = false;
  }
  bnSave->setEnabled(save);
  bnCancel->setEnabled(cancel);
}

void TMarkerPanel::bnEditModeClick() {
  m_Main.Selection().MarkerEditMode = bnEditMode->isChecked() ? 1 : 0;
  RedrawMarkerMap(m_Main.Selection());
}

void TMarkerPanel::bnSaveClick() {
  TMarker* m = World().EditedMarker;
  // If sending fails, nothing is touched: the old copy remains and the edit can still be cancelled
  // or sent again.
  if (m == nullptr || !m->SendToServer()) return;
  delete World().EditedMarkerCopy;
  // The saved state becomes the new basis for comparison. This has to happen before Show, whose
  // button update would otherwise still find a difference and leave the buttons on.
  World().EditedMarkerCopy = m->Clone();
  Show();
  RedrawMarkerMap(m_Main.Selection());
  KeepPlayerEdit(TPlayerEdit::Game);
}

// Needs both the marker and its copy. Callers that are about to bind another marker pass false to
// leave the controls alone.
void TMarkerPanel::bnCancelClick(bool refresh) {
  if (World().EditedMarker == nullptr || World().EditedMarkerCopy == nullptr) return;
  CancelMarkerEdit();
  if (refresh) Show();
  RedrawMarkerMap(m_Main.Selection());
}

void TMarkerPanel::DropEdited() {
  TMarker* m = World().EditedMarker;
  // Both pointers are cleared before the focus moves below, so that code run by the focus change
  // finds no marker being edited and does not try to leave it.
  World().EditedMarker = nullptr;
  delete World().EditedMarkerCopy;
  World().EditedMarkerCopy = nullptr;
  (void)m;
  RedrawMarkerMap(m_Main.Selection());
  KeepPlayerEdit(TPlayerEdit::Game);
  m_Main.FocusMapObject(nullptr, false);
}

void TMarkerPanel::bnDeleteClick() {
  TMarker* m = World().EditedMarker;
  if (m == nullptr) return;
  SetEditButton(false);
  m_Main.Selection().MarkerEditMode = 0;
  // The question runs a loop of its own while the game goes on: the marker
  // must still be the one edited, in the world of the same game, afterwards.
  // (A marker that leaves the world is kept until its game closes.)
  const uint32_t game = GameSerial();
  // The game number is compared first: once that game is closed the marker may be freed, and the
  // short-circuit then keeps m from being dereferenced.
  const auto stillEdited = [m, game] { return game == GameSerial() && World().EditedMarker == m && !m->IsRemoved(); };
  // A marker with msNew set is removed from the world here and no delete command is sent.
  if (m->State & msNew) {
    if (m->Sector == nullptr) return;
    // The tests after the question run when it has been answered, since || works from left to
    // right. The sector is looked at a second time because it may have changed meanwhile.
    if (!AskMarkerQuestion(m_Main.Window(), m_DropMarker) || !stillEdited() || m->Sector == nullptr) return;
    RemoveObjectFromWorld(m);
    DropEdited();
    return;
  }
  if (!CanSendCommands()) return;
  // Sending is checked before the question, to avoid asking in vain, and once more after it,
  // because the state may have changed while the question was open.
  if (!AskMarkerQuestion(m_Main.Window(), m_DropMarker) || !stillEdited() || !CanSendCommands()) return;
  if (!m->SendDelete()) return;
  // Hidden until the server's deletion arrives.
  m->Object.Flags |= ofHidden;
  DropEdited();
}

void TMarkerPanel::bnSend2RaceClick() {
  if (World().EditedMarker == nullptr || SendToRaces == nullptr) return;
  // The button's top left corner in screen coordinates is passed along with the main window.
  SendToRaces(m_Main.Window(), bnSend2Race->mapToGlobal(QPoint(0, 0)));
}

// Gives up the placement and leaves both the init and the edit mode. The focus is taken off while
// the marker still exists, and the world's pointer is cleared before m_Placing frees it.
// FinishPlacement uses this path too when the marker cannot be added.
void TMarkerPanel::bnInitCancelClick() {
  m_Main.FocusMapObject(nullptr, false);
  TMarker* placing = World().EditedMarker;
  World().EditedMarker = nullptr;
  if (placing != nullptr && m_Placing.get() == placing) m_Placing.reset();
  delete World().EditedMarkerCopy;
  World().EditedMarkerCopy = nullptr;
  m_Main.Selection().MarkerInitStep = 0;
  m_Main.Selection().MarkerInitMode = 0;
  SetEditButton(false);
  m_Main.Selection().MarkerEditMode = 0;
  RedrawMarkerMap(m_Main.Selection());
}

// Turns the marker being placed into a regular one once its points are set.
void TMarkerPanel::FinishPlacement() {
  TMarker* m = World().EditedMarker;
  if (m == nullptr) return;
  if (!m->AddNew()) {
    bnInitCancelClick();
    return;
  }
  // After a successful AddNew the panel gives up ownership without deleting. Keeping it would free
  // a marker that is still in use at the next placement or when the panel is destroyed.
  if (m_Placing.get() == m) (void)m_Placing.release();
  // Cleared before the notification at the end, so that the next Show fills the editing controls
  // instead of the placement page.
  m_Main.Selection().MarkerInitStep = 0;
  m_Main.Selection().MarkerInitMode = 0;
  delete World().EditedMarkerCopy;
  // The copy made by Show dates from before the marker was drawn. A fresh clone keeps the drawing
  // itself from counting as an unsaved change.
  World().EditedMarkerCopy = m->Clone();
  RedrawMarkerMap(m_Main.Selection());
  KeepPlayerEdit(TPlayerEdit::Game);
  PostNotifyMainForm(nkMain, mnFocus, 0);
}

}  // namespace Game
