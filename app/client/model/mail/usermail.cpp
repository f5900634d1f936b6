#include "client/model/mail/usermail.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/notify.h"
#include "client/foundation/base/report.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/net/commandsink.h"
#include "client/foundation/text/labelformat.h"
#include "client/foundation/text/labels.h"
#include "client/model/mail/mailfilter.h"
#include "client/model/mail/mailstate.h"
#include "client/model/mail/mailtable.h"
#include "client/model/mail/mailtemplates.h"
#include "client/model/players/players/playercommands.h"
#include "client/model/players/tech/playersstate.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/world/battles/battlehistory.h"
#include "platform/ini/inifile.h"
#include "platform/kernel/filewrite.h"

namespace Game {

namespace {

constexpr char kMagic[4] = {'O', 'V', 'N', 'A'};
constexpr char kEventFile[] = "RMAIL.DAT";
constexpr char kIndexFile[] = "RMAIL.IDX";
constexpr char kUMailFile[] = "UMAIL.DAT";
constexpr char kSMailFile[] = "SMAIL.DAT";
constexpr char kEventFilterFile[] = "RFILTER.DAT";
constexpr char kMailFilterFile[] = "UFILTER.DAT";
constexpr char kMarksFile[] = "MAIL.POS";
// A damaged file of the store is kept under its name and this.
constexpr char kSetAsideSuffix[] = ".BAD";
constexpr char kMarksMagic[4] = {'O', 'V', 'M', 'P'};
constexpr uint32_t kMarksSize = 4 + 2 * 48 + 4;
// The position a mark names while the store may hold what messages handed
// over again filed with no mark naming them: no journal (as no message at
// all) with a serial and offset no message has. Read as no message by
// anything that knows no better.
constexpr TJournalPos kUnsurePos{0, ~uint64_t{0}, ~uint32_t{0}};

uint32_t MarksCheck(const uint8_t* bytes, size_t n) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < n; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  return hash;
}

void WriteMark(TByteWriter& out, const TJournalPos& at) {
  out.U32(static_cast<uint32_t>(at.Lineage)).U32(static_cast<uint32_t>(at.Lineage >> 32));
  out.U32(static_cast<uint32_t>(at.Serial)).U32(static_cast<uint32_t>(at.Serial >> 32)).U32(at.Offset);
}

TJournalPos ReadMark(const uint8_t* p) {
  TJournalPos at;
  at.Lineage = GetLE32(p) | static_cast<uint64_t>(GetLE32(p + 4)) << 32;
  at.Serial = GetLE32(p + 8) | static_cast<uint64_t>(GetLE32(p + 12)) << 32;
  at.Offset = GetLE32(p + 16);
  return at;
}

void ReportCannotOpen(const std::string& path) {
  LogMessage("%s", FormatLabel(lblCommonF[3], "Cannot open the file %s", path.c_str()).c_str());
}
void ReportCannotCreate(const std::string& path) {
  LogMessage("%s", FormatLabel(lblCommonF[4], "Cannot create the file %s", path.c_str()).c_str());
}
void ReportDamaged(const std::string& path) {
  LogMessage("%s", FormatLabel(lblCommonF[6], "The file %s is damaged", path.c_str()).c_str());
}
void ReportSetAside(const std::string& path, const std::string& kept) {
  constexpr char kText[] = "The file %s was damaged. It is kept as %s.";
  LogMessage("%s", FormatLabel(FileErrorLabel(6, kText), kText, path.c_str(), kept.c_str()).c_str());
}
void ReportVersion(const std::string& path) {
  LogMessage("%s", FormatLabel(lblCommonF[7], "The file %s belongs to another version", path.c_str()).c_str());
}

bool WriteU32At(TFile& file, int64_t at, uint32_t value) {
  return file.Seek(at, 0) && file.WriteU32(value) && file.Flush();
}

bool ReadHeaderAt(TFile& file, int64_t at, bEMsg& event) {
  uint8_t bytes[EventHeaderSize];
  if (!file.Seek(at, 0) || !file.Read(bytes, sizeof bytes)) return false;
  TByteReader in(bytes, sizeof bytes);
  return ReadEventHeader(in, event);
}

// The event file's bytes from record 1 on, walked record by record: each
// record's offset and size. False when a header or text cannot be read or a
// text is longer than a stored text can be.
struct TRecordSpan {
  uint32_t offset;
  uint32_t size;
  bEMsg header;
};
bool WalkEvents(TFile& file, uint32_t count, std::vector<TRecordSpan>& out) {
  out.clear();
  const int64_t size = file.Size();
  uint64_t at = EventFileHeaderSize;
  for (uint32_t n = 0; n < count; ++n) {
    TRecordSpan r{static_cast<uint32_t>(at), 0, {}};
    if (at + EventHeaderSize > static_cast<uint64_t>(size) || !ReadHeaderAt(file, static_cast<int64_t>(at), r.header))
      return false;
    if (r.header.TextLength > MaxEventTextLength) return false;
    r.size = EventHeaderSize + r.header.TextLength;
    if (at + r.size > static_cast<uint64_t>(size) || at + r.size > 0xFFFFFFFFull) return false;
    at += r.size;
    out.push_back(r);
  }
  return true;
}

// The bytes of a mail file (a u32 count, then count records of size bytes)
// that keeps only the records keep answers true for: their count, then the
// records as they are. A delete replaces the file whole with these, never
// moves the later records down in place: a stop part-way through that would
// leave one of them twice. False when the records cannot be read.
bool KeptRecords(TFile& file, uint32_t size, uint32_t count,
                 const std::function<bool(uint32_t n, const uint8_t* record)>& keep, std::vector<uint8_t>& out,
                 uint32_t& kept) {
  std::vector<uint8_t> records(size_t{count} * size);
  if (!file.IsOpen() ||
      (count != 0 && (!file.Seek(4, 0) || !file.Read(records.data(), static_cast<uint32_t>(records.size())))))
    return false;
  out.assign(4, 0);
  out.reserve(4 + records.size());
  kept = 0;
  for (uint32_t n = 1; n <= count; ++n) {
    const uint8_t* record = records.data() + size_t{n - 1} * size;
    if (!keep(n, record)) continue;
    out.insert(out.end(), record, record + size);
    ++kept;
  }
  PutLE32(out.data(), kept);
  return true;
}

uint16_t MsgTypeOf(const bEMsg& e) { return static_cast<uint16_t>(e.Template | e.Extra << 8); }

// A file replaced whole through the one atomic replacement, its parts copied
// one by one; the mail's own fault seam may stop a part or the commit.
class TFreshFile {
 public:
  explicit TFreshFile(const std::string& path) : m_File(path) {}
  bool Write(const void* data, size_t n) { return MailWriteAllowed() && m_File.Write(data, n); }
  bool Commit() { return MailWriteAllowed() && m_File.Commit(); }

