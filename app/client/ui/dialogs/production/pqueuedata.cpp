/*
 * Keeps two copies of a planet's production queue, the player's working one and the server's, and
 * derives the list lines and the pending-change bits from them. Load has to succeed before edits
 * take effect; an edit then alters the working copy, rebuilds the lines and compares the copies
 * again. The lines are raw pointers to the working copy's items, so they must be rebuilt after
 * each edit or load. Send queues commands for the bits that are set, and a server refresh is taken
 * only while none are. The display functions turn an item into texts, a status and costs without
 * changing the queue.
 */
#include "client/ui/dialogs/production/pqueuedata.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/net/commandsink.h"
#include "client/foundation/text/gametime.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/production/productionplanet.h"
#include "client/model/players/tech/basetechnology.h"
#include "client/model/players/tech/components.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/planetnames.h"
#include "client/model/world/planets/starbase.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

// Technology categories the editor treats on their own.
constexpr uint8_t kPlanetarySection = 14;
// Flag bits of a planetary entry (category 18).
constexpr uint16_t fgTwoCounts = 0x0080, fgPercent = 0x0800, fgAlias = 0x1000, fgTarget = 0x2000, fgNoCount = 0x4000;
// Entries whose node the tree may have dropped while the queue held them.
constexpr uint16_t fgLimited = 0x0760;

// Results longer than 255 bytes are cut instead of overrunning the buffer, so a very long name
// loses its tail.
std::string Format(const char* format, auto... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// Spans come as 8-bit text of the language; they are shown lower-cased.
std::string Lower(const char* text) { return Platform::FromQString(Platform::ToQString(text).toLower()); }

}  // namespace

bool TQueueEditor::Load(TProductionPlanet* planet) {
  if (planet == nullptr) return false;
  m_pPlanet = planet;
  TPlanetBuilding* building = planet->Building();
  if (building == nullptr) return false;
  // Both copies come from the same record, so they start equal and m_Changes can be cleared
  // without a comparison.
  m_pEdited = std::make_unique<TProductionQueue>(*building);
  m_pServerCopy = std::make_unique<TProductionQueue>(*building);
  m_OnlyRmd = (planet->PlanetFlags() & pfOnlyRemainder) != 0;
  m_Changes = 0;
  // The old lines still point to items of the copy just replaced, so they have to be rebuilt
  // before anything reads them.
  RefreshLines();
  return true;
}

void TQueueEditor::Close() {
  m_pPlanet = nullptr;
  // The lines go back to the lone null entry before the copies are freed, so no line is left
  // pointing to a freed item.
  m_Lines.assign(1, nullptr);
  m_pEdited.reset();
  m_pServerCopy.reset();
}

const std::vector<TProductionQueueItem*>& TQueueEditor::RefreshLines() {
  std::vector<TProductionQueueItem*> items;
  if (m_pEdited && m_pPlanet != nullptr) m_pEdited->FillList(*m_pPlanet, items, m_OnlyRmd);
  m_Lines.assign(1, nullptr);
  m_Lines.insert(m_Lines.end(), items.begin(), items.end());
  return m_Lines;
}

TProductionQueueItem* TQueueEditor::LineItem(int line) const {
  return line >= 0 && line < static_cast<int>(m_Lines.size()) ? m_Lines[line] : nullptr;
}

int TQueueEditor::LineOf(const TProductionQueueItem* item) const {
  if (item == nullptr) return -1;
  for (size_t i = 1; i < m_Lines.size(); ++i)
    if (m_Lines[i] == item) return static_cast<int>(i);
  return -1;
}

