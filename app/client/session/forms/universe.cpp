/*
 * Runs the window that lists the known game servers and starts refresh, register, login and repair
 * for them. A handler marks a row with a request and sends the server query; PollServerRequests
 * later reads the outcome and hands it to a Finish method, which opens or connects the game. The
 * name in a row's first column ties it to its entry in Session().Servers, while Session().GServer
 * and Session().Universe hold the login session and the open game that the methods share.
 * RefreshButtons must follow a change to any of these, because the enabled state and mode of the
 * buttons are derived from them. Polls are held back while a game is being opened or closed.
 */
#include "client/session/forms/universe.h"

#include <strings.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/netaddress.h"
#include "client/foundation/net/netclient.h"
#include "client/foundation/text/calendar.h"
#include "client/foundation/text/gametime.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/session/gserver.h"
#include "client/session/racefile.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "platform/ini/inifile.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

// The request code is stored in the item itself, so it moves with the row when the list is sorted
// and goes when the row is deleted.
constexpr int kRequestRole = Qt::UserRole + 1;
// Section of the control texts. The object names given to the widgets serve as keys in it, so
// renaming a widget loses its text.
constexpr char kSection[] = "FServers";

QString Q(const TString& text) { return Platform::ToQString(text.c_str()); }
QString Q(const char* text) { return Platform::ToQString(text); }
TString T(const QString& text) { return Platform::FromQString(text).c_str(); }

// Ignores case, unlike RowOf. It decides whether two server names clash and whether a status text
// has changed.
bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Plain text format matters for the value labels: names and memos sent by a server must not be
// read as rich text.
QLabel* NewLabel(QWidget* parent, const char* name, int x, int y, int w, int h = 18) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(x, y, w, h);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLineEdit* NewEdit(QWidget* parent, const char* name, int x, int y, int w) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(x, y, w, 22);
  return edit;
}

// SP_CustomBase stands for "no icon yet"; bnToGame is made that way because SetToGameMode picks
// its icon by mode.
QToolButton* NewButton(QWidget* parent, const char* name, int x, int y, QStyle::StandardPixmap glyph) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setGeometry(x, y, 28, 28);
  button->setAutoRaise(true);
  button->setIconSize(QSize(20, 20));
  if (glyph != QStyle::SP_CustomBase) button->setIcon(parent->style()->standardIcon(glyph));
  return button;
}

// The open game belongs to the entry.
// A list's cells run on over the lines their text needs at their column's
// width: the row is as high as its longest text.
class TWrappingDelegate : public QStyledItemDelegate {
 public:
  explicit TWrappingDelegate(QTreeView* view) : QStyledItemDelegate(view), m_View(view) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem inColumn = option;
    // The base class wraps the text to the width of this rect, so the column's current width has
    // to be put there. The height is kept at 1 or more so that the rect is not empty.
    inColumn.rect = QRect(0, 0, m_View->header()->sectionSize(index.column()), std::max(option.rect.height(), 1));
    return QStyledItemDelegate::sizeHint(inColumn, index);
  }

 private:
  // Not owned. The view is also the delegate's parent.
  QTreeView* m_View;
};

