/*
 * Keeps the record file of a battle in step with the rounds received. AppendRound summarises the
 * round into the battle, takes over what the stored file holds, drops stored rounds that are not
 * older, rewrites the participant block if new designs appear, and then writes the round and,
 * last, the header. ReadFile and ReadRound go the other way, with SeekRound stepping from length
 * field to length field. The header has to be read first: its version sets the header size and
 * board side, and its count tells ReadParticipants how many records to expect.
 */
#include "client/model/world/battles/battlehistory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "client/foundation/base/report.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/players/players/players.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/battles/battle.h"
#include "client/model/world/battles/battleround.h"

namespace Game {

namespace {
constexpr char kMagic[4] = {'O', 'V', 'N', 'A'};
constexpr uint32_t kCopyPiece = 4096;

// Null stands both for a player list that is not there and for a number the list does not know;
// callers treat the two alike.
TPlayer* ListedPlayer(uint8_t number) {
  return PlayerState().Players != nullptr ? PlayerState().Players->Player(number) : nullptr;
}

// An empty file is a success with no bytes. After a failed read the contents of bytes mean
// nothing.
bool ReadAll(const char* path, std::vector<uint8_t>& bytes) {
  TFile file;
  if (!file.Open(path, fmRead | fmBinary)) return false;
  const int64_t size = file.Size();
  if (size < 0) return false;
  bytes.resize(static_cast<size_t>(size));
  return size == 0 || file.Read(bytes.data(), static_cast<uint32_t>(size));
}

// Patches a file in place: AppendRound and WriteTitle rely on the bytes around the written range
// staying as they are. Unlike WriteDurable it flushes but does not sync.
bool WriteAt(const char* path, int64_t offset, const std::vector<uint8_t>& bytes) {
  TFile file;
  return file.Open(path, fmReadWrite | fmBinary) && file.Seek(offset, SEEK_SET) &&
         file.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) && file.Flush();
}

// Writes a whole file, pushed to the disk before the call returns.
bool WriteDurable(const char* path, const std::vector<uint8_t>& head, std::span<const uint8_t> rest) {
  {
    // The inner block ends this TFile's life before the path is opened again for the sync.
    TFile file;
    if (!file.Open(path, fmCreate | fmBinary) || !file.Write(head.data(), static_cast<uint32_t>(head.size())))
      return false;
    // The rest goes out in pieces: 10000 bytes are written as 4096, 4096 and 1808. An empty rest
    // writes the head alone.
    for (size_t at = 0; at < rest.size(); at += kCopyPiece) {
      const size_t n = rest.size() - at < kCopyPiece ? rest.size() - at : kCopyPiece;
      if (!file.Write(rest.data() + at, static_cast<uint32_t>(n))) return false;
    }
    if (!file.Flush()) return false;
  }
  // fsync acts on the file and not on the descriptor that wrote it, so a second, read-only one
  // will do.
  const int fd = ::open(path, O_RDONLY);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}
}  // namespace

TString MakeBattleFileName(uint32_t idName) {
  char name[32];
  // Ten digits at most, the extension and the NUL take 15 bytes, so the name always fits.
  std::snprintf(name, sizeof name, "%u.BTL", idName);
  return GameFilePath(name);
}

// Participants.
void TBHPlayer::Save(TByteWriter& out) const {
  out.U8(Number).U8(Emblem).Bytes(Name.c_str(), Name.Length()).U8(0);
  // AddDesign accepts numbers up to 254, which makes 255 slots at most, so the count fits its
  // byte.
  out.U8(static_cast<uint8_t>(Designs.size()));
  for (const auto& design : Designs) {
    // An empty slot still writes its zero, because a design's number is its place in the list.
    out.U8(design ? 1 : 0);
    if (design) design->Save(out);
  }
}

bool TBHPlayer::Load(TByteReader& in) {
  uint8_t number = 0, emblem = 0, slots = 0;
  TString name;
  if (!in.U8(number) || !in.U8(emblem) || !ReadZeroText(in, name) || !in.U8(slots)) return false;
  // Each slot takes at least its present flag, so a count above the bytes left is false and is
  // refused before anything is allocated.
  if (slots > in.Remaining()) return in.Fail();
  std::vector<std::unique_ptr<TDesignItem>> designs(slots);
  for (auto& design : designs) {
    uint8_t present = 0;
    if (!in.U8(present) || present > 1) return in.Fail();
    if (present == 0) continue;
    design = std::make_unique<TDesignItem>();
    if (!design->Load(in)) return in.Fail();
  }
  // Members change only from here on, when all the designs have been read.
  Number = number;
  Emblem = emblem;
  Name = name;
  Designs = std::move(designs);
  return true;
}

