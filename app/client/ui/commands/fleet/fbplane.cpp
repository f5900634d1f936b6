/*
 * Shows a battle plan in controls and passes each change of a control on to Plan, then enables
 * Send according to whether the plan still differs from the one opened. The plan must be opened
 * before EditFor, which reads its design number, and before FormShow, which copies it into the
 * controls. While the controls are being filled, m_Filling keeps their signals from being taken
 * for the user's edits. On Send the fleet or design is looked up afresh, and the dialog closes
 * once the plan is sent or its target is gone.
 */
#include "client/ui/commands/fleet/fbplane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/world/base/object.h"
#include "client/ui/main/frame/mainservices.h"
#include "platform/gdi/fonts.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/formcomponent.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

constexpr int kLineHeight = 16;
// Sets both the drawing and the hit test: the text starts two pixels after the box, and a press
// left of that point flips the mark.
constexpr int kCheckSize = 13;

QString PlaneText(const TString& text) { return Platform::ToQString(text.c_str()); }

// Draws the priority lines: marked classes in dark red, a check picture in
// front of the text.
class TPriorityDelegate : public QStyledItemDelegate {
 public:
  TPriorityDelegate(TFBattlePlane* form) : QStyledItemDelegate(form), m_Form(form) {}
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {100, kLineHeight}; }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const uint8_t cls = static_cast<uint8_t>(index.data(Qt::UserRole).toInt());
    // The mark is read from the plan at each paint and not kept in the list item, so a flipped
    // mark needs only a repaint.
    const bool marked = m_Form->Plan.Marked(cls);
    const bool selected = option.state & QStyle::State_Selected;
    QColor brush = selected ? option.palette.highlight().color() : option.palette.base().color();
    QColor font = selected ? option.palette.highlightedText().color() : option.palette.text().color();
    if (marked && !selected) font = QColor(0x80, 0, 0);
    if (marked && selected) {
      font = Qt::white;
      brush = QColor(0x80, 0, 0);
    }
    const QRect r = option.rect;
    p->fillRect(r, brush);
    // The check sheet: 0 unmarked and selected, 1 marked and selected, 2
    // unmarked, 3 marked.
    const int image = (marked ? 1 : 0) + (selected ? 0 : 2);
    const int y = r.top() + (r.height() - kCheckSize) / 2;
    // Without main services the pictures are missing; a plain box, with an x when marked, is drawn
    // instead.
    if (image < static_cast<int>(m_Form->CheckImages.size())) {
      p->drawImage(r.left() + 1, y, m_Form->CheckImages[image]);
    } else {
      p->setPen(font);
      p->drawRect(r.left() + 1, y, kCheckSize - 1, kCheckSize - 1);
      if (marked) p->drawText(QRect(r.left() + 1, y, kCheckSize, kCheckSize), Qt::AlignCenter, "x");
    }
    p->setPen(font);
    p->drawText(QRect(r.left() + kCheckSize + 2, r.top(), r.width() - kCheckSize - 2, r.height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data().toString());
  }

 private:
  TFBattlePlane* m_Form;
};

}  // namespace