 private:
  Platform::TAtomicFile m_File;
};

}  // namespace

void WriteEventHeader(TByteWriter& out, const bEMsg& event, uint16_t textLength) {
  const uint8_t kind = event.ObjectFlag;
  uint8_t key[8] = {};
  int32_t x = 0, y = 0;
  uint8_t region[16] = {};
  switch (kind) {
    case etObject:
      std::memcpy(key, event.Key, sizeof key);
      x = event.X;
      y = event.Y;
      break;
    case etPlayer:
      key[0] = event.Key[0];
      break;
    case etTechnology:
      key[0] = event.Key[0];
      key[1] = event.Key[1];
      break;
    case etRegion:
      std::memcpy(region, event.Region, sizeof region);
      break;
    default:
      break;
  }
  out.U8(event.Read).U32(event.Time).U8(event.Template).U8(event.Extra).U8(kind).Bytes(key, sizeof key);
  out.I32(x).I32(y).Bytes(region, sizeof region).U16(textLength);
}

bool ReadEventHeader(TByteReader& in, bEMsg& event) {
  bEMsg e;
  in.U8(e.Read);
  in.U32(e.Time);
  in.U8(e.Template);
  in.U8(e.Extra);
  in.U8(e.ObjectFlag);
  in.Bytes(e.Key, sizeof e.Key);
  in.I32(e.X);
  in.I32(e.Y);
  in.Bytes(e.Region, sizeof e.Region);
  in.U16(e.TextLength);
  if (!in.Ok()) return false;
  event = e;
  return true;
}

TUserMail::TUserMail(TMailState& mail, const TPlayersState& players, TModelUpcalls* upcalls)
    : m_Mail(mail), m_Players(players), m_pUpcalls(upcalls) {
  m_Mail.MailStore = this;
}

TUserMail::~TUserMail() {
  // Only lists read from their files go back to them: a store that never
  // loaded its filters must not write empty lists over the player's own.
  if (!m_Folder.empty() && m_FiltersLoaded) {
    m_Mail.EventFilters.Save(Path(kEventFilterFile).c_str());
    m_Mail.MailFilters.Save(Path(kMailFilterFile).c_str());
  }
  m_Mail.EventsTable.Clear();
  m_Mail.UserMailTable.Clear();
  m_Mail.EventFilters.Clear();
  m_Mail.MailFilters.Clear();
  if (m_Mail.MailStore == this) m_Mail.MailStore = nullptr;
  CloseAll();
}

void TUserMail::NotifyListChanged(uint8_t subKind) {
  if (m_pUpcalls != nullptr) NotifyMainForm(*m_pUpcalls, nkMain, subKind, 0);
}

void TUserMail::PostListChanged(uint8_t subKind) {
  if (m_pUpcalls != nullptr) PostNotifyMainForm(*m_pUpcalls, nkMain, subKind, 0);
}

void TUserMail::CloseAll() {
  CommitEvents();
  m_CountsPending = false;
  m_AppendEnd = m_AppendCount = 0;
  m_Events.Close();
  m_Index.Close();
  m_UMail.Close();
  m_SMail.Close();
}

bool TUserMail::CreateMissing(const char* name, const uint8_t* header, uint32_t size) {
  const std::string path = Path(name);
  if (TFile::Exists(path.c_str())) return true;
  // Written whole or not at all: a file left empty by a stop between its
  // creation and its header would be taken for damage at the next start.
  if (!Platform::WriteFileAtomic(path, std::span<const uint8_t>(header, size))) {
    ReportCannotCreate(path);
    return false;
  }
  return true;
}

bool TUserMail::OpenMailFiles(bool keepTables) {
  m_Mail.EventsTable.Clear();
  m_Mail.UserMailTable.Clear();
  m_Mail.EventFilters.Clear();
  m_Mail.MailFilters.Clear();
  std::memset(Server().EventSwitches, 1, sizeof Server().EventSwitches);
  NewEvents = NewMail = 0;
  m_EventCount = m_IndexCount = m_UMailCount = m_SentCount = 0;
  m_SentBrowse = 1;
  CloseAll();
  m_FiltersLoaded = false;
  m_UMailReadOnly = false;
  m_ReplayMatch = TReplayMatch::Unsettled;
  m_EventTail.clear();
  m_MailTail.clear();
  m_YearlyKinds.clear();
  m_YearlyFiled.clear();
  m_Folder = GamePath.c_str();
  if (m_Folder.empty()) return false;

  uint8_t eventHeader[EventFileHeaderSize] = {'O', 'V', 'N', 'A', EventFileVersion, 0, 0, 0, 0};
  uint8_t indexHeader[EventIndexHeaderSize] = {'O', 'V', 'N', 'A', 0, 0, 0, 0};
  uint8_t countHeader[4] = {0, 0, 0, 0};
  if (!CreateMissing(kEventFile, eventHeader, sizeof eventHeader) ||
      !CreateMissing(kIndexFile, indexHeader, sizeof indexHeader) ||
      !CreateMissing(kUMailFile, countHeader, sizeof countHeader) ||
      !CreateMissing(kSMailFile, countHeader, sizeof countHeader))
    return false;

  const std::string events = Path(kEventFile);
  if (!m_Events.Open(events.c_str(), fmReadWrite | fmBinary)) {
    ReportCannotOpen(events);
    return false;
  }
  uint8_t head[EventFileHeaderSize] = {};
  const bool read = m_Events.Read(head, sizeof head);
  if (!read || std::memcmp(head, kMagic, 4) != 0 || head[4] != EventFileVersion) {
    // A log that is not ours (or of another version) is set aside whole and
    // the store goes on with an empty one: it costs the events, never the
    // game, the mail or the filters.
    m_Events.Close();
    if (read && std::memcmp(head, kMagic, 4) == 0) ReportVersion(events);
    if (!SetAside(kEventFile, eventHeader, sizeof eventHeader) ||
        !m_Events.Open(events.c_str(), fmReadWrite | fmBinary) || !m_Events.Read(head, sizeof head)) {
      ReportCannotOpen(events);
      return false;
    }
  }
  m_EventCount = GetLE32(head + 5);
  LoadJournalMarks();
  std::vector<TEventIndexEntry> records;
  if (!CompactEvents(records)) {
    ReportDamaged(events);
    return false;
  }
  if (!OpenIndex(records)) return false;

  LoadMailTemplates();
  if (const std::string interf = Path("INTERF.INI"); TFile::Exists(interf.c_str())) {
    Platform::TIniFile ini(interf);
    LoadMailTableSettings(ini);
  }
  if (!OpenFilters()) return false;
  if (!keepTables) {
    m_Mail.EventsTable.Reload();
    PostListChanged(mnEventsChanged);
  }
  OpenUserMail();
  if (!keepTables) {
    m_Mail.UserMailTable.Reload();
    PostListChanged(mnMailChanged);
  }
  OpenSentMail();
  m_CommittedEvents = m_EventCount;
  // Records that no trusted mark names may be what the messages the journal
  // hands over again filed before a stop: marks written now must not say
  // that the store holds none of them (a later opening would trust that).
  if (!m_MarksRead && (m_EventCount != 0 || m_UMailCount != 0)) m_MarksUnsure = true;
  SaveJournalMarks(EventMark(), MailMark());
  return true;
}

