#include "client/ui/mailwin/maillistform.h"

#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "client/ui/mailwin/mailgrid.h"
#include "platform/ini/inifile.h"

namespace Game {

namespace {

constexpr char kListSection[] = "pnCmdML";

QString ListText(const std::string& s) { return Platform::ToQString(s.c_str()); }

}  // namespace

void TMailListForm::LoadListTexts(Platform::TIniFile& texts) {
  auto read = [&texts](const char* key) { return ListText(texts.ReadString(kListSection, key, "")); };
  m_Create = read("sFM_Create");
  m_Change = read("sFM_Change");
  m_Copy = read("sFM_Copy");
  m_Delete = read("sFM_Delete");
  m_NameExist = read("sFM_NameExist");
  auto sortText = [&texts](const char* key) {
    // The tables' texts when they are there, else the list's own.
    QString s = ListText(texts.ReadString("FPlanetTable", key, ""));
    if (s.isEmpty()) s = ListText(texts.ReadString(kListSection, key, ""));
    return s.isEmpty() ? QStringLiteral("%1") : s + QStringLiteral(" \"%1\"");
  };
  m_Asc = sortText("sAsc");
  m_Desc = sortText("sDesc");
  m_Captions.clear();
  for (int c = 0; c < static_cast<int>(mcColumns); ++c) m_Captions.push_back(read(("cl" + std::to_string(c)).c_str()));
}

void TMailListForm::PopupSortMenu(QMenu* menu, const TMailTable& table, uint32_t view, uint32_t column, QPoint at) {
  m_SortColumn = column;
  menu->clear();
  const QString caption = column < m_Captions.size() ? m_Captions[column] : QString();
  const THeaderField* h = TMailTable::ClassLayout().Header(view, column);
  const bool key = table.IsSortKey(column);
  QAction* asc = menu->addAction(m_Asc.arg(caption));
  QAction* desc = menu->addAction(m_Desc.arg(caption));
  asc->setCheckable(true);
  desc->setCheckable(true);
  asc->setChecked(key && h != nullptr && h->SortAsc != 0);
  desc->setChecked(key && h != nullptr && h->SortAsc == 0);
  connect(asc, &QAction::triggered, this, [this] { MMailSortTableClick(1); });
  connect(desc, &QAction::triggered, this, [this] { MMailSortTableClick(0); });
  menu->popup(at);
}

void TMailListForm::SortList(TMailTable& table, uint32_t view, TMailGrid* grid, int ascending) {
  if (THeaderField* h = TMailTable::ClassLayout().Header(view, m_SortColumn)) h->SortAsc = ascending ? 1 : 0;
  table.MakePrimarySortKey(m_SortColumn);
  table.Sort();
  grid->LayoutColumns(m_Captions);
  OnNotify(0);
}

void TMailListForm::PopupFilterMenu(QToolButton* button, int mode, bool chosen, bool user,
                                    const std::function<void(QMenu*)>& more) {
  if (m_MenuTag != mode) {
    MMailFilter->clear();
    const struct {
      const QString* text;
      int tag;
      bool enabled;
    } kItems[] = {{&m_Create, 0, true}, {&m_Copy, 2, chosen}, {&m_Change, 1, user}, {&m_Delete, 3, user}};
    for (const auto& item : kItems) {
      QAction* a = MMailFilter->addAction(*item.text);
      a->setEnabled(item.enabled);
      const int tag = item.tag;
      connect(a, &QAction::triggered, this, [this, tag] { MMailFilterClick(tag); });
    }
    if (more) more(MMailFilter);
    m_MenuTag = mode;
  }
  MMailFilter->popup(button->mapToGlobal(QPoint(button->width(), 0)));
}

void TMailListForm::StepRow(TMailTable& table, TMailGrid* grid, QPushButton* button, bool forward, bool ctrl) {
  const int row = grid->CurrentRow();
  const int target = ctrl ? (forward ? table.Count() : 1) : (forward ? row + 1 : row - 1);
  if (target < 1 || target > table.Count()) return button->setEnabled(false);
  table.CurrentRow = target;
  RefreshList();
}

void TMailListForm::FillCell(QPainter& p, const QRect& rect, const QPalette& palette, int place, bool selected) {
  QColor back;
  if (selected) back = palette.highlight().color();
  else if (place % 2 == 0)
    // The system window colour is that of a list's inside (the base), not
    // the form's face: the unread text's green must read on it.
    back = palette.base().color() == QColor(Qt::white) ? QColor(0xD7, 0xD7, 0xD7) : palette.base().color();
  else back = Qt::white;
  p.fillRect(rect, back);
  p.setPen(selected ? palette.highlightedText().color() : QColor(Qt::black));
}

void TMailListForm::DrawTextOrDate(QPainter& p, const QRect& rect, uint32_t column, TMailTable::TRecord& row,
                                   bool selected) {
  if (column == mcText) {
    if (row.Read == 0) p.setPen(selected ? QColor(0, 255, 0) : QColor(0, 128, 0));
    p.drawText(rect.adjusted(2, 1, -2, -1), Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft,
               ListText(PlainMailText(row.Text()->Text.c_str())));
    return;
  }
  // The date, its time of day on a second line where the column is narrow.
  p.drawText(rect.adjusted(2, 1, -2, -1), Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft,
             ListText(row.Number(mcDate)->Text.c_str()));
}

}  // namespace Game
