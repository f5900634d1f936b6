// A production queue: the ordered list of what a planet builds, first item
// first (at most 250 items). The server owns the queue; the client mirrors it in
// the planet's building, lets the player edit copies of it, estimates their
// completion times and sends the differences back. Production templates are
// queues too.
//
// Stored queue: u8 Count, then Count 60-byte items in queue order.
//
// AddItem, SetItemCount, Estimate and SendChanges work for the planet their
// caller hands them, its building and the own player (SelfPlayer).
#pragma once
#include <cstdint>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/model/players/production/productionqueueitem.h"

namespace Game {

class TProductionPlanet;
class TProductionQueueItem;

constexpr uint8_t MaxQueueItems = 250;

// The choices AddItem asks the player for. The game dialogs install the real
// ones; without them every question counts as cancelled.
class TProductionPickers {
 public:
  virtual ~TProductionPickers() = default;
  // The target planet of an entry: starts at planetId, answers the chosen one;
  // false when the player cancelled.
  virtual bool PickTargetPlanet(const char* caption, uint32_t& planetId) = 0;
  // A design alias letter ('A'..'Z', 255 none); false when cancelled.
  virtual bool PickAliasLetter(const char* caption, uint8_t& letter) = 0;
  // The item a new entry goes after once a dialog has closed: the editor's
  // selection at that moment.
  virtual TProductionQueueItem* InsertAfterNow(TProductionQueueItem* before) { return before; }
};
void SetProductionPickers(TProductionPickers* pickers);
TProductionPickers* ProductionPickers();

// AddItem results.
enum : int {
  aiCancelled = -1,
  aiRefused = 0,
  aiLimitReached = 1,
  aiAdded = 2,
};

class TProductionQueue {
 public:
  TProductionQueue() = default;
  TProductionQueue(const TProductionQueue& other);
  TProductionQueue& operator=(const TProductionQueue&) = delete;
  virtual ~TProductionQueue();

  void Save(TByteWriter& out) const;
  // Appends the stored items; false at the first short read, the list then
  // holding the items read so far.
  bool Load(TByteReader& in);

  uint8_t Count() const { return m_Count; }
  TProductionQueueItem* Head() const { return m_pHead; }
  TProductionQueueItem* Item(uint32_t position) const;
  bool Contains(const TProductionQueueItem* item) const;

  TProductionQueueItem* FindItem(uint8_t id) const;
  int IndexOf(uint8_t id) const;
  void Clear();
  void RemoveAutoBuild();
  // Links an item at the end, or after another (at the head when that one is
  // null or not in the queue); the queue takes the item.
  void Append(TProductionQueueItem* item);
  void Insert(TProductionQueueItem* item, TProductionQueueItem* after);
  void DeleteItem(TProductionQueueItem* item);
  void MoveUp(TProductionQueueItem* item);
  void MoveDown(TProductionQueueItem* item);
  void MoveToTop(TProductionQueueItem* item);
  void MoveToBottom(TProductionQueueItem* item);
  // Replaces the auto-build items by copies of the template's items.
  void ApplyTemplate(const TProductionQueue& tmpl);
  // Runs the estimate, then lists the items in order for a list drawn by its owner.
  void FillList(const TProductionPlanet& planet, std::vector<TProductionQueueItem*>& lines, bool onlyRemainder);
  // Same Count and the items agree pairwise in Id, Remaining and Total.
  bool Equals(const TProductionQueue& other) const;
  bool IsHeadPercentItem() const;
  int CountSameKind(const TProductionQueueItem* item) const;
  int MaxTerraformCount(const TProductionQueueItem* item, uint16_t mask) const;
  bool NoBetterScanner(uint8_t index) const;

  // Links a new item after insertAfter (at the head when it is null or not in
  // the queue) within the limits of the planet; answers aiAdded, aiLimitReached,
  // aiRefused (the caller keeps and frees the item) or aiCancelled (likewise).
  int AddItem(const TProductionPlanet& planet, TProductionQueueItem* item, TProductionQueueItem* insertAfter);
  // Changes an item's count within the planet's limits: 2 done (or nothing to
  // do), 1 done and the limit reached, 0 refused.
  int SetItemCount(const TProductionPlanet& planet, TProductionQueueItem* item, int16_t change);
  // Fills Time1 and Time2 of the items (of the first only with firstOnly).
  void Estimate(const TProductionPlanet& planet, bool onlyRemainder, bool firstOnly);
  // Sends, as one planet command for the planet, the fewest operations that
  // turn this queue (the server's copy the editor started from) into the edited
  // one; false when commands may not be sent now. Items the server finished
  // meanwhile whose count the player raised become new items of the edited queue.
  bool SendChanges(const TProductionPlanet& planet, TProductionQueue& edited) const;

 protected:
  TProductionQueueItem* Predecessor(const TProductionQueueItem* item, bool& found) const;
  void Unlink(TProductionQueueItem* item);

  uint8_t m_Count = 0;
  TProductionQueueItem* m_pHead = nullptr;
};

}  // namespace Game