// Compares the entry's address, not its name, so the match survives renaming the server in
// bnSaveClick.
bool IsOpenGameOf(const TIServer* entry) {
  return Session().Universe != nullptr && Session().Universe->Server() == entry;
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

TFServers::TFServers(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("FServers");
  const int width = 480;

  bnRefresh = NewButton(this, "bnRefresh", 4, 4, QStyle::SP_BrowserReload);
  bnAdd = NewButton(this, "bnAdd", 34, 4, QStyle::SP_FileIcon);
  bnDelete = NewButton(this, "bnDelete", 64, 4, QStyle::SP_TrashIcon);
  bnSave = NewButton(this, "bnSave", 94, 4, QStyle::SP_DialogSaveButton);

  // The columns are name, address and status. Column 0 is the key passed to FindByName, so its
  // text must stay equal to the entry's SvrName.
  SvrList = new QTreeWidget(this);
  SvrList->setObjectName("SvrList");
  SvrList->setGeometry(4, 36, width - 8, 130);
  SvrList->setColumnCount(3);
  SvrList->setRootIsDecorated(false);
  SvrList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  SvrList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows are ordered by the sort column, not by the order of the server list, so a row's index
  // says nothing about its entry.
  SvrList->setSortingEnabled(true);
  SvrList->sortByColumn(0, Qt::AscendingOrder);
  {
    // Drops both things remembered about the rows: -1 makes RowsWaitForRequests read them again,
    // and the cleared flag makes the next poll go through them instead of leaving early.
    const auto rowsChanged = [this] {
      m_RowRequestWaits = -1;
      m_Polled.rows = false;
    };
    // The signals are taken from the model, not the widget: OnNotify blocks the widget's signals
    // while it fills the list, and the model's still arrive then. dataChanged covers both a new
    // request code and a new status text.
    const QAbstractItemModel* rows = SvrList->model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(rows, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(rows, &QAbstractItemModel::layoutChanged, this, rowsChanged);
    connect(rows, &QAbstractItemModel::dataChanged, this, rowsChanged);
  }
  SvrList->setIconSize(QSize(16, 16));
  SvrList->header()->resizeSection(0, 140);
  SvrList->header()->resizeSection(1, 150);
  // The state takes the rest of the row and runs on over lines: a long one (a
  // network error's text) is read whole, not cut.
  SvrList->header()->setStretchLastSection(true);
  SvrList->setWordWrap(true);
  SvrList->setTextElideMode(Qt::ElideNone);
  SvrList->setItemDelegate(new TWrappingDelegate(SvrList));

  sSvrName = NewLabel(this, "sSvrName", 4, 174, 100);
  eSvrName = NewEdit(this, "eSvrName", 108, 172, width - 112);
  sAddress = NewLabel(this, "sAddress", 4, 200, 100);
  eAddress = NewEdit(this, "eAddress", 108, 198, width - 112);
  chUseProxy = new QCheckBox(this);
  chUseProxy->setObjectName("chUseProxy");
  chUseProxy->setGeometry(4, 224, 300, 20);

  gbProxy = new QGroupBox(this);
  gbProxy->setObjectName("gbProxy");
  gbProxy->setGeometry(4, 248, width - 8, 76);
  eProxyAddress = NewEdit(gbProxy, "eProxyAddress", 8, 20, 220);
  chProxyAuth = new QCheckBox(gbProxy);
  chProxyAuth->setObjectName("chProxyAuth");
  chProxyAuth->setGeometry(236, 21, 220, 20);
  sProxyUN = NewLabel(gbProxy, "sProxyUN", 8, 50, 60);
  eProxyUN = NewEdit(gbProxy, "eProxyUN", 70, 48, 158);
  sProxyUP = NewLabel(gbProxy, "sProxyUP", 236, 50, 70);
  eProxyUP = NewEdit(gbProxy, "eProxyUP", 306, 48, 158);
  // The password is masked, and the style property below sets the mask to character 42, the
  // asterisk.
  eProxyUP->setEchoMode(QLineEdit::Password);
  eProxyUP->setStyleSheet("lineedit-password-character: 42");

  gbGameInfo = new QGroupBox(this);
  gbGameInfo->setObjectName("gbGameInfo");
  gbGameInfo->setGeometry(4, 330, width - 8, 210);
  // One caption and value pair of the information box; field is the member that receives the value
  // label.
  struct Row {
    const char* caption;
    const char* value;
    QLabel** field;
    int x;
    int y;
    int w;
  };
  // An x of 0 or 232 chooses the left or right half. For vGType, x = 232 puts the caption at 8 +
  // 232 = 240 and the value at 118 + 232 = 350; its width of 110 ends at 460, inside the box's
  // 472.
  const Row rows[] = {
      {"sGName", "vGName", &vGName, 0, 20, 340},
      {"sGVersion", "vGVersion", &vGVersion, 0, 38, 340},
      {"sGSizeUniverse", "vGSizeUniverse", &vGSizeUniverse, 0, 56, 110},
      {"sGType", "vGType", &vGType, 232, 56, 110},
      {"sGHourInLY", "vGHourInLY", &vGHourInLY, 0, 74, 110},
      {"sGPlanets", "vGPlanets", &vGPlanets, 232, 74, 110},
      {"sGMaxPlayers", "vGMaxPlayers", &vGMaxPlayers, 0, 92, 110},
      {"sGRegPlayers", "vGRegPlayers", &vGRegPlayers, 232, 92, 110},
      {"sGActivePlayers", "vGActivePlayers", &vGActivePlayers, 0, 110, 110},
      {"sGOverdraft", "vGOverdraft", &vGOverdraft, 232, 110, 40},
      {"sModelTime", "vModelTime", &vModelTime, 0, 128, 340},
      {"sGMemo", "vGMemo", &vGMemo, 0, 146, 340},
  };
  for (const Row& r : rows) {
    NewLabel(gbGameInfo, r.caption, 8 + r.x, r.y, 108);
    *r.field = NewLabel(gbGameInfo, r.value, 118 + r.x, r.y, r.w);
  }
  // Placed just behind the overdraft value: that one runs from 350 to 390, and this label starts
  // at 394.
  sGDays = NewLabel(gbGameInfo, "sGDays", 118 + 232 + 44, 110, 66);
  // The memo outgrows its table row: it takes 56 pixels for several lines and ends at 202 in a box
  // 210 high.
  vGMemo->setGeometry(118, 146, 340, 56);
  vGMemo->setWordWrap(true);
  vGMemo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  bnToGame = NewButton(this, "bnToGame", width - 94, 546, QStyle::SP_CustomBase);
  bnRepair = NewButton(this, "bnRepair", width - 64, 546, QStyle::SP_BrowserStop);
  bnRegister = NewButton(this, "bnRegister", width - 34, 546, QStyle::SP_FileDialogNewFolder);
  bnRepair->setEnabled(false);
  // The height is that of the layout with the proxy box open: the buttons end at 546 + 28 = 574,
  // plus a margin of 4. ShowProxySettings shrinks it from there.
  setFixedSize(width, 578);

  connect(SvrList, &QTreeWidget::itemSelectionChanged, this, &TFServers::SvrListChange);
  // A state, name or address too long for its column is shown whole as the
  // cell's tool tip.
  connect(SvrList, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem* row, int column) {
    // Setting the tool tip raises itemChanged again; the comparison ends that second round.
    if (column >= 0 && column < 3 && row->toolTip(column) != row->text(column))
      row->setToolTip(column, row->text(column));
  });
  // textChanged is also raised by setText and clear, so filling the fields from code counts as an
  // edit. Such code must call RefreshButtons afterwards if the buttons are to follow the selection
  // again.
  connect(eSvrName, &QLineEdit::textChanged, this, &TFServers::eSvrNameChange);
  for (QLineEdit* edit : {eAddress, eProxyAddress, eProxyUN, eProxyUP})
    connect(edit, &QLineEdit::textChanged, this, &TFServers::eAddressChange);
  // clicked comes from the player and not from setChecked, so SvrListChange can set both boxes
  // without starting an edit, but has to update the dependent widgets itself.
  connect(chUseProxy, &QCheckBox::clicked, this, &TFServers::chUseProxyClick);
  connect(chProxyAuth, &QCheckBox::clicked, this, &TFServers::chProxyAuthClick);
  connect(bnAdd, &QToolButton::clicked, this, &TFServers::bnAddClick);
  connect(bnSave, &QToolButton::clicked, this, &TFServers::bnSaveClick);
  connect(bnDelete, &QToolButton::clicked, this, &TFServers::bnDeleteClick);
  connect(bnRefresh, &QToolButton::clicked, this, &TFServers::bnRefreshClick);
  connect(bnRegister, &QToolButton::clicked, this, &TFServers::bnRegisterClick);
  connect(bnToGame, &QToolButton::clicked, this, &TFServers::bnToGameClick);
  connect(bnRepair, &QToolButton::clicked, this, &TFServers::bnRepairClick);

  // Comes last, because it reads positions and fills texts of widgets created above.
  FormCreate();
}

TFServers::~TFServers() {
  // The test keeps a window that is no longer the registered one from clearing its successor's
  // pointer.
  if (Session().FServers == this) Session().FServers = nullptr;
  // The rows go with the window's children, after this part of it.
  SvrList->model()->disconnect(this);
}

// Gives the new window its texts, asks for the list and brings layout and buttons to their
// starting state.
void TFServers::FormCreate() {
  LoadTexts();
  // The rows are filled by OnNotify on this message, the same way as at any later refill.
  if (Session().Servers != nullptr) PostNotifyMainForm(nkMain, mnServerList, 0);
  // Must be measured before the first ShowProxySettings, which moves gbGameInfo. With the layout
  // above it is 330 - 248 = 82.
  m_ProxyShift = gbGameInfo->y() - gbProxy->y();
  ShowProxySettings(chUseProxy->isChecked());
  // State 1 makes bnSaveClick add a new server; state 2 makes it change the selected one.
  m_EditState = 2;
  ClearGameInfo();
  RefreshButtons(0);
}

void TFServers::LoadTexts() {
  // The order has to match the values of TToGameMode, since SetToGameMode uses the mode as index
  // into m_ModeHint.
  const char* modeKeys[3] = {"bnLoad", "bnLogin", "bnLogout"};
  for (int i = 0; i < 3; ++i) m_ModeHint[i] = Platform::ReadControlText(kSection, modeKeys[i]).c_str();
  setWindowTitle(Platform::ControlText(kSection, "_caption"));
  for (QLabel* label : {sSvrName, sAddress, sProxyUN, sProxyUP}) {
    label->setText(Platform::ControlText(kSection, label->objectName().toLatin1().constData()));
  }
  for (QCheckBox* box : {chUseProxy, chProxyAuth})
    box->setText(Platform::ControlText(kSection, box->objectName().toLatin1().constData()));
  gbProxy->setTitle(Platform::ControlText(kSection, "gbProxy"));
  eProxyAddress->setPlaceholderText(Platform::ControlText(kSection, "eProxyAddress"));
  // bnToGame is left out: its tip depends on the mode and comes from m_ModeHint.
  for (QToolButton* button : {bnRefresh, bnAdd, bnDelete, bnSave, bnRepair, bnRegister})
    button->setToolTip(Platform::ControlText(kSection, button->objectName().toLatin1().constData()));
  // Visits captions and value labels alike. A label without a text of its own keeps what it has,
  // hence the test for empty.
  for (QLabel* label : gbGameInfo->findChildren<QLabel*>()) {
    const QString text = Platform::ControlText(kSection, label->objectName().toLatin1().constData());
    if (!text.isEmpty()) label->setText(text);
  }
  // Reads the keys F00 to F06. The slots are used by number: 0 is the title format of the
  // information box, 1 stands in for a missing update time, 2 reports a duplicate name, 3 to 5
  // belong to the delete, register and repair questions, 6 reports a bad address.
  for (int i = 0; i < 7; ++i) {
    char key[8];
    std::snprintf(key, sizeof key, "F%02d", i);
    m_Text[i] = Platform::ReadControlText(kSection, key).c_str();
  }
  // Full stops in this text stand for line breaks in the question FinishRegister asks.
  m_Text[4].Replace('.', '\n');
  QStringList columns;
  for (int i = 0; i < SvrList->columnCount(); ++i)
    columns << Platform::ControlText(kSection, ("SvrListCol" + std::to_string(i)).c_str());
  SvrList->setHeaderLabels(columns);
}

// ---------------------------------------------------------------------------
// Events

void TFServers::keyPressEvent(QKeyEvent* e) {
  // A plain QWidget window does not close on Escape the way a QDialog does.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TFServers::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  FormShow();
}

void TFServers::FormShow() {
  // Polls leave the game date alone while the window is hidden, so the information is brought up
  // to date when it appears.
  if (Session().Servers != nullptr && SelectedRow() != nullptr) ShowSelectedGameInfo();
}

// Reports every nkMain message as handled, including sub-kinds that need no action here, and
// leaves other kinds to someone else.
bool TFServers::OnNotify(uint8_t kind, uint8_t subKind, int32_t) {
  if (kind != nkMain) return false;
  switch (subKind) {
    case mnServerList: {
      if (Session().Servers == nullptr) return true;
      // The list is read once; a second fill shows what is already loaded.
      if (Session().Servers->First() == nullptr) Session().Servers->Load();
      TString current;
      {
        // Keeps SvrListChange from running on a half-filled list. The handler that sets tool tips
        // is silenced as well, so the loop sets them itself.
        const QSignalBlocker quiet(SvrList);
        SvrList->clear();
        for (TIServer* entry = Session().Servers->First(); entry != nullptr; entry = entry->Next()) {
          // A deleted server stays in the list as a marked entry; it just gets no row.
          if (entry->Deleted != 0) continue;
          auto* row = new QTreeWidgetItem(QStringList{Q(entry->SvrName), Q(entry->Address), Q(entry->LastStatus)});
          for (int column = 0; column < 3; ++column) row->setToolTip(column, row->text(column));
          // The rows are built anew, so a refill drops whatever requests the old rows carried.
          SetRowRequest(row, rrNone);
          SvrList->addTopLevelItem(row);
          if (entry->IsCurrent()) current = entry->SvrName;
        }
      }
      ClearGameInfo();
      // Runs after the signal blocker is gone: selecting the current server's row then fires
      // SvrListChange, which fills the fields. A current server with a saved game also has that
      // game opened.
      RefreshButtons(0, current.IsEmpty() ? nullptr : current.c_str());
      return true;
    }
    case mnServerInfo:
      ShowSelectedGameInfo();
      return true;
    case mnServerState:
    // A game that closed by itself (the galaxy's closing sequence) leaves no
    // login behind: the buttons follow.
    case mnViewReset:
      RefreshButtons(3);
      return true;
    default:
      return true;
  }
}

// ---------------------------------------------------------------------------
// Rows

int TFServers::RowRequest(const QTreeWidgetItem* row) {
  // No row and a row without stored data both read as a request code, so callers need no null
  // check; for no row it is rrNone.
  return row != nullptr ? row->data(0, kRequestRole).toInt() : rrNone;
}

QIcon TFServers::RequestIcon(int request) {
  // A disc in the request's colour with a white mark: refresh blue, register
  // green, login amber, repair red.
  QColor colour;
  switch (request) {
    case rrRefresh:
      colour = QColor(40, 110, 220);
      break;
    case rrRegister:
      colour = QColor(40, 160, 60);
      break;
    case rrLogin:
      colour = QColor(230, 150, 20);
      break;
    case rrRepair:
      colour = QColor(200, 40, 40);
      break;
    default:
      // rrNone ends here with an empty icon, which removes the mark from the row.
      return QIcon();
  }
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter paint(&picture);
  paint.setRenderHint(QPainter::Antialiasing);
  paint.setPen(Qt::NoPen);
  paint.setBrush(colour);
  paint.drawEllipse(1, 1, 14, 14);
  paint.setPen(QPen(Qt::white, 2));
  switch (request) {
    case rrRefresh:
      // Qt counts arc angles in sixteenths of a degree: the arc starts at 30 degrees and spans
      // 270, leaving a gap of a quarter circle.
      paint.drawArc(4, 4, 8, 8, 30 * 16, 270 * 16);
      break;
    case rrRegister:
      paint.drawLine(8, 4, 8, 12), paint.drawLine(4, 8, 12, 8);
      break;
    case rrLogin:
      paint.drawLine(4, 8, 11, 8), paint.drawLine(8, 5, 11, 8), paint.drawLine(8, 11, 11, 8);
      break;
    // Stands for rrRepair: any code without a colour has already returned in the first switch.
    default:
      paint.drawLine(5, 5, 11, 11), paint.drawLine(11, 5, 5, 11);
      break;
  }
  return QIcon(picture);
}

// Sets code and icon together so that they cannot disagree. On a row already in the list, a
// changed code raises dataChanged, which makes the next poll look at the rows.
void TFServers::SetRowRequest(QTreeWidgetItem* row, int request) {
  row->setData(0, kRequestRole, request);
  row->setIcon(0, RequestIcon(request));
}

// Marks the row before the query goes out: from then on GeneralRefresh offers just add and delete
// for it, and the poll knows which Finish method the answer belongs to.
void TFServers::StartRowRequest(QTreeWidgetItem* row, int request, TIServer& entry) {
  SetRowRequest(row, request);
  RefreshButtons(3);
  QueryServerInfo(entry);
}

QTreeWidgetItem* TFServers::SelectedRow() const {
  const QList<QTreeWidgetItem*> rows = SvrList->selectedItems();
  if (rows.isEmpty()) return nullptr;
  QTreeWidgetItem* current = SvrList->currentItem();
  // The current item can be one the player has just deselected, so it counts only while selected;
  // otherwise the first selected row is taken. The result is null exactly when nothing is
  // selected.
  return current != nullptr && current->isSelected() ? current : rows.first();
}

// Compares with case and returns the first match in display order, or null.
QTreeWidgetItem* TFServers::RowOf(const char* name) const {
  const QString text = Q(name);
  for (int i = 0; i < SvrList->topLevelItemCount(); ++i)
    if (SvrList->topLevelItem(i)->text(0) == text) return SvrList->topLevelItem(i);
  return nullptr;
}

bool TFServers::SelectedServerName(TString& name) const {
  const QTreeWidgetItem* row = SelectedRow();
  // Without a selection the name is emptied, so a caller never keeps an old one.
  name = row != nullptr ? T(row->text(0)) : TString();
  return row != nullptr;
}

// Relies on the last RefreshButtons. While fields are being edited the mode is tgLogin too, but
// the button is off, so the answer is false.
bool TFServers::CanLogin() const { return bnToGame->isEnabled() && m_Mode == tgLogin; }

// ---------------------------------------------------------------------------
// Buttons and modes

void TFServers::SetToGameMode(TToGameMode mode) {
  // Icon and hint are touched only when the mode changes; GeneralRefresh can therefore call this
  // each time.
  if (mode == m_Mode) return;
  QStyle::StandardPixmap glyph = QStyle::SP_DialogOpenButton;
  if (mode == tgLogin) glyph = QStyle::SP_MediaPlay;
  if (mode == tgLogout) glyph = QStyle::SP_MediaStop;
  bnToGame->setIcon(style()->standardIcon(glyph));
  bnToGame->setToolTip(Q(m_ModeHint[mode]));
  m_Mode = mode;
}

// Kind 0 with a name selects that server and opens its saved game; kind 0 without a name, 3 and 4
// recompute the buttons from the selection; kind 5 means the fields were edited and leaves Save as
// the sole enabled button. Other kinds do nothing.
void TFServers::RefreshButtons(int kind, const char* name) {
  if (kind == 0 && name != nullptr) {
    if (QTreeWidgetItem* row = RowOf(name)) {
      SvrList->setCurrentItem(row);
      row->setSelected(true);
    }
    QTreeWidgetItem* row = SelectedRow();
    TIServer* entry = row != nullptr && Session().Servers != nullptr
                          ? Session().Servers->FindByName(T(row->text(0)).c_str())
                          : nullptr;
    // Opens the saved game without connecting; going online takes a login.
    if (entry != nullptr && !entry->GamePath.IsEmpty()) OpenSavedGame(entry, false);
    GeneralRefresh();
  } else if (kind == 0 || kind == 3 || kind == 4) {
    GeneralRefresh();
  } else if (kind == 5) {
    for (QToolButton* button : {bnRefresh, bnAdd, bnDelete, bnToGame, bnRepair, bnRegister}) button->setEnabled(false);
    bnSave->setEnabled(true);
    SetToGameMode(tgLogin);
  }
}

// Derives all buttons, the proxy controls and the mode from the number of selected rows, the row's
// request and the login session. Everything starts as off, and each case turns on what it allows.
void TFServers::GeneralRefresh() {
  struct TState {
    bool refresh, add, del, save, toGame, repair, regist, proxy, editable;
    TToGameMode mode;
  } s{};
  s.add = true;
  s.mode = tgLogin;
  const QList<QTreeWidgetItem*> rows = SvrList->selectedItems();
  if (rows.isEmpty()) {
    // With nothing selected the fields stay open, so that a new server can be typed in.
    s.proxy = s.editable = true;
  } else if (rows.size() >= 2) {
    // Of the actions on servers, only refresh works on several rows at once.
    s.refresh = true;
  } else {
    QTreeWidgetItem* row = rows.first();
    TIServer* entry = Session().Servers != nullptr ? Session().Servers->FindByName(T(row->text(0)).c_str()) : nullptr;
    s.del = true;
    if (entry == nullptr || RowRequest(row) != rrNone) {
      // only add and delete
    } else if (Session().GServer == nullptr) {
      s.refresh = s.toGame = s.regist = s.proxy = s.editable = true;
      // Repair is also offered for a server that has no game folder yet, since FinishRepair can
      // set one up.
      s.repair = entry->IsRepairNeeded() || entry->GamePath.IsEmpty();
      // A saved game must be loaded before login is offered: a server with a folder whose game is
      // not open gives tgLoad, and tgLogin once it is open. Without a folder there is nothing to
      // load, so it is tgLogin at once.
      s.mode = (entry->GamePath.IsEmpty() || IsOpenGameOf(entry)) ? tgLogin : tgLoad;
    } else if (!(Session().GServer->ServerName == entry->SvrName)) {
      // The session belongs to another server: registering and repairing have to wait, while
      // loading this server's game ends that session in bnToGameClick.
      s.refresh = s.toGame = s.proxy = s.editable = true;
      s.mode = entry->GamePath.IsEmpty() ? tgLogin : tgLoad;
    } else if (Session().GServer->IsLoggedIn()) {
      // While logged in, the name, address and proxy of the server in use cannot be edited.
      s.refresh = s.toGame = true;
      s.mode = tgLogout;
    } else {
      // The session exists but is not logged in: the button stays off as long as the session still
      // has its client.
      s.toGame = Session().GServer->Client() == nullptr;
    }
  }
  bnRefresh->setEnabled(s.refresh);
  bnAdd->setEnabled(s.add);
  bnDelete->setEnabled(s.del);
  // No case above sets save, so each recomputation ends the edit state that RefreshButtons(5)
  // began.
  bnSave->setEnabled(s.save);
  bnToGame->setEnabled(s.toGame);
  bnRepair->setEnabled(s.repair);
  bnRegister->setEnabled(s.regist);
  chUseProxy->setEnabled(s.proxy);
  gbProxy->setEnabled(s.proxy);
  eSvrName->setReadOnly(!s.editable);
  eAddress->setReadOnly(!s.editable);
  SetToGameMode(s.mode);
}

// Opens or folds away the proxy box and moves everything below it by m_ProxyShift. With a shift of
// 82, gbGameInfo goes from y 330 to 248 and the window from 578 to 496 high, and back again.
void TFServers::ShowProxySettings(bool show) {
  QWidget* moving[4] = {gbGameInfo, bnToGame, bnRepair, bnRegister};
  if (show) {
    // Both tests make a repeated call harmless; without them a second "show" would shift the
    // widgets again. isHidden is used because isVisible is also false while the window itself is
    // not on screen.
    if (gbProxy->isHidden() && gbGameInfo->y() == gbProxy->y()) {
      setFixedSize(width(), height() + m_ProxyShift);
      for (QWidget* w : moving) w->move(w->x(), w->y() + m_ProxyShift);
      gbProxy->setVisible(true);
    }
  } else if (!gbProxy->isHidden()) {
    gbProxy->setVisible(false);
    for (QWidget* w : moving) w->move(w->x(), w->y() - m_ProxyShift);
    setFixedSize(width(), height() - m_ProxyShift);
  }
}

// ---------------------------------------------------------------------------
// Game information

void TFServers::ClearGameInfo() {
  gbGameInfo->setTitle(Q(FormatLabel(m_Text[0], "%s", m_Text[1])));
  for (QLabel* value : {vGVersion, vGName, vGSizeUniverse, vGType, vGHourInLY, vGPlanets, vGMaxPlayers, vGRegPlayers,
                        vGActivePlayers, vGOverdraft, vModelTime, vGMemo})
    value->clear();
}

void TFServers::ShowGameInfo(TIServer* entry, uint32_t updateTime) {
  const TServerInfo info = entry->Info();
  // Version 0 marks an entry about which no server information is known yet.
  if (info.MainVersion == 0) {
    ClearGameInfo();
    return;
  }
  vGName->setText(Q(info.GameName));
  vGMemo->setText(Q(info.GameMemo));
  vGPlanets->setText(QString::number(info.Planets));
  vGMaxPlayers->setText(QString::number(info.MaxPlayers));
  vGRegPlayers->setText(QString::number(info.RegPlayers));
  vGActivePlayers->setText(QString::number(info.OnlinePlayers));
  vGOverdraft->setText(QString::number(info.Overdraft));
  const uint16_t v = info.MainVersion;
  const uint8_t n = info.NetVersion;
  char text[64];
  std::snprintf(text, sizeof text, "%d.%02d.%02d.%02d - %d.%d.%d", v & 7, (v >> 3) & 15, (v >> 7) & 15, v >> 11, n & 7,
                (n >> 3) & 3, n >> 5);
  vGVersion->setText(text);
  // The universe is a square, so one number serves for both sides.
  std::snprintf(text, sizeof text, "%ux%u LY", info.SizeUniverse, info.SizeUniverse);
  vGSizeUniverse->setText(text);
  // The hours come from the server or the list file as any float: one no
  // whole number of hours can hold shows as no time, as a missing one does.
  const float hoursInLY = info.HourInLY > -2147483648.0f && info.HourInLY < 2147483648.0f ? info.HourInLY : 0.0f;
  // Converting a float outside the range of int is undefined, hence the limit above, which a NaN
  // fails too. For 1.5 the whole part is 1 and the rest 0.5 * 3600 = 1800 seconds, which gives
  // "01:30:00".
  const int hours = static_cast<int>(hoursInLY);
  const int seconds = static_cast<int>((hoursInLY - static_cast<float>(hours)) * 3600.0f);
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, seconds / 60, seconds % 60);
  vGHourInLY->setText(text);
  vModelTime->setText(Q(info.ModelDate));
  // The type comes from outside, so it is checked against the table's size; an unknown one shows
  // as blank.
  vGType->setText(info.Type < lblGalaxyTypeCount ? Q(lblGalaxyTypeF[info.Type]) : QString());
  const TString when = updateTime != 0 ? FormatLocalDateTime(updateTime) : m_Text[1];
  gbGameInfo->setTitle(Q(FormatLabel(m_Text[0], "%s", when)));
  // Has to follow the setting of vModelTime: it replaces the date the server reported by that of
  // the open game, and does nothing while the label is empty.
  ShowOpenGameDate();
}