bool TBHPlayer::AddDesign(uint8_t n) {
  if (n == 255) return false;
  bool grew = false;
  if (n >= Designs.size()) {
    // Design 4 on an empty list makes five slots, 0 to 3 empty. Growth alone counts as a change
    // even if no design can be copied, because the slot count is part of the participant block,
    // which must then be rewritten.
    Designs.resize(n + 1u);
    grew = true;
  } else if (Designs[n]) {
    // The first copy is kept: a design already recorded is not refreshed from the player's list.
    return false;
  }
  const TPlayer* player = ListedPlayer(Number);
  if (player == nullptr) return grew;
  const TDesignItem* design = player->Designs.Design(n);
  if (design == nullptr) return grew;
  auto copy = std::make_unique<TDesignItem>(*design);
  // The link to another design and the build and use fields are reset, so the stored copy carries
  // none of the player list's state.
  copy->Related = NoDesign;
  copy->BeBuild = copy->WasIsBuild = copy->IsUsed = 0;
  Designs[n] = std::move(copy);
  return true;
}

// The history.
uint8_t TBattleHistory::IndexOfParticipant(uint8_t player) const {
  for (size_t i = 0; i < Participants.size(); ++i)
    if (Participants[i]->Number == player) return static_cast<uint8_t>(i);
  return 255;
}

TBHPlayer* TBattleHistory::FindParticipant(uint8_t player) const {
  const uint8_t i = IndexOfParticipant(player);
  return i != 255 ? Participants[i].get() : nullptr;
}

// The design remains owned by its participant, so the pointer must not outlive the history or a
// later read of its participants.
const TDesignItem* TBattleHistory::GetDesign(uint8_t player, uint8_t design) const {
  const TBHPlayer* p = FindParticipant(player);
  return p != nullptr ? p->GetDesign(design) : nullptr;
}

bool TBattleHistory::AddDesignSeen(uint8_t player, uint8_t design) {
  TBHPlayer* participant = FindParticipant(player);
  if (participant == nullptr) {
    const TPlayer* listed = ListedPlayer(player);
    // The limit of 255 keeps the count within its header byte and keeps index 255 free to mean not
    // found.
    if (listed == nullptr || Participants.size() >= 255) return false;
    auto added = std::make_unique<TBHPlayer>();
    added->Number = player;
    added->Emblem = listed->Emblem;
    added->Name = WorldPlayers().DisplayName(player, false);
    participant = added.get();
    Participants.push_back(std::move(added));
    // The result is not needed: a new participant changes the block even when its design is
    // unknown.
    participant->AddDesign(design);
    return true;
  }
  return participant->AddDesign(design);
}

void TBattleHistory::WriteHeader(TByteWriter& out) {
  // The layout written is the current one, so Version is set with it; otherwise HeaderSize could
  // give the old length and SeekRound would start at the wrong offset.
  Version = BattleFileVersion;
  out.Bytes(kMagic, 4).U8(Version).U32(BattleId).U32(GameId).U32(RoundCount).U32(LastRound);
  out.U8(static_cast<uint8_t>(Participants.size())).Bytes(Title, BattleTitleSize).I32(PlanetId);
}

bool TBattleHistory::ReadHeader(TByteReader& in) {
  char magic[4] = {};
  uint8_t version = 0, participants = 0;
  uint32_t battle = 0, game = 0, rounds = 0, last = 0;
  // Headers before version 2 have no planet, and the value already held is then kept.
  int32_t planet = PlanetId;
  char title[BattleTitleSize];
  in.Bytes(magic, 4);
  in.U8(version);
  in.U32(battle);
  in.U32(game);
  in.U32(rounds);
  in.U32(last);
  in.U8(participants);
  in.Bytes(title, BattleTitleSize);
  if (version >= 2) in.I32(planet);
  if (!in.Ok() || std::memcmp(magic, kMagic, 4) != 0) return in.Fail();
  Version = version;
  BattleId = battle;
  GameId = game;
  RoundCount = rounds;
  LastRound = last;
  std::memcpy(Title, title, BattleTitleSize);
  // The terminator is forced, since the file may hold 50 bytes without one.
  Title[BattleTitleSize - 1] = 0;
  PlanetId = planet;
  if (version < 3) Side = 10;
  ParticipantCount = participants;
  return true;
}

