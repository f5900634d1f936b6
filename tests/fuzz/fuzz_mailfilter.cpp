// Fuzz target of the filter files: any bytes as "RFILTER.DAT" and
// "UFILTER.DAT" and a condition text (split at separator lines). A file that loads holds what a record can, writes back
// to bytes that load the same, and a parsed condition text formats to one that parses alike.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/model/mail/mailfilter.h"
#include "fuzz/mailstore.h"

namespace {
template <class TList>
void CheckRoundTrip(std::string_view bytes) {
  TList list;
  if (!list.Load(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))) {
    FUZZ_CHECK(list.Count() == 0);
    return;
  }
  FUZZ_CHECK(list.Current() != nullptr);
  for (const auto& r : list.Records()) {
    FUZZ_CHECK(r->Conds.size() <= Game::MaxFilterConditions);
    FUZZ_CHECK(std::memchr(r->Name, 0, sizeof r->Name) != nullptr);
  }
  const std::vector<uint8_t> saved = list.Bytes();
  TList again;
  FUZZ_CHECK(again.Load(saved));
  FUZZ_CHECK(again.Count() == list.Count());
  FUZZ_CHECK(again.Bytes() == saved);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::MailGameFolder();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto [events, rest] = Fuzz::Split(input, Fuzz::kMailSeparator);
  const auto [mail, conditions] = Fuzz::Split(rest, Fuzz::kMailSeparator);
  CheckRoundTrip<Game::TMailFilterE>(events);
  CheckRoundTrip<Game::TMailFilterU>(mail);

  const std::string text(conditions.substr(0, 2000));
  Game::TMailFilterE::TRecord e;
  Game::TMailFilterE::ParseConditions(text.c_str(), e);
  FUZZ_CHECK(e.Conds.size() <= Game::MaxFilterConditions);
  const std::string formatted = Game::TMailFilterE::FormatConditions(e);
  Game::TMailFilterE::TRecord e2;
  Game::TMailFilterE::ParseConditions(formatted.c_str(), e2);
  FUZZ_CHECK(e2.Conds == e.Conds);
  Game::TMailFilterU::TRecord u;
  Game::TMailFilterU::ParseConditions(text.c_str(), u);
  Game::TMailFilterU::TRecord u2;
  Game::TMailFilterU::ParseConditions(Game::TMailFilterU::FormatConditions(u).c_str(), u2);
  FUZZ_CHECK(u2.Conds == u.Conds);
  Game::TServerState& server = TestSupport::ProgramGame().Server;
  std::memset(server.EventSwitches, 1, sizeof server.EventSwitches);
  return 0;
}
