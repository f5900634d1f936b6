/*
 * Turns the mail table, the player state and the world into plain values for the windows to draw
 * or act on: caption texts, recipient entries, export lines, an event's target. Globals such as
 * PlayerState and World are read at each call, so a result holds only for the state it was made
 * from. EventTarget only decides: it fills in an action with the fields that action needs and
 * leaves map and selection as they are. An export takes two steps, since ExportLines builds the
 * text in memory and WriteMailExport then joins it and writes it to disk.
 */
#include "client/ui/mailwin/maillogic.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/notifykinds.h"
#include "client/foundation/base/tfile.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/gametime.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/objectkey.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/battles/battlehistory.h"
#include "client/model/world/core/objects.h"
#include "platform/kernel/filewrite.h"

namespace Game {

std::string ListCaption(const std::string& caption, int32_t row, int32_t rows, uint32_t stored) {
  if (row <= 0) return caption;
  // Only the numbers go through the fixed buffer; three of them fit easily, and a long caption is
  // never cut because it is joined on afterwards. "Mail" with row 3 of 10 and 25 stored gives
  // "Mail 3/10/25".
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, " %d/%d/%u", row, rows, stored);
  return caption + buffer;
}

std::string SentCaption(const std::string& caption, uint32_t browse, uint32_t sent, uint32_t time) {
  char buffer[64];
  // browse counts from 1: with 5 sent, browse 2 gives " 2/5", while 0 or 6 names no mail and gives
  // " 5".
  if (browse >= 1 && browse <= sent) std::snprintf(buffer, sizeof buffer, " %u/%u", browse, sent);
  else std::snprintf(buffer, sizeof buffer, " %u", sent);
  std::string text = caption + buffer;
  if (time != 0) text += std::string("  [") + FormatGameDate(time) + "]";
  return text;
}

std::vector<TRecipient> MailRecipients(const std::string& everybody, const std::string& allies) {
  std::vector<TRecipient> out;
  std::vector<TPlayerName> names;
  // One call both fills the names and tells whether the allies entry is wanted. Without a player
  // list the names stay empty and only the everybody entry is returned.
  const bool allied = PlayerState().Players != nullptr && PlayerState().Players->FillNameList(names);
  out.push_back({everybody, 0});
  if (allied) out.push_back({allies, MailToAll});
  std::vector<TRecipient> players;
  for (const TPlayerName& n : names)
    if (n.Number != PlayerState().SelfNumber) players.push_back({n.Text.c_str(), n.Number});
  // The players are sorted in a list of their own so that the fixed entries keep their places at
  // the front. Names compare by bytes, so "Zed" comes before "adam", and equal names keep the
  // order they were filled in.
  std::stable_sort(players.begin(), players.end(),
                   [](const TRecipient& a, const TRecipient& b) { return a.Name < b.Name; });
  out.insert(out.end(), players.begin(), players.end());
  return out;
}

size_t RecipientIndex(const std::vector<TRecipient>& list, uint8_t number) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Number == number) return i;
  // An empty list gives 0 as well, which is then no valid index.
  return 0;
}

bool CanReply(uint8_t sender) {
  return PlayerState().SelfPlayer != nullptr && sender != 0 && sender != PlayerState().SelfNumber;
}

std::string ReplyPrefix(uint8_t sender) {
  // The longest text, "#255> ", takes 7 bytes with its terminator.
  char text[12];
  std::snprintf(text, sizeof text, "#%u> ", static_cast<unsigned>(sender));
  return text;
}

bool NewsSoundWanted(bool listShowing, TNotice notice, TNotice newsNotice, uint8_t newsFlag) {
  return CommonSet(csSound) && !listShowing && notice == newsNotice && newsFlag != 0;
}

std::string MailSoundPath() { return std::string(RootPath.c_str()) + "/SOUNDS/RMAIL.WAV"; }
std::string EventSoundPath() { return std::string(RootPath.c_str()) + "/SOUNDS/CMAIL.WAV"; }

