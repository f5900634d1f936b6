/*
 * Searches the object database for what the controls describe and keeps the hit for the caller.
 * The constructor builds the widgets, then FormCreate gives them captions and fills the kind list.
 * FillRaceList is left to the owner, and until it has run SearchRace falls back on the player's
 * own number. bnFindClick combines SearchKind, SearchRace and SearchText into one lookup and
 * closes the dialog with 1 only on a hit.
 */
#include "client/ui/main/tools/dialogs/ofind.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "client/foundation/base/notifykinds.h"
#include "client/foundation/base/tstring.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/objects.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {
// The kinds in the list's order.
constexpr uint8_t kKinds[] = {otFleet,    otPlanet, otMineField, otMineralPacket,
                              otWormhole, otDebris, otMarker,    otBattle};
}  // namespace

TFFind::TFFind(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint) {
  setObjectName("FFind");
  setFixedSize(283, 167);
  sObject = new QLabel(this);
  sObject->setObjectName("sObject");
  sObject->setGeometry(12, 12, 80, 22);
  cbObject = new QComboBox(this);
  cbObject->setObjectName("cbObject");
  cbObject->setGeometry(96, 12, 175, 22);
  sRace = new QLabel(this);
  sRace->setObjectName("sRace");
  sRace->setGeometry(12, 44, 80, 22);
  cbRace = new QComboBox(this);
  cbRace->setObjectName("cbRace");
  cbRace->setGeometry(96, 44, 175, 22);
  sName = new QLabel(this);
  sName->setObjectName("sName");
  sName->setGeometry(12, 76, 80, 22);
  eName = new QLineEdit(this);
  eName->setObjectName("eName");
  eName->setGeometry(96, 76, 175, 22);
  bnFind = new QPushButton(this);
  bnFind->setObjectName("bnFind");
  bnFind->setGeometry(96, 124, 84, 26);
  bnFind->setDefault(true);
  bnFind->setAutoDefault(true);
  bnCancel = new QPushButton(this);
  bnCancel->setObjectName("bnCancel");
  bnCancel->setGeometry(187, 124, 84, 26);
  // Captions are shown literally, even if a text looks like markup.
  for (QLabel* l : {sObject, sRace, sName}) l->setTextFormat(Qt::PlainText);
  connect(bnFind, &QPushButton::clicked, this, [this] { bnFindClick(); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(cbObject, &QComboBox::currentIndexChanged, this, [this] { cbObjectChange(); });
  // This must come after the widgets and connections: it captions them, and filling cbObject
  // already fires currentIndexChanged.
  FormCreate();
  eName->setFocus();
}

void TFFind::FormCreate() {
  setProperty("HelpContext", 508);
  setWindowTitle(Platform::ControlText("FFind", "Caption"));
  NotFound = Platform::ControlText("FFind", "NotFound");
  for (QWidget* w : std::vector<QWidget*>{sObject, sRace, sName, bnFind, bnCancel})
    Platform::SetControlCaption(w, Platform::ControlText("FFind", w->objectName().toLatin1().constData()));
  cbObject->clear();
  // The kind travels as item data, so the order of the rows is free to differ from the numeric
  // order of the kinds.
  for (uint8_t kind : kKinds) cbObject->addItem(Platform::ToQString(lblObjectTypeF[kind].c_str()), kind);
  cbObject->setCurrentIndex(0);
  // setCurrentIndex signals only a change, and row 0 may be current already, so the race row is
  // brought up to date explicitly.
  cbObjectChange();
}

void TFFind::cbObjectChange() {
  const uint8_t kind = SearchKind();
  // Hiding the row does not clear it: for planets and wormholes SearchRace still returns the
  // selected number, while for battles it returns 0.
  const bool raceless = kind == otPlanet || kind == otWormhole || kind == otBattle;
  sRace->setVisible(!raceless);
  cbRace->setVisible(!raceless);
}

void TFFind::FillRaceList() {
  // The selection is remembered by player number, not by row, because rows shift when players come
  // or go. With nothing selected yet the own player is used.
  const int before = cbRace->currentIndex() >= 0 ? cbRace->currentData().toInt() : PlayerState().SelfNumber;
  cbRace->clear();
  std::vector<TPlayerName> names;
  if (PlayerState().Players != nullptr) PlayerState().Players->FillNameList(names);
  // Names from the server are plain text in the list.
  for (const TPlayerName& n : names) cbRace->addItem(Platform::ToQString(n.Text.c_str()), n.Number);
  const int again = cbRace->findData(before);
  // If the remembered player is gone the first row is taken; an empty list gets -1, which
  // SearchRace answers with the own number.
  cbRace->setCurrentIndex(again >= 0 ? again : (cbRace->count() > 0 ? 0 : -1));
}

uint8_t TFFind::SearchKind() const {
  const int index = cbObject->currentIndex();
  // The index is -1 while the list is being cleared, and the change signal can arrive just then;
  // otFleet stands in for it.
  return static_cast<uint8_t>(index >= 0 ? cbObject->itemData(index).toInt() : static_cast<int>(otFleet));
}

uint8_t TFFind::SearchRace() const {
  if (SearchKind() == otBattle) return 0;
  if (cbRace->currentIndex() < 0) return PlayerState().SelfNumber;
  const int number = cbRace->currentData().toInt();
  // The result has to fit a byte and 255 is not passed on: 254 stays 254, while 255 and above
  // become 0.
  return number >= 255 ? 0 : static_cast<uint8_t>(number);
}

std::string TFFind::SearchText() const {
  TString text(Platform::FromQString(eName->text()).c_str());
  std::string s = text.c_str();
  const size_t first = s.find_first_not_of(' ');
  // Only outer blanks go: in "  Sol 3 " first is 2 and the last character is at 6, so 5 characters
  // remain, "Sol 3". Text of blanks alone gives an empty string instead of a substr beyond the
  // end, which would throw.
  s = first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(' ') - first + 1);
  TString upper(s.c_str());
  upper.ToUpper();
  return upper.c_str();
}

void TFFind::bnFindClick() {
  // Focus returns to the name before the early return, so the player can type on whatever the
  // outcome.
  eName->setFocus();
  if (!(Server().UniverseState & usLoaded) || eName->text().isEmpty() || World().ObjectDatabase == nullptr) return;
  TListObject* object = World().ObjectDatabase->FindByName(SearchText().c_str(), SearchKind(), SearchRace());
  // Found and FoundObject are written only on a hit, so it is the result 1 that tells the caller
  // they belong to this search.
  if (object != nullptr) {
    Found = object;
    FoundObject = THeldObject(object);
    done(1);
    return;
  }
  ++NotFoundShown;
  Platform::TellPlayer(this, Platform::ToQString(lblCommonF[0].c_str()), NotFound);
}

}  // namespace Game
