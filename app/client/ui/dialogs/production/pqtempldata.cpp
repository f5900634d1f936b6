/*
 * Keeps two sets of templates apart: server slots are edited in m_pEdited and compared with
 * m_pServerCopy, while local slots are changed directly in the own player's record. Open comes
 * first, since it fills both sets; before that a server slot reads as empty. Import and Delete on
 * a server slot touch just the working copy. Send transmits the slots that differ and then brings
 * the player's record and the server copy level with what was sent.
 */
#include "client/ui/dialogs/production/pqtempldata.h"
#include "client/session/universe.h"

#include <cstdio>

#include "client/foundation/config/sessionstate.h"
#include "client/model/players/players/players.h"
#include "client/ui/dialogs/production/pqueuedata.h"

namespace Game {

namespace {

// The local slots live in the own player's record, which the database saves.
void MarkDatabaseChanged() { KeepPlayerEdit(TPlayerEdit::Game); }

// Two empty slots are equal and an empty one differs from a filled one, so deleting a template the
// server still holds counts as a change.
bool Same(const TPQTemplate* a, const TPQTemplate* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return a->Equals(*b);
}

}  // namespace

// Local slots are searched only when no server slot is empty. With slots 0 and 1 filled and 2
// empty the answer is 2; with 0 to 5 filled and 6 empty it is 6.
int TTemplateEditor::Open() {
  int first = -1;
  for (int slot = 0; slot < ServerTemplateSlots; ++slot) {
    const TPQTemplate* own =
        PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Templates[slot].get() : nullptr;
    // Both are deep copies of their own, so editing one leaves the other and the player's record
    // as they were.
    m_pServerCopy[slot] = own != nullptr ? std::make_unique<TPQTemplate>(*own) : nullptr;
    m_pEdited[slot] = own != nullptr ? std::make_unique<TPQTemplate>(*own) : nullptr;
    if (own == nullptr && first < 0) first = slot;
  }
  for (int slot = ServerTemplateSlots; slot < TemplateSlots && first < 0; ++slot)
    if (Template(slot) == nullptr) first = slot;
  return first < 0 ? 0 : first;
}

// The pointer stays owned by the slot, so it must not be kept across an Import, Delete, Open or
// Send that replaces or resets that slot.
const TPQTemplate* TTemplateEditor::Template(int slot) const {
  if (slot < 0 || slot >= TemplateSlots) return nullptr;
  if (slot < ServerTemplateSlots) return m_pEdited[slot].get();
  return PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Templates[slot].get() : nullptr;
}

bool TTemplateEditor::Import(int slot, const TProductionQueue& queue, bool onlyRmd, const std::string& namePrefix) {
  if (slot < 0 || slot >= TemplateSlots) return false;
  auto made = std::make_unique<TPQTemplate>(queue);
  // Tested before a slot is touched, so a queue that yields no items leaves the old template in
  // place.
  if (made->Count() == 0) return false;
  made->OnlyRmd = onlyRmd ? 1 : 0;
  if (IsLocal(slot)) {
    if (PlayerState().SelfPlayer == nullptr) return false;
    char name[64];
    // Slot 6 becomes #1 and slot 7 becomes #2; a long prefix is cut so that the name fits 63
    // characters and its terminator.
    std::snprintf(name, sizeof name, "<%s #%d>", namePrefix.c_str(), slot - 5);
    made->SetName(name);
    PlayerState().SelfPlayer->Templates[slot] = TPQTemplatePtr(made.release());
    MarkDatabaseChanged();
  } else {
    m_pEdited[slot] = std::move(made);
  }
  return true;
}

bool TTemplateEditor::Export(int slot, TQueueEditor& editor) const {
  const TPQTemplate* tmpl = Template(slot);
  if (tmpl == nullptr || editor.Edited() == nullptr) return false;
  editor.ApplyTemplate(*tmpl, tmpl->OnlyRmd != 0);
  return true;
}

bool TTemplateEditor::Delete(int slot) {
  if (slot < 0 || slot >= TemplateSlots) return false;
  if (!IsLocal(slot)) {
    // Succeeds on an empty slot too, unlike the local branch below, which reports false when there
    // is nothing to delete.
    m_pEdited[slot].reset();
    return true;
  }
  if (PlayerState().SelfPlayer == nullptr || !PlayerState().SelfPlayer->Templates[slot]) return false;
  PlayerState().SelfPlayer->Templates[slot].reset();
  MarkDatabaseChanged();
  return true;
}

bool TTemplateEditor::Rename(int slot, const std::string& name) {
  if (!IsLocal(slot) || PlayerState().SelfPlayer == nullptr || !PlayerState().SelfPlayer->Templates[slot]) return false;
  PlayerState().SelfPlayer->Templates[slot]->SetName(name.c_str());
  MarkDatabaseChanged();
  return true;
}

bool TTemplateEditor::SameAsServer() const {
  for (int slot = 0; slot < ServerTemplateSlots; ++slot)
    if (!Same(m_pEdited[slot].get(), m_pServerCopy[slot].get())) return false;
  return true;
}

bool TTemplateEditor::Send() {
  for (uint8_t slot = 0; slot < ServerTemplateSlots; ++slot) {
    TPQTemplate* edited = m_pEdited[slot].get();
    TPQTemplate* server = m_pServerCopy[slot].get();
    if (edited == nullptr && server != nullptr) {
      // On failure the server copy keeps its old value, so the slot still differs and a later Send
      // tries it again.
      if (!TPQTemplate::SendClear(slot)) continue;
      if (PlayerState().SelfPlayer != nullptr) PlayerState().SelfPlayer->Templates[slot].reset();
      m_pServerCopy[slot].reset();
      MarkDatabaseChanged();
    } else if (edited != nullptr && (server == nullptr || !edited->Equals(*server))) {
      if (!edited->Send(slot)) continue;
      // The record and the server copy each get their own duplicate, so later edits to the working
      // copy show up as differences again.
      if (PlayerState().SelfPlayer != nullptr)
        PlayerState().SelfPlayer->Templates[slot] = TPQTemplatePtr(new TPQTemplate(*edited));
      m_pServerCopy[slot] = std::make_unique<TPQTemplate>(*edited);
      MarkDatabaseChanged();
    }
  }
  return !SameAsServer();
}

}  // namespace Game