TFBattlePlane::TFBattlePlane(QWidget* owner, const std::string& caption) : QDialog(owner), CaptionText(caption) {
  setObjectName("FBattlePlane");
  setProperty("HelpContext", HelpContext);
  setFont(Platform::MakeFont("MS Sans Serif", -11));
  setFixedSize(500, 300);
  gbStrategy = Platform::MakeFormComponent<QGroupBox>(this, "gbStrategy", 8, 4, 274, 112);
  static const char* const kLabels[3] = {"sS0", "sS1", "sS2"};
  static const char* const kCombos[3] = {"cbS0", "cbS1", "cbS2"};
  for (int i = 0; i < 3; ++i) {
    sS[i] = Platform::MakeFormComponent<QLabel>(gbStrategy, kLabels[i], 8, 22 + i * 30, 90, 16);
    cbS[i] = Platform::MakeFormComponent<QComboBox>(gbStrategy, kCombos[i], 100, 20 + i * 30, 166, 22);
    cbS[i]->setProperty("Tag", i);
    // The index is captured by value, so each box reports its own situation after the loop has
    // ended.
    connect(cbS[i], &QComboBox::currentIndexChanged, this, [this, i] { cbSChange(i); });
  }
  chSingleTrack = Platform::MakeFormComponent<QCheckBox>(this, "chSingleTrack", 12, 124, 236, 18);
  chKamikaze = Platform::MakeFormComponent<QCheckBox>(this, "chKamikaze", 12, 146, 236, 18);
  sSplit = Platform::MakeFormComponent<QLabel>(this, "sSplit", 12, 174, 150, 16);
  eSplit = Platform::MakeFormComponent<QLineEdit>(this, "eSplit", 166, 172, 50, 21);
  eSplit->setReadOnly(true);
  udSplit = Platform::MakeFormComponent<QScrollBar>(this, "udSplit", 216, 172, 16, 21);
  udSplit->setOrientation(Qt::Vertical);
  udSplit->setRange(0, 100);
  // A vertical scroll bar has its minimum at the top by default; inverted, larger values lie
  // upwards.
  udSplit->setInvertedAppearance(true);
  udSplit->setInvertedControls(true);
  gbPriority = Platform::MakeFormComponent<QGroupBox>(this, "gbPriority", 290, 4, 202, 252);
  lbPriority = Platform::MakeFormComponent<QListWidget>(gbPriority, "lbPriority", 8, 20, 156, 224);
  // A view does not own its delegate; the form, given as the parent, deletes it.
  lbPriority->setItemDelegate(new TPriorityDelegate(this));
  // Mouse events of an item view arrive at its viewport, so the filter sits there and not on the
  // list.
  lbPriority->viewport()->installEventFilter(this);
  bnUp = Platform::MakeFormComponent<QPushButton>(gbPriority, "bnUp", 170, 20, 24, 24);
  bnUp->setText(QString::fromUtf8("\u25B2"));
  bnDown = Platform::MakeFormComponent<QPushButton>(gbPriority, "bnDown", 170, 50, 24, 24);
  bnDown->setText(QString::fromUtf8("\u25BC"));
  bnSend = Platform::MakeFormComponent<QPushButton>(this, "bnSend", 8, 264, 100, 25);
  bnSend->setEnabled(false);
  bnExit = Platform::MakeFormComponent<QPushButton>(this, "bnExit", 392, 264, 100, 25);
  connect(chSingleTrack, &QCheckBox::toggled, this, [this] { chSingleTrackClick(); });
  connect(chKamikaze, &QCheckBox::toggled, this, [this] { chKamikazeClick(); });
  connect(udSplit, &QScrollBar::valueChanged, this, [this] { udSplitClick(); });
  connect(bnUp, &QPushButton::clicked, this, &TFBattlePlane::bnUpClick);
  connect(bnDown, &QPushButton::clicked, this, &TFBattlePlane::bnDownClick);
  connect(bnSend, &QPushButton::clicked, this, &TFBattlePlane::bnSendClick);
  connect(bnExit, &QPushButton::clicked, this, &QDialog::reject);
  if (MainServices() != nullptr) CheckImages = MainServices()->Pictures().imgLbCheck.Images;
  // Comes last, as it writes captions and items into the controls made above.
  FormCreate();
}

void TFBattlePlane::FormCreate() {
  const std::string title = Platform::ReadControlText("FBattlePlane", "Caption");
  setWindowTitle(Platform::ToQString((title + " - " + CaptionText).c_str()));
  for (QWidget* control :
       std::initializer_list<QWidget*>{gbStrategy, gbPriority, chSingleTrack, chKamikaze, sSplit, bnSend, bnExit}) {
    const std::string name = control->objectName().toStdString();
    Platform::SetControlCaption(control, Platform::ControlText("FBattlePlane", name.c_str()));
  }
  // The first item added to an empty box becomes current and raises a signal, which would
  // otherwise write strategy 0 into the plan.
  m_Filling = true;
  for (int i = 0; i < 3; ++i) {
    sS[i]->setText(PlaneText(lblBSStrengthF[i]));
    cbS[i]->clear();
    // The strategy number travels as the item's data: FormShow finds the item by it and cbSChange
    // reads it back.
    for (int j = 0; j < 5; ++j) cbS[i]->addItem(PlaneText(lblBSStrategyF[j]), j);
  }
  m_Filling = false;
}

void TFBattlePlane::FormShow() {
  // Setting a value in code raises the same signals as the user does. Send is therefore updated
  // once, after all controls agree with the plan.
  m_Filling = true;
  const TBattlePlan& plan = Plan.Edited;
  // A strategy without an item, such as 7, gives index -1: the box shows nothing and the plan
  // keeps its value, as cbSChange ignores a negative index.
  for (int i = 0; i < 3; ++i) cbS[i]->setCurrentIndex(cbS[i]->findData(static_cast<int>(plan.Strategy[i])));
  chKamikaze->setChecked(plan.Flags & bpRam);
  chSingleTrack->setChecked(plan.Flags & bpSingleTrack);
  udSplit->setValue(plan.SplitAt);
  // Set explicitly, because a plan at 0 leaves a new bar's value unchanged and so raises no signal
  // to write the text.
  eSplit->setText(QString::number(plan.SplitAt));
  RebuildPriority();
  m_Filling = false;
  UpdateSend();
}

void TFBattlePlane::RebuildPriority() {
  // Clearing the list loses the current row, so it is noted here and set again at the end.
  const int selected = lbPriority->currentRow();
  lbPriority->clear();
  for (uint8_t entry : Plan.Edited.Priority) {
    const uint8_t cls = entry & 0x7F;
    // A class beyond the label table still gets a line, though a blank one. Row i must stay entry
    // i of the plan, since the move buttons pass the row as the entry's index.
    auto* item = new QListWidgetItem(cls < lblBTargetTypeCount ? PlaneText(lblBTargetTypeF[cls]) : QString());
    item->setData(Qt::UserRole, static_cast<int>(cls));
    lbPriority->addItem(item);
  }
  if (selected >= 0) lbPriority->setCurrentRow(selected);
}