void TUserMail::LoadJournalMarks() {
  m_MarksValid = m_MarksRead = m_MarksUnsure = false;
  m_Marks = TStoreMarks{};
  // Nothing of an earlier opening stands for these files.
  m_EventsThrough = m_LastEventMessage = m_MailThrough = TJournalPos{};
  // Until marks that fit are read, the received mail's mark is the count its
  // file holds: a store that cannot write that file never names another.
  uint32_t mailCount = 0;
  {
    TFile mail;
    const std::string path = Path(kUMailFile);
    if (!mail.Open(path.c_str(), kReadFlags) || !mail.ReadU32(mailCount)) mailCount = 0;
  }
  m_Marks.mail = {mailCount, {}, mailCount, {}};
  TFile file;
  uint8_t bytes[kMarksSize];
  const std::string path = Path(kMarksFile);
  if (!TFile::Exists(path.c_str())) return;
  const bool whole = file.Open(path.c_str(), kReadFlags) && file.Size() == kMarksSize && file.Read(bytes, kMarksSize) &&
                     std::memcmp(bytes, kMarksMagic, 4) == 0 &&
                     GetLE32(bytes + kMarksSize - 4) == MarksCheck(bytes, kMarksSize - 4);
  file.Close();
  TStoreMarks marks;
  if (whole) {
    for (int k = 0; k < 2; ++k) {
      const uint8_t* p = bytes + 4 + k * 48;
      TStoreMark& mark = k == 0 ? marks.events : marks.mail;
      mark.count = GetLE32(p);
      mark.through = ReadMark(p + 4);
      mark.previousCount = GetLE32(p + 24);
      mark.previousThrough = ReadMark(p + 28);
    }
  }
  // The counts are written after the marks that name them, and only a
  // compaction or a delete makes a file hold fewer: a count above both marks
  // was never named by them. Such marks belong to other files (a copied
  // folder, a start that could not open a file): trusted, they would cut
  // records they never saw.
  const auto fits = [](uint32_t count, const TStoreMark& mark) {
    return count <= std::max(mark.count, mark.previousCount);
  };
  if (!whole || !fits(m_EventCount, marks.events) || !fits(mailCount, marks.mail)) {
    const std::string kept = path + kSetAsideSuffix;
    if (Platform::RenameFile(path, kept)) ReportSetAside(path, kept);
    return;
  }
  m_MarksValid = m_MarksRead = true;
  for (TStoreMark* mark : {&marks.events, &marks.mail})
    for (TJournalPos* at : {&mark->through, &mark->previousThrough})
      if (*at == kUnsurePos) {
        // Written while the store matched by content: it names no message,
        // and the hand-over is matched by content again.
        m_MarksUnsure = true;
        *at = TJournalPos{};
      }
  m_Marks = marks;
  // The marks are written before the count they go with: a count still at
  // the one before goes with the mark before.
  const TStoreMark& events = m_Marks.events;
  m_EventsThrough = m_LastEventMessage = m_EventCount == events.previousCount && events.previousCount != events.count
                                             ? events.previousThrough
                                             : events.through;
}

void TUserMail::SettleMailMark(uint32_t count) {
  if (!m_MarksValid) return;
  const TStoreMark& mail = m_Marks.mail;
  m_MailThrough = count == mail.previousCount && mail.previousCount != mail.count ? mail.previousThrough : mail.through;
}

bool TUserMail::SaveJournalMarks(const TStoreMark& events, const TStoreMark& mail) {
  if (m_Folder.empty()) return false;
  TByteWriter out(kMarksSize);
  out.Bytes(kMarksMagic, 4);
  for (const TStoreMark* mark : {&events, &mail}) {
    out.U32(mark->count);
    WriteMark(out, m_MarksUnsure ? kUnsurePos : mark->through);
    out.U32(mark->previousCount);
    WriteMark(out, m_MarksUnsure ? kUnsurePos : mark->previousThrough);
  }
  out.U32(MarksCheck(out.Data(), out.Size()));
  if (!Platform::WriteFileAtomic(Path(kMarksFile), out.Span())) return false;
  m_Marks = {events, mail};
  m_MarksValid = true;
  return true;
}

TUserMail::TStoreMark TUserMail::EventMark() const {
  return {m_CommittedEvents, m_EventsThrough, m_CommittedEvents, m_EventsThrough};
}

TUserMail::TStoreMark TUserMail::MailMark() const {
  // A file this store cannot write keeps the mark it had: the next start,
  // the file writable again, finds its records named.
  if (!m_UMail.IsOpen() || m_UMailReadOnly) return m_Marks.mail;
  return {m_UMailCount, m_MailThrough, m_UMailCount, m_MailThrough};
}

bool TUserMail::AlreadyHeld(const TJournalPos& through, const TMessageContext& message) {
  const TJournalPos& at = message.Position;
  if (!message.Replayed || !at.Known() || at.Lineage != through.Lineage) return false;
  return at == through || at.Before(through);
}