// Keeps the displayed date in step with the open game, provided the selected row is that game's
// server. Polls call it while the window is visible.
void TFServers::ShowOpenGameDate() {
  if (!(Server().UniverseState & usLoaded) || Server().ServerParams.TimeUnits[0] == 0 || vModelTime->text().isEmpty())
    return;
  QTreeWidgetItem* row = SelectedRow();
  const TIServer* entry =
      row != nullptr && Session().Servers != nullptr ? Session().Servers->FindByName(T(row->text(0)).c_str()) : nullptr;
  if (entry == nullptr || !IsOpenGameOf(entry)) return;
  const QString date = Q(FormatGameDate(Server().ServerParams.ModelTime));
  // Polls come often and the date seldom changes, so the label is left alone when the text is the
  // same.
  if (vModelTime->text() != date) vModelTime->setText(date);
}

void TFServers::ShowSelectedGameInfo() {
  QTreeWidgetItem* row = SelectedRow();
  TIServer* entry =
      row != nullptr && Session().Servers != nullptr ? Session().Servers->FindByName(T(row->text(0)).c_str()) : nullptr;
  // Without a selected entry the box keeps its present content.
  if (entry != nullptr) ShowGameInfo(entry, entry->LastUpdate);
}

// ---------------------------------------------------------------------------
// Games

