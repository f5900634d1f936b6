/*
 * Fills a list from the language file and turns the chosen row into a folder path. The constructor
 * lays out the controls, then FormCreate adds one row for each entry present and keeps the entry
 * numbers in m_Entries. bnOKClick goes back from row to entry through m_Entries, so rows and
 * vector must keep the same order. Only bnOKClick writes to the file.
 */
#include "client/foundation/forms/chlang.h"

#include <QColor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <string>

#include "client/foundation/config/settings.h"
#include "client/foundation/forms/dialogfont.h"
#include "client/foundation/text/language.h"
#include "platform/ini/inifile.h"
#include "platform/text/codepage.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

std::string EntrySection(int index) { return "Lang" + std::to_string(index); }

}  // namespace

// CustomizeWindowHint with the title hint alone gives a title bar without a close button, which
// would be a way out besides OK.
TDlgChoiceLang::TDlgChoiceLang(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("DlgChoiceLang");
  setWindowTitle("Choice of language");
  setFixedSize(250, 173);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0x77, 0xAB, 0xCA));  // 13282167, 0x00CAAB77 as 0x00BBGGRR
  setPalette(colours);
  setAutoFillBackground(true);
  setFont(DialogFont());

  lbLanguage = new QListWidget(this);
  lbLanguage->setObjectName("lbLanguage");
  lbLanguage->setGeometry(6, 7, 237, 121);
  lbLanguage->setUniformItemSizes(true);
  bnOK = new QPushButton("OK", this);
  bnOK->setObjectName("bnOK");
  bnOK->setGeometry(87, 140, 75, 25);
  bnOK->setDefault(true);
  connect(bnOK, &QPushButton::clicked, this, &TDlgChoiceLang::bnOKClick);

  // move takes the top left corner, so half the dialog's size is subtracted: on a 1920 x 1080 area
  // at the origin the centre (959, 539) less (124, 86) gives (835, 453).
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  Platform::LoadControlCaptions(this);
  FormCreate();
  lbLanguage->setFocus();
}

void TDlgChoiceLang::FormCreate() {
  Platform::TIniFile list(LanguageListPath(RootPath.c_str()).c_str(), true);
  // Only the entries the file holds; a damaged Counter claims no more.
  m_Entries = LanguageEntriesPresent(list, list.ReadInteger("Head", "Counter", 0));
  const int32_t n = static_cast<int32_t>(m_Entries.size());
  const int32_t current = list.ReadInteger("Head", "Current", 0);
  for (int32_t i : m_Entries) {
    // Each name is in the code page of its own language.
    const std::string section = EntrySection(i);
    const std::string name = list.ReadString(section, "Name", "Error");
    const uint16_t codePage = Platform::CodePageForCharSet(list.ReadInteger(section, "CharSet", 1));
    // Giving the list as parent appends the item and makes the list its owner, so row k shows
    // m_Entries[k].
    auto* item = new QListWidgetItem(Platform::ToQString(name.c_str(), codePage), lbLanguage);
    item->setSizeHint(QSize(item->sizeHint().width(), 13));
  }
  // The row is held between 0 and n - 1: with 3 rows, 7 gives 2 and -1 gives 0. An empty list
  // gives 0 too, and Qt then selects nothing.
  int32_t selected = current < n - 1 ? current : n - 1;
  if (selected < 1) selected = 0;
  lbLanguage->setCurrentRow(selected);
}

void TDlgChoiceLang::bnOKClick() {
  Platform::TIniFile list(LanguageListPath(RootPath.c_str()).c_str());
  // The selected item, not merely the current one: the player can clear the
  // selection (Ctrl+click) and then the first language is taken.
  const QList<QListWidgetItem*> selected = lbLanguage->selectedItems();
  const int row = selected.isEmpty() ? -1 : lbLanguage->row(selected.first());
  // With entries 0, 2 and 3 present, row 1 means entry 2. Row 0 and no selection both take the
  // first entry.
  const int32_t index = row > 0 ? m_Entries[static_cast<size_t>(row)] : (m_Entries.empty() ? 0 : m_Entries[0]);
  const std::string id = list.ReadString(EntrySection(index), "Id", "Error");
  // An Id that is not a plain folder name never becomes a path.
  if (IsValidLanguageId(id)) {
    LangPath = LanguageFolder(RootPath.c_str(), id.c_str());
    list.WriteInteger("Head", "Current", index);
  }
  // The dialog closes even when the Id was refused; LangPath and the stored Current then keep
  // their former values.
  accept();
}

void TDlgChoiceLang::keyPressEvent(QKeyEvent* event) {
  // QDialog's own handler would reject the dialog on Escape; other keys still reach it, so Enter
  // presses the default button.
  if (event->key() == Qt::Key_Escape) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ChooseLanguage() {
  TDlgChoiceLang dialog;
  dialog.exec();
}

}  // namespace Game
