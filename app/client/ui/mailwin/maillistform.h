// What the mail window and the events window do alike. Each lists a part of
// the store through a chosen filter in a grid, and this base owns that list:
// its caption, its filter row with the filter combo and the filter menu, the
// grid with its sort menu, and Prev/Next; the list's refresh, the selection
// and its caption, marking read, sorting, choosing, filling and deleting
// filters, and the news sound. The filter editor's panel and steps are shared
// too, and so are the small helpers of building and naming the panels. Each
// window keeps its other panels and controls; TMailListKind says what differs
// between the two lists.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/text/labels.h"
#include "client/model/mail/mailstate.h"
#include "client/ui/mailwin/maillogic.h"
#include "client/ui/main/frame/dockedwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"

class QComboBox;
class QHBoxLayout;
class QVBoxLayout;
class QMenu;
class QPainter;
class QPalette;
class QPushButton;
class QRect;
class QToolButton;

namespace Game {

class TMailGrid;

// What one list takes from the store, apart from its rows.
struct TMailListKind {
  TMailTable TMailState::*Table;          // the list in the game's mail part
  char Letter;                            // in the names of the list's controls: 'M' mail, 'E' events
  const char* CaptionKey;                 // the list caption's text in "CONTROLS.TXT"
  TNotice NewsNotice;                     // the notice of news in this list
  uint8_t TUserMail::*News;               // the store's flag of news in this list
  uint32_t (TUserMail::*Stored)() const;  // the items of the store
  bool (TMailTable::*MarkRead)(int32_t first, int32_t n);
  std::string (*SoundPath)();  // the news sound
};

class TMailListForm : public TDockedWindow {
 public:
  // main: the main window's services, through which the list hears its
  // news notice (null: none, in a test of the window alone); mail: the
  // game's mail part, whose store and lists the window shows and edits (it
  // outlives the window); links: what the window reaches outside itself.
  TMailListForm(QWidget* owner, const TMailListKind& kind, TMainServices* main, TMailState& mail,
                TMailWindowLinks links);

  const TMailWindowLinks& Links() const { return m_Links; }

  // The news notice: the news sound, then the panel shown anew.
  void OnNotify(uint8_t kind, uint8_t subKind, intptr_t value) override;
  // Its panels hidden until the window chooses one.
  void SetDockParent(QWidget* sheet) override;
  // A game is shown: the filter menu is made anew, the filter name is limited.
  void ResetLayout() override;

  // The filter menu's items, each the tag its click hands on: a new filter,
  // a change of the chosen one, a new one from a copy of it, its deletion;
  // the events window adds the switches of what is recorded.
  enum TFilterEdit : uint8_t { feCreate = 0, feChange = 1, feCopy = 2, feDelete = 3, feSwitches = 4 };

  virtual void UpdateButtons() = 0;
  virtual void MMailFilterClick(TFilterEdit tag) = 0;
  // The filter combo anew from the window's filter list, the current filter chosen.
  virtual void FillFilterCombo() = 0;
  // The list anew from the table: rows, caption, the selected row, the
  // filter combo repainted (its entries show the unread state and counts).
  // The row the list selects by itself (kept, or the first unread one) is
  // not the player's choice and is not marked read; chosen: the player moved
  // to it (Prev/Next), and it is.
  void RefreshList(bool chosen = false);
  void MMailSortTableClick(int ascending);
  // A chosen row is marked read at the first tick after it was chosen.
  void OnSecondTick() override;

  QMenu* MMailFilter = nullptr;

 protected:
  // The window's filter list's chosen record made the table's filter.
  virtual void ApplyChosenFilter() = 0;
  // One cell of the grid, as this list shows its column.
  virtual void DrawCell(QPainter& painter, const QRect& rect, uint32_t column, TMailTable::TRecord& row, int place,
                        bool selected) = 0;

  // The section of "CONTROLS.TXT" that holds both windows' texts.
  static constexpr char kTextSection[] = "pnCmdML";
  static QString QText(const std::string& s) { return Platform::ToQString(s.c_str()); }
  template <class W>
  static W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
  }
  static bool CtrlHeld();
  // A panel's column of controls, and the bold caption at its top.
  static QVBoxLayout* PanelColumn(QWidget* panel);
  static QLabel* PanelCaption(QWidget* panel, QVBoxLayout* column);
  // A text of the window's section, and the captions and hints of controls from it.
  static QString ReadText(Platform::TIniFile& texts, const char* key);
  struct TControlText {
    QWidget* control;
    const char* key;
    const char* hint;  // null: none
  };
  static void SetControlTexts(Platform::TIniFile& texts, std::initializer_list<TControlText> controls);
  // The window's panels, one above the other and hidden until it chooses one.
  void AddPanels(QVBoxLayout* outer, std::initializer_list<QWidget*> panels);

