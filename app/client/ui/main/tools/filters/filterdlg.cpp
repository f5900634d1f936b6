/*
 * Provides the common machinery of the filter dialogs: radio buttons choose a mode, and the chosen
 * radio may own a panel of check boxes or a list of marks. The Add and Begin calls lay out from
 * top to bottom through the running m_Y, and EndLayout closes the building. RunFilterDialog saves
 * the mode and filter behind the dialog's pointers, lets FormShow fill the controls, and restores
 * both unless the result is 1. rbFilterClick keeps the panel, the size and the place in step with
 * the radio.
 */
#include "client/ui/main/tools/filters/filterdlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

#include "client/foundation/base/tstring.h"
#include "client/foundation/config/interfsettings.h"
#include "client/model/world/core/objects.h"
#include "client/session/universe.h"
#include "client/ui/main/map/backbuffer.h"
#include "client/ui/main/map/mainpictures.h"
#include "platform/ui/controltexts.h"

namespace Game {

const uint16_t HullClassBits[9] = {0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000};

// Bits outside the table are ignored. The nine bits together are 0x3FE0, so that value passes, and
// 0x3FC0 fails because 0x20 is missing.
bool AllHullClasses(uint16_t filter) {
  for (uint16_t bit : HullClassBits)
    if ((filter & bit) == 0) return false;
  return true;
}

namespace {

constexpr int kLeft = 8;
constexpr int kRowHeight = 18;
constexpr int kRowStep = 20;
constexpr int kCheckSize = 13;

// The four check images: unmarked and marked, each for a selected and an
// unselected row.
const std::vector<QImage>& CheckImages() {
  // The strip is loaded and cut once, at the first paint that needs it.
  static const std::vector<QImage> images = [] {
    std::vector<QImage> out;
    const QImage strip = LoadResourcePicture("LB_Checks");
    // Only whole cells are taken: a strip 52 wide gives four images. A picture that failed to load
    // has width 0 and gives none, and paint then draws the check itself.
    for (int x = 0; x + kCheckSize <= strip.width() && kCheckSize <= strip.height(); x += kCheckSize) {
      // The cell needs an alpha channel, because its magenta pixels are turned fully transparent
      // below.
      QImage cell = strip.copy(x, 0, kCheckSize, kCheckSize).convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < cell.height(); ++y)
        for (int i = 0; i < cell.width(); ++i)
          if ((cell.pixel(i, y) & 0xFFFFFF) == 0xFF00FF) cell.setPixel(i, y, 0);
      out.push_back(cell);
    }
    return out;
  }();
  return images;
}

class TMarkDelegate : public QStyledItemDelegate {
 public:
  // The list is the delegate's parent and so deletes it, which keeps m_List valid for the
  // delegate's life.
  explicit TMarkDelegate(TMarkList* list) : QStyledItemDelegate(list), m_List(list) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const bool focused = m_List->hasFocus();
    QColor back = option.palette.color(QPalette::Base);
    QColor text = option.palette.color(QPalette::Text);
    if (selected) {
      back = focused ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Button);
      text = focused ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::ButtonText);
    }
    painter->fillRect(option.rect, back);
    const int number = index.data(Qt::UserRole).toInt();
    // The mark is asked for at painting time and is not stored in the row, so the list shows the
    // state behind IsMarked as it is now.
    const bool marked = m_List->IsMarked && m_List->IsMarked(number);
    const int top = option.rect.top() + (option.rect.height() - kCheckSize) / 2;
    // The strip's order gives 0 and 1 for a selected row, unmarked and marked, and 2 and 3 for an
    // unselected one.
    const int image = (selected ? 0 : 2) + (marked ? 1 : 0);
    const auto& images = CheckImages();
    if (image < static_cast<int>(images.size())) {
      painter->drawImage(option.rect.left() + 1, top, images[image]);
    } else {
      // Without the image a frame of the same size is drawn, with an "x" for a marked row, so
      // marking still works.
      painter->setPen(text);
      painter->drawRect(option.rect.left() + 1, top, kCheckSize - 1, kCheckSize - 1);
      if (marked) painter->drawText(QRect(option.rect.left() + 1, top, kCheckSize, kCheckSize), Qt::AlignCenter, "x");
    }
    painter->setPen(text);
    painter->drawText(QRect(option.rect.left() + kCheckSize + 2, top - 1, option.rect.width(), kCheckSize + 2),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data(Qt::DisplayRole).toString());
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 16);
  }

 private:
  TMarkList* m_List;
};

}  // namespace

