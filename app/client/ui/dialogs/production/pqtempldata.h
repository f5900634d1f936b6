// What the queue templates window does, without a screen: working copies of
// the six server slots against the copies the server last reported, the two
// local slots edited in place in the own player, and Import (the editor's
// auto-build items into a slot), Export (a slot into the editor's queue),
// Delete, Rename, the comparison that enables Send, and Send.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "client/model/players/production/pqtemplate.h"

namespace Game {

class TQueueEditor;

class TTemplateEditor {
 public:
  // Takes the own player's slots; answers the slot to select first: the first
  // empty one, or 0 when all hold a template.
  int Open();
  // The template a slot shows: the working copy of a server slot, the own
  // player's template of a local one (null: empty).
  const TPQTemplate* Template(int slot) const;
  bool IsLocal(int slot) const { return slot >= ServerTemplateSlots && slot < TemplateSlots; }

  // Import: false, changing nothing, without auto-build items. A local slot
  // is named "<%s #%d>" with namePrefix and slot - 5.
  bool Import(int slot, const TProductionQueue& queue, bool onlyRmd, const std::string& namePrefix);
  bool Export(int slot, TQueueEditor& editor) const;
  bool Delete(int slot);
  bool Rename(int slot, const std::string& name);
  bool SameAsServer() const;
  // Sends every server slot that differs; answers whether Send stays enabled.
  bool Send();

 private:
  std::unique_ptr<TPQTemplate> m_pServerCopy[ServerTemplateSlots];
  std::unique_ptr<TPQTemplate> m_pEdited[ServerTemplateSlots];
};

}  // namespace Game