// While a game is being opened or closed (a box of its load shows its own
// loop, in which this window's buttons and requests still run) no other is:
// the one under way is still on the stack.
void TFServers::CloseGame() {
  // Callers such as FinishRepair look at Session().Universe again afterwards, and it must be null
  // once the game is gone. It stays set if a change of game is under way.
  if (!GameChangeUnderWay()) delete Session().Universe;
}

void TFServers::OpenSavedGame(TIServer* entry, bool connect) {
  if (GameChangeUnderWay()) return;
  CloseGame();
  // The pointer is not kept here: the open game is reached through Session().Universe, as
  // FinishLogin does right after this call.
  new TUniverse(entry, connect, m_Model);
}

int TFServers::Message(const QString& title, const QString& text, bool confirm) {
  // A set MessageDlg takes the place of the box and must return mrOk or mrCancel itself.
  if (MessageDlg) return MessageDlg(title, text, confirm);
  const QMessageBox::StandardButton answer =
      Platform::ShowMessageBox(this, confirm ? QMessageBox::Question : QMessageBox::Information, title, text,
                               confirm ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok);
  // Anything but OK counts as a refusal, including closing the box.
  return answer == QMessageBox::Ok ? mrOk : mrCancel;
}

// ---------------------------------------------------------------------------
// Handlers

