// The task templates window: the player's eight transport task templates as
// radio buttons, a drawn summary of the selected one, and buttons that import
// the transport task of the fleet task page's selected waypoint into the slot,
// empty it or rename it. It works on the own player's slots directly and lives
// for one showing; once the game it was opened in has closed it changes
// nothing.
#pragma once
#include <QDialog>
#include <cstdint>
#include <functional>

#include "client/model/players/players/tasktemplate.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace Game {

class TSelfPlayer;
class TTransportTask;

class TFTaskTempl : public QDialog {
 public:
  // transport: the transport task of the task page's selected waypoint, or
  // null when the page shows none.
  TFTaskTempl(QWidget* owner, TSelfPlayer* self, std::function<TTransportTask*()> transport);
  ~TFTaskTempl() override;

  void LoadTexts();
  void FormCreate();
  void rbClick(QRadioButton* sender);
  void bnImportClick();
  void bnDeleteClick();
  void bnRenameClick();

  QGroupBox* gbTemplates = nullptr;
  QRadioButton* rbT[8] = {};
  QPushButton *bnImport = nullptr, *bnDelete = nullptr, *bnRename = nullptr, *bnExit = nullptr;
  QLabel* sDuration = nullptr;
  QLabel* vTaskInfo = nullptr;

  // Asks for a new name (OK true); the window's stand-in for the rename dialog,
  // which refuses an empty name.
  std::function<bool(QWidget* owner, const QString& caption, QString& name)> AskName;

 private:
  int SelectedSlot() const;
  // The own player while the game the window was opened in is open, else null.
  TSelfPlayer* Self() const;
  void DrawSummary(const TTaskTemplate* record);
  static void MarkDatabaseChanged();

  TSelfPlayer* m_pSelf;
  uint32_t m_Game;
  std::function<TTransportTask*()> m_Transport;
  QString m_sUnused;
  QString m_sTmplName;
};

}  // namespace Game
