// The event and mail filters: which stored events and mails become rows of the
// event list and of the mail list. Each list holds the player's own filters and
// built-in ones rebuilt at every load (one that shows everything; for events
// one per event category, for mail one per kind of receiver). The event filter
// file also carries EventSwitches, the per-kind switch that decides whether an
// event is recorded at all.
//
// "RFILTER.DAT", little-endian:
//   0      u32 n, the number of user filters (Id 0)
//   n x    Name char[41] (NUL-terminated), Kinds u8[121], CondCount u8 k
//          (at most 20), k x condition {u8 exclude, u8 type (2 planet,
//          7 fleet), u8 owner (0 any), u32 object number (0 any)}
//   then   char[41] the current filter's name (all zero: none)
//   then   u8[121] EventSwitches
// "UFILTER.DAT":
//   0      u32 n
//   n x    Name char[41], Receivers u8, CondCount u8 k (at most 20),
//          k x condition {u8 exclude, u8 player number}
//   then   char[41] the current filter's name
// Receivers bits: 1 mail to everybody (255), 2 mail to allies (254), 4 mail to
// the own player. Both files are written to a temporary file that is renamed
// over the old one, so a failed write leaves the old file whole.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "client/foundation/base/tstring.h"
#include "client/foundation/config/eventsink.h"
#include "client/model/players/players/playerseams.h"

namespace Game {

constexpr int EventCategoryCount = 12;
constexpr int MailReceiverFilterCount = 3;
constexpr uint32_t FilterNameSize = 41;
constexpr uint32_t MaxFilterConditions = 20;
constexpr uint32_t MaxConditionText = 1024;

// The category (0..11) of each event template.
extern const int32_t EventCategory[kMailTemplateCount];

enum : uint8_t { mrEverybody = 1, mrAllies = 2, mrPersonal = 4 };

struct TEventCondition {
  uint8_t Exclude = 0;  // 0 include "+", 1 exclude "-"
  uint8_t Type = 0;     // 2 planet, 7 fleet
  uint8_t Owner = 0;    // 0 any
  uint32_t Number = 0;  // 0 any
  bool operator==(const TEventCondition&) const = default;
};

struct TMailCondition {
  uint8_t Exclude = 0;
  uint8_t Player = 0;
  bool operator==(const TMailCondition&) const = default;
};

// Fields the two kinds of record share.
struct TFilterBase {
  int32_t Id = 0;  // 0 a user filter, -1 the one that shows everything, else built-in
  uint32_t MatchCount = 0;
  uint32_t SavedRow = 0;
  uint8_t HasUnread = 0;
  char Name[FilterNameSize] = {};
  void SetName(const char* name);
};

struct TEventFilterRecord : TFilterBase {
  TEventFilterRecord();
  uint8_t Kinds[kMailTemplateCount];
  std::vector<TEventCondition> Conds;  // at most 20
};

struct TMailFilterRecord : TFilterBase {
  uint8_t Receivers = 0;
  std::vector<TMailCondition> Conds;  // at most 20
};

// The list both kinds of filter keep: the records in their shown order and the
// current one.
template <class R>
class TFilterList {
 public:
  using TRecord = R;

  TFilterList() = default;
  TFilterList(const TFilterList&) = delete;
  TFilterList& operator=(const TFilterList&) = delete;

  void Clear() {
    m_Records.clear();
    m_pCurrent = nullptr;
  }
  void PushFront(std::unique_ptr<R> record) { m_Records.insert(m_Records.begin(), std::move(record)); }
  // The appended record becomes the current one.
  R* Append(std::unique_ptr<R> record) {
    m_pCurrent = record.get();
    m_Records.push_back(std::move(record));
    return m_pCurrent;
  }
  void Remove(R* record) {
    auto it = std::find_if(m_Records.begin(), m_Records.end(), [record](const auto& r) { return r.get() == record; });
    if (it == m_Records.end()) return;
    const bool wasCurrent = m_pCurrent == record;
    m_Records.erase(it);
    if (wasCurrent) m_pCurrent = Head();
  }
  // Stores row into the old current record, makes record current and answers
  // its remembered row (0 for null).
  void SetCurrent(R* record, uint32_t& row) {
    if (m_pCurrent != nullptr) m_pCurrent->SavedRow = row;
    m_pCurrent = record;
    row = record != nullptr ? record->SavedRow : 0;
  }
  void ResetCounts() {
    for (auto& r : m_Records) r->MatchCount = 0, r->HasUnread = 0;
  }
  void ClearUnreadMarks() {
    for (auto& r : m_Records) r->HasUnread = 0;
  }
  bool NameExists(const char* name, const R* skip) const {
    for (const auto& r : m_Records)
      if (r.get() != skip && std::strcmp(r->Name, name) == 0) return true;
    return false;
  }
  bool IsAllCurrent() const { return m_pCurrent != nullptr && m_pCurrent->Id == -1; }

  R* Head() const { return m_Records.empty() ? nullptr : m_Records.front().get(); }
  R* Current() const { return m_pCurrent; }
  int32_t Count() const { return static_cast<int32_t>(m_Records.size()); }
  const std::vector<std::unique_ptr<R>>& Records() const { return m_Records; }

 protected:
  std::vector<std::unique_ptr<R>> m_Records;
  R* m_pCurrent = nullptr;
};

class TMailFilterE : public TFilterList<TEventFilterRecord> {
 public:
  // The file's bytes (the user filters, the current name and the switches).
  std::vector<uint8_t> Bytes() const;
  // Writes the file through a temporary one; false when it could not be written
  // (the old file then stays as it was).
  bool Save(const char* path) const;
  // Appends the user filters of the bytes, adds the built-in filters, reads the
  // current name and EventSwitches; false (and nothing loaded) when a field
  // cannot be read or is out of range. The caller clears the list first.
  bool Load(std::span<const uint8_t> bytes);
  bool LoadFile(const char* path);

  // Counts the event for every filter that shows it; true when the current one hides it.
  bool Apply(const bEMsg& event);
  static bool Hides(const TRecord* record, const bEMsg& event);
  static std::string FormatConditions(const TRecord& record);
  static void ParseConditions(const char* text, TRecord& record);
  static const char* ConditionChars() { return "0123456789+- FfPpUu"; }
};

class TMailFilterU : public TFilterList<TMailFilterRecord> {
 public:
  std::vector<uint8_t> Bytes() const;
  bool Save(const char* path) const;
  bool Load(std::span<const uint8_t> bytes);
  bool LoadFile(const char* path);

  // self: the own player's number.
  bool Apply(const bUserMail& mail, uint8_t self);
  static bool Hides(const TRecord* record, const bUserMail& mail, uint8_t self);
  static std::string FormatConditions(const TRecord& record);
  static void ParseConditions(const char* text, TRecord& record);
  static const char* ConditionChars() { return "0123456789+- "; }
};

// Writes bytes to path through path + ".tmp", flushed and renamed over path;
// false (the old file untouched) when any step fails.
bool ReplaceFile(const char* path, std::span<const uint8_t> bytes);

// Asked before every write that replaces a file of the store or a filter file
// (each record, each rename): false when the mail part's MailWriteFault
// (mailstate.h) stops it, which fails the write as a full disk would.
bool MailWriteAllowed();

}  // namespace Game