void TUserMail::PrepareReplayMatch(const TMessageContext& message) {
  if (!message.Known()) return;  // the client's own: no message to match
  if (!message.Replayed) {
    // The hand-over is over: what was not matched stays as it is.
    m_ReplayMatch = TReplayMatch::Over;
    m_EventTail.clear();
    m_MailTail.clear();
    if (m_MarksUnsure) {
      // Every message handed over is in the store now, matched or appended:
      // the marks name the last of them that filed anything.
      m_MarksUnsure = false;
      CommitEvents();
      SaveJournalMarks(EventMark(), MailMark());
    }
    return;
  }
  if (m_ReplayMatch != TReplayMatch::Unsettled) return;
  const auto ours = [&message](const TJournalPos& through) {
    return !through.Known() || through.Lineage == message.Position.Lineage;
  };
  if (m_MarksRead && !m_MarksUnsure && ours(m_EventsThrough) && ours(m_MailThrough)) {
    m_ReplayMatch = TReplayMatch::ByMarks;
    return;
  }
  // What the messages handed over filed before a stop may lie anywhere in the
  // files and carry any time (a store opened again later in a run, records of
  // other times among them): every record may be matched. A record matches
  // with its time, so an event or mail of another time with the same text is
  // new all the same. Until the hand-over is over the store holds messages
  // that no mark names: the marks it writes say so.
  m_ReplayMatch = TReplayMatch::ByContent;
  m_MarksUnsure = true;
  ReadEvents([this](uint32_t, TStoredEvent& event) {
    event.Header.Read = 0;
    const uint16_t textLength = static_cast<uint16_t>(std::min<size_t>(event.Text.size(), MaxEventTextLength - 1u) + 1);
    TByteWriter out(EventHeaderSize + textLength);
    WriteEventHeader(out, event.Header, textLength);
    out.Bytes(event.Text.data(), textLength - 1u).U8(0);
    m_EventTail.emplace(reinterpret_cast<const char*>(out.Data()), out.Size());
    return true;
  });
  for (uint32_t n = 1; n <= m_UMailCount; ++n) {
    bUserMail mail;
    if (!ReadUserMail(n, mail)) break;
    mail.Read = 0;
    TByteWriter out(UMailRecordSize);
    mail.Write(out);
    m_MailTail.emplace(reinterpret_cast<const char*>(out.Data()), out.Size());
  }
}

bool TUserMail::EventHeld(std::string_view stored, const TMessageContext& message) {
  PrepareReplayMatch(message);
  if (!message.Replayed || !message.Known()) return false;
  if (m_ReplayMatch == TReplayMatch::ByMarks) return AlreadyHeld(m_EventsThrough, message);
  const auto it = m_EventTail.find(stored);
  if (it == m_EventTail.end()) return false;
  m_EventTail.erase(it);
  // Held as if appended: the marks written once the hand-over is over name
  // this message.
  m_LastEventMessage = message.Position;
  m_CountsPending = true;
  return true;
}

bool TUserMail::MailHeld(std::string_view stored, const TMessageContext& message) {
  PrepareReplayMatch(message);
  if (!message.Replayed || !message.Known()) return false;
  if (m_ReplayMatch == TReplayMatch::ByMarks) return AlreadyHeld(m_MailThrough, message);
  const auto it = m_MailTail.find(stored);
  if (it == m_MailTail.end()) return false;
  m_MailTail.erase(it);
  m_MailThrough = message.Position;
  return true;
}

namespace {
uint64_t EventKeyOf(const bEMsg& e) { return GetLE32(e.Key) | static_cast<uint64_t>(GetLE32(e.Key + 4)) << 32; }
}  // namespace

bool TUserMail::FiledWithinYear(const bEMsg& event) {
  const uint16_t kind = MsgTypeOf(event);
  if (m_YearlyKinds.insert(kind).second && m_IndexCount == m_EventCount && m_EventCount != 0) {
    // The first check of this kind since the opening learns what the log
    // holds of it; appends keep it up to date from then on.
    std::vector<uint8_t> index(size_t{m_EventCount} * EventIndexEntrySize);
    if (m_Index.Seek(EventIndexHeaderSize, 0) && m_Index.Read(index.data(), static_cast<uint32_t>(index.size()))) {
      for (uint32_t n = 0; n < m_EventCount; ++n) {
        const uint8_t* entry = index.data() + size_t{n} * EventIndexEntrySize;
        bEMsg header;
        if (GetLE16(entry + 8) != kind || !ReadHeaderAt(m_Events, GetLE32(entry), header) ||
            header.ObjectFlag != etObject || MsgTypeOf(header) != kind)
          continue;
        NoteYearly(header);
      }
    }
  }
  const auto it = m_YearlyFiled.find({EventKeyOf(event), kind});
  if (it == m_YearlyFiled.end()) return false;
  const uint32_t apart = event.Time > it->second ? event.Time - it->second : it->second - event.Time;
  const uint32_t year = Server().ServerParams.UnitsPerYear;
  return year == 0 ? apart == 0 : apart < year;
}

void TUserMail::NoteYearly(const bEMsg& event) {
  const uint16_t kind = MsgTypeOf(event);
  if (event.ObjectFlag != etObject || m_YearlyKinds.count(kind) == 0) return;
  uint32_t& latest = m_YearlyFiled[{EventKeyOf(event), kind}];
  latest = std::max(latest, event.Time);
}

bool TUserMail::CompactEvents(std::vector<TEventIndexEntry>& entries) {
  entries.clear();
  std::vector<TRecordSpan> records;
  // A log cut short or damaged keeps the records before the damage; the
  // damaged file is set aside as it was, for a look.
  bool damaged = !WalkEvents(m_Events, m_EventCount, records);
  if (damaged) {
    const std::string path = Path(kEventFile);
    const std::string kept = path + kSetAsideSuffix;
    std::error_code ignored;
    std::filesystem::copy_file(path, kept, std::filesystem::copy_options::overwrite_existing, ignored);
    ReportSetAside(path, kept);
  }
  const uint64_t now = Server().ServerParams.ModelTime;
  const uint64_t year = Server().ServerParams.UnitsPerYear;
  const uint64_t readSpan = year * SaveMailY;
  const uint64_t readBound = readSpan >= now ? 0 : now - readSpan;
  const uint64_t ageBound = year * 100 >= now ? 0 : now - year * 100;

  std::vector<const TRecordSpan*> kept;
  std::vector<uint32_t> battles;
  for (const TRecordSpan& r : records) {
    const bEMsg& e = r.header;
    // Events later than the database were once taken for events the journal
    // brings again; with the marks the journal says that itself, and they stay.
    const bool keep = !(e.Read != 0 && e.Time < readBound) && e.Time >= ageBound &&
                      ((m_MarksValid && m_EventsThrough.Known()) || e.Time <= now);
    if (keep) {
      kept.push_back(&r);
      continue;
    }
    if (e.ObjectFlag == etObject && CommonSet(csADelBattle) && (GetLE32(e.Key) & 0x0F) == 8)
      battles.push_back(GetLE32(e.Key + 4));
  }
  if (kept.size() == records.size() && !damaged) {
    entries.reserve(records.size());
    for (const TRecordSpan& r : records) entries.push_back({r.offset, r.header.Time, MsgTypeOf(r.header)});
    return true;
  }

  // The surviving records go to a new file, which replaces the old one only
  // once it is whole: stopped anywhere before that, the old file is intact.
  const std::string path = Path(kEventFile);
  {
    TFreshFile fresh(path);
    uint8_t head[EventFileHeaderSize] = {'O', 'V', 'N', 'A', EventFileVersion};
    PutLE32(head + 5, static_cast<uint32_t>(kept.size()));
    bool ok = fresh.Write(head, sizeof head);
    std::vector<uint8_t> buffer;
    for (size_t i = 0; ok && i < kept.size(); ++i) {
      buffer.resize(kept[i]->size);
      ok = m_Events.Seek(kept[i]->offset, 0) && m_Events.Read(buffer.data(), kept[i]->size) &&
           fresh.Write(buffer.data(), buffer.size());
    }
    if (!ok || !fresh.Commit()) return !damaged;  // the old file stays in use, whole
  }
  m_Events.Close();
  m_AppendEnd = m_AppendCount = 0;
  if (!m_Events.Open(path.c_str(), fmReadWrite | fmBinary)) {
    ReportCannotOpen(path);
    return false;
  }
  m_EventCount = static_cast<uint32_t>(kept.size());
  // A battle record goes with its last event only where the player asked for
  // that and never gave the battle a title.
  for (uint32_t battle : battles) {
    const TString file = MakeBattleFileName(battle);
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) continue;
    uint8_t bytes[BattleHeaderSize];
    const size_t got = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    TBattleHistory history;
    TByteReader in(bytes, got);
    if (!history.ReadHeader(in) || history.Title[0] == 0) TFile::Remove(file.c_str());
  }
  RebuildIndex();
  return true;
}