// Tries to merge with the selected item or its successor first, and only then has the model insert
// a new item. A heading, an unloaded editor or a full queue returns the default result, with Done
// false; the cap is tested before merging, so a full queue refuses that too.
TQueueAdd TQueueEditor::Add(uint32_t nodeData, int selectedLine, uint8_t keys, bool ancestorsBranch) {
  TQueueAdd result;
  if (!m_pEdited || m_pPlanet == nullptr || NodeIndex(nodeData) == 255 || m_pEdited->Count() >= MaxEditedItems)
    return result;
  // A line that no longer exists counts as the top of the queue, so the item goes in first.
  if (selectedLine < 0 || selectedLine >= static_cast<int>(m_Lines.size())) selectedLine = 0;
  TProductionQueueItem* after = LineItem(selectedLine);

  const bool design = NodeCategory(nodeData) == 255;
  const bool both = (keys & qkCtrl) && (keys & qkShift);
  auto item = std::make_unique<TProductionQueueItem>();
  item->Id = NewItemId;
  // Category 255 marks a design only in tree data; the item code carries the design flag and
  // category 0 instead.
  item->Code = MakeItemCode(design, design ? 0 : NodeCategory(nodeData), NodeIndex(nodeData), NodeList(nodeData) == 1);
  // Ctrl adds 100, Shift 10, no key 1. Both together add 1 and also skip the merge below, which
  // forces a separate item.
  const int16_t count = both ? 1 : (keys & qkCtrl) ? 100 : (keys & qkShift) ? 10 : 1;
  item->Remaining = item->Total = count;

  if (!both) {
    // With the top of the queue selected, the successor is the head, so a repeated Add there still
    // merges.
    TProductionQueueItem* next = after != nullptr ? after->Next : m_pEdited->Head();
    for (TProductionQueueItem* same : {after, next}) {
      if (same == nullptr || same->Code != item->Code) continue;
      // The count is a change, not a new total: Remove passes negative values to the same call.
      const int r = m_pEdited->SetItemCount(*m_pPlanet, same, count);
      result.RemoveNode = r != 2;
      result.Done = true;
      RefreshLines();
      // The selection moves only when the successor took the units; a merge into the selected item
      // keeps it. Contains is asked first because the count change may have dropped the item, and
      // LineOf needs the lines rebuilt above.
      if (same == next && m_pEdited->Contains(same)) result.SelectLine = LineOf(same);
      UpdateChanges();
      return result;
    }
  }

  const bool scannerRule = !design && !item->IsAutoBuild() && item->Category() == tcPlanetaryScanner && ancestorsBranch;
  // AddItem may open a modal picker, whose event loop lets other handlers run before it returns;
  // the counter tells them an insertion is under way.
  ++m_AddInProgress;
  const int r = m_pEdited->AddItem(*m_pPlanet, item.get(), after);
  --m_AddInProgress;
  if (r == aiCancelled) return result;
  if (r == aiRefused) {
    result.RemoveNode = true;
    return result;
  }
  // Ownership passes to the queue only here. On the cancelled and refused returns above, the
  // unique_ptr still holds the item and frees it.
  TProductionQueueItem* added = item.release();
  result.RemoveNode = r == aiLimitReached;
  result.Done = true;
  RefreshLines();
  // LineOf compares pointers only, so an item that is not listed leaves SelectLine at -1 and the
  // selection stays.
  if (LineOf(added) > 0) result.SelectLine = LineOf(added);
  result.RefillTree = scannerRule;
  UpdateChanges();
  return result;
}

// Works out refill before the count changes, since the change may delete the item and its kind
// could no longer be read.
bool TQueueEditor::Remove(int line, uint8_t keys, bool& refill, bool (*treeHas)(uint32_t, void*), void* context) {
  refill = false;
  TProductionQueueItem* item = LineItem(line);
  if (line < 1 || item == nullptr || !m_pEdited || m_pPlanet == nullptr) return false;
  // Ctrl wins here when both keys are held: the change is -100, unlike in Add, where both mean 1.
  const int16_t delta = (keys & qkCtrl) ? -100 : (keys & qkShift) ? -10 : -1;
  if (!item->IsAutoBuild()) {
    if (item->IsDesign()) {
      const TDesignItem* d = item->Design();
      refill = d != nullptr && !d->IsShip();
    } else if (item->Category() == tcPlanetaryScanner) {
      refill = true;
    } else {
      const TBaseTechnology* t = item->Technology();
      const bool limited = item->Category() == tcPlanetaryDefence || item->Category() == tcPlanetaryTerraforming ||
                           (t != nullptr && (t->Flags & fgLimited) != 0);
      if (limited) {
        // The key has to match what the tree filler writes for an ordinary entry, list 0 and the
        // planetary section, or treeHas would not find the node. With no treeHas the node is taken
        // as absent and the tree is refilled.
        const uint32_t data = NodeData(0, kPlanetarySection, item->Category(), item->Index());
        refill = treeHas == nullptr || !treeHas(data, context);
      }
    }
  }
  m_pEdited->SetItemCount(*m_pPlanet, item, delta);
  RefreshLines();
  UpdateChanges();
  return true;
}