void TFBattlePlane::UpdateSend() { bnSend->setEnabled(Plan.Changed()); }

void TFBattlePlane::cbSChange(int situation) {
  if (m_Filling) return;
  if (cbS[situation]->currentIndex() >= 0)
    Plan.SetStrategy(situation, static_cast<uint8_t>(cbS[situation]->currentData().toInt()));
  UpdateSend();
}

void TFBattlePlane::chSingleTrackClick() {
  // While the form is filled this only writes back the state just read from the plan, so just the
  // update of Send has to wait.
  Plan.SetSingleTrack(chSingleTrack->isChecked());
  if (!m_Filling) UpdateSend();
}

void TFBattlePlane::chKamikazeClick() {
  Plan.SetKamikaze(chKamikaze->isChecked());
  if (!m_Filling) UpdateSend();
}

void TFBattlePlane::udSplitClick() {
  // The text follows the bar even while filling; only the plan is left alone then.
  eSplit->setText(QString::number(udSplit->value()));
  if (m_Filling) return;
  Plan.SetSplitAt(udSplit->value());
  UpdateSend();
}

void TFBattlePlane::lbPriorityMouseDown(int line, int x) {
  if (line < 0 || line >= lbPriority->count()) return;
  // The limit is 13 + 2: a press at x = 14 flips the mark, one at 15 only selects the line.
  if (x < kCheckSize + 2) {
    Plan.ToggleMark(static_cast<uint8_t>(lbPriority->item(line)->data(Qt::UserRole).toInt()));
    lbPriority->viewport()->update();
  }
  UpdateSend();
}

bool TFBattlePlane::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lbPriority->viewport() && e->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(e);
    const QPoint at = mouse->position().toPoint();
    const QModelIndex index = lbPriority->indexAt(at);
    if (index.isValid()) {
      // The press is swallowed below and never reaches the list's own handling, so the row has to
      // be selected here.
      lbPriority->setCurrentRow(index.row());
      lbPriority->viewport()->update();
      // Subtracting the line's left edge turns viewport pixels into line pixels, which stay right
      // when the list is scrolled sideways.
      lbPriorityMouseDown(index.row(), at.x() - lbPriority->visualRect(index).left());
    }
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

void TFBattlePlane::bnUpClick() {
  const int i = lbPriority->currentRow();
  // The first line, and -1 for no selection, are refused by MoveUp.
  if (!Plan.MoveUp(i)) return;
  RebuildPriority();
  // RebuildPriority restored the old row, which now holds the neighbour. Selecting the new row
  // follows the moved entry, so repeated clicks carry it further.
  lbPriority->setCurrentRow(i - 1);
  UpdateSend();
}

void TFBattlePlane::bnDownClick() {
  const int i = lbPriority->currentRow();
  if (i < 0 || !Plan.MoveDown(i)) return;
  RebuildPriority();
  lbPriority->setCurrentRow(i + 1);
  UpdateSend();
}

void TFBattlePlane::EditFor(const TListObject* fleet) {
  m_ForFleet = fleet != nullptr;
  // Held even when null, because bnSendClick also asks it whether the game is still the same when
  // a design's default is sent.
  m_Fleet = THeldObject(fleet);
  const TDesignItem* design =
      PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Designs.Design(Plan.Edited.Design) : nullptr;
  // When the design is not found here, bnSendClick has no name to compare and skips its check of
  // the design.
  m_DesignKnown = design != nullptr;
  m_DesignName = design != nullptr ? design->Name : TString();
}

void TFBattlePlane::bnSendClick() {
  TFleetKey key;
  const TFleetKey* fleet = nullptr;
  if (m_ForFleet) {
    const TListObject* object = m_Fleet.Find(otFleet);
    if (object == nullptr) {
      reject();
      return;
    }
    TByteWriter out;
    object->MakeKey().Write(out);
    // The object's key is written out as bytes and copied up to the shorter of the two lengths.
    for (size_t i = 0; i < sizeof key.Bytes && i < out.Size(); ++i) key.Bytes[i] = out.Data()[i];
    fleet = &key;
  } else if (m_DesignKnown) {
    const TDesignItem* design =
        PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Designs.Design(Plan.Edited.Design) : nullptr;
    // The slot number alone is not enough: the design must still bear the name noted by EditFor,
    // in the same game.
    if (design == nullptr || !(design->Name == m_DesignName) || !m_Fleet.SameGame()) {
      reject();
      return;
    }
  }
  // When the send is refused the dialog stays open and keeps the edits.
  if (Plan.Send(fleet)) accept();
}

void ShowBattlePlan(QWidget* owner, const std::string& caption, const TBattlePlan& plan, TListObject* fleet) {
  TFBattlePlane form(owner, caption);
  form.Plan.Open(plan);
  form.EditFor(fleet);
  form.FormShow();
  form.exec();
}

}  // namespace Game
