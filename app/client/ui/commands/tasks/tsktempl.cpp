/*
 * Shows the player's eight task templates as radio buttons, with a summary picture and a duration
 * line for the checked one. The slots on the player stay the single source: the handlers find the
 * checked slot with SelectedSlot(), reach the player through Self() and read the slot afresh.
 * rbClick brings the summary and the Delete and Rename buttons in line with a slot, so import and
 * delete call it after their change. An import runs straight on into the rename question.
 */
#include "client/ui/commands/tasks/tsktempl.h"
#include "client/session/universe.h"

#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/world/core/heldobject.h"
#include "client/model/world/fleets/waypointtask.h"
#include "client/ui/commands/tasks/tasktemplates.h"
#include "platform/gdi/colors.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/plaintext.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

constexpr int kHelpContext = 523;
constexpr int kRenameHelpContext = 548;
const Platform::TColor kCargoKindColors[5] = {Platform::clBlue, Platform::clGreen, Platform::clYellow,
                                              Platform::clWhite, Platform::clFuchsia};

// An index outside the table gives an empty string, so a value without a label is drawn as blank
// instead of reading past the array.
QString TemplateLabel(const TString* labels, int count, int index) {
  return index >= 0 && index < count ? Platform::ToQString(labels[index].c_str()) : QString();
}

// The name goes in as the starting text and is overwritten only on an accepted, non-blank answer.
// Trimming serves the blank test alone: "  Ore " comes back with its spaces.
bool AskNameWithInputDialog(QWidget* owner, const QString& caption, QString& name) {
  QInputDialog dialog(owner);
  dialog.setObjectName("FRename");
  dialog.setProperty("HelpContext", kRenameHelpContext);
  dialog.setWindowTitle(caption);
  dialog.setTextValue(name);
  // Lives until the function returns, so it spans the whole exec() loop.
  const Platform::TModalScope modal;
  if (dialog.exec() != QDialog::Accepted || dialog.textValue().trimmed().isEmpty()) return false;
  name = dialog.textValue();
  return true;
}

}  // namespace

// Records the game serial at opening, which Self() later compares with the current one. FormCreate
// must come last, since it writes to the radio buttons and labels made above it.
TFTaskTempl::TFTaskTempl(QWidget* owner, TSelfPlayer* self, std::function<TTransportTask*()> transport)
    : QDialog(owner),
      AskName(AskNameWithInputDialog),
      m_pSelf(self),
      m_Game(GameSerial()),
      m_Transport(std::move(transport)) {
  setObjectName("FTaskTempl");
  setFixedSize(305, 250);
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  gbTemplates = new QGroupBox(this);
  gbTemplates->setObjectName("gbTemplates");
  gbTemplates->setGeometry(2, 2, 187, 160);
  for (int n = 0; n < 8; ++n) {
    rbT[n] = new QRadioButton(gbTemplates);
    rbT[n]->setObjectName(QString("rbT%1").arg(n));
    // rbClick reads the slot number back from this property, so it has to match the index in rbT.
    rbT[n]->setProperty("Tag", n);
    // Rows are 17 pixels apart: the last button starts at 15 + 17 * 7 = 134 and ends at 154,
    // inside the 160 pixel box.
    rbT[n]->setGeometry(5, 15 + 17 * n, 177, 20);
    connect(rbT[n], &QRadioButton::clicked, this, [this, n] { rbClick(rbT[n]); });
  }
  auto button = [this](const char* name, int y) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setGeometry(193, y, 110, 25);
    return b;
  };
  bnImport = button("bnImport", 7);
  bnDelete = button("bnDelete", 35);
  bnRename = button("bnRename", 64);
  bnExit = button("bnExit", 137);
  connect(bnImport, &QPushButton::clicked, this, &TFTaskTempl::bnImportClick);
  connect(bnDelete, &QPushButton::clicked, this, &TFTaskTempl::bnDeleteClick);
  connect(bnRename, &QPushButton::clicked, this, &TFTaskTempl::bnRenameClick);
  // The result 2 is neither QDialog::Accepted (1) nor QDialog::Rejected (0).
  connect(bnExit, &QPushButton::clicked, this, [this] { done(2); });
  sDuration = new QLabel(this);
  sDuration->setObjectName("sDuration");
  sDuration->setGeometry(2, 164, 300, 15);
  vTaskInfo = new QLabel(this);
  vTaskInfo->setObjectName("vTaskInfo");
  vTaskInfo->setGeometry(2, 180, 300, 68);
  setProperty("HelpContext", kHelpContext);
  FormCreate();
}