bool TUserMail::RebuildIndex() {
  if (!m_Events.IsOpen()) return false;
  m_Index.Close();
  std::vector<TRecordSpan> records;
  if (!WalkEvents(m_Events, m_EventCount, records)) return false;
  TByteWriter out(EventIndexHeaderSize + records.size() * EventIndexEntrySize);
  out.Bytes(kMagic, 4).U32(m_EventCount);
  for (const TRecordSpan& r : records) out.U32(r.offset).U32(r.header.Time).U16(MsgTypeOf(r.header));
  const std::string path = Path(kIndexFile);
  if (!ReplaceFile(path.c_str(), out.Span())) {
    ReportCannotCreate(path);
    return false;
  }
  return true;
}

bool TUserMail::OpenIndex(const std::vector<TEventIndexEntry>& records) {
  const std::string path = Path(kIndexFile);
  // Each entry must name its record: an index whose entries were overwritten
  // would have every later append look for the log's end in the wrong place.
  const auto entriesFit = [&] {
    if (records.size() != m_EventCount) return true;  // the log was written anew, and its index with it
    std::vector<uint8_t> bytes(records.size() * EventIndexEntrySize);
    if (!bytes.empty() &&
        (!m_Index.Seek(EventIndexHeaderSize, 0) || !m_Index.Read(bytes.data(), static_cast<uint32_t>(bytes.size()))))
      return false;
    for (size_t i = 0; i < records.size(); ++i) {
      const uint8_t* entry = bytes.data() + i * EventIndexEntrySize;
      if (GetLE32(entry) != records[i].Offset || GetLE32(entry + 4) != records[i].Time ||
          GetLE16(entry + 8) != records[i].MsgType)
        return false;
    }
    return true;
  };
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!m_Index.Open(path.c_str(), fmReadWrite | fmBinary)) {
      ReportCannotOpen(path);
      return false;
    }
    uint8_t head[EventIndexHeaderSize];
    const bool headRead = m_Index.Read(head, sizeof head);
    const bool ours = headRead && std::memcmp(head, kMagic, 4) == 0;
    // A count behind the log's is where a stop between the two writes leaves
    // it, and an empty file a stop at its creation: rebuilt without a word.
    // Entries that name other records, or a file that is not an index, are
    // damage: set aside for a look, then rebuilt.
    bool damaged = attempt == 0 && m_Index.Size() > 0 && !ours;
    if (ours && GetLE32(head + 4) == m_EventCount) {
      m_IndexCount = m_EventCount;
      if (entriesFit()) return true;
      damaged = attempt == 0;
    }
    if (attempt == 1) break;
    m_Index.Close();
    if (damaged) {
      const std::string kept = path + kSetAsideSuffix;
      if (Platform::RenameFile(path, kept)) ReportSetAside(path, kept);
    }
    if (!RebuildIndex()) return false;
  }
  m_Index.Close();
  m_IndexCount = 0;
  ReportDamaged(path);
  return false;
}

bool TUserMail::OpenFilters() {
  struct TFilterFile {
    const char* name;
    std::function<bool(const char*)> save;
    std::function<bool(const char*)> load;
  };
  const TFilterFile files[] = {
      {kEventFilterFile, [this](const char* p) { return m_Mail.EventFilters.Save(p); },
       [this](const char* p) { return m_Mail.EventFilters.LoadFile(p); }},
      {kMailFilterFile, [this](const char* p) { return m_Mail.MailFilters.Save(p); },
       [this](const char* p) { return m_Mail.MailFilters.LoadFile(p); }},
  };
  for (const TFilterFile& f : files) {
    const std::string path = Path(f.name);
    if (!TFile::Exists(path.c_str()) && !f.save(path.c_str())) {
      ReportCannotCreate(path);
      return false;
    }
    if (!f.load(path.c_str())) {
      // Set aside for a look; the list starts again from the built-in filters.
      const std::string kept = path + kSetAsideSuffix;
      if (!Platform::RenameFile(path, kept) || !f.save(path.c_str()) || !f.load(path.c_str())) {
        ReportDamaged(path);
        return false;
      }
      ReportSetAside(path, kept);
    }
  }
  m_FiltersLoaded = true;
  return true;
}

bool TUserMail::SetAside(const char* name, const uint8_t* header, uint32_t size) {
  const std::string path = Path(name);
  const std::string kept = path + kSetAsideSuffix;
  if (!Platform::RenameFile(path, kept)) return false;
  ReportSetAside(path, kept);
  return Platform::WriteFileAtomic(path, std::span<const uint8_t>(header, size));
}

void TUserMail::OpenUserMail() {
  const std::string path = Path(kUMailFile);
  if (!m_UMail.Open(path.c_str(), fmReadWrite | fmBinary)) {
    ReportCannotOpen(path);
    // Shown all the same; nothing of it is changed while it cannot be written.
    if (!m_UMail.Open(path.c_str(), kReadFlags)) return;
    m_UMailReadOnly = true;
  }
  uint32_t count = 0;
  if (!m_UMail.ReadU32(count)) return;
  SettleMailMark(count);
  // Mail that arrives is stamped one tick ahead of the model, so mail received
  // just before the client stopped may lie one tick past now; anything later,
  // and all after it, is dropped (without marks the journal brings it again).
  // A record beyond the end of the file is damage: the file is kept as it was
  // for a look and the records that are whole stay.
  const uint64_t latest = static_cast<uint64_t>(Server().ServerParams.ModelTime) + 1;
  uint32_t good = 0;
  bool cut = false;
  for (uint32_t n = 1; n <= count; ++n) {
    bUserMail mail;
    if (!ReadUserMail(n, mail)) {
      cut = true;
      break;
    }
    if (!(m_MarksValid && m_MailThrough.Known()) && mail.Time > latest) break;
    good = n;
  }
  m_UMailCount = good;
  if (good == count || m_UMailReadOnly) return;
  if (cut) KeepDamagedCopy(kUMailFile);
  WriteU32At(m_UMail, 0, good);
}