int TQueueEditor::Move(int line, TMove how) {
  TProductionQueueItem* item = LineItem(line);
  if (line < 1 || item == nullptr || !m_pEdited) return -1;
  // Top and Up do nothing for the head, and Down and Bottom nothing for the last item; these
  // return -1 before the lines are touched.
  const bool head = m_pEdited->Head() == item;
  switch (how) {
    case mvTop:
      if (head) return -1;
      m_pEdited->MoveToTop(item);
      break;
    case mvUp:
      if (head) return -1;
      m_pEdited->MoveUp(item);
      break;
    case mvDown:
      if (item->Next == nullptr) return -1;
      m_pEdited->MoveDown(item);
      break;
    case mvBottom:
      if (item->Next == nullptr) return -1;
      m_pEdited->MoveToBottom(item);
      break;
  }
  RefreshLines();
  UpdateChanges();
  // The item keeps its address while its line number changes, so it is looked up in the rebuilt
  // lines.
  return LineOf(item);
}

// True means the queue held something, not that an automatic item was among it.
bool TQueueEditor::ClearAutoBuild() {
  if (!m_pEdited || m_pEdited->Count() == 0) return false;
  m_pEdited->RemoveAutoBuild();
  RefreshLines();
  UpdateChanges();
  return true;
}

bool TQueueEditor::ClearAll() {
  if (!m_pEdited || m_pEdited->Count() == 0) return false;
  m_pEdited->Clear();
  RefreshLines();
  UpdateChanges();
  return true;
}

void TQueueEditor::ApplyTemplate(const TProductionQueue& tmpl, bool onlyRmd) {
  if (!m_pEdited) return;
  m_pEdited->ApplyTemplate(tmpl);
  // SetOnlyRmd also rebuilds the lines, so it has to follow the replacement of the queue's items.
  SetOnlyRmd(onlyRmd);
  UpdateChanges();
}

void TQueueEditor::SetOnlyRmd(bool on) {
  m_OnlyRmd = on;
  const bool planetOn = m_pPlanet != nullptr && (m_pPlanet->PlanetFlags() & pfOnlyRemainder) != 0;
  // The bit follows the planet's flag, not the number of clicks: switching on and off again leaves
  // nothing pending.
  if (on != planetOn) m_Changes |= chOnlyRmd;
  else m_Changes &= ~chOnlyRmd;
  if (m_pPlanet != nullptr && m_pPlanet->Building() != nullptr) RefreshLines();
}

void TQueueEditor::UpdateChanges() {
  // Compares contents, so adding a unit and removing it again clears the bit and may disable Send.
  if (m_pEdited && m_pServerCopy && !m_pServerCopy->Equals(*m_pEdited)) m_Changes |= chQueue;
  else m_Changes &= ~chQueue;
}

