// Fuzz target of sent mail: any bytes as "SMAIL.DAT". The count that opens
// names only records the file holds, each reads back, and deleting the shown
// record or clearing the list keeps count and browse position in step.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/mailstore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string game = Fuzz::MailGameFolder();
  Fuzz::WriteFile(game + "/SMAIL.DAT", std::string_view(reinterpret_cast<const char*>(data), size));
  auto store = Fuzz::OpenMailStore();
  FUZZ_CHECK(store != nullptr);
  const uint32_t count = store->SentCount();
  FUZZ_CHECK(store->SentBrowse() == count + 1);
  // Sent mail is counted only where the file holds its records; a file too
  // short for the count holds none.
  FUZZ_CHECK(count == 0 || size >= 4 + static_cast<uint64_t>(count) * Game::SMailRecordSize);
  Game::bSentMail sent;
  for (uint32_t n = 1; n <= count; ++n) {
    FUZZ_CHECK(store->ReadCurrentSent(n, sent));
    FUZZ_CHECK(std::memchr(sent.Text, 0, sizeof sent.Text) != nullptr);
  }
  if (count > 0) {
    store->SetSentBrowse(1);
    FUZZ_CHECK(store->DeleteCurrentSent());
    FUZZ_CHECK(store->SentCount() == count - 1);
  }
  FUZZ_CHECK(store->ClearSent());
  store.reset();
  store = Fuzz::OpenMailStore();
  FUZZ_CHECK(store != nullptr && store->SentCount() == 0 && store->SentBrowse() == 1);
  return 0;
}
