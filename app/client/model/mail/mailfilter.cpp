/*
 * Stores, rebuilds and applies the player's event filters and mail filters, two parallel classes
 * over the same list template. Load parses the user filters into a local list, adds the built-in
 * ones, sorts them and then hands them over, so a damaged file changes nothing. Apply is run for
 * each event or mail: it counts the item for the filters that show it and reports whether the
 * current one hides it. Counts only grow there, so a fresh count needs ResetCounts first. The
 * event side also reads and writes the shared Server().EventSwitches, and condition texts are
 * converted by FormatConditions and ParseConditions.
 */
#include "client/model/mail/mailfilter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/mail/mailstate.h"
#include "client/model/mail/mailtemplates.h"
#include "client/model/players/tech/techdescribe.h"
#include "platform/kernel/filewrite.h"

namespace Game {

// TMailFilterE::Load makes the built-in filter with Id c + 1 from the templates whose value here
// is c, so a template belongs to exactly one of them. The table must grow with kMailTemplateCount:
// values left out at the end become 0 and fall into the first category.
const int32_t EventCategory[kMailTemplateCount] = {
    8,  8, 6, 4, 4,  6,  6,  4,  6,  7,  7,  7,  7,  7,  9,  9,  2,  2,  2,  3,  3,  2, 2,  3,  1,  0, 1, 0,  0, 2, 2,
    2,  2, 2, 2, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 11, 3, 11, 11, 11, 0, 5, 0,  0, 5, 5,
    1,  0, 1, 1, 0,  5,  5,  11, 5,  11, 11, 11, 5,  3,  3,  3,  3,  3,  0,  0,  5,  3, 3,  10, 10, 5, 5, 10, 5, 5, 11,
    11, 8, 8, 8, 8,  11, 11, 8,  8,  8,  8,  0,  0,  0,  1,  8,  8,  8,  8,  8,  8,  8, 3,  0,  1,  6, 3, 3};

// With no hook set, writing is allowed.
bool MailWriteAllowed() { return !Mail().MailWriteFault || Mail().MailWriteFault(); }

bool ReplaceFile(const char* path, std::span<const uint8_t> bytes) {
  if (!MailWriteAllowed()) return false;
  Platform::TAtomicFile file(path);
  // The hook is asked again between the write and the commit, so a stop at that point leaves the
  // data uncommitted and the old file in place.
  return file.Write(bytes.data(), bytes.size()) && MailWriteAllowed() && file.Commit();
}

void TFilterBase::SetName(const char* name) {
  // Clearing the whole field makes null an empty name, keeps the last byte 0 and leaves no old
  // characters in the bytes that are saved. A name longer than 40 characters is cut. The argument
  // must not point into Name, which is wiped first.
  std::memset(Name, 0, sizeof Name);
  if (name != nullptr) std::strncpy(Name, name, sizeof Name - 1);
}

namespace {

// The whole file; false when it cannot be opened.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  uint8_t buffer[4096];
  // Appends to bytes, so the caller passes an empty vector. A file that is too short shows up
  // later, when Load cannot read a field.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return true;
}

// Taking the array by reference keeps its size in the type; with a plain pointer, sizeof would
// give the pointer's size.
bool ReadName(TByteReader& in, char (&name)[FilterNameSize]) {
  // A name must end inside its field; one that does not would run into the
  // bytes after it wherever it is used as a text.
  return in.Bytes(name, sizeof name) && std::memchr(name, 0, sizeof name) != nullptr;
}

// The list order after a load: the filter that shows everything, the built-in
// filters by Id, then the user filters in file order.
template <class TRecordT>
void SortLoaded(std::vector<std::unique_ptr<TRecordT>>& records) {
  // The sort must be stable because user filters all have the same rank. Their rank 1 << 30 lies
  // above the small built-in Ids: 0, 0, -1, 1, 2 becomes -1, 1, 2, 0, 0.
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
    auto rank = [](int32_t id) { return id == -1 ? -1 : id == 0 ? 1 << 30 : id; };
    return rank(a->Id) < rank(b->Id);
  });
}