void TBattleHistory::WriteParticipants(TByteWriter& out) const {
  TByteWriter block;
  for (const auto& p : Participants) p->Save(block);
  out.U32(static_cast<uint32_t>(block.Size())).Bytes(block.Vector().data(), block.Size());
}

bool TBattleHistory::ReadParticipants(TByteReader& in) {
  uint32_t length = 0;
  std::span<const uint8_t> block;
  if (!in.U32(length) || !in.View(length, block)) return false;
  // A reader of its own confines the records to the block, so a damaged participant cannot run on
  // into the rounds. Bytes left over in the block are ignored.
  TByteReader records(block.data(), block.size());
  std::vector<std::unique_ptr<TBHPlayer>> list(ParticipantCount);
  for (auto& p : list) {
    p = std::make_unique<TBHPlayer>();
    if (!p->Load(records)) return in.Fail();
  }
  Participants = std::move(list);
  return true;
}

bool TBattleHistory::ReadFile(std::span<const uint8_t> file) {
  // A second history takes the data because ReadHeader sets its fields before ReadParticipants can
  // fail. Battle is not part of the file and stays as it is.
  TBattleHistory read;
  TByteReader in(file.data(), file.size());
  if (!read.ReadHeader(in) || !read.ReadParticipants(in)) {
    LogMessage("Error TBattleHistory: the battle file is damaged");
    return false;
  }
  GameId = read.GameId;
  BattleId = read.BattleId;
  PlanetId = read.PlanetId;
  RoundCount = read.RoundCount;
  LastRound = read.LastRound;
  std::memcpy(Title, read.Title, BattleTitleSize);
  Participants = std::move(read.Participants);
  ParticipantCount = read.ParticipantCount;
  Version = read.Version;
  Side = read.Side;
  return true;
}

size_t TBattleHistory::SeekRound(std::span<const uint8_t> file, uint32_t n) const {
  size_t at = HeaderSize();
  // The loop runs n + 1 times, the first pass skipping the participant block. With a 76-byte
  // header, a block of 100 bytes and a first round of 500, round 0 is at 76 + 4 + 100 = 180 and
  // round 1 at 180 + 4 + 500 = 684.
  for (uint32_t i = 0; i <= n; ++i) {
    // The participant block first, then n rounds, each behind its length.
    if (at + 4 > file.size()) return file.size();
    const uint32_t length = GetLE32(file.data() + at);
    // The test above guarantees at + 4 fits, so this subtraction cannot wrap, while adding a huge
    // length to the offset could.
    if (length > file.size() - at - 4) return file.size();
    at += 4 + length;
  }
  return at;
}

bool TBattleHistory::ReadRound(std::span<const uint8_t> file, uint32_t n, TBattleRound& round) const {
  const size_t at = SeekRound(file, n);
  bool ok = false;
  // The count is checked too, because whole records of dropped rounds may still lie behind the
  // last counted one.
  if (n < RoundCount && at + 4 <= file.size()) {
    const uint32_t length = GetLE32(file.data() + at);
    if (length <= file.size() - at - 4) {
      TByteReader in(file.data() + at + 4, length);
      // Load splits the cell bytes by this side, so it has to be set before the call.
      round.Side = Side;
      ok = round.Load(in);
    }
  }
  if (!ok) LogMessage("Error TBattleHistory: round %u of the battle file cannot be read", n);
  return ok;
}

bool TBattleHistory::WriteTitle(const char* path) const {
  std::vector<uint8_t> title(Title, Title + BattleTitleSize);
  // The title starts at 22: 4 bytes of magic, 1 of version, four 32-bit fields and the participant
  // count.
  return WriteAt(path, 22, title);
}

bool TBattleHistory::AppendRound(TByteReader& in, TBattle& battle) {
  TBattleRound round(Side);
  if (!round.Unpack(in)) return false;
  AppendRound(round, battle);
  return true;
}