  // Builds the list's part of the panel into its layout: the caption, the
  // filter row (label, combo, the window's own tools, the filter button) and
  // the grid; then the row of buttons, Prev and Next first, which the window
  // fills on. Also the filter and sort menus.
  QHBoxLayout* BuildList(QWidget* panel, std::initializer_list<QToolButton*> tools);
  // Builds the filter editor's panel of that name with its caption and the
  // filter's name and conditions, named with the list's letter; the window
  // adds its own controls to the column, then AddEditorButtons adds Save and
  // Cancel.
  QVBoxLayout* BuildFilterEditor(const char* panelName);
  void AddEditorButtons(QVBoxLayout* column);
  // The list shown (its mode chosen): columns laid out, the filters filled,
  // the grid focused when it shows.
  void ShowList();
  // Prev and Next as the row allows; the selected row (1-based, 0 none).
  int UpdateListButtons();
  // The news sound, when the notice brings news while the list is not on screen.
  void SoundNews(TNotice notice);
  // A row chosen in the grid: it becomes the table's current row and the
  // caption counts it; an unread row the player chose is marked at the next
  // tick.
  void ListRowSelected(int row);
  // Prev/Next (ctrl: to the first or last row); disables the button at an end.
  void StepList(bool forward, bool ctrl);
  // Every listed row marked read.
  void MarkListRead();
  // The filter combo's choice made current (not while the window fills it).
  void FilterChanged();
  // The filter menu beside its button; more: adds the window's own items.
  void PopupFilterMenu(int mode, bool chosen, bool user, const std::function<void(QMenu*)>& more = {});
  // The filter menu's texts, the sort menu's texts, the column captions, the
  // list caption and the texts of the controls both windows have.
  void LoadListTexts(Platform::TIniFile& texts);
  // A cell's background and pen; then the text or the date, for the columns
  // the windows draw alike.
  static void FillCell(QPainter& p, const QRect& rect, const QPalette& palette, int place, bool selected);
  static void DrawTextOrDate(QPainter& p, const QRect& rect, uint32_t column, TMailTable::TRecord& row, bool selected);

  // The record the filter combo has chosen in the filter list; null for none.
  template <class L>
  typename L::TRecord* ChosenIn(const L& filters) const {
    return NamedFilter(filters, FilterComboData());
  }
  // The combo filled with the list's names, the current filter chosen.
  template <class L>
  void FillFilterComboFrom(const L& filters) {
    std::vector<const char*> names;
    int chosen = -1;
    for (const auto& r : filters.Records()) {
      if (chosen < 0 && filters.Current() != nullptr && std::strcmp(r->Name, filters.Current()->Name) == 0)
        chosen = static_cast<int>(names.size());
      names.push_back(r->Name);
    }
    FillFilterNames(names, chosen < 0 ? 0 : chosen);
  }
  // Filter menu tag 3: the chosen user filter deleted after the player agreed,
  // the filter file written and the list shown through the filter then current.
  template <class L>
  void DeleteChosenFilter(L& filters) {
    auto* chosen = ChosenIn(filters);
    if (chosen == nullptr || m_Mail.MailStore == nullptr) return;
    // The question runs a loop of its own, in which the store may be opened
    // again: the filter is looked up by its name afterwards.
    const QVariant asked = FilterItemData(chosen->Name);
    if (!AskDeleteFilter()) return;
    chosen = m_Mail.MailStore != nullptr ? NamedFilter(filters, asked) : nullptr;
    if (chosen == nullptr || chosen->Id != 0) return;
    filters.Remove(chosen);
    ListTable().SaveFilterFile();
    FillFilterCombo();
    FilterChanged();
    FocusGrid();
  }

  // The filter combo's items name their records: the store that owns them is
  // rebuilt when it is opened again (a game closes, a login reloads it), so
  // an item keeps the filter's name and the record is looked up when wanted.
  static QVariant FilterItemData(const char* name) { return QVariant(QByteArray(name)); }
  template <class L>
  static typename L::TRecord* NamedFilter(const L& filters, const QVariant& item) {
    if (!item.isValid()) return nullptr;
    const QByteArray name = item.toByteArray();
    for (const auto& r : filters.Records())
      if (name == r->Name) return r.get();
    return nullptr;
  }

  // The filter name edited: at most FilterNameSize - 1 bytes.
  template <class R>
  void EditFilterName(QLineEdit* edit, R& buffer) {
    if (m_Updating != 0) return;
    buffer.SetName(Platform::FromQString(edit->text()).substr(0, FilterNameSize - 1).c_str());
    UpdateButtons();
  }

