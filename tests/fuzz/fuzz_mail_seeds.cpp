// Writes the starting corpus of the event and mail store's fuzz targets with
// the store's own writers: fuzz_mail_seeds <corpus folder> fills
// <folder>/{rmail,umail,smail,mailfilter}/ with files named seed-*.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "client/foundation/net/commandsink.h"
#include "client/model/mail/mailfilter.h"
#include "client/model/mail/mailstate.h"
#include "fuzz/mailstore.h"

namespace {

namespace fs = std::filesystem;
std::string g_Corpus;

// Needs g_Corpus set first; the target's folder is made on demand.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(g_Corpus + "/" + target);
  Fuzz::WriteFile(g_Corpus + "/" + target + "/seed-" + name, bytes);
}

// Says yes to every command and drops the block, so that SendMail can run with no connection.
class TSendAll : public Game::TCommandSink {
 public:
  bool CanSendCommands() override { return true; }
  void QueueSendBlock(Game::TNetOStream&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fuzz_mail_seeds <corpus folder>\n");
    return 2;
  }
  g_Corpus = argv[1];
  const std::string game = Fuzz::MailGameFolder();
  const std::string sep(Fuzz::kMailSeparator);
  auto store = Fuzz::OpenMailStore();
  if (store == nullptr) return 1;
  // Taken before anything is added, so these seeds are the files of a newly opened store. Log and
  // index are joined by the separator at which fuzz_rmail splits its input.
  Seed("rmail", "empty", Fuzz::ReadFile(game + "/RMAIL.DAT") + sep + Fuzz::ReadFile(game + "/RMAIL.IDX"));
  Seed("umail", "empty", Fuzz::ReadFile(game + "/UMAIL.DAT"));
  Seed("smail", "empty", Fuzz::ReadFile(game + "/SMAIL.DAT"));
  Seed("mailfilter", "empty", Fuzz::ReadFile(game + "/RFILTER.DAT") + sep + Fuzz::ReadFile(game + "/UFILTER.DAT"));

  const char* texts[] = {"A new race has joined the game: Keshari.", "Battle #5 has begun.", "Map\nshared"};
  // Three events with differing templates, flags and keys; the last text holds a line break.
  for (int i = 0; i < 3; ++i) {
    Game::bEMsg e;
    e.Time = 99000 + i;
    e.Template = static_cast<uint8_t>(i == 1 ? 104 : i == 2 ? 110 : 0);
    e.ObjectFlag = static_cast<uint8_t>(i == 1 ? 1 : i == 2 ? 4 : 2);
    e.Key[0] = i == 1 ? 8 : 2;
    e.Key[4] = 5;
    e.Region[0] = 9;
    e.Text = texts[i];
    // The length counts the closing NUL: "Battle #5 has begun." has 20 characters and gives 21.
    e.TextLength = static_cast<uint16_t>(std::strlen(texts[i]) + 1);
    store->AddReceivedMail(e);
  }
  // Events count from 1, so this is the battle; its neighbours are not marked.
  store->MarkEventRead(2);
  // The times come out of order (99502, 99501, 99503), and sender 1 writes to itself.
  for (uint8_t sender : {2, 1, 3}) {
    Game::bUserMail m;
    m.Time = 99500 + sender;
    m.Sender = sender;
    m.Receiver = sender == 3 ? 254 : 1;
    std::snprintf(m.Text, sizeof m.Text, "Greetings from %u", sender);
    store->AddUserMail(m);
  }
  TSendAll sendAll;
  Game::SetCommandSink(&sendAll);
  store->SendMail(0, "To everybody");
  store->SendMail(5, "To five");
  // The sink is a local of main, so the global pointer to it is cleared once both mails are sent.
  Game::SetCommandSink(nullptr);
  auto e = std::make_unique<Game::TMailFilterE::TRecord>();
  e->SetName("Fleets of 3");
  Game::TMailFilterE::ParseConditions("+F0U3 -P12U0", *e);
  e->Kinds[4] = 0;
  // The filter lists belong to the program's game, not to the store; Append takes the record over,
  // so it is filled in beforehand.
  TestSupport::ProgramGame().Mail.EventFilters.Append(std::move(e));
  auto u = std::make_unique<Game::TMailFilterU::TRecord>();
  u->SetName("From 3");
  u->Receivers = 5;
  Game::TMailFilterU::ParseConditions("+3 -4", *u);
  TestSupport::ProgramGame().Mail.MailFilters.Append(std::move(u));
  store.reset();  // saves the filters
  // Read only after the reset, since the filter files get their new records there.
  Seed("rmail", "three", Fuzz::ReadFile(game + "/RMAIL.DAT") + sep + Fuzz::ReadFile(game + "/RMAIL.IDX"));
  Seed("umail", "three", Fuzz::ReadFile(game + "/UMAIL.DAT"));
  Seed("smail", "two", Fuzz::ReadFile(game + "/SMAIL.DAT"));
  // The third part is the condition text fuzz_mailfilter parses. It mixes conditions of both
  // filter kinds with odd ones: 4294967296 is one more than 32 bits hold, and "f12u" is in lower
  // case with no number after the u.
  Seed("mailfilter", "users",
       Fuzz::ReadFile(game + "/RFILTER.DAT") + sep + Fuzz::ReadFile(game + "/UFILTER.DAT") + sep +
           "+P12U3 -F7 +4 -2 P4294967296 f12u");
  return 0;
}
