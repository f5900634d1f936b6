/*
 * Maps key events to command numbers through two constant tables. LoadAccelerators picks a table
 * by name, and TranslateAccelerator scans it for the first entry whose key and modifiers both fit.
 * The tables last as long as the program, so a caller may keep the pointer and must not free it.
 */
#include "client/ui/main/frame/accelerators.h"

#include <strings.h>

namespace Game {

namespace {

const TAccelEntry kGameKeys[] = {
    {Qt::Key_Plus, false, true, cmZoomIn},    {Qt::Key_Minus, false, true, cmZoomOut},
    {Qt::Key_Q, true, false, cmProductQueue}, {Qt::Key_W, true, false, cmNeighbours},
    {Qt::Key_E, true, false, cmFleetSplit},   {Qt::Key_A, true, false, cmObjectPage},
    {Qt::Key_S, true, false, cmCommandArea},  {Qt::Key_D, true, false, cmFleetItems},
    {Qt::Key_Z, true, false, cmEvents},       {Qt::Key_X, true, false, cmMail},
    {Qt::Key_C, true, false, cmNoAction},     {Qt::Key_Backspace, true, false, cmPreviousObject},
    {Qt::Key_F11, false, false, cmServers},   {Qt::Key_F12, false, false, cmMapRefresh},
    {Qt::Key_R, true, false, cmFleetMerge},
};

const TAccelEntry kModalKeys[] = {
    {Qt::Key_F2, false, false, cmTechnology}, {Qt::Key_F5, false, false, cmServerRefresh},
    {Qt::Key_F11, false, false, cmServers},   {Qt::Key_F12, false, false, cmMapRefresh},
    {Qt::Key_F3, false, false, cmDesign},
};

const TAccelTable kGameTable = {kGameKeys, sizeof(kGameKeys) / sizeof(kGameKeys[0])};
const TAccelTable kModalTable = {kModalKeys, sizeof(kModalKeys) / sizeof(kModalKeys[0])};

}  // namespace

const TAccelTable* LoadAccelerators(const char* name) {
  if (!name) return nullptr;
  if (strcasecmp(name, "Game_HKey") == 0) return &kGameTable;
  if (strcasecmp(name, "Game_SHKey") == 0) return &kModalTable;
  return nullptr;
}

uint16_t TranslateAccelerator(const TAccelTable* table, const QKeyEvent& e) {
  // Qt can send a ShortcutOverride ahead of the KeyPress of the same stroke, so one stroke may
  // yield its command from both events.
  if (!table || (e.type() != QEvent::KeyPress && e.type() != QEvent::ShortcutOverride)) return 0;
  const Qt::KeyboardModifiers mods = e.modifiers();
  const bool ctrl = mods & Qt::ControlModifier;
  const bool shift = mods & Qt::ShiftModifier;
  const bool alt = mods & Qt::AltModifier;
  const bool keypad = mods & Qt::KeypadModifier;
  for (size_t i = 0; i < table->count; ++i) {
    const TAccelEntry& a = table->entries[i];
    if (a.key != e.key()) continue;
    // Ctrl+Shift+Q still gives cmProductQueue, but Ctrl+Alt+Q gives 0.
    if (a.control) {
      if (ctrl && !alt) return a.command;
    } else if (!ctrl && !shift && !alt && a.keypad == keypad) {
      // The keypad flag must agree both ways: the plus of the main key block does not zoom, and an
      // entry without the flag refuses a keypad key.
      return a.command;
    }
  }
  return 0;
}

}  // namespace Game