void TUserMail::KeepDamagedCopy(const char* name) {
  const std::string path = Path(name);
  const std::string kept = path + kSetAsideSuffix;
  std::vector<uint8_t> bytes;
  TFile file;
  const int64_t size = file.Open(path.c_str(), kReadFlags) ? file.Size() : -1;
  if (size < 0 || size > 0xFFFFFFFFll) return;
  bytes.resize(static_cast<size_t>(size));
  if ((size != 0 && !file.Read(bytes.data(), static_cast<uint32_t>(size))) ||
      !Platform::WriteFileAtomic(kept, std::span<const uint8_t>(bytes)))
    return;
  ReportSetAside(path, kept);
}

void TUserMail::OpenSentMail() {
  const std::string path = Path(kSMailFile);
  if (!m_SMail.Open(path.c_str(), fmReadWrite | fmBinary)) return ReportCannotOpen(path);
  uint32_t count = 0;
  if (!m_SMail.ReadU32(count)) return;
  const int64_t size = m_SMail.Size();
  const uint64_t held = size > 4 ? static_cast<uint64_t>(size - 4) / SMailRecordSize : 0;
  m_SentCount = static_cast<uint32_t>(std::min<uint64_t>(count, held));
  m_SentBrowse = m_SentCount + 1;
}

bool TUserMail::CommitEvents() {
  if (!m_CountsPending) return true;
  if (!m_Events.IsOpen() || !m_Index.IsOpen()) return false;
  // The records first, then the marks that name the new count and the one
  // before, then the counts that take the records in: stopped anywhere, the
  // files and the marks agree on which messages the store holds.
  if (!m_Events.Flush() || !m_Index.Flush()) return false;
  const TStoreMark events{m_EventCount, m_LastEventMessage, m_CommittedEvents, m_EventsThrough};
  if (!SaveJournalMarks(events, MailMark())) return false;
  uint8_t head[EventFileHeaderSize] = {'O', 'V', 'N', 'A', EventFileVersion};
  PutLE32(head + 5, m_EventCount);
  const bool ok = m_Events.Seek(0, 0) && m_Events.Write(head, sizeof head) && m_Events.Flush() &&
                  WriteU32At(m_Index, 4, m_IndexCount);
  m_CountsPending = !ok;
  if (!ok) return false;
  m_CommittedEvents = m_EventCount;
  m_EventsThrough = m_LastEventMessage;
  return true;
}

uint32_t TUserMail::EventOffset(uint32_t n) {
  if (n == 0) return EventFileHeaderSize;
  if (!m_Events.IsOpen() || !m_Index.IsOpen() || m_IndexCount != m_EventCount) return 0;
  TEventIndexEntry entry;
  return ReadIndexEntry(n, entry) ? entry.Offset : 0;
}

bool TUserMail::ReadIndexEntry(uint32_t n, TEventIndexEntry& entry) {
  if (!m_Index.IsOpen() || n == 0 || n > m_IndexCount) return false;
  uint8_t bytes[EventIndexEntrySize];
  if (!m_Index.Seek(EventIndexHeaderSize + static_cast<int64_t>(n - 1) * EventIndexEntrySize, 0) ||
      !m_Index.Read(bytes, sizeof bytes))
    return false;
  entry.Offset = GetLE32(bytes);
  entry.Time = GetLE32(bytes + 4);
  entry.MsgType = GetLE16(bytes + 8);
  return true;
}

bool TUserMail::AddReceivedMail(const bEMsg& event, const TMessageContext& message) {
  if (!m_Events.IsOpen() || !m_Index.IsOpen()) return false;
  // A text is cut to what a stored record may hold, so that a long one never
  // makes the next opening refuse the file.
  const char* text = event.Text != nullptr ? event.Text : "";
  const size_t available = event.Text != nullptr && event.TextLength > 0 ? strnlen(text, event.TextLength - 1u) : 0;
  const size_t length = std::min<size_t>(available, MaxEventTextLength - 1u);
  const uint16_t textLength = static_cast<uint16_t>(length + 1);
  bEMsg stored = event;
  stored.Read = 0;
  TByteWriter out(EventHeaderSize + textLength);
  WriteEventHeader(out, stored, textLength);
  out.Bytes(text, length).U8(0);
  // The message is handed over again after a stop and its events are kept;
  // the yearly check ran again on a save from before its last run.
  if (EventHeld(std::string_view(reinterpret_cast<const char*>(out.Data()), out.Size()), message)) return true;
  if (event.OncePerYear && FiledWithinYear(stored)) return true;
  uint32_t end = EventFileHeaderSize;
  // The end this store's own last append left needs no reading back (a login
  // appends thousands of events one after the other).
  if (m_EventCount != 0 && m_AppendEnd != 0 && m_AppendCount == m_EventCount && m_IndexCount == m_EventCount) {
    end = m_AppendEnd;
  } else if (m_EventCount != 0) {
    const uint32_t last = EventOffset(m_EventCount);
    bEMsg header;
    if (last == 0 || !ReadHeaderAt(m_Events, last, header)) return false;
    end = last + EventHeaderSize + header.TextLength;
  }
  // Appended events stay in the files' buffers and their counts are written
  // once for all of them (CommitEvents): a login appends thousands.
  // The event counts only with its index entry: an event without one would
  // leave the index behind the log, and every later append, which finds the
  // log's end through the index, would be refused. Written but not counted,
  // the record is overwritten by the next one.
  TByteWriter entry(EventIndexEntrySize);
  entry.U32(end).U32(stored.Time).U16(MsgTypeOf(stored));
  const int64_t at = EventIndexHeaderSize + static_cast<int64_t>(m_IndexCount) * EventIndexEntrySize;
  if (!m_Events.Seek(end, 0) || !m_Events.Write(out.Data(), static_cast<uint32_t>(out.Size())) ||
      !m_Index.Seek(at, 0) || !m_Index.Write(entry.Data(), EventIndexEntrySize))
    return false;
  ++m_EventCount;
  ++m_IndexCount;
  m_AppendEnd = end + static_cast<uint32_t>(out.Size());
  m_AppendCount = m_EventCount;
  m_CountsPending = true;
  if (message.Known()) m_LastEventMessage = message.Position;
  NoteYearly(stored);
  NewEvents = 1;
  if (Synchronising()) return true;
  const std::string shown(text, length);
  m_Mail.EventsTable.InsertSorted(TMailTable::MakeEventRow(m_EventCount, stored, shown));
  NotifyListChanged(mnEventsChanged);
  return true;
}

