// The repair dialog after a crash: explains what happened and offers to restore
// the current server's database from its backup copy, delete the received-message
// cache, delete the database, and (independently) delete the outgoing-command
// cache. Shown once, modally, by the start-up settings load before any other window.
#pragma once
#include <QDialog>
#include <cstdint>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace Game {

class TFRepairFiles : public QDialog {
  Q_OBJECT

 public:
  // Delete acts through clearFiles (the game session's ClearServerFiles, which
  // this layer cannot see); an empty one only closes the dialog.
  using TClearFiles = std::function<void(uint16_t flags)>;
  explicit TFRepairFiles(QWidget* owner = nullptr, TClearFiles clearFiles = {});

  // The flags the checked boxes give ClearServerFiles: 1 restore from backup,
  // 8 delete the database, 2 delete the received-message cache, 4 delete the
  // outgoing-command cache.
  uint16_t Flags() const;

  int HelpContext() const { return m_HelpContext; }

  QCheckBox* chDelCacheI;
  QCheckBox* chDelOrvane;
  QCheckBox* chFromBack;
  QPushButton* bnContinue;
  QPushButton* bnDelete;
  QFrame* Panel1;
  QLabel* sMsg;
  QCheckBox* chDelCacheO;

 private:
  void FormCreate();
  // At most one of chFromBack, chDelCacheI and chDelOrvane is checked; while one
  // is, the other two cannot be clicked.
  void chFromBackClick();
  void chDelCacheIClick();
  void chDelOrvaneClick();
  void bnDeleteClick();
  void ExclusiveClick(QCheckBox* clicked, QCheckBox* other1, QCheckBox* other2);

  int m_HelpContext = 0;
  TClearFiles m_ClearFiles;
};

}  // namespace Game
