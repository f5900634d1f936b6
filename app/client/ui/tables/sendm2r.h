// The dialog that shares the marker being edited in the marker panel with
// other races: a check list of every other race, sorted by name, with the
// count of chosen ones; Send queues the marker's share command with the
// chosen players in list order.
#pragma once
#include <QDialog>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "client/model/world/core/heldobject.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace Game {

class TMarker;

// The list's logic: one entry per other race, sorted by display name.
class TSendM2RChoice {
 public:
  struct TEntry {
    std::string Name;
    uint8_t Player = 0;
    bool Chosen = false;
  };
  // Every existing player but the own one.
  void Fill();
  // Flips the chosen flag of the entry; false for an index outside the list.
  bool Toggle(int index);
  // The players chosen, in list order.
  std::vector<uint8_t> ChosenPlayers() const;
  QString TotalText() const;
  int Chosen() const { return m_nChosen; }
  int Total() const { return m_nTotal; }
  const std::vector<TEntry>& Entries() const { return m_Entries; }

 private:
  std::vector<TEntry> m_Entries;
  int32_t m_nTotal = 0;
  int32_t m_nChosen = 0;
};

class TFSendM2R : public QDialog {
 public:
  explicit TFSendM2R(QWidget* owner);

  void LoadTexts();
  void FormShow();
  // A press left of the text (on the check image) flips the item.
  void lbRaceMouseDown(int x, int y);
  void bnSendClick();
  // The marker the dialog sends (the edited one when it opened).
  void HoldMarker(const TMarker* marker);

  QListWidget* lbRace = nullptr;
  QLabel* vTotalInfo = nullptr;
  QPushButton* bnSend = nullptr;
  QPushButton* bnExit = nullptr;
  TSendM2RChoice Choice;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Refresh();
  THeldObject m_Marker;
};

// Shows the dialog for the edited marker, its top-left corner at the screen point.
void ShowSendMarkerDialog(QWidget* owner, const QPoint& topLeft);

}  // namespace Game