TMarkList::TMarkList(QWidget* owner) : QListWidget(owner) {
  setItemDelegate(new TMarkDelegate(this));
  setUniformItemSizes(true);
  setSortingEnabled(false);
}

void TMarkList::AddRow(const QString& text, int number) {
  auto* row = new QListWidgetItem(text);
  row->setData(Qt::UserRole, number);
  addItem(row);
}

void TMarkList::mousePressEvent(QMouseEvent* e) {
  // The base class goes first so that the press also selects the row, wherever in it the press
  // falls.
  QListWidget::mousePressEvent(e);
  QListWidgetItem* row = itemAt(e->position().toPoint());
  if (row == nullptr) return;
  // Only a press on the check image changes the mark.
  if (e->position().x() >= kCheckSize + 2) return;
  // The row's number, not its position, identifies what is toggled. MarkChanged follows the
  // toggle, since the total it updates asks IsMarked again.
  if (ToggleMark) ToggleMark(row->data(Qt::UserRole).toInt());
  if (MarkChanged) MarkChanged();
  // The mark is not item data, so the view cannot notice the change and has to be told to repaint.
  viewport()->update();
}

TFilterDlg::TFilterDlg(QWidget* owner, const char* name, int width, int helpTopic) : TToolDlg(owner, name, width) {
  setProperty("HelpContext", helpTopic);
  const QString caption = Platform::ControlText(name, "_caption");
  setWindowTitle(caption);
  bnOK = new QToolButton(this);
  bnOK->setObjectName("bnOK");
  bnOK->setGeometry(width - 22 - 8, 5, 22, 22);
  bnOK->setText("OK");
  SetDefaultButton(bnOK);
  // bnOKClick writes the choice first; the result 1 then tells RunFilterDialog to keep it.
  connect(bnOK, &QToolButton::clicked, this, [this] {
    bnOKClick();
    done(1);
  });
}

QRadioButton* TFilterDlg::AddRadio(const char* name, int32_t mode, const char* section) {
  auto* rb = new QRadioButton(Platform::ControlText(section, name), this);
  rb->setObjectName(name);
  // The row ends at width - 34, 4 pixels short of the OK button, which starts at width - 30.
  rb->setGeometry(kLeft, m_Y, width() - kLeft - 34, kRowHeight);
  m_LastRadioBottom = m_Y + kRowHeight;
  m_Y += kRowStep;
  // Radios and RadioModes are parallel, and a radio's index in them is what BeginPanel and
  // AddListPanel expect as radio.
  Radios.push_back(rb);
  RadioModes.push_back(mode);
  connect(rb, &QRadioButton::clicked, this, [this] { rbFilterClick(); });
  return rb;
}

QCheckBox* TFilterDlg::AddAboveBevel(const char* name, const char* section) {
  auto* ch = new QCheckBox(Platform::ControlText(section, name), this);
  ch->setObjectName(name);
  ch->setGeometry(kLeft, m_Y + 2, width() - 2 * kLeft, kRowHeight);
  m_Y += kRowStep + 2;
  return ch;
}

void TFilterDlg::AddBevel() {
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(4, m_Y + 2, width() - 8, 2);
  m_Y += 6;
  // The panels share this top edge, since at most one of them is visible at a time.
  m_PanelY = m_Y;
}

void TFilterDlg::BeginPanel(int radio, const char* name) {
  m_Panel = new QWidget(this);
  m_Panel->setObjectName(name);
  m_Panel->move(0, m_PanelY);
  // From here m_Y counts inside the panel, no longer in the dialog, so radios and the bevel must
  // be added before the first panel.
  m_Y = 2;
  m_Parts.push_back({radio, m_Panel, false, 0});
}

// Needs an open panel from BeginPanel, which becomes the box's parent. Checks and CheckBits stay
// parallel across all panels.
QCheckBox* TFilterDlg::AddCheck(const char* name, uint32_t bits, const QString& text) {
  auto* ch = new QCheckBox(text, m_Panel);
  ch->setObjectName(name);
  ch->setGeometry(kLeft + 8, m_Y, width() - 2 * kLeft - 8, kRowHeight);
  m_Y += kRowStep;
  // The panel grows with its rows: after three, m_Y is 62 and the height 65, which leaves 5 pixels
  // below the last row's end at 60.
  m_Panel->resize(width(), m_Y - 2 + 5);
  Checks.push_back(ch);
  CheckBits.push_back(bits);
  return ch;
}