template <class TRecordT>
TRecordT* FindByName(const std::vector<std::unique_ptr<TRecordT>>& records, const char* name) {
  // The first match in list order wins, so after a load into an empty list a built-in filter comes
  // before a user filter of the same name. Letter case counts.
  for (const auto& r : records)
    if (std::strcmp(r->Name, name) == 0) return r.get();
  return nullptr;
}

// A decimal number of at most maxDigits digits at p; false (nothing taken)
// when no digit is there or the value does not fit 32 bits.
bool ReadNumber(const char*& p, int maxDigits, uint32_t& value) {
  // 64 bits hold the ten digits that callers ask for at most, so the sum cannot wrap before the
  // range check: 4294967295 passes and 4294967296 fails. On that failure value is unchanged,
  // though p has moved past the digits.
  uint64_t v = 0;
  int digits = 0;
  while (digits < maxDigits && std::isdigit(static_cast<unsigned char>(*p))) {
    v = v * 10 + static_cast<uint64_t>(*p - '0');
    ++p;
    ++digits;
  }
  if (digits == 0 || v > 0xFFFFFFFFull) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

// The tokens of a condition text: split at blanks, at most 1024 characters read.
std::vector<std::string> Tokens(const char* text) {
  std::vector<std::string> out;
  if (text == nullptr) return out;
  const std::string all(text, strnlen(text, MaxConditionText));
  size_t at = 0;
  while (at < all.size()) {
    // Without a further blank, find gives npos; the minimum turns that into the end of the text,
    // and at then passes it and ends the loop. Two blanks in a row give end == at and no token, so
    // "+P12  -F7" yields two tokens.
    const size_t end = std::min(all.find(' ', at), all.size());
    if (end > at) out.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

TString NoneName() {
  char name[FilterNameSize] = {};
  // One byte less than the zeroed buffer is copied, so a long label is cut and still ends in NUL.
  std::strncpy(name, TechnologyLabels[tlNone].c_str(), sizeof name - 1);
  return TString(name);
}

}  // namespace

// --- event filters ---

TEventFilterRecord::TEventFilterRecord() { std::memset(Kinds, 1, sizeof Kinds); }

std::vector<uint8_t> TMailFilterE::Bytes() const {
  TByteWriter out;
  uint32_t users = 0;
  // The count stands before the records in the file, so it takes a pass of its own. Its test must
  // stay the same as the one in the writing loop, or Load would read the wrong number of records.
  for (const auto& r : m_Records) users += r->Id == 0 ? 1 : 0;
  out.U32(users);
  for (const auto& r : m_Records) {
    // Built-in filters are left out because Load creates them anew.
    if (r->Id != 0) continue;
    out.Bytes(r->Name, sizeof r->Name).Bytes(r->Kinds, sizeof r->Kinds);
    // Load refuses a record with more than this many conditions, and with it the whole file, so
    // the surplus is dropped here.
    const size_t k = std::min<size_t>(r->Conds.size(), MaxFilterConditions);
    out.U8(static_cast<uint8_t>(k));
    for (size_t i = 0; i < k; ++i) {
      const TEventCondition& c = r->Conds[i];
      // Seven bytes per condition. A user filter with two conditions takes 41 + 121 + 1 + 14 = 177
      // bytes.
      out.U8(c.Exclude).U8(c.Type).U8(c.Owner).U32(c.Number);
    }
  }
  char current[FilterNameSize] = {};
  // The current filter is stored by name, since user filters share Id 0 and could not be told
  // apart by it.
  if (m_pCurrent != nullptr) std::memcpy(current, m_pCurrent->Name, sizeof current);
  out.Bytes(current, sizeof current).Bytes(Server().EventSwitches, sizeof Server().EventSwitches);
  return out.Take();
}

bool TMailFilterE::Save(const char* path) const {
  const std::vector<uint8_t> bytes = Bytes();
  return ReplaceFile(path, bytes);
}

bool TMailFilterE::Load(std::span<const uint8_t> bytes) {
  TByteReader in(bytes);
  uint32_t n = 0;
  if (!in.U32(n)) return false;
  std::vector<std::unique_ptr<TRecord>> loaded;
  // n comes from the file and is not used to reserve memory; a count that is too large ends at the
  // first field that cannot be read.
  for (uint32_t i = 0; i < n; ++i) {
    auto r = std::make_unique<TRecord>();
    uint8_t k = 0;
    if (!ReadName(in, r->Name) || !in.Bytes(r->Kinds, sizeof r->Kinds) || !in.U8(k) || k > MaxFilterConditions)
      return false;
    for (uint8_t c = 0; c < k; ++c) {
      TEventCondition cond;
      if (!in.U8(cond.Exclude) || !in.U8(cond.Type) || !in.U8(cond.Owner) || !in.U32(cond.Number)) return false;
      r->Conds.push_back(cond);
    }
    loaded.push_back(std::move(r));
  }
  char current[FilterNameSize];
  uint8_t switches[kMailTemplateCount];
  // The last point of failure. The member list and EventSwitches are changed only after it.
  if (!ReadName(in, current) || !in.Bytes(switches, sizeof switches)) return false;

  auto all = std::make_unique<TRecord>();
  // Appended last, but SortLoaded moves it to the front. Its Kinds stay at the constructor's ones.
  all->Id = -1;
  all->SetName(NoneName().c_str());
  loaded.push_back(std::move(all));
  for (int c = 0; c < EventCategoryCount; ++c) {
    auto r = std::make_unique<TRecord>();
    // Shifted by one because Id 0 marks a user filter.
    r->Id = c + 1;
    r->SetName(Mail().EventFilterNames[c].c_str());
    for (int t = 0; t < kMailTemplateCount; ++t) r->Kinds[t] = EventCategory[t] == c ? 1 : 0;
    loaded.push_back(std::move(r));
  }
  SortLoaded(loaded);
  // Moving the unique_ptr leaves the record at its address, so pointers to it stay valid when the
  // vector grows.
  for (auto& r : loaded) m_Records.push_back(std::move(r));
  std::memcpy(Server().EventSwitches, switches, sizeof switches);
  m_pCurrent = current[0] != 0 ? FindByName(m_Records, current) : nullptr;
  // Reached for an empty name and for one that no longer exists, such as a built-in name whose
  // label has changed since the save. In a list cleared before the load, the head is the filter
  // that shows everything.
  if (m_pCurrent == nullptr) m_pCurrent = Head();
  return true;
}

bool TMailFilterE::LoadFile(const char* path) {
  std::vector<uint8_t> bytes;
  return ReadWholeFile(path, bytes) && Load(bytes);
}

bool TMailFilterE::Hides(const TRecord* record, const bEMsg& event) {
  if (record == nullptr || record->Id == -1) return false;
  // Extra supplies the bits above the template byte: Template 5 with Extra 1 gives 261, which lies
  // outside the table. The range check below must come before the index into Kinds.
  const uint32_t kind = event.Template | static_cast<uint32_t>(event.Extra) << 8;
  if (kind >= static_cast<uint32_t>(kMailTemplateCount) || record->Kinds[kind] == 0) return true;
  // Conditions speak about objects, so an event whose ObjectFlag is not 1 is judged by its kind
  // alone.
  if (record->Conds.empty() || event.ObjectFlag != 1) return false;
  const uint32_t word = GetLE32(event.Key);
  const uint8_t type = word & 0x0F;
  // The type takes the low four bits and the owner the next eight: 0x37 is type 7, owner 3.
  const uint8_t owner = (word >> 4) & 0xFF;
  const uint32_t number = GetLE32(event.Key + 4);
  bool anyInclude = false;
  for (const TEventCondition& c : record->Conds) {
    anyInclude = anyInclude || c.Exclude == 0;
    // The first condition that fits decides, so order matters. With "-P12 +P0" planet 12 is hidden
    // and other planets are shown; with "+P0 -P12" planet 12 is shown too.
    if (c.Type == type && (c.Owner == 0 || c.Owner == owner) && (c.Number == 0 || c.Number == number))
      return c.Exclude != 0;
  }
  // Nothing fitted. Once there is an include condition, what it does not name is hidden; with
  // excludes alone, the rest stays visible.
  return anyInclude;
}

bool TMailFilterE::Apply(const bEMsg& event) {
  for (auto& r : m_Records) {
    if (Hides(r.get(), event)) continue;
    ++r->MatchCount;
    // The current filter's rows are the ones on show, so it gets no unread mark. The other
    // filters' marks are only set here, and ResetCounts or ClearUnreadMarks takes them back.
    if (r.get() == m_pCurrent) r->HasUnread = 0;
    else if (event.Read == 0) r->HasUnread = 1;
  }
  return Hides(m_pCurrent, event);
}

std::string TMailFilterE::FormatConditions(const TRecord& record) {
  std::string text;
  for (const TEventCondition& c : record.Conds) {
    char token[40];
    // Excluding planet 12 of owner 3 gives "-P12U3 ". Owner 0 is written as "U0", which
    // ParseConditions reads back as any owner. The trailing blank separates the tokens.
    std::snprintf(token, sizeof token, "%c%c%uU%u ", c.Exclude ? '-' : '+', c.Type == 2 ? 'P' : 'F', c.Number,
                  static_cast<unsigned>(c.Owner));
    text += token;
  }
  return text;
}

void TMailFilterE::ParseConditions(const char* text, TRecord& record) {
  record.Conds.clear();
  for (const std::string& token : Tokens(text)) {
    if (record.Conds.size() >= MaxFilterConditions) break;
    const char* p = token.c_str();
    TEventCondition c;
    // The sign is optional, and a token without one includes. The character is compared before p
    // moves on.
    if (*p == '+' || *p == '-') c.Exclude = *p++ == '-' ? 1 : 0;
    if (*p == 'P' || *p == 'p') c.Type = 2;
    else if (*p == 'F' || *p == 'f') c.Type = 7;
    else continue;
    ++p;
    // A type letter without a usable number drops the whole token; any object has to be written as
    // 0.
    if (!ReadNumber(p, 10, c.Number)) continue;
    if (*p == 'U' || *p == 'u') {
      ++p;
      uint32_t owner = 0;
      // A longer owner is surely above the largest player number.
      if (ReadNumber(p, 9, owner) && owner <= Server().ServerParams.MaxPlayers) c.Owner = static_cast<uint8_t>(owner);
    }
    record.Conds.push_back(c);
  }
}

// --- mail filters ---

std::vector<uint8_t> TMailFilterU::Bytes() const {
  TByteWriter out;
  uint32_t users = 0;
  for (const auto& r : m_Records) users += r->Id == 0 ? 1 : 0;
  out.U32(users);
  for (const auto& r : m_Records) {
    if (r->Id != 0) continue;
    const size_t k = std::min<size_t>(r->Conds.size(), MaxFilterConditions);
    // A mail record takes 43 bytes plus two per condition, so 49 with three. As in the event file,
    // conditions beyond the limit are cut because Load would refuse them.
    out.Bytes(r->Name, sizeof r->Name).U8(r->Receivers).U8(static_cast<uint8_t>(k));
    for (size_t i = 0; i < k; ++i) out.U8(r->Conds[i].Exclude).U8(r->Conds[i].Player);
  }
  char current[FilterNameSize] = {};
  if (m_pCurrent != nullptr) std::memcpy(current, m_pCurrent->Name, sizeof current);
  out.Bytes(current, sizeof current);
  return out.Take();
}

bool TMailFilterU::Save(const char* path) const {
  const std::vector<uint8_t> bytes = Bytes();
  return ReplaceFile(path, bytes);
}

bool TMailFilterU::Load(std::span<const uint8_t> bytes) {
  TByteReader in(bytes);
  uint32_t n = 0;
  if (!in.U32(n)) return false;
  std::vector<std::unique_ptr<TRecord>> loaded;
  for (uint32_t i = 0; i < n; ++i) {
    auto r = std::make_unique<TRecord>();
    uint8_t k = 0;
    if (!ReadName(in, r->Name) || !in.U8(r->Receivers) || !in.U8(k) || k > MaxFilterConditions) return false;
    for (uint8_t c = 0; c < k; ++c) {
      TMailCondition cond;
      if (!in.U8(cond.Exclude) || !in.U8(cond.Player)) return false;
      r->Conds.push_back(cond);
    }
    loaded.push_back(std::move(r));
  }
  char current[FilterNameSize];
  if (!ReadName(in, current)) return false;

  auto all = std::make_unique<TRecord>();
  all->Id = -1;
  all->SetName(NoneName().c_str());
  // Receivers starts at 0 in a new record, so the bits have to be set explicitly here.
  all->Receivers = mrEverybody | mrAllies | mrPersonal;
  loaded.push_back(std::move(all));
  // The order must match Mail().MailFilterNames, since f picks both the name and the receiver bit.
  const uint8_t receivers[MailReceiverFilterCount] = {mrPersonal, mrAllies, mrEverybody};
  for (int f = 0; f < MailReceiverFilterCount; ++f) {
    auto r = std::make_unique<TRecord>();
    r->Id = f + 1;
    r->SetName(Mail().MailFilterNames[f].c_str());
    r->Receivers = receivers[f];
    loaded.push_back(std::move(r));
  }
  SortLoaded(loaded);
  for (auto& r : loaded) m_Records.push_back(std::move(r));
  m_pCurrent = current[0] != 0 ? FindByName(m_Records, current) : nullptr;
  // As for events, an unknown or empty name falls back to the first record.
  if (m_pCurrent == nullptr) m_pCurrent = Head();
  return true;
}

bool TMailFilterU::LoadFile(const char* path) {
  std::vector<uint8_t> bytes;
  return ReadWholeFile(path, bytes) && Load(bytes);
}

bool TMailFilterU::Hides(const TRecord* record, const bUserMail& mail, uint8_t self) {
  // Mail with sender 0 is shown by every filter, so neither receiver bits nor conditions can hide
  // it.
  if (record == nullptr || record->Id == -1 || mail.Sender == 0) return false;
  if (mail.Receiver == MailBroadcast && !(record->Receivers & mrEverybody)) return true;
  if (mail.Receiver == MailToAll && !(record->Receivers & mrAllies)) return true;
  // Mail whose receiver is neither of the two group values nor self passes all three tests, and
  // the conditions alone decide about it.
  if (mail.Receiver == self && !(record->Receivers & mrPersonal)) return true;
  bool anyInclude = false;
  for (const TMailCondition& c : record->Conds) {
    anyInclude = anyInclude || c.Exclude == 0;
    // Conditions compare the sender, and the first one that fits decides: "+3" shows mail from
    // player 3 alone, "-3" shows all but that.
    if (c.Player == mail.Sender) return c.Exclude != 0;
  }
  return anyInclude;
}

bool TMailFilterU::Apply(const bUserMail& mail, uint8_t self) {
  for (auto& r : m_Records) {
    if (Hides(r.get(), mail, self)) continue;
    ++r->MatchCount;
    if (r.get() == m_pCurrent) r->HasUnread = 0;
    else if (mail.Read == 0) r->HasUnread = 1;
  }
  // Without a current filter this is false, so the mail is shown.
  return Hides(m_pCurrent, mail, self);
}

std::string TMailFilterU::FormatConditions(const TRecord& record) {
  std::string text;
  for (const TMailCondition& c : record.Conds) {
    char token[16];
    // The longest token, such as "-255 ", needs six bytes with its NUL.
    std::snprintf(token, sizeof token, "%c%u ", c.Exclude ? '-' : '+', static_cast<unsigned>(c.Player));
    text += token;
  }
  return text;
}

void TMailFilterU::ParseConditions(const char* text, TRecord& record) {
  record.Conds.clear();
  for (const std::string& token : Tokens(text)) {
    if (record.Conds.size() >= MaxFilterConditions) break;
    const char* p = token.c_str();
    TMailCondition c;
    if (*p == '+' || *p == '-') c.Exclude = *p++ == '-' ? 1 : 0;
    uint32_t player = 0;
    // Player 0 is refused because Hides returns before the conditions for sender 0, so such a
    // condition could never fit. Nine digits always fit 32 bits, which leaves the range test to
    // reject large numbers.
    if (!ReadNumber(p, 9, player) || player < 1 || player > Server().ServerParams.MaxPlayers) continue;
    c.Player = static_cast<uint8_t>(player);
    record.Conds.push_back(c);
  }
}

}  // namespace Game
