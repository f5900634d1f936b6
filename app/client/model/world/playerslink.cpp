/*
 * Connects the players model and the world in both directions without either owning the other. In
 * one direction a single view object answers the world's questions from the current player state;
 * in the other, the link class passes the players model's requests to the object database. Both
 * look up their global state at the time of each call, so installing does not depend on players or
 * a database existing yet, and either may be replaced later.
 */
#include "client/model/world/playerslink.h"

#include <cstdio>

#include "client/model/players/designs/playertechnology.h"
#include "client/model/players/players/players.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objects.h"

namespace Game {

namespace {

// Holds no data of its own. Questions about a numbered player go through Find, those about the own
// player through SelfPlayer, and each has a fallback for when there is none.
class TPlayersView : public TWorldPlayers {
 public:
  uint8_t SelfNumber() const override {
    // 0 doubles as the answer for no own player, so callers must not take an owner of 0 for the
    // own player.
    return PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Number : 0;
  }
  bool Exists(uint8_t player) const override { return Find(player) != nullptr; }
  TString Name(uint8_t player) const override {
    const TPlayer* p = Find(player);
    return p != nullptr ? TString(p->RaceName) : TString();
  }
  int8_t Relation(uint8_t player) const override {
    const TPlayer* p = Find(player);
    return p != nullptr ? p->Relation : 0;
  }
  uint8_t Flags(uint8_t player) const override {
    const TPlayer* p = Find(player);
    return p != nullptr ? p->Flags : 0;
  }
  TString DisplayName(uint8_t player, bool withNumber) const override {
    if (PlayerState().Players != nullptr) return PlayerState().Players->PlayerDisplayName(player, withNumber);
    char text[16];
    std::snprintf(text, sizeof text, "??? #%d", player);
    return TString(text);
  }
  uint32_t LastMarkerId() const override {
    return PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->LastMarkerId : 0;
  }
  void SetLastMarkerId(uint32_t id) override {
    if (PlayerState().SelfPlayer != nullptr) PlayerState().SelfPlayer->LastMarkerId = id;
  }
  uint32_t MaxMarkerId() const override {
    return PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->MaxMarkerId : 0;
  }
  void SetMaxMarkerId(uint32_t id) override {
    if (PlayerState().SelfPlayer != nullptr) PlayerState().SelfPlayer->MaxMarkerId = id;
  }
  int16_t PeriodOutScr() const override {
    return PlayerState().SelfPlayer != nullptr ? static_cast<int16_t>(PlayerState().SelfPlayer->PeriodOutScr) : 0;
  }
  TRaceNumbers SelfRace() const override {
    // Without an own player the race goes back with the values it was constructed with.
    TRaceNumbers race;
    if (PlayerState().SelfPlayer != nullptr) {
      race.NColonistYTo1Resource = PlayerState().SelfPlayer->NColonistYTo1Resource;
      race.NResourceYFrom10Factory = PlayerState().SelfPlayer->NResourceYFrom10Factory;
      race.NFactoryWork10000 = PlayerState().SelfPlayer->NFactoryWork10000;
    }
    return race;
  }

 private:
  static const TPlayer* Find(uint8_t player) {
    return PlayerState().Players != nullptr ? PlayerState().Players->Player(player) : nullptr;
  }
};

// Static storage keeps the object alive for as long as the installed pointer to it can be used.
TPlayersView g_View;

}  // namespace

void InstallPlayersLink() {
  SetWorldPlayers(&g_View);
  // The lambda captures nothing and checks for the database when it runs, so it stays valid when
  // the database is created or removed after installation.
  PlayerState().UpdateTerraformPotential = [] {
    if (World().ObjectDatabase != nullptr) World().ObjectDatabase->UpdateTerraformPotential();
  };
}

void RemovePlayersLink() {
  // Both hooks set by InstallPlayersLink are taken back, leaving null in their place.
  SetWorldPlayers(nullptr);
  PlayerState().UpdateTerraformPotential = nullptr;
}

void TPlayersWorldLink::DropPlayerObjects(uint8_t player) {
  if (World().ObjectDatabase != nullptr) World().ObjectDatabase->DropPlayerObjects(player);
}

void TPlayersWorldLink::DropDesign(uint8_t design, uint8_t player) {
  if (World().ObjectDatabase != nullptr) World().ObjectDatabase->DropDesign(design, player);
}

bool TPlayersWorldLink::ReplaceDesign(uint8_t oldDesign, uint8_t newDesign, uint8_t player, uint8_t type) {
  // False also covers having no database, so a caller cannot tell that case from a replacement
  // that did not happen.
  return World().ObjectDatabase != nullptr && World().ObjectDatabase->ReplaceDesign(oldDesign, newDesign, player, type);
}

void TPlayersWorldLink::RefreshNeighbourFlags() {
  if (World().ObjectDatabase != nullptr) World().ObjectDatabase->RefreshNeighbourFlags();
}

bool TPlayersWorldLink::ObjectName(const uint8_t key[8], TString& name) {
  TObjectKey k;
  // The 8 key bytes are two little-endian 32-bit words, the object word first and the name id
  // after it. Name is left untouched when no object has that key.
  k.Word = GetLE32(key);
  k.IdName = GetLE32(key + 4);
  const TListObject* object = FindObject(k);
  if (object == nullptr) return false;
  name = object->GetName();
  return true;
}

}  // namespace Game
