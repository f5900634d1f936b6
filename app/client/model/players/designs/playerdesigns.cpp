/*
 * Keeps a player's designs as owning pointers whose position in the vector is the design number.
 * Emptied slots stay in place as nulls, in memory and in the stored form, so loops over the list
 * have to test for them. Pointers handed out by Design or FindByAlias still belong to the list and
 * die when their slot is replaced, dropped or reloaded. UniqueName tests its candidates with
 * NameExists, so both follow one idea of equal names.
 */
#include "client/model/players/designs/playerdesigns.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/foundation/base/notify.h"
#include "client/model/players/designs/playerparts.h"
#include "client/model/players/designs/playertechnology.h"
#include "platform/text/codepage.h"

namespace Game {

namespace {

// Makes the key that both sides of a name comparison go through: "Long Scout" and "longSCOUT" both
// give LONGSCOUT. Only the plain space is dropped; a tab still counts.
std::string Folded(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p)
    if (*p != ' ') out += Platform::ToUpperChar(*p);
  return out;
}

}  // namespace

void TPlayerDesigns::Save(TByteWriter& out) const {
  out.U32(m_Time).U8(SlotCount());
  for (const auto& design : m_Slots) {
    out.U8(design ? 1 : 0);
    if (design) design->Save(out);
  }
}

bool TPlayerDesigns::Load(TByteReader& in) {
  uint32_t time = 0;
  uint8_t count = 0;
  in.U32(time);
  in.U8(count);
  if (!in.Ok() || count > MaxDesigns) return false;
  std::vector<std::unique_ptr<TDesignItem>> slots(count);
  for (auto& slot : slots) {
    uint8_t present = 0;
    if (!in.U8(present)) return false;
    if (present == 0) continue;
    slot = std::make_unique<TDesignItem>();
    if (!slot->Load(in)) return false;
  }
  // The members change only here, after the last slot has been read, so each earlier return leaves
  // the old list whole.
  m_Time = time;
  m_Slots = std::move(slots);
  return true;
}

void TPlayerDesigns::SaveRepair(TByteWriter& out) const {
  out.U8(SlotCount());
  for (size_t n = 0; n < m_Slots.size(); ++n) {
    const TDesignItem* design = m_Slots[n].get();
    // 255 is never a real slot, as the list ends at 100 slots, so LoadRepair finds no design for
    // it and passes over the pair.
    out.U8(design ? static_cast<uint8_t>(n) : 255).U8(design ? design->Mark : 0);
  }
}

bool TPlayerDesigns::LoadRepair(TByteReader& in, bool apply) {
  uint8_t count = 0;
  if (!in.U8(count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t index = 0, mark = 0;
    in.U8(index);
    if (!in.U8(mark)) return false;
    if (!apply) continue;
    if (TDesignItem* design = Design(index)) design->Mark = mark != 0;
  }
  return true;
}

bool TPlayerDesigns::HasFreeSlot() const { return m_Slots.size() < MaxDesigns || Count() < m_Slots.size(); }

uint32_t TPlayerDesigns::Count() const {
  uint32_t count = 0;
  for (const auto& design : m_Slots) count += design != nullptr;
  return count;
}

void TPlayerDesigns::SetDesign(uint8_t n, std::unique_ptr<TDesignItem> design) {
  if (n >= MaxDesigns) return;  // the design is dropped with its pointer
  if (n >= m_Slots.size()) m_Slots.resize(n + 1u);
  m_Slots[n] = std::move(design);
}

// The slot is not reserved: it stays null until the caller fills it, so a second call before that
// answers the same number.
uint8_t TPlayerDesigns::NewSlot() {
  for (size_t n = 0; n < m_Slots.size(); ++n)
    if (!m_Slots[n]) return static_cast<uint8_t>(n);
  if (m_Slots.size() >= MaxDesigns) return 255;
  m_Slots.emplace_back();
  return static_cast<uint8_t>(m_Slots.size() - 1);
}

// Links are passed on before the design goes: if 3 relates to 7 and 7 to 2, dropping 7 leaves 3
// related to 2. The slot is emptied, not erased, so higher numbers do not shift.
void TPlayerDesigns::DropDesign(uint8_t n) {
  TDesignItem* dropped = Design(n);
  if (dropped == nullptr) return;
  for (const auto& design : m_Slots)
    if (design && design.get() != dropped && design->Related == n) design->Related = dropped->Related;
  m_Slots[n].reset();
}

uint8_t TPlayerDesigns::MoveToFreeSlot(const TPlayer& owner, uint8_t n) {
  if (Design(n) == nullptr) return 255;
  const uint8_t slot = NewSlot();
  if (slot == 255) return 255;
  m_Slots[slot] = std::move(m_Slots[n]);
  const TPlayerParts* parts = PlayerParts(&owner);
  NotifyMainForm(nkDesigns, dnChanged, parts ? *parts->Number : 0);
  return slot;
}

TDesignItem* TPlayerDesigns::FindByAlias(uint8_t letter) const {
  // Designs without a letter carry 255, so a search for it would answer the first of those.
  if (letter == NoAlias) return nullptr;
  for (const auto& design : m_Slots)
    if (design && design->Alias == letter) return design.get();
  return nullptr;
}

bool TPlayerDesigns::NameExists(const char* text) const {
  const std::string wanted = Folded(text ? text : "");
  for (const auto& design : m_Slots)
    if (design && Folded(design->Name.c_str()) == wanted) return true;
  return false;
}

TString TPlayerDesigns::UniqueName(const char* text) const {
  if (text == nullptr) text = "";
  if (!NameExists(text)) return TString(text);

  std::string base = text;
  long long k = 2;
  const char* open = std::strrchr(text, '(');
  const char* close = std::strrchr(text, ')');
  // A bracketed number is split off: with "Scout(4)" taken, the base is "Scout" and the first try
  // "Scout(5)". Brackets without a positive number stay in the base, so a taken "Scout(x)" leads
  // to "Scout(x)(2)".
  if (open != nullptr && close != nullptr && close > open) {
    const std::string digits(open + 1, close);
    char* end = nullptr;
    const long long number = std::strtoll(digits.c_str(), &end, 10);
    if (number > 0 && number < 1000000000) {
      base.assign(text, open);
      k = number + 1;
    }
  }
  // At most Count() candidates can be taken, so this ends within Count() + 1 tries.
  for (uint32_t tries = 0; tries <= Count(); ++tries, ++k) {
    char suffixText[24];
    std::snprintf(suffixText, sizeof suffixText, "(%lld)", k);
    const std::string suffix = suffixText;
    // The suffix is kept whole and the base gives way: "(12)" takes 4 characters and leaves 27 of
    // the 31.
    const size_t room = DesignNameMaxLength > suffix.size() ? DesignNameMaxLength - suffix.size() : 0;
    const std::string candidate = base.substr(0, room) + suffix;
    if (!NameExists(candidate.c_str())) return TString(candidate.c_str());
  }
  return TString(text);  // not reached: fewer designs than candidates
}

void TPlayerDesigns::UpdateCosts(const TPlayerTechnology& technologies) {
  for (const auto& design : m_Slots)
    if (design) design->CalcCost(technologies);
}

bool TPlayerDesigns::AllShipDesignsChecked() const {
  for (const auto& design : m_Slots)
    if (design && design->IsShip() && design->Mark == 0) return false;
  return true;
}

}  // namespace Game
