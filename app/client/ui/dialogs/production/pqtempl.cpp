/*
 * Moves production queues between the queue editor that opened the dialog and a row of template
 * slots. Slots below ServerTemplateSlots have fixed captions from a label table; the local ones
 * after them show their template's own name. The checked radio button is the only record of the
 * selection, so each handler asks for it again. Import takes the edited queue into a slot and
 * Export puts a slot into the queue editor. Changes stay in Editor until bnSend is pressed.
 */
#include "client/ui/dialogs/production/pqtempl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "client/foundation/text/labels.h"
#include "client/ui/dialogs/production/pqueue.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {
constexpr int kTemplateHelpContext = 527;
}

// The editor must not be null, since import and export use it directly. It is also the dialog's
// parent, so it outlives the dialog.
TFPQTemplate::TFPQTemplate(TFProductQueue* editor) : QDialog(editor), m_pEditor(editor) {
  setObjectName("FPQTemplate");
  setFixedSize(339, 326);
  gbTemplates = new QGroupBox(this);
  gbTemplates->setObjectName("gbTemplates");
  gbTemplates->setGeometry(8, 4, 172, 214);
  for (int i = 0; i < TemplateSlots; ++i) {
    rbT[i] = new QRadioButton(gbTemplates);
    rbT[i]->setObjectName(QString("rbT%1").arg(i));
    rbT[i]->setGeometry(8, 20 + i * 24, 160, 20);
    connect(rbT[i], &QRadioButton::clicked, this, &TFPQTemplate::ShowSlot);
  }
  lbQueue = new QListWidget(this);
  lbQueue->setObjectName("lbQueue");
  lbQueue->setGeometry(186, 10, 145, 208);
  sOnlyRmd = new QLabel(this);
  sOnlyRmd->setObjectName("sOnlyRmd");
  sOnlyRmd->setGeometry(186, 222, 145, 16);
  auto button = [this](const char* name, int x, int y) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setGeometry(x, y, 100, 25);
    return b;
  };
  bnImport = button("bnImport", 8, 244);
  bnExport = button("bnExport", 118, 244);
  bnDelete = button("bnDelete", 228, 244);
  bnRename = button("bnRename", 8, 292);
  bnSend = button("bnSend", 118, 292);
  bnExit = button("bnExit", 228, 292);
  bnSend->setEnabled(false);
  connect(bnImport, &QPushButton::clicked, this, &TFPQTemplate::bnImportClick);
  connect(bnExport, &QPushButton::clicked, this, &TFPQTemplate::bnExportClick);
  connect(bnDelete, &QPushButton::clicked, this, &TFPQTemplate::bnDeleteClick);
  connect(bnRename, &QPushButton::clicked, this, &TFPQTemplate::bnRenameClick);
  connect(bnSend, &QPushButton::clicked, this, &TFPQTemplate::bnSendClick);
  connect(bnExit, &QPushButton::clicked, this, &QDialog::reject);
  setProperty("HelpContext", kTemplateHelpContext);

  Platform::LoadControlCaptions(this);
  setWindowTitle(Platform::ControlText("FPQTemplate", "Caption"));
  // Set after the general captions, because these two buttons share the research window's texts.
  for (QPushButton* b : {bnSend, bnExit})
    Platform::SetControlCaption(b, Platform::ControlText("FResearch", b->objectName().toLatin1().constData()));
  // Needed before the slot captions below, as LocalCaption returns it for an empty slot.
  m_sUnused = Platform::ControlText("FPQTemplate", "tmplUnused");
  m_sTmplName = Platform::ControlText("FPQTemplate", "tmplName");
  // Answers the slot to show first, which is used as an index into rbT and so must be a valid
  // slot.
  const int first = Editor.Open();
  for (int i = 0; i < ServerTemplateSlots; ++i)
    rbT[i]->setText(Platform::ToQString(i < lblPQTemplateCount ? lblPQTemplateF[i].c_str() : ""));
  for (int i = ServerTemplateSlots; i < TemplateSlots; ++i) rbT[i]->setText(LocalCaption(i));
  rbT[first]->setChecked(true);
  // Called by hand because setChecked does not emit clicked.
  ShowSlot();
}