void TFServers::SvrListChange() {
  QTreeWidgetItem* row = SelectedRow();
  if (row == nullptr) {
    RefreshButtons(3);
    return;
  }
  // Selecting a row ends an add that bnAddClick began: Save now changes the selected server.
  m_EditState = 2;
  // This and the setText calls below raise textChanged and so put the buttons into the edit state;
  // the RefreshButtons(3) at the end takes that back.
  eSvrName->setText(row->text(0));
  eAddress->setText(row->text(1));
  TIServer* entry = Session().Servers != nullptr ? Session().Servers->FindByName(T(row->text(0)).c_str()) : nullptr;
  if (entry != nullptr) {
    ShowGameInfo(entry, entry->LastUpdate);
    eProxyAddress->setText(Q(entry->ProxyAddress));
    eProxyUN->setText(Q(entry->ProxyUN));
    eProxyUP->setText(Q(entry->ProxyUP));
    // Bit 0 means "no proxy" and bit 3 "proxy with login". Of the values bnSaveClick writes, 3
    // unchecks the first box, 2 checks it, and 10 checks both.
    chUseProxy->setChecked((entry->ProxyFlags & 1) == 0);
    chProxyAuth->setChecked((entry->ProxyFlags & 8) != 0);
    eProxyUN->setEnabled(chProxyAuth->isChecked());
    eProxyUP->setEnabled(chProxyAuth->isChecked());
    ShowProxySettings(chUseProxy->isChecked());
  }
  RefreshButtons(3);
}

