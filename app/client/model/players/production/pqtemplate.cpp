/*
 * Builds, stores, compares and lists production templates, and exchanges them with the server.
 * Stored records go through Save and Load and include the name; player messages and commands go
 * through Unpack and Send and do not. Unpack checks the whole record in a temporary queue before
 * it replaces the items. TPQTemplates offers the same operations through the players model's
 * interface, returning templates that the caller owns and gives back through Free.
 */
#include "client/model/players/production/pqtemplate.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "client/foundation/net/commandsink.h"
#include "client/model/players/players/playercommands.h"
#include "client/model/players/tech/basetechnology.h"
#include "client/model/players/tech/technology.h"

namespace Game {

namespace {

// Such an entry has one more byte, its letter, in the message format. Unpack and Send both ask
// here, since a different answer on one side would shift the fields of the entries that follow.
bool LetterEntry(uint8_t category, uint8_t index) { return category == 18 && index == qiAliasEntry; }

// The catalogue's table of the category holds the index (without a catalogue,
// the index fits the item code's seven bits).
bool InTable(uint8_t category, uint8_t index) {
  if (category >= TechnologyCategoryCount || index > 0x7F) return false;
  return PlayerState().Technology == nullptr || index < PlayerState().Technology->Count(category);
}

}  // namespace

TPQTemplate::TPQTemplate(const TPQTemplate& other) : TProductionQueue(other), OnlyRmd(other.OnlyRmd) {
  std::memcpy(Name, other.Name, sizeof Name);
}

// Takes copies, so the source queue keeps its own items. The name stays empty and OnlyRmd stays 0.
TPQTemplate::TPQTemplate(const TProductionQueue& queue) {
  for (const TProductionQueueItem* p = queue.Head(); p != nullptr; p = p->Next)
    if (p->IsAutoBuild()) Append(new TProductionQueueItem(*p));
}

void TPQTemplate::Save(TByteWriter& out) const {
  out.U8(OnlyRmd).Bytes(Name, sizeof Name);
  TProductionQueue::Save(out);
}

bool TPQTemplate::Load(TByteReader& in) {
  in.U8(OnlyRmd);
  in.Bytes(Name, sizeof Name);
  // The stored bytes are taken as they lie, so the last one is forced to zero to keep GetName a
  // proper C string.
  Name[sizeof Name - 1] = 0;
  return in.Ok() && TProductionQueue::Load(in);
}

// Keeps at most 19 characters and the closing zero; null gives an empty name. Clearing first
// matters because Save writes all 20 bytes.
void TPQTemplate::SetName(const char* text) {
  std::memset(Name, 0, sizeof Name);
  if (text != nullptr) std::strncpy(Name, text, sizeof Name - 1);
}

// Items are compared in order, so the same items in another order are not equal. Id and Total play
// no part.
bool TPQTemplate::Equals(const TPQTemplate& other) const {
  if (m_Count != other.m_Count || OnlyRmd != other.OnlyRmd || std::strncmp(Name, other.Name, sizeof Name) != 0)
    return false;
  const TProductionQueueItem* a = m_pHead;
  const TProductionQueueItem* b = other.m_pHead;
  for (; a != nullptr && b != nullptr; a = a->Next, b = b->Next) {
    if (a->Index() != b->Index() || a->Category() != b->Category() || a->Remaining != b->Remaining ||
        std::memcmp(a->Params, b->Params, sizeof a->Params) != 0)
      return false;
  }
  return a == nullptr && b == nullptr;
}

void TPQTemplate::FillList(std::vector<TString>& lines) const {
  lines.clear();
  for (const TProductionQueueItem* p = m_pHead; p != nullptr; p = p->Next) {
    const TBaseTechnology* item = p->Technology();
    const char* name = item ? item->GetName() : "???";
    // The flags choose a format only for category 18; for other categories, or without a catalogue
    // entry, they count as 0 and the plain form is used.
    const uint16_t flags = item && p->Category() == 18 ? item->Flags : 0;
    char line[160];
    if (flags & 0x0800) std::snprintf(line, sizeof line, "%s (%d%%)", name, p->Remaining);
    else if (flags & 0x1000)
      std::snprintf(line, sizeof line, "%s {%c} - %d", name, static_cast<char>(p->GetParam8()), p->Remaining);
    else std::snprintf(line, sizeof line, "%s (%d)", name, p->Remaining);
    lines.emplace_back(line);
  }
}

bool TPQTemplate::Unpack(TByteReader& in) {
  uint8_t onlyRmd = 0, n = 0;
  in.U8(onlyRmd);
  in.U8(n);
  if (!in.Ok()) return false;
  // Read into a queue of its own: a record that cannot be taken leaves the
  // template as it was.
  TProductionQueue read;
  for (uint8_t i = 0; i < n; ++i) {
    // Tested before the next entry is read, so a record with more entries than a queue holds is
    // refused, not cut short.
    if (read.Count() >= MaxQueueItems) return false;
    uint8_t category = 0, index = 0, letter = 0;
    int16_t count = 0;
    in.U8(category);
    in.U8(index);
    in.I16(count);
    if (LetterEntry(category, index)) in.U8(letter);
    if (!in.Ok()) return false;
    // An item keeps its category and index whole in its code; one that names
    // nothing in the catalogue refuses the template.
    if (!InTable(category, index)) return false;
    auto* item = new TProductionQueueItem();
    item->Code = MakeItemCode(false, category, index, true);
    item->Remaining = count;
    if (LetterEntry(category, index)) item->SetParam8(letter);
    read.Append(item);
  }
  // From here on nothing can refuse the record. The name is left alone, as the record has none.
  Clear();
  OnlyRmd = onlyRmd;
  while (TProductionQueueItem* p = read.Head()) {
    // The copy must be made before DeleteItem, which ends the life of p.
    auto* copy = new TProductionQueueItem(*p);
    read.DeleteItem(p);
    Append(copy);
  }
  return true;
}

// The entries must follow in the form Unpack reads: category, index, count and, where LetterEntry
// says so, the letter. False means nothing was queued.
bool TPQTemplate::Send(uint8_t slot) const {
  if (!CanSendCommands()) return false;
  TByteWriter command;
  command.U8(ccOwnPlayer).U8(ccTemplateSave).U8(slot).U8(OnlyRmd).U8(m_Count);
  for (const TProductionQueueItem* p = m_pHead; p != nullptr; p = p->Next) {
    command.U8(p->Category()).U8(p->Index()).I16(p->Remaining);
    if (LetterEntry(p->Category(), p->Index())) command.U8(p->GetParam8());
  }
  QueueCommand(command);
  return true;
}

bool TPQTemplate::SendClear(uint8_t slot) {
  if (!CanSendCommands()) return false;
  QueueCommand(TByteWriter().U8(ccOwnPlayer).U8(ccTemplateClear).U8(slot));
  return true;
}

TPQTemplate* TPQTemplates::Load(TByteReader& in) {
  auto t = std::make_unique<TPQTemplate>();
  // The template is released to the caller only after a full read; otherwise it is destroyed here
  // and null is returned.
  return t->Load(in) ? t.release() : nullptr;
}

TPQTemplate* TPQTemplates::Unpack(TByteReader& in) {
  auto t = std::make_unique<TPQTemplate>();
  return t->Unpack(in) ? t.release() : nullptr;
}

void TPQTemplates::Save(const TPQTemplate& slot, TByteWriter& out) { slot.Save(out); }
void TPQTemplates::Free(TPQTemplate* slot) { delete slot; }

}  // namespace Game