QString TFPQTemplate::LocalCaption(int slot) const {
  const TPQTemplate* t = Editor.Template(slot);
  return t != nullptr ? Platform::ToQString(t->GetName()) : m_sUnused;
}

// Gives -1 when no button is checked; the handlers test for this before they change a slot.
int TFPQTemplate::SelectedSlot() const {
  for (int i = 0; i < TemplateSlots; ++i)
    if (rbT[i]->isChecked()) return i;
  return -1;
}

// An empty slot clears the list and disables export, delete and rename. Import stays enabled,
// since an empty slot is a place to import into. Only local slots can be renamed.
void TFPQTemplate::ShowSlot() {
  const int slot = SelectedSlot();
  const TPQTemplate* t = Editor.Template(slot);
  lbQueue->clear();
  sOnlyRmd->setVisible(t != nullptr && t->OnlyRmd != 0);
  bnExport->setEnabled(t != nullptr);
  bnDelete->setEnabled(t != nullptr);
  bnRename->setEnabled(t != nullptr && Editor.IsLocal(slot));
  if (t == nullptr) return;
  std::vector<TString> lines;
  t->FillList(lines);
  for (const TString& line : lines) lbQueue->addItem(Platform::ToQString(line.c_str()));
}

void TFPQTemplate::UpdateSend() { bnSend->setEnabled(!Editor.SameAsServer()); }

void TFPQTemplate::bnImportClick() {
  const int slot = SelectedSlot();
  // Without a queue under edit there is nothing to import.
  if (slot < 0 || m_pEditor->Editor.Edited() == nullptr) return;
  if (!Editor.Import(slot, *m_pEditor->Editor.Edited(), m_pEditor->Editor.OnlyRmd(),
                     Platform::FromQString(m_sTmplName)))
    return;
  // Only local captions follow the template; the server slots keep their table texts.
  if (Editor.IsLocal(slot)) rbT[slot]->setText(LocalCaption(slot));
  UpdateSend();
  ShowSlot();
}

void TFPQTemplate::bnExportClick() {
  const int slot = SelectedSlot();
  if (slot < 0 || !Editor.Export(slot, m_pEditor->Editor)) return;
  // The export changed the queue editor's data, so its check box, list and send button are brought
  // up to date. The templates are untouched, so this dialog needs no update.
  m_pEditor->chOnlyRmd->setChecked(m_pEditor->Editor.OnlyRmd());
  m_pEditor->RefreshQueueList();
  m_pEditor->UpdateSendButton();
}

void TFPQTemplate::bnDeleteClick() {
  const int slot = SelectedSlot();
  if (slot < 0 || !Editor.Delete(slot)) return;
  if (Editor.IsLocal(slot)) rbT[slot]->setText(m_sUnused);
  UpdateSend();
  ShowSlot();
}

// The search starts at the first local slot, so a checked server slot leaves slot at -1 and
// nothing happens.
void TFPQTemplate::bnRenameClick() {
  int slot = -1;
  for (int i = ServerTemplateSlots; i < TemplateSlots && slot < 0; ++i)
    if (rbT[i]->isChecked()) slot = i;
  if (slot < 0 || Editor.Template(slot) == nullptr) return;
  bool ok = false;
  // Lives until the handler returns and so spans the input box.
  const Platform::TModalScope modal;
  const QString name =
      QInputDialog::getText(this, windowTitle(), QString(), QLineEdit::Normal, rbT[slot]->text(), &ok).left(19);
  if (!ok) return;
  Editor.Rename(slot, Platform::FromQString(name));
  // Reads the name back from the template, so the caption shows what was stored and not what was
  // typed.
  rbT[slot]->setText(LocalCaption(slot));
}

// The answer of Send becomes the button's state: true leaves it enabled, false disables it.
void TFPQTemplate::bnSendClick() { bnSend->setEnabled(Editor.Send()); }

}  // namespace Game
