// What the production queue editor does, without a screen: the planet being
// edited with the server's copy of its queue and the player's working copy,
// the change bits that enable Send, every edit (add with merging and the 250
// cap, remove, move, clear, the only-leftover switch), what Send queues, when a
// server refresh may replace the copies, and how a queue line, the selected
// item's panel and the tree's cost panel are filled (the planet status panel
// shows the model's planet read-outs, planetreadout.h).
//
// Build tree node data (as the tree filler writes it): byte 0 the list (1
// automatic build), byte 1 the section, byte 2 the category (255 a design),
// byte 3 the index or design number (255 a heading).
//
// Queue lines: line 0 carries no item (the top of the queue); line n >= 1 the
// n-th item of the working copy.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/model/players/production/productionqueue.h"

namespace Game {

class TProductionPlanet;

// The keys held with Add and Remove.
enum : uint8_t { qkShift = 1, qkCtrl = 2 };
// m_Changes bits.
enum : uint32_t { chQueue = 1, chOnlyRmd = 2 };
// The most items an edited queue takes.
constexpr int MaxEditedItems = 250;

constexpr uint8_t NodeList(uint32_t data) { return static_cast<uint8_t>(data); }
constexpr uint8_t NodeCategory(uint32_t data) { return static_cast<uint8_t>(data >> 16); }
constexpr uint8_t NodeIndex(uint32_t data) { return static_cast<uint8_t>(data >> 24); }
constexpr uint32_t NodeData(uint8_t list, uint8_t section, uint8_t category, uint8_t index) {
  return static_cast<uint32_t>(list) | static_cast<uint32_t>(section) << 8 | static_cast<uint32_t>(category) << 16 |
         static_cast<uint32_t>(index) << 24;
}

// What an Add did and what the window does next.
struct TQueueAdd {
  bool Done = false;        // the queue changed
  bool RemoveNode = false;  // the kind can no longer be added
  bool RefillTree = false;  // a scanner whose group had other members
  int SelectLine = -1;      // the line to select (-1: keep)
};

// The status colour of a queue line by its completion estimate.
enum class TLineStatus : uint8_t { None, AutoBuild, Green, Navy, Black, Maroon };

// The texts of one queue line.
struct TLineTexts {
  std::string Name;
  std::string Count;  // drawn right-aligned first; empty: none
  bool BoldItalic = false;
  bool Drawn = true;  // a missing technology draws nothing
};

// The selected item's panel.
struct TItemInfo {
  bool Visible = false;
  std::string Values[4];
  std::string Caption;
  std::string Hint;
};

// The tree's cost panel.
struct TTreeCost {
  bool Visible = false;
  int16_t Cost[4] = {};
};

class TQueueEditor {
 public:
  // Takes the planet: false, keeping everything, when there is none or it has
  // no building record; otherwise both copies are made anew, the switch follows
  // the planet's flag and nothing is pending.
  bool Load(TProductionPlanet* planet);
  // Drops both copies and the planet (the window closed): the window outlives
  // the game, whose closing frees the planet.
  void Close();

  TProductionPlanet* Planet() const { return m_pPlanet; }
  TProductionQueue* Edited() const { return m_pEdited.get(); }
  TProductionQueue* ServerCopy() const { return m_pServerCopy.get(); }
  uint32_t Changes() const { return m_Changes; }
  bool SendEnabled() const { return m_Changes != 0; }
  bool OnlyRmd() const { return m_OnlyRmd; }

  // Runs the estimate and answers the lines: line 0 null, then the items.
  const std::vector<TProductionQueueItem*>& RefreshLines();
  const std::vector<TProductionQueueItem*>& Lines() const { return m_Lines; }
  TProductionQueueItem* LineItem(int line) const;
  int LineOf(const TProductionQueueItem* item) const;

  // Add of the node with the keys held, after the selected line.
  // ancestorsBranch: some node from the selected node towards the root has a
  // parent with more than one child (the scanner rule refills the tree then).
  TQueueAdd Add(uint32_t nodeData, int selectedLine, uint8_t keys, bool ancestorsBranch = false);
  // Remove on the selected line with the keys held; answers whether the
  // queue changed. refill: the tree may lack the item's node now (treeHas
  // answers whether the tree holds a node with the given data).
  bool Remove(int line, uint8_t keys, bool& refill, bool (*treeHas)(uint32_t data, void* context) = nullptr,
              void* context = nullptr);
  enum TMove { mvTop, mvUp, mvDown, mvBottom };
  // Answers the moved item's new line, or -1 when nothing moved.
  int Move(int line, TMove how);
  bool ClearAutoBuild();
  bool ClearAll();
  // Applies a template to the working copy (the templates window's Export).
  void ApplyTemplate(const TProductionQueue& tmpl, bool onlyRmd);
  void SetOnlyRmd(bool on);
  void UpdateChanges();

  // What Send did.
  struct TSendResult {
    bool Close = false;      // the planet has no building record
    bool Blocked = false;    // commands may not be sent now: nothing changed
    bool QueueSent = false;  // the waiting label goes up
  };
  TSendResult Send();

  // A server notification of the planet's queue (kind 0, sub-kind 7 or 8):
  // true when it is taken (nothing pending), the copies then reloaded.
  bool AcceptRefresh(uint32_t planetId);

  // Display.
  static TLineStatus LineStatus(const TProductionQueueItem& item, uint32_t yearLength);
  TLineTexts LineTexts(const TProductionQueueItem& item, const std::string& dirDisable) const;
  static bool ItemCost(const TProductionQueueItem& item, int16_t cost[4]);
  static TItemInfo ItemInfo(const TProductionQueueItem* item, const std::string& complete, const std::string& realTime);
  static TTreeCost TreeCost(uint32_t nodeData);

  // Above 0 while the model's add operation runs (it may show a sub-dialog).
  int AddInProgress() const { return m_AddInProgress; }

 private:
  int m_AddInProgress = 0;
  TProductionPlanet* m_pPlanet = nullptr;
  std::unique_ptr<TProductionQueue> m_pEdited;
  std::unique_ptr<TProductionQueue> m_pServerCopy;
  std::vector<TProductionQueueItem*> m_Lines{nullptr};
  uint32_t m_Changes = 0;
  bool m_OnlyRmd = false;
};

}  // namespace Game