// Any change to a field locks the other buttons, so no request can start from a server whose edits
// are not saved.
void TFServers::eSvrNameChange() { RefreshButtons(5); }
void TFServers::eAddressChange() { RefreshButtons(5); }

void TFServers::chUseProxyClick() {
  ShowProxySettings(chUseProxy->isChecked());
  RefreshButtons(5);
}

void TFServers::chProxyAuthClick() {
  eProxyUN->setEnabled(chProxyAuth->isChecked());
  eProxyUP->setEnabled(chProxyAuth->isChecked());
  RefreshButtons(5);
}

// Prepares the fields for a new server; neither row nor entry exists until bnSaveClick has checked
// the input.
void TFServers::bnAddClick() {
  m_EditState = 1;
  for (QLineEdit* edit : {eSvrName, eAddress, eProxyAddress, eProxyUN, eProxyUP}) edit->clear();
  // The fields may be locked because of the server still selected, for instance one with a
  // session.
  eSvrName->setReadOnly(false);
  eAddress->setReadOnly(false);
  chProxyAuth->setChecked(false);
  eSvrName->setFocus();
}

void TFServers::bnSaveClick() {
  // The input is copied first: selecting the new row further down runs SvrListChange, which writes
  // to these same fields.
  const QString name = eSvrName->text();
  const QString address = eAddress->text();
  const QString proxy = eProxyAddress->text();
  const QString user = eProxyUN->text();
  const QString password = eProxyUP->text();
  const bool useProxy = chUseProxy->isChecked();
  const bool security = chProxyAuth->isChecked();
  QLineEdit* blank = nullptr;
  // Finds the first required field left blank. Proxy address and user matter only if the proxy,
  // and its login, are in use.
  if (name.trimmed().isEmpty()) blank = eSvrName;
  else if (address.trimmed().isEmpty()) blank = eAddress;
  else if (useProxy && proxy.trimmed().isEmpty()) blank = eProxyAddress;
  else if (useProxy && security && user.trimmed().isEmpty()) blank = eProxyUN;
  if (blank != nullptr) {
    Message(Q(lblCommonF[1]), Q(lblCommonF[10]), false);
    blank->setFocus();
    return;
  }
  QLineEdit* badPort = nullptr;
  // The proxy's address is checked just when the proxy is used, so an unused one may hold
  // anything.
  if (!HostPortValid(T(address))) badPort = eAddress;
  else if (useProxy && !HostPortValid(T(proxy))) badPort = eProxyAddress;
  if (badPort != nullptr) {
    Message(Q(lblCommonF[1]), Q(m_Text[6]), false);
    badPort->setFocus();
    return;
  }
  // 3 is a direct connection, 2 a proxy and 10 = 8 + 2 a proxy with login; SvrListChange reads
  // bits 0 and 3 back.
  const uint8_t flags = !useProxy ? 3 : (security ? 10 : 2);
  // The edited row is excepted, so a server can keep its name or change just its case.
  auto duplicate = [&](const QTreeWidgetItem* except) {
    for (int i = 0; i < SvrList->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = SvrList->topLevelItem(i);
      if (row != except && SameText(row->text(0), name)) return true;
    }
    return false;
  };
  auto assign = [&](TIServer* entry) {
    entry->Address = T(address);
    entry->ProxyFlags = flags;
    entry->ProxyAddress = T(proxy);
    entry->ProxyUN = T(user);
    const TString secret = T(password);
    // The sealed form belongs to the old password and is dropped if that changes. The comparison
    // has to come before ProxyUP is overwritten.
    if (!(secret == entry->ProxyUP)) entry->SealedProxyUP.clear();
    entry->ProxyUP = secret;
  };
  // With an empty list there is nothing to change, so Save adds a server even in edit state 2.
  if (m_EditState == 1 || SvrList->topLevelItemCount() == 0) {
    if (duplicate(nullptr)) {
      Message(Q(lblCommonF[1]), Q(m_Text[2]), false);
      eSvrName->setFocus();
      return;
    }
    auto* row = new QTreeWidgetItem(QStringList{name, address, QString()});
    SetRowRequest(row, rrNone);
    SvrList->addTopLevelItem(row);
    auto* entry = new TIServer(T(name).c_str());
    assign(entry);
    // The entry must be in the list before the row is selected below, because SvrListChange looks
    // it up by name. The list takes it over; without a list it is freed here.
    if (Session().Servers != nullptr) Session().Servers->Add(entry);
    else delete entry;
    SvrList->clearSelection();
    SvrList->setCurrentItem(row);
    row->setSelected(true);
  } else {
    QTreeWidgetItem* row = SelectedRow();
    if (row != nullptr) {
      if (duplicate(row)) {
        Message(Q(lblCommonF[1]), Q(m_Text[2]), false);
        eSvrName->setFocus();
        return;
      }
      TIServer* entry = Session().Servers != nullptr ? Session().Servers->FindByName(T(row->text(0)).c_str()) : nullptr;
      if (entry != nullptr) {
        // The session finds its row by name, so it is renamed along with the entry. This has to
        // happen while entry->SvrName still holds the old name.
        if (Session().GServer != nullptr && Session().GServer->ServerName == entry->SvrName)
          Session().GServer->ServerName = T(name);
        entry->SvrName = T(name);
        assign(entry);
        Session().Servers->MarkChanged();
      }
      row->setText(1, address);
      row->setText(0, name);
    }
  }
  // Turns Save off again and offers what the selected server allows.
  RefreshButtons(4);
  SvrList->setFocus();
}

void TFServers::bnDeleteClick() {
  QTreeWidgetItem* row = SelectedRow();
  if (row == nullptr) return;
  if (Message(Q(m_Text[3]), Q(lblCommonF[12]), true) != mrOk) return;
  TIServer* entry = Session().Servers != nullptr ? Session().Servers->FindByName(T(row->text(0)).c_str()) : nullptr;
  if (entry != nullptr) {
    // The open game cannot go while it is being opened or closed: its entry stays.
    if (IsOpenGameOf(entry) && GameChangeUnderWay()) return;
    // The game goes before its entry is marked as deleted.
    if (IsOpenGameOf(entry)) CloseGame();
    Session().Servers->MarkDeleted(entry->SvrName.c_str());
  }
  delete row;
  // With the last row gone, the fields are emptied. Clearing them counts as an edit, so the
  // buttons are recomputed at the end.
  if (SvrList->topLevelItemCount() == 0) {
    eSvrName->clear();
    eAddress->clear();
    chUseProxy->setChecked(false);
    ClearGameInfo();
    RefreshButtons(3);
  }
}

