// Fuzz target of the event log and its index: any bytes as "RMAIL.DAT" and
// "RMAIL.IDX" (split at a separator line). A log that opens reads back whole
// (a read that finds the index wrong has it rebuilt, so a second pass reads
// every event), takes a new event, and opens again with that event last.
#include <cstdint>
#include <cstring>
#include <string>

#include "client/foundation/config/serverstate.h"
#include "fuzz/mailstore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string game = Fuzz::MailGameFolder();
  const auto [log, index] =
      Fuzz::Split(std::string_view(reinterpret_cast<const char*>(data), size), Fuzz::kMailSeparator);
  Fuzz::WriteFile(game + "/RMAIL.DAT", log);
  Fuzz::WriteFile(game + "/RMAIL.IDX", index);
  auto store = Fuzz::OpenMailStore();
  if (store == nullptr) return 0;
  const uint32_t count = store->EventCount();
  Game::TStoredEvent event;
  for (uint32_t n = 1; n <= count; ++n) store->ReadEvent(n, event);
  for (uint32_t n = 1; n <= count; ++n) {
    FUZZ_CHECK(store->ReadEvent(n, event));
    FUZZ_CHECK(event.Header.TextLength <= Game::MaxEventTextLength);
    FUZZ_CHECK(event.Text.size() < Game::MaxEventTextLength);
    FUZZ_CHECK(event.Header.Time <= Game::Server().ServerParams.ModelTime);
  }
  Game::bEMsg fresh;
  fresh.Time = Game::Server().ServerParams.ModelTime;
  fresh.Template = 7;
  fresh.Text = "fuzzed";
  fresh.TextLength = 7;
  FUZZ_CHECK(store->AddReceivedMail(fresh));
  store.reset();
  store = Fuzz::OpenMailStore();
  FUZZ_CHECK(store != nullptr);
  FUZZ_CHECK(store->EventCount() == count + 1);
  FUZZ_CHECK(store->ReadEvent(count + 1, event));
  FUZZ_CHECK(event.Text == "fuzzed");
  return 0;
}
