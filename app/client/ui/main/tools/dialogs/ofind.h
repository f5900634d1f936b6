// The find dialog: finds a map object by kind, owner race and name (or number
// after "#") and hands it to the main window, which makes it the map focus.
// Each search that finds something closes the dialog; the next search with
// the same text goes on after the object found last, so repeating Find walks
// through all matching objects. It refills its race list when players come,
// go or change their names or language.
// Created once at start and kept until the program ends.
#pragma once
#include <QDialog>
#include <QString>
#include <cstdint>
#include <string>

#include "client/model/world/core/heldobject.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Game {

class TListObject;

class TFFind : public QDialog {
  Q_OBJECT

 public:
  explicit TFFind(QWidget* owner = nullptr);

  void FormCreate();
  // Race row and label hidden for planets, wormholes and battles.
  void cbObjectChange();
  // One row per present player; the selection kept (or the own player's).
  void FillRaceList();
  void bnFindClick();

  // The kind, race and text a search uses, as the controls give them.
  uint8_t SearchKind() const;
  uint8_t SearchRace() const;
  std::string SearchText() const;

  QComboBox* cbObject = nullptr;
  QComboBox* cbRace = nullptr;
  QLineEdit* eName = nullptr;
  QPushButton* bnFind = nullptr;
  QPushButton* bnCancel = nullptr;
  QLabel *sObject = nullptr, *sRace = nullptr, *sName = nullptr;
  QString NotFound;
  // The object the last search found (null: none); valid until the model changes.
  TListObject* Found = nullptr;
  // The same by key: the caller looks it up again once the dialog's loop has
  // ended (the game goes on meanwhile).
  THeldObject FoundObject;
  // How many times the not-found message was shown.
  int NotFoundShown = 0;
};

}  // namespace Game