TFTaskTempl::~TFTaskTempl() = default;

// Has to run before the slots are captioned, because empty slots show m_sUnused. The Exit caption
// comes from another window's texts and is set after the general load so that it has the last
// word.
void TFTaskTempl::LoadTexts() {
  Platform::LoadControlCaptions(this);
  setWindowTitle(Platform::ControlText("FTaskTempl", "Caption"));
  Platform::SetControlCaption(bnExit, Platform::ControlText("FResearch", "bnExit"));
  m_sUnused = Platform::ControlText("FTaskTempl", "tmplUnused");
  m_sTmplName = Platform::ControlText("FTaskTempl", "tmplName");
}

// Preselects the first empty slot, so that an import does not overwrite a template by default:
// with slots 0, 1 and 3 filled it picks 2. With all eight filled it falls back to slot 0; without
// a player all count as empty and slot 0 is picked too.
void TFTaskTempl::FormCreate() {
  LoadTexts();
  int firstFree = -1;
  for (int n = 0; n < 8; ++n) {
    const auto record = Self() != nullptr ? TaskTemplateSlot(*Self(), n) : std::nullopt;
    if (record) {
      Platform::ShowPlainText(rbT[n], Platform::ToQString(record->Name));
    } else {
      rbT[n]->setText(m_sUnused);
      if (firstFree < 0) firstFree = n;
    }
  }
  QRadioButton* selected = rbT[firstFree >= 0 ? firstFree : 0];
  selected->setChecked(true);
  // setChecked() does not emit clicked, so the summary and buttons are set up by a direct call.
  rbClick(selected);
}

// Gives -1 when no button is checked; the button handlers take a negative slot as nothing to do.
int TFTaskTempl::SelectedSlot() const {
  for (int n = 0; n < 8; ++n)
    if (rbT[n]->isChecked()) return n;
  return -1;
}

// Works in two passes over the five cargo kinds: the first measures the widest label and action,
// the second draws with those widths so that the columns line up. A null record leaves just the
// background, which wipes the previous summary.
void TFTaskTempl::DrawSummary(const TTaskTemplate* record) {
  QPixmap picture(vTaskInfo->size());
  picture.fill(Platform::ToQColor(Platform::clBtnFace));
  if (record != nullptr) {
    QPainter p(&picture);
    p.setFont(font());
    const QFontMetrics metrics(p.font());
    const int h = metrics.height();
    auto width = [&](const QString& s) { return metrics.horizontalAdvance(s); };
    int c1 = 0, c2 = 0;
    for (int k = 0; k < 5; ++k) {
      c1 = std::max(c1, width(TemplateLabel(lblMovingMineralF, lblMovingMineralCount, k) + ": "));
      const TTemplateSummaryLine line = TemplateSummaryLine(*record, k);
      const QString action = TemplateLabel(lblActionTransportTaskF, lblActionTransportTaskCount, line.Action);
      c2 = std::max(c2, width(line.ShowsAmount ? action + ": " : action));
    }
    // If the widest label takes 60 pixels and the widest action 80, c1 becomes 61, actions start
    // at 63 and amounts at 61 + 80 + 2 = 143.
    c1 += 1;
    for (int k = 0; k < 5; ++k) {
      const int y = k * h;
      const TTemplateSummaryLine line = TemplateSummaryLine(*record, k);
      const QString action = TemplateLabel(lblActionTransportTaskF, lblActionTransportTaskCount, line.Action);
      p.setPen(Platform::ToQColor(kCargoKindColors[k]));
      // drawText takes the baseline, not the top, hence the ascent: with a height of 13 and an
      // ascent of 11, row 2 is drawn at 26 + 11 = 37.
      p.drawText(1, y + metrics.ascent(), TemplateLabel(lblMovingMineralF, lblMovingMineralCount, k) + ": ");
      p.setPen(Qt::black);
      if (line.ShowsAmount) {
        p.drawText(c1 + 2, y + metrics.ascent(), action + ": ");
        p.setPen(Platform::ToQColor(Platform::clNavy));
        p.drawText(c1 + c2 + 2, y + metrics.ascent(), QString::number(line.Amount) + QString::fromLatin1(line.Unit));
      } else {
        p.drawText(c1 + 2, y + metrics.ascent(), action);
      }
    }
  }
  // The painter has gone out of scope by now, so the drawing is finished before the label gets the
  // pixmap.
  vTaskInfo->setPixmap(picture);
}