TQueueEditor::TSendResult TQueueEditor::Send() {
  TSendResult result;
  if (m_pPlanet == nullptr || m_pPlanet->Building() == nullptr) {
    result.Close = true;
    return result;
  }
  if (!CanSendCommands()) {
    result.Blocked = true;
    return result;
  }
  // A change whose command could not be queued stays pending, so Send stays
  // enabled for it.
  if (m_Changes & chOnlyRmd) {
    if (TPlanetBuilding::SendOnlyRmd(*m_pPlanet, m_OnlyRmd)) {
      const uint8_t flags = m_pPlanet->PlanetFlags();
      // The flag is set locally at once, so a later SetOnlyRmd compares with the value just sent.
      m_pPlanet->SetPlanetFlags(m_OnlyRmd ? flags | pfOnlyRemainder : flags & ~pfOnlyRemainder);
      m_Changes &= ~chOnlyRmd;
    }
  }
  if ((m_Changes & chQueue) && m_pServerCopy && m_pEdited) {
    if (m_pServerCopy->SendChanges(*m_pPlanet, *m_pEdited)) {
      // The flags are read again here, because the branch above may have changed them.
      m_pPlanet->SetPlanetFlags(m_pPlanet->PlanetFlags() | pfChangesSent);
      m_Changes &= ~chQueue;
      result.QueueSent = true;
    }
  }
  return result;
}

// Pending edits win over the server, even if only the switch differs. When the refresh is taken,
// Load replaces both copies, so item pointers held from before are stale.
bool TQueueEditor::AcceptRefresh(uint32_t planetId) {
  if (m_pPlanet == nullptr || m_pPlanet->PlanetId() != planetId || m_Changes != 0) return false;
  Load(m_pPlanet);
  return true;
}

// ---------------------------------------------------------------------------
// Display

TLineStatus TQueueEditor::LineStatus(const TProductionQueueItem& item, uint32_t yearLength) {
  if (item.IsAutoBuild()) return TLineStatus::AutoBuild;
  // Widened to 64 bits so that 100 * y below cannot overflow.
  const uint64_t y = yearLength;
  // The tests run from soonest to latest. With a year of 10, times 6 and 8 give Green, 6 and 15
  // Navy, 40 and 60 Black, and a Time1 of 1000 Maroon.
  if (item.Time2 <= y) return TLineStatus::Green;
  if (item.Time1 <= y) return TLineStatus::Navy;
  if (item.Time1 < 100 * y) return TLineStatus::Black;
  return TLineStatus::Maroon;
}

TLineTexts TQueueEditor::LineTexts(const TProductionQueueItem& item, const std::string& dirDisable) const {
  TLineTexts texts;
  if (item.IsDesign()) {
    const TDesignItem* design = item.Design();
    texts.Count = Format(" %d", item.Remaining);
    texts.Name = design != nullptr ? design->Name.c_str() : "???";
    return texts;
  }
  const TBaseTechnology* t = item.Technology();
  if (t == nullptr) {
    texts.Drawn = false;
    return texts;
  }
  texts.Name = t->GetName();
  texts.BoldItalic = item.IsAutoBuild();
  const uint8_t category = item.Category();
  if (category == tcPlanetaryTerraforming) {
    texts.Count = Format(" %d%%", item.Remaining);
  } else if (category != tcPlanetaryQueue) {
    texts.Count = Format(" %d", item.Remaining);
  } else if (t->Flags & fgPercent) {
    texts.Count = Format(" %d%%", item.Remaining);
  } else if ((t->Flags & fgTwoCounts) && !item.IsAutoBuild()) {
    // 3 left of 10 shows as " 3/10"; an automatic entry skips this and goes on to the tests below.
    texts.Count = Format(" %d/%d", item.Remaining, item.Total);
  } else if (t->Flags & fgNoCount) {
  } else if (t->Flags & fgAlias) {
    const uint8_t c = item.GetParam8();
    const TDesignItem* design =
        PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Designs.FindByAlias(c) : nullptr;
    // Letter B held by a design named Scout reads "{B} = Scout"; with no such design the letter is
    // appended to the entry's own name.
    if (design != nullptr) texts.Name = Format("{%c} = %s", c, design->Name.c_str());
    else texts.Name += Format("{%c}", c);
    texts.Count = Format(" %d", item.Remaining);
  } else if (t->Flags & fgTarget) {
    const uint32_t target = item.GetParam32();
    // An entry aimed at its own planet counts as having no target.
    if (m_pPlanet != nullptr && target == m_pPlanet->PlanetId()) {
      texts.Name += " " + dirDisable;
    } else {
      // The number comes from the server: a planet outside the galaxy has no name.
      const char* name = target < Server().ServerParams.PlanetCount ? PlanetName(target) : "???";
      texts.Name += Format(" -> \"%s #%u\"", name, target);
    }
  } else {
    texts.Count = Format(" %d", item.Remaining);
  }
  return texts;
}

