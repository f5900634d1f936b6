// The objects that stand at exactly the same map point share one neighbour list:
// it tells the star map who is at the point (the who-is-here flags), gives one
// combined ship count, and orders the objects for the neighbours page and the
// object menu. A list always holds at least two objects; every object of a list
// points to it through its Neighbours field. The list owns its nodes; the
// objects belong to their sector, and the list is deleted when it dissolves.
//
// Who-is-here flags (wh... below): a visible fleet of the self player, of an
// allied player, of any other player, of a hostile one, and a battle.
#pragma once
#include <cstdint>
#include <vector>

#include "client/model/world/base/worldstate.h"

namespace Game {

class TListObject;

class TNeighbours {
 public:
  TNeighbours() = default;
  TNeighbours(const TNeighbours&) = delete;
  TNeighbours& operator=(const TNeighbours&) = delete;

  void Add(TListObject* object);
  // Takes an object out; true when the caller must delete the list (fewer than
  // two objects remain). With reset the flags are cleared outright.
  bool Remove(TListObject* object, bool reset);
  // Recomputes the flags when the object is the list's first node.
  void RefreshFlags(const TListObject* object);
  // The objects in neighbour order.
  std::vector<TListObject*> GetSortedObjects() const;
  // The object after the given one in neighbour order (owner 0: any; else the
  // next of that owner, wrapping to the given object itself); null when the
  // object is not in the list.
  TListObject* NextObject(const TListObject* object, uint8_t owner) const;
  int32_t CountShips() const;
  // The objects, the most recently added first.
  const std::vector<TListObject*>& Objects() const { return m_Objects; }
  bool HoldsPlanet() const;
  // The first planet of the list in neighbour order, or null.
  TListObject* FirstPlanet() const;

  uint8_t Flags = 0;  // wh... bits

 private:
  std::vector<TListObject*> m_Objects;  // front = head node
};

// The who-is-here bits: which kinds of owner a shared point holds (also the
// owner classes of the minefield filter).
enum : uint8_t {
  whSelf = 0x01,
  whAllied = 0x02,
  whOther = 0x04,
  whHostile = 0x08,
  whOwners = 0x0F,  // the four owner bits
  whBattle = 0x10,  // a battle is at the point
};

// A fleet's who-is-here bit (0 when hidden).
uint8_t WhoIsHere(const TListObject* object);
// True when a comes before b in neighbour order.
bool CompareNeighbourObjects(const TListObject* a, const TListObject* b);
// The newcomer has just been placed at the point of the object there.
void JoinNeighbours(TListObject* atPoint, TListObject* newcomer);
// Takes an object out of its list (dissolving it when needed) and notifies the
// main window when the selection or the focus stood in that list.
void LeaveNeighbours(TListObject* object);
// The object is being destroyed: out of its list with the flags reset, no notice.
void DestroyNeighbourLink(TListObject* object);

}  // namespace Game