void TFilterDlg::AddLabel(const char* name, const QString& text) {
  auto* label = new QLabel(text, m_Panel);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(kLeft, m_Y, width() - 2 * kLeft, kRowHeight);
  m_Y += kRowStep;
  m_Panel->resize(width(), m_Y - 2 + 5);
}

void TFilterDlg::AddListPanel(int radio, const char* name, int gap) {
  m_Panel = new QWidget(this);
  m_Panel->setObjectName(name);
  m_Panel->setGeometry(0, m_PanelY, width(), 150);
  List = new TMarkList(m_Panel);
  List->setGeometry(kLeft, 2, width() - 2 * kLeft, 146);
  List->MarkChanged = [this] { UpdateTotal(); };
  // The total belongs to the dialog, not to the panel, because rbFilterClick places it below the
  // panel; its visibility therefore has to be switched separately.
  vTotalInfo = new QLabel(this);
  vTotalInfo->setObjectName("vTotalInfo");
  vTotalInfo->setTextFormat(Qt::PlainText);
  vTotalInfo->setGeometry(kLeft, 0, width() - 2 * kLeft - 30, 13);
  m_Parts.push_back({radio, m_Panel, true, gap});
}

void TFilterDlg::EndLayout() {
  // Children that are not hidden explicitly would appear together with the dialog; rbFilterClick
  // later shows the one that is wanted.
  for (const TPart& part : m_Parts) part.panel->hide();
  if (vTotalInfo != nullptr) vTotalInfo->hide();
  m_Panel = nullptr;
  // The panels were created after OK and would otherwise cover it where they overlap.
  bnOK->raise();
}

uint32_t TFilterDlg::FilterValue() const {
  // A dialog points at an 8-bit or a 16-bit filter, and with neither the value is 0. Callers work
  // in 32 bits and SetFilterValue narrows again.
  if (Filter8 != nullptr) return *Filter8;
  if (Filter16 != nullptr) return *Filter16;
  return 0;
}

void TFilterDlg::SetFilterValue(uint32_t value) {
  if (Filter8 != nullptr) *Filter8 = static_cast<uint8_t>(value);
  if (Filter16 != nullptr) *Filter16 = static_cast<uint16_t>(value);
}

void TFilterDlg::UpdateTotal() {
  if (vTotalInfo == nullptr || List == nullptr) return;
  // Recounted from the rows each time, so it cannot drift from the marks; 3 marked of 12 listed
  // shows "3/12".
  Marked = 0;
  for (int i = 0; i < List->count(); ++i)
    if (List->IsMarked && List->IsMarked(List->item(i)->data(Qt::UserRole).toInt())) ++Marked;
  vTotalInfo->setText(QString::asprintf("%d/%d", Marked, Listed));
}

void TFilterDlg::FormShow() {
  if (List != nullptr) {
    List->clear();
    FillList();
    // Listed must be set before UpdateTotal, which prints it.
    Listed = List->count();
    UpdateTotal();
  }
  const int32_t mode = Mode != nullptr ? *Mode : 0;
  // The first radio with the mode wins, then DefaultRadio; if that is negative too, no radio is
  // checked.
  int chosen = -1;
  for (size_t i = 0; i < Radios.size(); ++i)
    if (RadioModes[i] == mode && chosen < 0) chosen = static_cast<int>(i);
  if (chosen < 0) chosen = DefaultRadio;
  // A mode no button stands for checks none: the group must let go of all.
  for (QRadioButton* rb : Radios) rb->setAutoExclusive(false);
  for (size_t i = 0; i < Radios.size(); ++i) Radios[i]->setChecked(static_cast<int>(i) == chosen);
  for (QRadioButton* rb : Radios) rb->setAutoExclusive(true);
  const uint32_t filter = FilterValue();
  // One common bit is enough for a tick: a box for 0x60 is ticked by 0x20, and bnOKClick then
  // writes the whole 0x60.
  for (size_t i = 0; i < Checks.size(); ++i) Checks[i]->setChecked((filter & CheckBits[i]) != 0);
  // setChecked does not emit clicked, so the panel and size are set by calling the handler
  // directly.
  rbFilterClick();
}

