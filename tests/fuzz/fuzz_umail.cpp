// Fuzz target of received mail: any bytes as "UMAIL.DAT". The count that opens
// names only records the file holds, stamped no later than the next tick;
// deleting and adding mail keep the count and the file in step.
#include <cstdint>
#include <cstring>
#include <string>

#include "client/foundation/config/serverstate.h"
#include "fuzz/mailstore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string game = Fuzz::MailGameFolder();
  Fuzz::WriteFile(game + "/UMAIL.DAT", std::string_view(reinterpret_cast<const char*>(data), size));
  auto store = Fuzz::OpenMailStore();
  FUZZ_CHECK(store != nullptr);
  const uint32_t count = store->UserMailCount();
  Game::bUserMail mail;
  for (uint32_t n = 1; n <= count; ++n) {
    FUZZ_CHECK(store->ReadUserMail(n, mail));
    FUZZ_CHECK(mail.Time <= Game::Server().ServerParams.ModelTime + 1);
    FUZZ_CHECK(std::memchr(mail.Text, 0, sizeof mail.Text) != nullptr);
  }
  if (count > 0) FUZZ_CHECK(store->DeleteUserMail((count + 1) / 2));
  const uint32_t left = store->UserMailCount();
  Game::bUserMail added;
  added.Time = Game::Server().ServerParams.ModelTime + 1;
  added.Sender = 3;
  std::strcpy(added.Text, "fuzzed");
  FUZZ_CHECK(store->AddUserMail(added));
  store.reset();
  store = Fuzz::OpenMailStore();
  FUZZ_CHECK(store != nullptr);
  FUZZ_CHECK(store->UserMailCount() == left + 1);
  FUZZ_CHECK(store->ReadUserMail(left + 1, mail));
  FUZZ_CHECK(std::strcmp(mail.Text, "fuzzed") == 0);
  return 0;
}