void TBattleHistory::AppendRound(TBattleRound& round, TBattle& battle) {
  Battle = &battle;
  BattleId = battle.Object.IdName;
  GameId = Server().ServerParams.StarMapId;
  const TListObject* planet = battle.Neighbours != nullptr ? battle.Neighbours->FirstPlanet() : nullptr;
  if (planet != nullptr) PlanetId = static_cast<int32_t>(planet->Object.IdName);

  // Done before any file work, so the battle has its summary even if the round cannot be stored.
  round.FillBattleSummary(battle.Summary, WorldPlayers().SelfNumber());

  const TString name = MakeBattleFileName(BattleId);
  const char* path = name.c_str();
  std::vector<uint8_t> file;
  bool exists = TFile::Exists(path);
  if (exists) {
    TBattleHistory stored;
    // A file of an older version decodes its cells on another board side and
    // has no room for the header written now: it is started anew.
    const bool valid = ReadAll(path, file) && stored.ReadFile(file) && stored.BattleId == BattleId &&
                       stored.GameId == GameId && stored.Version >= BattleFileVersion;
    if (!valid) {
      TFile::Remove(path);
      exists = false;
      file.clear();
      PlanetId = -1;
      Version = BattleFileVersion;
      Participants.clear();
      RoundCount = 0;
    } else {
      Participants = std::move(stored.Participants);
      std::memcpy(Title, stored.Title, BattleTitleSize);
      if (planet == nullptr) PlanetId = stored.PlanetId;
      LastRound = stored.LastRound;
      // Keep the stored rounds older than the new one, in number and in time.
      uint32_t kept = 0;
      size_t at = SeekRound(file, 0);
      // Each entry is a length, then the record, which begins with its number and time; hence the
      // 12 bytes needed and the offsets 4 and 8. With rounds 1, 2 and 3 stored and a new round 3,
      // two are kept. The walk ends at the first round that is not older, even if older ones
      // follow.
      while (kept < stored.RoundCount && at + 12 <= file.size()) {
        const uint32_t length = GetLE32(file.data() + at);
        if (length < 8 || length > file.size() - at - 4) break;
        const uint32_t number = GetLE32(file.data() + at + 4);
        const uint32_t time = GetLE32(file.data() + at + 8);
        if (number >= round.Number || time >= ModelTime()) break;
        ++kept;
        at += 4 + length;
      }
      RoundCount = kept;
      // The lower count is written before the dropped rounds are overwritten, so a stop in between
      // leaves a file whose counted rounds are still whole.
      if (kept < stored.RoundCount) {
        TByteWriter header;
        WriteHeader(header);
        if (!WriteAt(path, 0, header.Vector())) return;
      }
    }
  }

  // This must follow the takeover of the stored participants: with an empty list each design would
  // look new, and the block written would lose those seen earlier.
  if (round.RegisterDesigns(*this)) {
    TByteWriter head;
    WriteHeader(head);
    WriteParticipants(head);
    // With no round to keep there is nothing to carry over, so the file is written directly.
    if (!exists || RoundCount == 0) {
      if (!WriteDurable(path, head.Vector(), {})) return;
    } else {
      // The longer participant block moves the rounds: the whole file is
      // written anew beside the old one and only then takes its place.
      const TString fresh = GameFilePath("battle.new");
      // The offset is found in the old bytes, with the old block length. Rounds already dropped
      // are copied along, but the count in the new header leaves them out.
      const size_t rounds = SeekRound(file, 0);
      const std::span<const uint8_t> rest(file.data() + rounds, file.size() - rounds);
      // The rename comes only after the new file has been synced; if either step fails, the old
      // file is still in place and the partial one is removed.
      if (!WriteDurable(fresh.c_str(), head.Vector(), rest) || !TFile::Rename(fresh.c_str(), path)) {
        TFile::Remove(fresh.c_str());
        return;
      }
    }
  }

  // Append the round after the last one kept.
  if (!ReadAll(path, file)) return;
  // Asking for round RoundCount gives the end of the last one kept, so the new entry goes over any
  // dropped rounds.
  const size_t at = SeekRound(file, RoundCount);
  TByteWriter record;
  round.Save(record);
  TByteWriter entry;
  entry.U32(static_cast<uint32_t>(record.Size())).Bytes(record.Vector().data(), record.Size());
  if (!WriteAt(path, static_cast<int64_t>(at), entry.Vector())) return;
  // The count rises only once the entry is written, and the header goes last: an append cut short
  // leaves the old count, and the extra bytes are ignored.
  ++RoundCount;
  LastRound = round.Number;
  TByteWriter header;
  WriteHeader(header);
  WriteAt(path, 0, header.Vector());
}

}  // namespace Game