void TFilterDlg::rbFilterClick() {
  const TPart* shown = nullptr;
  for (const TPart& part : m_Parts) {
    // A part whose radio index is out of range is never shown.
    const bool on = part.radio >= 0 && part.radio < static_cast<int>(Radios.size()) && Radios[part.radio]->isChecked();
    if (on && shown == nullptr) shown = &part;
  }
  for (const TPart& part : m_Parts) part.panel->setVisible(&part == shown);
  if (vTotalInfo != nullptr) vTotalInfo->setVisible(shown != nullptr && shown->list);
  // Without a filter panel the dialog ends above the bevel that would part it
  // from the radio buttons.
  if (Bevel1 != nullptr) Bevel1->setVisible(shown != nullptr);
  int height = 0;
  int minOkTop = 0;
  if (shown == nullptr) {
    height = Bevel1 != nullptr ? Bevel1->y() : m_LastRadioBottom + 5;
  } else if (!shown->list) {
    height = shown->panel->y() + shown->panel->height();
  } else {
    // With a panel at 100, 150 high, and a gap of 4, the total stands at 254 and the height is 254
    // + 13 + 5 = 272. At the foot OK would start at 272 - 22 - 9 = 241, over the list; minOkTop
    // 254 makes the dialog grow by 13 instead.
    const int y = shown->panel->y() + shown->panel->height() + shown->gap;
    vTotalInfo->move(vTotalInfo->x(), y);
    height = y + vTotalInfo->height() + 5;
    minOkTop = y;
  }
  // Undoes the move of an earlier layout, which ShowToolDlgAtButton leaves alone when there is no
  // button.
  bnOK->move(bnOK->x(), 5);
  // Runs again at a radio click while the dialog is open, since another panel means another height
  // and perhaps another place.
  ShowToolDlgAtButton(height, Button, minOkTop, bnOK);
}

void TFilterDlg::bnOKClick() {
  int chosen = -1;
  for (size_t i = 0; i < Radios.size(); ++i)
    if (Radios[i]->isChecked()) {
      chosen = static_cast<int>(i);
      break;
    }
  if (chosen < 0) chosen = DefaultRadio;
  // With no radio checked and no default, the mode keeps its value.
  if (chosen >= 0 && Mode != nullptr) *Mode = RadioModes[chosen];
  // A dialog without check boxes must leave the filter alone, or the empty sum below would set it
  // to 0.
  if (Checks.empty()) return;
  // Built from zero, so a bit that no box stands for does not survive OK.
  uint32_t filter = 0;
  for (size_t i = 0; i < Checks.size(); ++i)
    if (Checks[i]->isChecked()) filter |= CheckBits[i];
  SetFilterValue(filter);
}

void RunFilterDialog(TFilterDlg& dialog, QAbstractButton* button, int (*exec)(TFilterDlg&)) {
  if (MapState().BackBuffer == nullptr) return;
  // Saved before FormShow, because code running while the dialog is open may write through the
  // same pointers; a cancel then puts both values back.
  const int32_t savedMode = dialog.Mode != nullptr ? *dialog.Mode : 0;
  const uint32_t savedFilter = dialog.FilterValue();
  if (button != nullptr) button->setChecked(true);
  if (dialog.FilledBox != nullptr) dialog.FilledBox->setChecked((DrawFlags & dialog.FilledBit) != 0);
  dialog.Button = button;
  dialog.FormShow();
  const int result = exec != nullptr ? exec(dialog) : dialog.exec();
  if (result != 1) {
    if (dialog.Mode != nullptr) *dialog.Mode = savedMode;
    dialog.SetFilterValue(savedFilter);
  }
  // Asked only after the restoring above, so that the button and the draw flag follow the values
  // that remain.
  const bool down = dialog.ButtonDown();
  if (button != nullptr) button->setChecked(down);
  SetDrawFlag(dialog.DrawBit, down);
  if (dialog.FilledBox != nullptr) SetDrawFlag(dialog.FilledBit, dialog.FilledBox->isChecked());
  // Applied after a cancel too, which brings the objects back in line with the restored filter. A
  // FilterType of 0 has nothing to apply to objects.
  if (dialog.FilterType != 0 && World().ObjectDatabase != nullptr)
    World().ObjectDatabase->ApplyScannerFilter(dialog.FilterType);
  // The choice is the player's own: its modes are kept in the interface
  // settings, what it hides of the objects in the game's database.
  if (result == 1) KeepPlayerEdit(dialog.FilterType != 0 ? TPlayerEdit::Game : TPlayerEdit::View);
}

}  // namespace Game