  // The conditions edited: a character the filter cannot read is cut off
  // with all that follows it.
  template <class F, class R>
  void EditFilterConditions(QLineEdit* edit, R& buffer) {
    if (m_Updating != 0) return;
    const std::string text = Platform::FromQString(edit->text());
    const size_t bad = text.find_first_not_of(F::ConditionChars());
    if (bad != std::string::npos) {
      ++m_Updating;
      edit->setText(Platform::ToQString(text.substr(0, bad).c_str()));
      edit->end(false);
      --m_Updating;
      return;
    }
    F::ParseConditions(text.c_str(), buffer);
    UpdateButtons();
  }

  // Filter menu tags 0 (create), 1 (change the chosen) and 2 (copy the
  // chosen): fills the edit buffers and the editor's caption; false where
  // there is no chosen filter to start from. copy: as for StoreFilter.
  template <class R>
  bool StartFilterEdit(TFilterEdit tag, const R* chosen, R& buffer, R& original, QLabel* caption,
                       void (*copy)(R& to, const R& from)) {
    auto copyFrom = [copy](R& to, const R& from) {
      to = R();
      copy(to, from);
    };
    if (tag == feCreate) {
      caption->setText(m_Create);
      buffer = R();
      return true;
    }
    if (chosen == nullptr) return false;
    if (tag == feChange) {
      caption->setText(m_Change);
      copyFrom(buffer, *chosen);
      copyFrom(original, *chosen);
      return true;
    }
    caption->setText(m_Create);
    copyFrom(buffer, *chosen);
    buffer.SetName("");
    return true;
  }

  // Stores the edited filter as a new one or over the chosen one (editMode 1);
  // false, with a message, where the name is empty or taken. copy: the
  // record's name, contents and conditions from one to the other.
  template <class R, class L>
  bool StoreFilter(L& filters, R* chosen, const R& edited, TFilterEdit editMode, QLineEdit* nameEdit,
                   void (*copy)(R& to, const R& from)) {
    auto refuse = [this, nameEdit](const QString& text) {
      Platform::TellPlayer(this, Platform::ToQString(lblCommonF[1].c_str()), text);
      nameEdit->setFocus();
      return false;
    };
    const std::string name = edited.Name;
    if (name.find_first_not_of(' ') == std::string::npos) return refuse(Platform::ToQString(lblCommonF[10].c_str()));
    if (editMode == feChange) {
      if (chosen == nullptr) return false;
      if (filters.NameExists(edited.Name, chosen)) return refuse(m_NameExist);
      copy(*chosen, edited);
    } else {
      if (filters.NameExists(edited.Name, nullptr)) return refuse(m_NameExist);
      auto record = std::make_unique<R>();
      copy(*record, edited);
      filters.Append(std::move(record));
    }
    return true;
  }

  const TMailListKind m_Kind;
  const TMailWindowLinks m_Links;
  TMailState& m_Mail;
  // The list of the game in play.
  TMailTable& ListTable() const { return m_Mail.*m_Kind.Table; }
  // The list's controls, named as the layout names them with the list's letter.
  QLabel *m_pCaption = nullptr, *m_pFilterLabel = nullptr;
  QComboBox* m_pFilterCombo = nullptr;
  QToolButton* m_pFilterButton = nullptr;
  TMailGrid* m_pGrid = nullptr;
  QPushButton *m_pPrev = nullptr, *m_pNext = nullptr;
  QMenu* m_pSortMenu = nullptr;
  // The filter editor's controls.
  QWidget* m_pEditor = nullptr;
  QLabel *m_pEditorCaption = nullptr, *m_pNameLabel = nullptr, *m_pCondLabel = nullptr;
  QLineEdit *m_pNameEdit = nullptr, *m_pCondEdit = nullptr;
  QPushButton *m_pSave = nullptr, *m_pCancel = nullptr;

  int m_Updating = 0;
  bool m_PendingMark = false;
  // Set while RefreshList selects a row of its own accord.
  bool m_ListSelects = false;
  uint32_t m_SortColumn = 0;
  int m_MenuTag = -1;
  std::vector<QWidget*> m_Panels;
  QString m_ListCaption, m_Create, m_Change, m_Copy, m_Delete, m_NameExist, m_Asc, m_Desc;
  std::vector<QString> m_Captions;

 private:
  // The chosen entry's data; invalid when none is chosen.
  QVariant FilterComboData() const;
  void FillFilterNames(const std::vector<const char*>& names, int chosen);
  bool AskDeleteFilter();
  void FocusGrid();
  // The sort menu of the column whose header was right-clicked.
  void PopupSortMenu(uint32_t column, QPoint at);
};

}  // namespace Game