bool TQueueEditor::ItemCost(const TProductionQueueItem& item, int16_t cost[4]) {
  // Zeroed first because ItemInfo and TreeCost ignore the result and read the costs even after a
  // failed lookup.
  std::fill(cost, cost + 4, int16_t{0});
  if (PlayerState().SelfPlayer == nullptr) return false;
  if (item.IsDesign()) {
    const TDesignItem* d = PlayerState().SelfPlayer->Designs.Design(item.Index());
    if (d == nullptr) return false;
    for (int i = 0; i < 4; ++i) cost[i] = static_cast<int16_t>(d->Cost[i]);
    return true;
  }
  const TBaseTechnology* t = PlayerState().SelfPlayer->Technologies.Item(item.Category(), item.Index());
  if (t == nullptr) return false;
  for (int i = 0; i < 4; ++i) cost[i] = t->Cost[i];
  return true;
}

TItemInfo TQueueEditor::ItemInfo(const TProductionQueueItem* item, const std::string& complete,
                                 const std::string& realTime) {
  TItemInfo info;
  if (item == nullptr || item->IsAutoBuild()) return info;
  int16_t cost[4];
  ItemCost(*item, cost);
  // A missing design or technology also ends here, since its costs stay zero.
  if (cost[3] == 0) return info;
  info.Visible = true;
  // What is left is written as the tree writes a cost, a whole number, unless
  // a part of a unit is already invested: then with its tenth.
  for (int i = 0; i < 4; ++i) {
    // Cost 25 with 3 left and 10.5 invested leaves 64.5, shown as "64.5"; with 10 invested it is
    // "65". Testing the rounded tenths makes 64.96 print as "65", not "65.0".
    const double left = std::max(0.0, static_cast<double>(cost[i]) * item->Remaining - item->Invested(i));
    const double tenths = std::round(left * 10.0);
    info.Values[i] = std::fmod(tenths, 10.0) == 0.0 ? Format("%.0f", left) : Format("%.1f", left);
  }
  const int p = item->CompletionPercent();
  const std::string s1 = Lower(FormatGameSpan(item->Time1));
  const std::string s2 = Lower(FormatGameSpan(item->Time2));
  const std::string r1 = FormatRealTime(item->Time1);
  // The formatted texts are compared, not the times, so two times that read alike show as one
  // instead of a range.
  if (s1 == s2) {
    info.Hint = realTime + ": " + r1;
    info.Caption = complete + Format(": (%d%%) ", p) + s1;
  } else {
    const std::string r2 = FormatRealTime(item->Time2);
    info.Hint = realTime + ": " + r1 + " - " + r2;
    info.Caption = complete + Format(": (%d%%) ", p) + s1 + " - " + s2;
  }
  return info;
}

TTreeCost TQueueEditor::TreeCost(uint32_t nodeData) {
  TTreeCost result;
  const uint8_t category = NodeCategory(nodeData), index = NodeIndex(nodeData);
  if ((category == 255 && index == 255) || NodeList(nodeData) == 1 || index == 255) return result;
  // The probe carries only a code, which is all ItemCost needs, and never enters a queue.
  TProductionQueueItem probe;
  probe.Code = MakeItemCode(category == 255, category == 255 ? 0 : category, index);
  ItemCost(probe, result.Cost);
  result.Visible = result.Cost[3] != 0;
  return result;
}

}  // namespace Game