void TFServers::bnRefreshClick() {
  if (SelectedRow() == nullptr || Session().Servers == nullptr) return;
  for (QTreeWidgetItem* row : SvrList->selectedItems()) {
    // A row carries one request at a time; one that is still waiting is not replaced.
    if (RowRequest(row) != rrNone) continue;
    TIServer* entry = Session().Servers->FindByName(T(row->text(0)).c_str());
    if (entry == nullptr) continue;
    // The open game's server is passed over while its session has m_Handled unset.
    if (IsOpenGameOf(entry) && Session().GServer != nullptr && !Session().GServer->m_Handled) continue;
    StartRowRequest(row, rrRefresh, *entry);
  }
  // Polls at once, so a query that has already ended shows without delay.
  PollQueuedRequests();
}

void TFServers::bnRegisterClick() {
  const QList<QTreeWidgetItem*> rows = SvrList->selectedItems();
  if (rows.size() != 1 || Session().Servers == nullptr) return;
  TIServer* entry = Session().Servers->FindByName(T(rows.first()->text(0)).c_str());
  if (entry == nullptr) return;
  RaceRecord record;
  // The last race used fills in the record before the wizard is shown; with no wizard set, the
  // record is used as loaded.
  LoadRaceFile(LastRace.c_str(), record);
  const int result = RaceWizard ? RaceWizard(record) : mrOk;
  if (result == mrCancel) {
    record.WipePassword();
    return;
  }
  // The server is queried before the registration is sent, so the record waits in m_Registration
  // until FinishRegister. The local copy loses its password on both ways out.
  m_Registration = record;
  record.WipePassword();
  StartRowRequest(rows.first(), rrRegister, *entry);
  PollQueuedRequests();
}

void TFServers::bnToGameClick() {
  const QList<QTreeWidgetItem*> rows = SvrList->selectedItems();
  if (rows.size() != 1 || Session().Servers == nullptr || GameChangeUnderWay()) return;
  QTreeWidgetItem* row = rows.first();
  TIServer* entry = Session().Servers->FindByName(T(row->text(0)).c_str());
  if (entry == nullptr) return;
  switch (m_Mode) {
    case tgLogin:
      // Login starts with a query too; FinishLogin needs the game generation it brings to tell
      // whether the saved game is still the server's.
      StartRowRequest(row, rrLogin, *entry);
      PollQueuedRequests();
      break;
    case tgLogout:
      // Prevents a second click while the session is being taken down; RefreshButtons restores the
      // button.
      bnToGame->setEnabled(false);
      if (Session().GServer != nullptr) {
        delete Session().GServer;
        row->setText(2, Q(lblSvrStatusF[6]));
      }
      RefreshButtons(3);
      break;
    case tgLoad:
      if (entry->GamePath.IsEmpty()) break;
      bnToGame->setEnabled(false);
      if (Session().GServer != nullptr) {
        // Loading a game ends a session that is still open, and the row to be updated is that of
        // the session's server, which may not be the clicked one.
        QTreeWidgetItem* sessionRow = RowOf(Session().GServer->ServerName.c_str());
        if (sessionRow != nullptr) {
          delete Session().GServer;
          sessionRow->setText(2, Q(lblSvrStatusF[6]));
        }
      }
      // Lets the window repaint the new status and the disabled button before the load begins.
      QApplication::processEvents();
      OpenSavedGame(entry, false);
      RefreshButtons(3);
      // The server becomes the current one only if the load succeeded, since the next fill of the
      // list selects the current server and opens its game.
      if (Server().UniverseState & usLoaded) Session().Servers->SetCurrent(entry->SvrName.c_str());
      break;
    default:
      break;
  }
}

void TFServers::bnRepairClick() {
  const QList<QTreeWidgetItem*> rows = SvrList->selectedItems();
  if (rows.size() != 1 || Session().Servers == nullptr) return;
  TIServer* entry = Session().Servers->FindByName(T(rows.first()->text(0)).c_str());
  if (entry == nullptr) return;
  // Asked before anything is sent, so cancelling leaves row and server as they were.
  if (Message(Q(m_Text[5]), Q(lblCommonF[12]), true) != mrOk) return;
  StartRowRequest(rows.first(), rrRepair, *entry);
  PollQueuedRequests();
}

// ---------------------------------------------------------------------------
// Polling the requests

void TFServers::PollQueuedRequests() {
  // The first poll may already settle the request; RequestQueued is called only if something still
  // waits and further polls are needed.
  PollServerRequests();
  if (RequestsWaiting() && RequestQueued) RequestQueued();
}

bool TFServers::RowsWaitForRequests() const {
  // The idle loop asks at every pass: the rows are read again only after they changed.
  if (m_RowRequestWaits < 0) {
    // The remembered answer has three values: -1 for unknown, 0 for none and 1 for at least one
    // waiting row. The search stops at the first one found.
    m_RowRequestWaits = 0;
    for (int i = 0; i < SvrList->topLevelItemCount() && m_RowRequestWaits == 0; ++i)
      if (RowRequest(SvrList->topLevelItem(i)) != rrNone) m_RowRequestWaits = 1;
  }
  return m_RowRequestWaits > 0;
}

bool TFServers::RequestsWaiting() const {
  if (RowsWaitForRequests()) return true;
  // A registration or login that a finished request started goes on until
  // the server has let the player in.
  if (Session().GServer == nullptr || Session().GServer->Client() == nullptr) return false;
  // A session whose request is new or posted still needs polls; in other states it does not count
  // as waiting.
  const uint8_t state = Session().GServer->RequestState();
  return state == TCursor::rsNew || state == TCursor::rsPosted;
}