bool TUserMail::ReadEvent(uint32_t n, TStoredEvent& event) {
  if (n == 0 || n > m_EventCount || !m_Events.IsOpen()) return false;
  TEventIndexEntry entry;
  bEMsg header;
  const bool matches = ReadIndexEntry(n, entry) && ReadHeaderAt(m_Events, entry.Offset, header) &&
                       header.Time == entry.Time && MsgTypeOf(header) == entry.MsgType;
  if (!matches) {
    // The index no longer fits the log: write it anew. When even that fails
    // the log itself is damaged; it is reported and left as it is, so that
    // nothing more is lost than what cannot be read.
    if (!RebuildIndex()) {
      ReportDamaged(Path(kEventFile));
      return false;
    }
    const std::string path = Path(kIndexFile);
    uint8_t head[EventIndexHeaderSize];
    if (!m_Index.Open(path.c_str(), fmReadWrite | fmBinary) || !m_Index.Read(head, sizeof head)) {
      m_Index.Close();
      ReportCannotOpen(path);
    } else {
      m_IndexCount = GetLE32(head + 4);
    }
    return false;
  }
  std::string text(header.TextLength, '\0');
  if (header.TextLength != 0 && !m_Events.Read(text.data(), header.TextLength)) {
    ReportDamaged(kEventFile);
    return false;
  }
  text.resize(strnlen(text.c_str(), text.size()));
  event.Header = header;
  event.Header.Text = nullptr;
  event.Text = std::move(text);
  return true;
}

bool TUserMail::ReadEvents(const std::function<bool(uint32_t n, TStoredEvent& event)>& take) {
  uint32_t n = 1;
  std::vector<uint8_t> index;
  std::vector<uint8_t> log;
  bool whole = m_Events.IsOpen() && m_Index.IsOpen() && m_IndexCount == m_EventCount && m_EventCount != 0;
  if (whole) {
    index.resize(size_t{m_EventCount} * EventIndexEntrySize);
    whole = m_Index.Seek(EventIndexHeaderSize, 0) && m_Index.Read(index.data(), static_cast<uint32_t>(index.size()));
  }
  const int64_t size = whole ? m_Events.Size() : 0;
  if (whole && size > EventFileHeaderSize) {
    log.resize(static_cast<size_t>(size));
    whole = m_Events.Seek(0, 0) && m_Events.Read(log.data(), static_cast<uint32_t>(log.size()));
  }
  for (; whole && n <= m_EventCount; ++n) {
    const uint8_t* entry = index.data() + size_t{n - 1} * EventIndexEntrySize;
    const uint32_t at = GetLE32(entry);
    if (at < EventFileHeaderSize || at + uint64_t{EventHeaderSize} > log.size()) break;
    TByteReader in(log.data() + at, EventHeaderSize);
    TStoredEvent event;
    if (!ReadEventHeader(in, event.Header) || event.Header.Time != GetLE32(entry + 4) ||
        MsgTypeOf(event.Header) != GetLE16(entry + 8) ||
        at + uint64_t{EventHeaderSize} + event.Header.TextLength > log.size())
      break;
    const char* text = reinterpret_cast<const char*>(log.data() + at + EventHeaderSize);
    event.Text.assign(text, strnlen(text, event.Header.TextLength));
    event.Header.Text = nullptr;
    if (!take(n, event)) return true;
  }
  for (; n <= m_EventCount; ++n) {
    TStoredEvent event;
    if (!ReadEvent(n, event)) return false;
    if (!take(n, event)) return true;
  }
  return true;
}

void TUserMail::MarkEventRead(uint32_t n) {
  if (n == 0 || n > m_EventCount) return;
  const uint32_t at = EventOffset(n);
  if (at == 0) return;
  const uint8_t one = 1;
  if (m_Events.Seek(at, 0) && m_Events.Write(&one, 1)) m_Events.Flush();
}

bool TUserMail::ReadUserMail(uint32_t n, bUserMail& mail) {
  if (!m_UMail.IsOpen() || n == 0) return false;
  uint8_t bytes[UMailRecordSize];
  if (!m_UMail.Seek(UserMailOffset(n), 0) || !m_UMail.Read(bytes, sizeof bytes)) return false;
  TByteReader in(bytes, sizeof bytes);
  in.U8(mail.Read);
  in.U32(mail.Time);
  in.U8(mail.Sender);
  in.U8(mail.Receiver);
  in.Bytes(mail.Text, sizeof mail.Text);
  mail.Text[sizeof mail.Text - 1] = 0;
  return in.Ok();
}

bool TUserMail::AddUserMail(const bUserMail& mail, const TMessageContext& message) {
  if (!m_UMail.IsOpen() || m_UMailReadOnly) return false;
  bUserMail record = mail;
  const bool fromSelf = mail.Sender == m_Players.SelfNumber;
  record.Read = 0;
  record.Text[sizeof record.Text - 1] = 0;
  {
    TByteWriter unread(UMailRecordSize);
    record.Write(unread);
    if (MailHeld(std::string_view(reinterpret_cast<const char*>(unread.Data()), unread.Size()), message)) return true;
  }
  record.Read = fromSelf ? 1 : 0;
  TByteWriter out(UMailRecordSize);
  record.Write(out);
  const TJournalPos through = message.Known() ? message.Position : m_MailThrough;
  const TStoreMark mark{m_UMailCount + 1, through, m_UMailCount, m_MailThrough};
  if (!m_UMail.Seek(UserMailOffset(m_UMailCount + 1), 0) || !m_UMail.Write(out.Data(), UMailRecordSize) ||
      !m_UMail.Flush() || !SaveJournalMarks(EventMark(), mark) || !WriteU32At(m_UMail, 0, m_UMailCount + 1))
    return false;
  ++m_UMailCount;
  m_MailThrough = through;
  NewMail = fromSelf ? 0 : 1;
  if (Synchronising()) return true;
  m_Mail.UserMailTable.InsertSorted(TMailTable::MakeMailRow(m_UMailCount, record, m_Mail.MailFilters, m_Players));
  NotifyListChanged(mnMailChanged);
  return true;
}

bool TUserMail::DeleteUserMail(uint32_t n) {
  if (!m_UMail.IsOpen() || m_UMailCount == 0 || n == 0 || n > m_UMailCount) return false;
  return DeleteUserMails({n});
}

bool TUserMail::DeleteUserMails(const std::vector<uint32_t>& numbers) {
  if (!m_UMail.IsOpen()) return false;
  std::vector<uint8_t> gone(size_t{m_UMailCount} + 1, 0);
  for (const uint32_t n : numbers)
    if (n >= 1 && n <= m_UMailCount) gone[n] = 1;
  return KeepUserMail([&gone](uint32_t k, const uint8_t*) { return gone[k] == 0; });
}