void TFTaskTempl::rbClick(QRadioButton* sender) {
  const int slot = sender != nullptr ? sender->property("Tag").toInt() : -1;
  const auto record = Self() != nullptr ? TaskTemplateSlot(*Self(), slot) : std::nullopt;
  DrawSummary(record ? &*record : nullptr);
  if (!record) {
    sDuration->hide();
    bnDelete->setEnabled(false);
    bnRename->setEnabled(false);
    return;
  }
  sDuration->setText(TemplateLabel(lblDurationTaskF, lblDurationTaskCount, record->Duration));
  sDuration->show();
  bnDelete->setEnabled(true);
  bnRename->setEnabled(true);
}

void TFTaskTempl::MarkDatabaseChanged() { KeepPlayerEdit(TPlayerEdit::Game); }

// m_pSelf is a plain pointer kept from the opening, so it is handed out only while the serial
// still matches. Call this again after anything that runs an event loop instead of keeping the
// result.
TSelfPlayer* TFTaskTempl::Self() const { return m_Game == GameSerial() ? m_pSelf : nullptr; }

// The task is fetched at the moment of the click, so it follows the current waypoint selection.
void TFTaskTempl::bnImportClick() {
  TTransportTask* task = m_Transport ? m_Transport() : nullptr;
  const int slot = SelectedSlot();
  if (task == nullptr || slot < 0 || Self() == nullptr) return;
  const TTaskTemplate record =
      ImportTaskTemplate(*Self(), slot, *task, TString(Platform::FromQString(m_sTmplName).c_str()));
  Platform::ShowPlainText(rbT[slot], Platform::ToQString(record.Name));
  rbClick(rbT[slot]);
  // The slot must be filled first, because bnRenameClick returns at once on an empty one.
  // Cancelling the question keeps the import under the name it was given, and the change is still
  // marked below.
  bnRenameClick();
  MarkDatabaseChanged();
}

void TFTaskTempl::bnDeleteClick() {
  const int slot = SelectedSlot();
  if (slot < 0) return;
  // Only a filled slot counts as a change to be kept; for an empty one just the caption and
  // buttons are refreshed.
  if (Self() != nullptr && TaskTemplateSlot(*Self(), slot)) {
    FreeTaskTemplateSlot(*Self(), slot);
    MarkDatabaseChanged();
  }
  rbT[slot]->setText(m_sUnused);
  rbClick(rbT[slot]);
}

void TFTaskTempl::bnRenameClick() {
  const int slot = SelectedSlot();
  if (slot < 0 || Self() == nullptr) return;
  auto record = TaskTemplateSlot(*Self(), slot);
  if (!record) return;
  QString name = Platform::ToQString(record->Name);
  // The name is passed by reference; a cancelled question, or no AskName function at all, leaves
  // the slot untouched.
  if (!AskName || !AskName(this, windowTitle(), name)) return;
  // The name was asked in a loop of its own: the game may have closed, or the
  // slot changed, meanwhile.
  if (Self() == nullptr) return;
  const auto now = TaskTemplateSlot(*Self(), slot);
  if (!now) return;
  // Continues from the slot's present record, so whatever else changed in it during the question
  // survives and only the name is replaced.
  record = now;
  record->SetName(Platform::FromQString(name).c_str());
  SetTaskTemplateSlot(*Self(), slot, *record);
  // The caption shows what the slot keeps (a long name is cut).
  Platform::ShowPlainText(rbT[slot], Platform::ToQString(record->Name));
  MarkDatabaseChanged();
}

}  // namespace Game