std::vector<std::string> ExportLines(const std::string& filterLabel, const std::string& filterName,
                                     const std::vector<uint32_t>& columns, const std::vector<std::string>& captions,
                                     TMailTable& table) {
  std::vector<std::string> lines;
  if (!filterName.empty()) lines.push_back(filterLabel + ": " + filterName);
  auto join = [](const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
    return line;
  };
  std::vector<std::string> header;
  // A column without a caption still gets an empty field, or the header would slip out of line
  // with the rows below it.
  for (uint32_t c : columns) header.push_back(c < captions.size() ? captions[c] : std::string());
  lines.push_back(join(header));
  for (int32_t r = 0; r < table.Count(); ++r) {
    std::vector<std::string> fields;
    for (uint32_t c : columns) {
      const TCellValue* cell = table.GetCell(c, r);
      // A missing cell becomes an empty field for the same reason: each row must have as many
      // fields as there are columns.
      std::string text = cell != nullptr ? cell->Text.c_str() : "";
      // Carriage returns go first, so that "a\r\nb" comes out as "a b" with one space, and a row
      // stays on one line.
      text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
      std::replace(text.begin(), text.end(), '\n', ' ');
      fields.push_back(text);
    }
    lines.push_back(join(fields));
  }
  return lines;
}

std::string WriteMailExport(const std::vector<std::string>& lines) {
  const std::string path = std::string(GamePath.c_str()) + "/RMAIL.TXT";
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return Platform::WriteFileAtomic(path, text) ? path : std::string();
}

std::string PlainMailText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, bytes from 128 up are negative and would pass the test for less than
    // 32; without the cast, the letters of UTF-8 text would turn into spaces.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\r') continue;
    out += (u < 32 && c != '\n') || u == 127 ? ' ' : c;
  }
  return out;
}

TEventTarget EventTarget(const bEMsg& event, bool battleViewerShown) {
  TEventTarget t;
  switch (event.ObjectFlag) {
    case etTechnology:
      t.Action = TTargetAction::TechPreview;
      t.Category = event.Key[0];
      t.Item = event.Key[1];
      return t;
    case etObject: {
      TObjectKey key;
      // The key is two little-endian 32-bit words. In the first, the low four bits are the type
      // and the next eight the owner: 0x35 gives type 5 and owner 3.
      key.Word = GetLE32(event.Key);
      key.IdName = GetLE32(event.Key + 4);
      const uint8_t type = key.Word & 0x0F;
      const uint8_t owner = (key.Word >> 4) & 0xFF;
      // A battle already in the map's focus opens in the viewer when its
      // record is kept; the first Show only centres the map on it.
      if (type == otBattle && !battleViewerShown && World().MapFocus != nullptr &&
          World().MapFocus->Position.x == event.X && World().MapFocus->Position.y == event.Y &&
          TFile::Exists(MakeBattleFileName(key.IdName).c_str())) {
        t.Action = TTargetAction::OpenBattle;
        t.Battle = key.IdName;
        return t;
      }
      TListObject* found = FindObject(key);
      if (found == nullptr) {
        t.Action = TTargetAction::FocusPoint;
        t.X = event.X;
        t.Y = event.Y;
        return t;
      }
      t.Object = found;
      // Owner 0 is ruled out on its own, since it would otherwise count as the player's whenever
      // SelfNumber is 0.
      t.Action = (type == otPlanet || type == otFleet) && owner == PlayerState().SelfNumber && owner != 0
                     ? TTargetAction::SelectOwn
                     : TTargetAction::Focus;
      return t;
    }
    case etPlayer: {
      // A world without an object database ends like a player who owns nothing: the pointer stays
      // null and the action is NoPlayerObject.
      TListObject* first =
          World().ObjectDatabase != nullptr ? World().ObjectDatabase->FindFirstOfOwner(event.Key[0]) : nullptr;
      t.Action = first != nullptr ? TTargetAction::Focus : TTargetAction::NoPlayerObject;
      t.Object = first;
      return t;
    }
    case etRegion:
      t.Action = TTargetAction::ShowRegion;
      // Four little-endian words at offsets 0, 4, 8 and 12; the cast keeps negative coordinates,
      // so 0xFFFFFFFF becomes -1.
      for (int i = 0; i < 4; ++i) t.Rect[i] = static_cast<int32_t>(GetLE32(event.Region + 4 * i));
      return t;
    default:
      return t;
  }
}

std::string SwitchCount(const uint8_t* kinds) {
  int off = 0;
  // kinds must hold kMailTemplateCount bytes. A zero byte counts as switched off, so three zeros
  // make the text start with "3/".
  for (int k = 0; k < kMailTemplateCount; ++k) off += kinds[k] == 0 ? 1 : 0;
  return std::to_string(off) + "/" + std::to_string(kMailTemplateCount);
}

}  // namespace Game
