// What the mail window and the events window do alike: a list of the store
// through a chosen filter, sorted by a column's pop-up menu, stepped through
// with Prev/Next, and a filter editor with a name and a line of conditions.
// Each window keeps its own panels and controls; this class only holds the
// texts and steps they share.
#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/text/labels.h"
#include "client/ui/mailwin/maillogic.h"
#include "client/ui/main/frame/dockedwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"

class QMenu;
class QPainter;
class QPalette;
class QPushButton;
class QRect;
class QToolButton;

namespace Game {

class TMailGrid;

class TMailListForm : public TDockedWindow {
 public:
  using TDockedWindow::TDockedWindow;

  virtual void UpdateButtons() = 0;
  virtual void RefreshList() = 0;
  virtual void MMailFilterClick(int tag) = 0;
  virtual void MMailSortTableClick(int ascending) = 0;

  QMenu* MMailFilter = nullptr;

 protected:
  // The filter menu's texts, the sort menu's texts and the column captions.
  void LoadListTexts(Platform::TIniFile& texts);
  // The sort menu of the column whose header was right-clicked.
  void PopupSortMenu(QMenu* menu, const TMailTable& table, uint32_t view, uint32_t column, QPoint at);
  // Makes the remembered column the first sort key, in the given direction.
  void SortList(TMailTable& table, uint32_t view, TMailGrid* grid, int ascending);
  // The filter menu beside its button; more: adds the window's own items.
  void PopupFilterMenu(QToolButton* button, int mode, bool chosen, bool user,
                       const std::function<void(QMenu*)>& more = {});
  // Prev/Next (ctrl: to the first or last row); disables the button at an end.
  void StepRow(TMailTable& table, TMailGrid* grid, QPushButton* button, bool forward, bool ctrl);
  // A cell's background and pen; then the text or the date, for the columns
  // the windows draw alike.
  static void FillCell(QPainter& p, const QRect& rect, const QPalette& palette, int place, bool selected);
  static void DrawTextOrDate(QPainter& p, const QRect& rect, uint32_t column, TMailTable::TRecord& row, bool selected);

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
  bool StartFilterEdit(int tag, const R* chosen, R& buffer, R& original, QLabel* caption,
                       void (*copy)(R& to, const R& from)) {
    auto copyFrom = [copy](R& to, const R& from) {
      to = R();
      copy(to, from);
    };
    if (tag == 0) {
      caption->setText(m_Create);
      buffer = R();
      return true;
    }
    if (chosen == nullptr) return false;
    if (tag == 1) {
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
  bool StoreFilter(L& filters, R* chosen, const R& edited, uint8_t editMode, QLineEdit* nameEdit,
                   void (*copy)(R& to, const R& from)) {
    auto refuse = [this, nameEdit](const QString& text) {
      Platform::TellPlayer(this, Platform::ToQString(lblCommonF[1].c_str()), text);
      nameEdit->setFocus();
      return false;
    };
    const std::string name = edited.Name;
    if (name.find_first_not_of(' ') == std::string::npos) return refuse(Platform::ToQString(lblCommonF[10].c_str()));
    if (editMode == 1) {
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

  int m_Updating = 0;
  bool m_PendingMark = false;
  uint32_t m_SortColumn = 0;
  int m_MenuTag = -1;
  QString m_Create, m_Change, m_Copy, m_Delete, m_NameExist, m_Asc, m_Desc;
  std::vector<QString> m_Captions;
};

}  // namespace Game