void TUserMail::DeleteMailFromPlayer(uint8_t player) {
  if (!m_UMail.IsOpen()) return;
  const uint32_t count = m_UMailCount;
  // Byte 5 of a record is its sender.
  if (!KeepUserMail([player](uint32_t, const uint8_t* record) { return record[5] != player; }) || m_UMailCount == count)
    return;
  if (Synchronising()) return;
  m_Mail.UserMailTable.Reload();
  NotifyListChanged(mnMailChanged);
}

bool TUserMail::KeepUserMail(const TKeepRecord& keep) {
  std::vector<uint8_t> bytes;
  uint32_t kept = 0;
  if (!KeptRecords(m_UMail, UMailRecordSize, m_UMailCount, keep, bytes, kept)) return false;
  if (kept == m_UMailCount) return true;
  // The marks go first and fit the old count and the new one alike, both with
  // the last message the store holds: whichever of the two a stop leaves in
  // the file, the next start neither sets it back nor takes a message in again.
  const TStoreMark mark{m_UMailCount, m_MailThrough, kept, m_MailThrough};
  if (!SaveJournalMarks(EventMark(), mark) || !ReplaceStoreFile(m_UMail, kUMailFile, bytes)) return false;
  m_UMailCount = kept;
  return true;
}

bool TUserMail::ReplaceStoreFile(TFile& file, const char* name, std::span<const uint8_t> bytes) {
  const std::string path = Path(name);
  if (!ReplaceFile(path.c_str(), bytes)) return false;
  // The handle still holds the old file, which the rename took out of the
  // folder. Should the new one not open, the change stands all the same and
  // the store goes without the file until it opens again, as when the opening
  // could not open it.
  file.Close();
  if (!file.Open(path.c_str(), fmReadWrite | fmBinary)) ReportCannotOpen(path);
  return true;
}

void TUserMail::MarkUserMailRead(uint32_t n) {
  if (!m_UMail.IsOpen() || n == 0 || n > m_UMailCount) return;
  const uint8_t one = 1;
  if (m_UMail.Seek(UserMailOffset(n), 0) && m_UMail.Write(&one, 1)) m_UMail.Flush();
}

bool TUserMail::SendMail(uint8_t recipient, const char* text) {
  const std::string full = text != nullptr ? std::string(text, strnlen(text, SentMailTextSize)) : std::string();
  if (full.find_first_not_of(' ') == std::string::npos || !CanSendCommands()) return false;
  QueueCommand(TByteWriter().U8(ccOwnPlayer).U8(ccMail).U8(recipient).Bytes(full.c_str(), full.size() + 1));

  bSentMail sent;
  sent.Time = Server().ServerParams.ModelTime;
  sent.Recipient = recipient;
  std::memcpy(sent.Text, full.data(), std::min<size_t>(full.size(), SentMailTextSize - 1));
  TByteWriter out(SMailRecordSize);
  out.U32(sent.Time).U8(sent.Recipient).Bytes(sent.Text, sizeof sent.Text);
  if (!m_SMail.IsOpen() || !m_SMail.Seek(4 + static_cast<int64_t>(m_SentCount) * SMailRecordSize, 0) ||
      !m_SMail.Write(out.Data(), SMailRecordSize) || !WriteU32At(m_SMail, 0, m_SentCount + 1))
    return true;  // sent, though not kept
  ++m_SentCount;
  m_SentBrowse = m_SentCount;
  return true;
}

bool TUserMail::ReadCurrentSent(uint32_t n, bSentMail& mail) {
  mail = bSentMail();
  if (!m_SMail.IsOpen()) return false;
  if (n == 0 || n > m_SentCount) return true;
  uint8_t bytes[SMailRecordSize];
  if (!m_SMail.Seek(4 + static_cast<int64_t>(n - 1) * SMailRecordSize, 0) || !m_SMail.Read(bytes, sizeof bytes))
    return false;
  TByteReader in(bytes, sizeof bytes);
  in.U32(mail.Time);
  in.U8(mail.Recipient);
  in.Bytes(mail.Text, sizeof mail.Text);
  mail.Text[sizeof mail.Text - 1] = 0;
  return in.Ok();
}

bool TUserMail::DeleteCurrentSent() {
  if (!m_SMail.IsOpen() || m_SentBrowse == 0 || m_SentBrowse > m_SentCount) return false;
  const uint32_t n = m_SentBrowse;
  const auto others = [n](uint32_t k, const uint8_t*) { return k != n; };
  std::vector<uint8_t> bytes;
  uint32_t kept = 0;
  if (!KeptRecords(m_SMail, SMailRecordSize, m_SentCount, others, bytes, kept) ||
      !ReplaceStoreFile(m_SMail, kSMailFile, bytes))
    return false;
  m_SentCount = kept;
  return true;
}

bool TUserMail::ClearSent() {
  if (!m_SMail.IsOpen() || !WriteU32At(m_SMail, 0, 0)) return false;
  m_SentCount = 0;
  m_SentBrowse = 1;
  return true;
}

// --- the session's parts and the model's sinks ---

void TMailStoreUpcalls::CreateMailStore() {
  if (m_Mail.MailStore == nullptr) new TUserMail(m_Mail, m_Players, this);
}

void TMailStoreUpcalls::DeleteMailStore() { delete m_Mail.MailStore; }

bool TMailStoreUpcalls::OpenMailStore(bool keepTables) {
  return m_Mail.MailStore != nullptr && m_Mail.MailStore->OpenMailFiles(keepTables);
}

void TMailStoreUpcalls::RefreshMailTables() {
  m_Mail.EventsTable.Reload();
  m_Mail.UserMailTable.Reload();
  NotifyMainForm(*this, nkMain, mnEventsChanged, 0);
  NotifyMainForm(*this, nkMain, mnMailChanged, 0);
}

bool TMailStoreUpcalls::EventArrived(const bEMsg& event, const TMessageContext& message) {
  return m_Mail.MailStore != nullptr && m_Mail.MailStore->AddReceivedMail(event, message);
}

void TMailStoreUpcalls::EventsCommitted() {
  if (m_Mail.MailStore != nullptr) m_Mail.MailStore->CommitEvents();
}

void TMailStoreUpcalls::UserMailArrived(const bUserMail& mail, const TMessageContext& message) {
  if (m_Mail.MailStore != nullptr) m_Mail.MailStore->AddUserMail(mail, message);
}

void TMailStoreUpcalls::MailFromPlayerDeleted(uint8_t player) {
  if (m_Mail.MailStore != nullptr) m_Mail.MailStore->DeleteMailFromPlayer(player);
}

}  // namespace Game