// Takes each row one step on. A row without a request mirrors the status of the login session; a
// row with one shows its query's progress until that succeeds or fails. At most one successful
// request is finished per poll.
void TFServers::PollServerRequests() {
  // A request that has ended waits until the game under way is opened or closed.
  if (Session().Servers == nullptr || GameChangeUnderWay()) return;
  if (isVisible()) ShowOpenGameDate();
  // With no request waiting, a poll changes a row only for a status of the
  // login session that its row does not show yet: rows and status as they
  // were at the last poll that went through them change nothing.
  const bool nothingNew = !RowsWaitForRequests() && m_Polled.rows && m_Polled.session == Session().GServer &&
                          (Session().GServer == nullptr || (m_Polled.name == Session().GServer->ServerName &&
                                                            m_Polled.status == Session().GServer->Status));
  if (nothingNew) return;
  for (int i = 0; i < SvrList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = SvrList->topLevelItem(i);
    TIServer* entry = Session().Servers->FindByName(T(row->text(0)).c_str());
    if (entry == nullptr) continue;
    const int request = RowRequest(row);
    if (request == rrNone) {
      if (Session().GServer == nullptr || !(Q(Session().GServer->ServerName) == row->text(0))) continue;
      if (!SameText(row->text(2), Q(Session().GServer->Status))) {
        row->setText(2, Q(Session().GServer->Status));
        // The session has ended: it is removed, while its last status stays readable in the row.
        if (Session().GServer->RequestState() == TCursor::rsFinished) {
          delete Session().GServer;
          // A failed login session leaves nobody shown online.
          if (PlayerState().Players != nullptr) PlayerState().Players->ClearOnlineStatus();
        }
        RefreshButtons(3);
      }
      continue;
    }
    // The state this poll handles: a request that ends on the network thread
    // while the row is being updated (a connection refused at once) is
    // finished by the next poll, which stops its client and shows its error.
    const uint8_t state = entry->RequestState();
    PollServerInfo(*entry);
    // A query whose client is gone has ended, even when its text repeats the row's.
    if (SameText(Q(entry->LastStatus), row->text(2)) && entry->QueryClient() != nullptr) continue;
    row->setText(2, Q(entry->LastStatus));
    // Neither done nor finished: the query is still running, and only its status text has moved
    // on.
    if (state != TCursor::rsDone && state != TCursor::rsFinished) continue;
    // A registration whose query failed goes no further, nor does its password.
    if (state == TCursor::rsFinished && request == rrRegister) m_Registration.WipePassword();
    if (state == TCursor::rsDone) {
      // The information box is updated only if the fields still name this server, as the player
      // may have selected another meanwhile.
      if (SameText(eSvrName->text(), Q(entry->SvrName))) ShowGameInfo(entry, entry->LastUpdate);
      // Finishing may ask the player (a question, the race wizard), whose
      // loop polls again and may fill the list anew: the request is over
      // before it is finished, and no row is touched after it.
      SetRowRequest(row, rrNone);
      // The game is known now: a registration a stop cut off before the list
      // named its folder is found (the next save of the list names it).
      if (entry->AdoptGameFolder()) Session().Servers->MarkChanged();
      // Turns false when the player cancels the login asked for by a repair; the list is then not
      // marked as changed.
      bool finished = true;
      switch (request) {
        case rrRegister:
          FinishRegister(entry);
          break;
        case rrLogin:
          FinishLogin(entry);
          break;
        case rrRepair:
          finished = FinishRepair(entry);
          break;
        default:
          break;
      }
      if (finished) Session().Servers->MarkChanged();
      RefreshButtons(3);
      // The rows may have changed meanwhile: the next poll goes on with them.
      return;
    }
    // Reached when the query failed: the request ends without a Finish method, and the row keeps
    // the error text.
    Session().Servers->MarkChanged();
    SetRowRequest(row, rrNone);
    RefreshButtons(3);
  }
  // Recorded after the loop, since the texts set in it clear the rows flag. From here a poll
  // returns early until a row, the session, its server name or its status changes.
  m_Polled = {true, Session().GServer, Session().GServer != nullptr ? Session().GServer->ServerName : TString(),
              Session().GServer != nullptr ? Session().GServer->Status : TString()};
}

// Turns an answered query into a registration: closes the open game, asks before replacing an
// existing one, then creates the new game with the race record.
void TFServers::FinishRegister(TIServer* entry) {
  // The session takes its own copy of the record; none stays here.
  struct TWipe {
    // A reference, so the destructor wipes the member itself on every way out, including a refusal
    // of the question below.
    RaceRecord& record;
    ~TWipe() { record.WipePassword(); }
  } wipe{m_Registration};
  CloseGame();
  const TString folder = ServerDataFolder(entry->Info().Generation);
  // A PLAYER.INI in the folder of this generation means that a game was registered there before,
  // so the player has to agree.
  if (!folder.IsBlank() && TFile::Exists((std::string(folder.c_str()) + "/PLAYER.INI").c_str())) {
    if (Message(Q(lblCommonF[12]), Q(m_Text[4]), true) != mrOk) return;
  }
  // The game the server just named (its generation) is written down before
  // the registration goes out: a start after a stop at any later point finds
  // the game's race file by it, whether the list names the folder yet or not.
  Session().Servers->MarkChanged();
  Session().Servers->Save();
  new TUniverse(entry, m_Registration, m_Model);
  // If no login session came of it, the new game is of no use and is removed.
  if (Session().GServer == nullptr) delete Session().Universe;
}

// Makes sure the open game is the one the server runs, then connects it; if that fails, the game
// is closed.
void TFServers::FinishLogin(TIServer* entry) {
  if (Session().Universe == nullptr) {
    OpenSavedGame(entry, false);
  } else if (IsOpenGameOf(entry)) {
    // The right server is not enough: if it has begun another game, say generation 9 while map 7
    // is open, the game is opened anew.
    if (Server().ServerParams.StarMapId != entry->Info().Generation) OpenSavedGame(entry, false);
  } else {
    OpenSavedGame(entry, false);
  }
  if (!Session().Universe->Connect()) CloseGame();
}

// Rebuilds what a damaged or lost game needs and reconnects. Returns false only if the player
// cancels the login; a failed connection still returns true.
bool TFServers::FinishRepair(TIServer* entry) {
  const uint32_t generation = entry->Info().Generation;
  // An open game is kept just if it belongs to this server and to the generation the server
  // reported.
  if (Session().Universe != nullptr && (!IsOpenGameOf(entry) || Server().ServerParams.StarMapId != generation))
    CloseGame();
  if (Session().Universe == nullptr) {
    GamePath = ServerDataFolder(generation);
    // A folder the entry already names is left as it is.
    if (entry->GamePath.IsEmpty()) entry->GamePath = GamePath;
    const std::string player = std::string(GamePath.c_str()) + "/PLAYER.INI";
    if (GamePath.IsBlank() || !TFile::Exists(player.c_str())) {
      ::mkdir(GamePath.c_str(), 0700);
      Session().Servers->SetCurrent(entry->SvrName.c_str());
      RaceRecord record;
      // Without a PLAYER.INI the player has to identify again; the last race used fills in the
      // record.
      LoadRaceFile(LastRace.c_str(), record);
      const int result = RepairLogin ? RepairLogin(record) : mrOk;
      if (result == mrCancel) {
        record.WipePassword();
        return false;
      }
      m_Registration = record;
      record.WipePassword();
      m_Registration.ClientVersion = DatabaseVersion;
      m_Registration.StarMapId = 0;
      // Cleared first, because strncpy copies at most three characters and adds no NUL when it
      // stops at that limit.
      std::memset(m_Registration.Language, 0, sizeof m_Registration.Language);
      const std::string lang = LangPath.c_str();
      const size_t slash = lang.find_last_of("/\\");
      // Takes the start of the last path component: "lang/eng.txt" gives "eng". Without a slash it
      // counts from the beginning of the path.
      std::strncpy(m_Registration.Language, lang.c_str() + (slash == std::string::npos ? 0 : slash + 1), 3);
      m_Registration.MaxGrowthYRate = 66;
      SaveRaceFile(player, m_Registration);
      // Has to follow SaveRaceFile, which is handed the complete record; after that no password
      // needs to stay in memory.
      m_Registration.WipePassword();
    }
    // Opened with connect set, unlike the games that OpenSavedGame loads for viewing or login
    // here.
    new TUniverse(entry, true, m_Model);
  }
  if (Session().Universe != nullptr && !Session().Universe->ConnectWithCache()) CloseGame();
  return true;
}

}  // namespace Game
