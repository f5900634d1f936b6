// The queue templates window: eight template slots (six kept by the server,
// two local), the selected slot's items, and the buttons that take the queue
// editor's auto-build items into a slot, put a slot into the editor's queue,
// delete and rename slots and send the changed server slots. The queue editor
// creates it for one showing.
#pragma once
#include <QDialog>

#include "client/ui/dialogs/production/pqtempldata.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace Game {

class TFProductQueue;

class TFPQTemplate : public QDialog {
  Q_OBJECT

 public:
  explicit TFPQTemplate(TFProductQueue* editor);

  int SelectedSlot() const;
  void ShowSlot();
  void bnImportClick();
  void bnExportClick();
  void bnDeleteClick();
  void bnRenameClick();
  void bnSendClick();
  void UpdateSend();

  QGroupBox* gbTemplates;
  QRadioButton* rbT[TemplateSlots];
  QListWidget* lbQueue;
  QLabel* sOnlyRmd;
  QPushButton *bnImport, *bnExport, *bnDelete, *bnRename, *bnSend, *bnExit;
  QString m_sUnused, m_sTmplName;
  TTemplateEditor Editor;

 private:
  QString LocalCaption(int slot) const;
  TFProductQueue* m_pEditor;
};

}  // namespace Game
