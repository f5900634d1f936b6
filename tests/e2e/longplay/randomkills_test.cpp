// A play cut short again and again: the real program plays the demo game and
// is ended at a random moment of each run, then started again on the same
// program folder, until a last run ends by itself. Most runs are killed
// outright (SIGKILL); others end by SIGTERM, SIGHUP or SIGINT, the orderly
// end of a desktop session, some while the program is still starting. One
// run loses its server (connections refused) and is killed while the orders
// given meanwhile wait offline; one is killed after the client's own yearly
// check has filed its events and before any save. One starts with a damaged
// MAIL.POS (the store's marks of the journal) and is ended once it has said
// so. The player writes mail to a race through the mail page of the command
// area every few hundred milliseconds (an order the server answers with a
// mail quoting it).
//
// After every run the game's files must hold no event, received mail or sent
// mail twice (by content: kind, target and text), lose no mail and no file,
// and the restart must have shown no box but the one that tells the damaged
// MAIL.POS; at the end the server must have received every order given, once,
// in the order given.
#include <gtest/gtest.h>

#include <signal.h>

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/mail/mailstate.h"
#include "client/model/mail/usermail.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "client/ui/mailwin/mailform.h"
#include "client/ui/main/frame/main.h"
#include "e2e/demoprogram.h"
#include "e2e/longplay/storedevents.h"
#include "support/childrun.h"
#include "support/mainwindow.h"
#include "support/tempdir.h"
#include "support/wait.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::ChildRun;
using TestSupport::MainWindow;

// How a run ends.
enum class TEnd { Kill, Terminate, HangUp, Interrupt, Itself };

struct TRunPlan {
  TEnd end = TEnd::Kill;
  bool offline = false;       // the server goes away once the run is in the game
  bool yearly = false;        // the end comes after a yearly check, before a save
  bool damagedMarks = false;  // MAIL.POS is damaged before the start
  // The end comes this long after the run is in the game; when early, this
  // long after the program has started (while it starts and logs in).
  int afterMs = 0;
  bool early = false;
};

const char* EndName(TEnd end) {
  switch (end) {
    case TEnd::Kill:
      return "kill -9";
    case TEnd::Terminate:
      return "SIGTERM";
    case TEnd::HangUp:
      return "SIGHUP";
    case TEnd::Interrupt:
      return "SIGINT";
    case TEnd::Itself:
      return "its own end";
  }
  return "";
}

int SignalOf(TEnd end) {
  switch (end) {
    case TEnd::Terminate:
      return SIGTERM;
    case TEnd::HangUp:
      return SIGHUP;
    case TEnd::Interrupt:
      return SIGINT;
    default:
      return SIGKILL;
  }
}

constexpr int kKillAfterMinMs = 300;
constexpr int kKillAfterMaxMs = 4000;
constexpr int kEarlyMaxMs = 2500;
constexpr int kLastRunOrders = 4;
constexpr int kOrderEveryMs = 300;
// The demo galaxy's tick here, and while a run waits for its yearly check (a
// game year of 1440 ticks in some seven seconds).
constexpr uint32_t kKillsTickMs = 50;
constexpr uint32_t kYearTickMs = 5;

using StoredEvents::YearlyCheckKind;

// What the game's files hold: every event, received mail and sent mail by
// content, with the times each was filed at.
struct TStoreSeen {
  StoredEvents::TEventsByContent events;
  // (sender, receiver, text) -> times
  std::map<std::tuple<uint8_t, uint8_t, std::string>, std::vector<uint32_t>> mail;
  // (recipient, text) -> times
  std::map<std::pair<uint8_t, std::string>, std::vector<uint32_t>> sent;
  uint32_t eventCount = 0, mailCount = 0, sentCount = 0;
};

TStoreSeen ReadStore(const std::string& game) {
  TStoreSeen seen;
  seen.events = StoredEvents::EventsByContent(game, &seen.eventCount);
  const std::string mail = TestSupport::ReadFileBytes(game + "/UMAIL.DAT");
  if (mail.size() >= 4) {
    const uint32_t count = GetLE32(reinterpret_cast<const uint8_t*>(mail.data()));
    for (uint32_t n = 1; n <= count && TUserMail::UserMailOffset(n) + UMailRecordSize <= mail.size(); ++n) {
      const auto* record = reinterpret_cast<const uint8_t*>(mail.data()) + TUserMail::UserMailOffset(n);
      const char* text = reinterpret_cast<const char*>(record) + 7;
      seen.mail[{record[5], record[6], std::string(text, strnlen(text, 500))}].push_back(GetLE32(record + 1));
      ++seen.mailCount;
    }
  }
  const std::string sent = TestSupport::ReadFileBytes(game + "/SMAIL.DAT");
  if (sent.size() >= 4) {
    const uint32_t count = GetLE32(reinterpret_cast<const uint8_t*>(sent.data()));
    for (uint32_t n = 1; n <= count && 4 + static_cast<size_t>(n) * SMailRecordSize <= sent.size(); ++n) {
      const auto* record = reinterpret_cast<const uint8_t*>(sent.data()) + 4 + (n - 1) * SMailRecordSize;
      const char* text = reinterpret_cast<const char*>(record) + 5;
      seen.sent[{record[4], std::string(text, strnlen(text, 500))}].push_back(GetLE32(record));
      ++seen.sentCount;
    }
  }
  return seen;
}

// The copies of one content beyond the first. The yearly check files the
// same content again a game year later; anything else stored twice is a
// double, whatever the times it carries.
template <typename Times>
int Doubles(Times times, bool yearly, uint32_t year) {
  std::sort(times.begin(), times.end());
  int doubles = 0;
  for (size_t i = 1; i < times.size(); ++i)
    if (!yearly || times[i] - times[i - 1] < year) ++doubles;
  return doubles;
}

// The files a game cannot lose once it has them, under the program folder.
std::vector<std::string> KeptFiles(const std::string& folder, const std::string& game) {
  std::vector<std::string> files = {folder + "/STARTUP.INI", folder + "/DATA/SERVERS.INI"};
  if (!game.empty())
    for (const char* name : {"PLAYER.INI", kDatabaseFile, "RMAIL.DAT", "UMAIL.DAT", "SMAIL.DAT"})
      files.push_back(game + "/" + name);
  return files;
}

// Damaged files the program set aside (".BAD"), anywhere in the folder.
std::vector<std::string> SetAside(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); ++it)
    if (it->path().extension() == ".BAD") out.push_back(it->path().string());
  return out;
}

class RandomKills : public TestSupport::DemoProgramTest {
 protected:
  RandomKills() {
    options.galaxy = {5, 300};
    options.tickMs = kKillsTickMs;
    options.moveEvery = 3;
  }
  void SetUp() override {
    DemoProgramTest::SetUp();
    // Saved every minute, as a player who set it so; orders may be given
    // offline (CommonSets bit 2).
    TestSupport::WriteFileBytes(folder + "/STARTUP.INI", "[Public]\nRootPath=" + folder + "\nLangPath=" + folder +
                                                             "/TEXT/ENG\nAutoSave=1\nCommonSets=373\n");
  }

  // Every box and other modal window the run shows, told to the test and
  // closed (answered as Cancel). Boxes shown while the program starts, before
  // its loop runs the test's steps, are caught as well.
  static bool TellBox(QWidget* modal) {
    std::string text = modal->metaObject()->className();
    if (auto* box = qobject_cast<QMessageBox*>(modal))
      text += ": " + box->windowTitle().toStdString() + ": " + box->text().toStdString();
    else text += ": " + modal->windowTitle().toStdString();
    ChildRun::Say("box " + text);
    modal->close();
    return true;
  }

  static bool Online() {
    return Session().GServer != nullptr && Session().GServer->IsLoggedIn() && (Server().UniverseState & usLoaded) &&
           Mail().MailStore != nullptr && Session().Universe != nullptr && Frame().FMain != nullptr &&
           Server().ServerParams.ModelTime >= Server().SyncTargetTime;
  }

  // One run in a child process: in the game, a mail order through the mail
  // page every few hundred milliseconds, online or off; the last run ends
  // itself after a few orders once they are all sent.
  static int PlayRun(int run, const TRunPlan& plan) {
    const bool last = plan.end == TEnd::Itself;
    TWatch watch;
    watch.limit = std::chrono::seconds(90);
    watch.plays = TellBox;
    bool ready = false, offline = false, checked = false;
    uint32_t agingAtReady = 0, clock = 0;
    int ticksSince = -1;
    int given = 0, phase = 0;
    uint64_t serial = 0;
    auto lastOrder = std::chrono::steady_clock::now();
    watch.step = [&](const std::function<void()>& finish) {
      if (!ready) {
        if (!Online()) return;
        ready = true;
        agingAtReady = Session().Universe->LastAging();
        ChildRun::Say("ready");
      }
      // Offline the session may go (refused again and again) while the game
      // stays open and takes orders.
      if (Session().Universe == nullptr || Mail().MailStore == nullptr || !(Server().UniverseState & usLoaded)) return;
      if (plan.offline && !offline && (Session().GServer == nullptr || !Session().GServer->IsLoggedIn())) {
        offline = true;
        ChildRun::Say("offline");
      }
      // The check's events count once a pass over the server's messages has
      // committed them: two ticks after it they have.
      if (plan.yearly && !checked && Session().Universe->LastAging() > agingAtReady) {
        if (Server().ServerParams.ModelTime != clock) {
          clock = Server().ServerParams.ModelTime;
          ++ticksSince;
        }
        if (ticksSince >= 2) {
          checked = true;
          ChildRun::Say("checked");
        }
      }
      TNetSendBlocks& queue = Session().Universe->Outgoing();
      if (last && given >= kLastRunOrders) {
        if (queue.MemoryCount() + queue.FileCount() == 0 && queue.Pending() == nullptr &&
            Session().Universe->Received().IsEmpty())
          finish();
        return;
      }
      // An order through the mail page: a new letter, its race and text, Send.
      auto* mail = qobject_cast<TMailForm*>(MainWindow()->MailForm);
      if (mail == nullptr || !TUniverse::CanSendCommands()) return;
      const auto now = std::chrono::steady_clock::now();
      if (phase == 0) {
        if (now - lastOrder < std::chrono::milliseconds(kOrderEveryMs)) return;
        // The command area (hidden in a new game) comes up with its button,
        // then the Mail tab is chosen.
        if (MainWindow()->pnCommand->isHidden()) MainWindow()->bnScannerCmd->click();
        MainWindow()->pcActionsTab->setCurrentWidget(MainWindow()->tsActionMail);
        phase = 1;
      } else if (phase == 1) {
        if (mail->pnCmdMailSend->isVisible()) {
          mail->CmdCancel_SM->click();
        } else if (mail->pnCmdMail->isVisible()) {
          mail->bnCmdM_New->click();
          phase = 2;
        }
      } else if (phase == 2) {
        if (!mail->pnCmdMailSend->isVisible() || mail->pnCmdML_cbMSRecipient->count() < 2) return;
        const std::string text = "Order " + std::to_string(run) + "-" + std::to_string(given);
        mail->pnCmdML_cbMSRecipient->setCurrentIndex(1);
        mail->pnCmdML_vMSText->setPlainText(QString::fromStdString(text));
        if (!mail->bnCmdSend_SM->isEnabled()) return;
        serial = queue.NextSerial();
        mail->bnCmdSend_SM->click();
        // Given once the queue has taken it: it has been journalled then.
        if (queue.NextSerial() != serial) {
          ++given;
          ChildRun::Say("order " + text);
        }
        mail->CmdCancel_SM->click();
        lastOrder = now;
        phase = 0;
      }
    };
    TStartupHooks hooks;
    hooks.applicationCreated = [] {
      // The signal handlers are in place from here on.
      ChildRun::Say("up");
      auto* boxes = new QTimer(qApp);
      QObject::connect(boxes, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) TellBox(modal);
      });
      boxes->start(50);
    };
    return RunWatched(watch, hooks);
  }
};

TEST_F(RandomKills, EndedAtRandomMomentsThePlayLosesAndDoublesNothing) {
  const unsigned seed = static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count());
  std::mt19937 random(seed);
  std::printf("random kills: seed %u\n", seed);

  // The runs: the first one registers and is killed; then, in a random
  // order, kills, the three signals, the offline run and the yearly run; the
  // last ends itself.
  std::vector<TRunPlan> plans = {{TEnd::Kill},      {TEnd::Kill},       {TEnd::Terminate},        {TEnd::HangUp},
                                 {TEnd::Interrupt}, {TEnd::Kill, true}, {TEnd::Kill, false, true}};
  std::shuffle(plans.begin() + 1, plans.end(), random);
  std::uniform_int_distribution<int> after(kKillAfterMinMs, kKillAfterMaxMs), starting(0, kEarlyMaxMs), coin(0, 2);
  for (size_t i = 0; i < plans.size(); ++i) {
    TRunPlan& plan = plans[i];
    plan.afterMs = after(random);
    // Now and then the end comes while the program starts and logs in.
    if (i > 0 && !plan.offline && !plan.yearly && coin(random) == 0) {
      plan.early = true;
      plan.afterMs = starting(random);
    }
  }
  // A plain run from the third on starts with MAIL.POS damaged, and is not
  // ended before it has shown its box: the runs before it have filed events
  // and mail the journal hands over again.
  for (size_t i = 2; i < plans.size(); ++i)
    if (!plans[i].offline && !plans[i].yearly) {
      plans[i].damagedMarks = true;
      plans[i].early = false;
      plans[i].afterMs = after(random);
      break;
    }
  plans.push_back({TEnd::Itself});

  struct TOrder {
    std::string text;
    bool offline = false;
  };
  std::vector<TOrder> orders;
  std::string game;
  std::map<TEnd, int> ends;
  int early = 0, faults = 0, doubles = 0, filesLost = 0, mailLost = 0, boxes = 0, yearlyEvents = 0;
  std::set<std::tuple<uint8_t, uint8_t, std::string>> mailBefore;
  std::set<std::string> filesBefore;
  std::set<uint32_t> killedLogins;  // the logins whose connection a kill ended

  for (size_t run = 0; run < plans.size(); ++run) {
    const TRunPlan plan = plans[run];
    const bool last = plan.end == TEnd::Itself;
    SCOPED_TRACE("run " + std::to_string(run) + ", " + EndName(plan.end) + (plan.offline ? ", offline" : "") +
                 (plan.yearly ? ", after a yearly check" : "") + (plan.early ? ", while starting" : "") +
                 (plan.damagedMarks ? ", MAIL.POS damaged" : "") + " at " + std::to_string(plan.afterMs) + " ms");
    if (plan.damagedMarks) {
      // The store's position file is damaged before the start: the one box
      // saying so is expected, and the journal's messages, handed over again
      // without marks, must still be taken once.
      TestSupport::WriteFileBytes(game + "/MAIL.POS", "garbage");
      ++faults;
    }
    const uint32_t loginsBefore = server->Logins();
    ChildRun child([run, plan] { return PlayRun(static_cast<int>(run), plan); }, ServerStandingStill());
    ASSERT_TRUE(child.Started());
    using Clock = std::chrono::steady_clock;
    Clock::time_point upAt{}, readyAt{}, endAt{};
    std::vector<std::string> shown;
    int offlineOrders = 0;
    bool ended = false, wentOffline = false;
    const auto limit = Clock::now() + std::chrono::seconds(120);
    while (Clock::now() < limit) {
      std::string line;
      if (child.NextLine(line, 20)) {
        std::istringstream words(line);
        std::string what, rest;
        words >> what;
        std::getline(words, rest);
        if (!rest.empty()) rest = rest.substr(1);
        if (what == "up") {
          upAt = Clock::now();
          if (plan.early) endAt = upAt + std::chrono::milliseconds(plan.afterMs);
        } else if (what == "ready") {
          readyAt = Clock::now();
          if (plan.offline) {
            // The server goes down: the link is cut and every new one refused.
            server->RefuseConnections(true);
            server->CutConnection();
            ++faults;
          } else if (plan.yearly) {
            server->SetTickMs(kYearTickMs);
          } else if (!plan.early && (!plan.damagedMarks || !shown.empty())) {
            endAt = readyAt + std::chrono::milliseconds(plan.afterMs);
          }
        } else if (what == "offline") {
          wentOffline = true;
        } else if (what == "checked") {
          server->SetTickMs(kKillsTickMs);
          endAt = Clock::now() + std::chrono::milliseconds(plan.afterMs / 4);
        } else if (what == "order") {
          orders.push_back({rest, wentOffline});
          if (wentOffline && ++offlineOrders == 3) endAt = Clock::now() + std::chrono::milliseconds(plan.afterMs / 4);
        } else if (what == "box") {
          shown.push_back(rest);
          if (plan.damagedMarks && readyAt.time_since_epoch().count() != 0 && endAt.time_since_epoch().count() == 0)
            endAt = Clock::now() + std::chrono::milliseconds(plan.afterMs);
        }
      } else if (child.Ended()) {
        break;
      }
      if (!last && endAt.time_since_epoch().count() != 0 && Clock::now() >= endAt) {
        ::kill(child.Pid(), SignalOf(plan.end));
        ended = true;
        break;
      }
    }
    const int code = child.Wait();
    if (ended && plan.end == TEnd::Kill && server->Logins() > loginsBefore) killedLogins.insert(server->Logins());
    server->SetTickMs(kKillsTickMs);
    server->RefuseConnections(false);
    // The lines the child wrote before it ended.
    for (std::string line; child.NextLine(line, 0);) {
      if (line.rfind("order ", 0) == 0) orders.push_back({line.substr(6), wentOffline});
      if (line.rfind("box ", 0) == 0) shown.push_back(line.substr(4));
    }

    if (!plan.early) {
      EXPECT_NE(readyAt.time_since_epoch().count(), 0) << "the run never entered the game";
    }
    if (last) {
      EXPECT_EQ(code, 0);
    } else {
      EXPECT_TRUE(ended) << "the run was never ended";
      ++ends[plan.end];
      early += plan.early;
      // A signal runs the close of Game / Exit: the program ends itself.
      EXPECT_EQ(code, plan.end == TEnd::Kill ? -SIGKILL : 0) << EndName(plan.end);
    }
    if (plan.offline) {
      EXPECT_GE(offlineOrders, 3) << "the orders given offline";
    }
    // A start after a kill or a signal shows nothing: no repair offer, no
    // damaged file, no refused login; the one with the damaged MAIL.POS says
    // that once.
    const std::string marksPath = game + "/MAIL.POS";
    bool damageTold = false;
    for (const std::string& box : run > 0 ? shown : std::vector<std::string>{}) {
      if (plan.damagedMarks && !damageTold && box.find("The file " + marksPath + " was damaged") != std::string::npos) {
        damageTold = true;
        continue;
      }
      ++boxes;
      ADD_FAILURE() << "a box at the restart: " << box;
    }
    if (plan.damagedMarks) {
      EXPECT_TRUE(damageTold) << "the damaged MAIL.POS was not told";
    }

    // The game's files after the run: nothing twice, nothing lost.
    if (game.empty()) {
      for (const auto& entry : fs::directory_iterator(folder + "/DATA"))
        if (entry.is_directory() && fs::exists(entry.path() / "PLAYER.INI")) game = entry.path().string();
    }
    ASSERT_FALSE(game.empty());
    const TStoreSeen store = ReadStore(game);
    const uint32_t year = TestSupport::DemoGalaxy::UnitsPerYear;
    for (const auto& [content, times] : store.events) {
      const bool yearly = YearlyCheckKind(std::get<0>(content));
      if (const int n = Doubles(times, yearly, year)) {
        doubles += n;
        ADD_FAILURE() << "event of kind " << std::get<0>(content) << " stored " << n + 1
                      << " times: " << std::get<2>(content) << " at " << testing::PrintToString(times);
      }
    }
    for (const auto& [content, times] : store.mail)
      if (const int n = Doubles(times, false, year)) {
        doubles += n;
        ADD_FAILURE() << "mail stored " << n + 1 << " times: " << std::get<2>(content) << " at "
                      << testing::PrintToString(times);
      }
    for (const auto& [content, times] : store.sent)
      if (const int n = Doubles(times, false, year)) {
        doubles += n;
        ADD_FAILURE() << "sent mail stored " << n + 1 << " times: " << content.second;
      }
    if (plan.yearly) {
      int checkEvents = 0;
      for (const auto& [content, times] : store.events)
        if (YearlyCheckKind(std::get<0>(content))) checkEvents += static_cast<int>(times.size());
      EXPECT_GT(checkEvents, 0) << "the yearly check filed nothing: the run tests nothing";
      yearlyEvents = checkEvents;
    }
    for (const auto& content : mailBefore)
      if (store.mail.count(content) == 0) {
        ++mailLost;
        ADD_FAILURE() << "mail lost: " << std::get<2>(content);
      }
    for (const auto& [content, times] : store.mail) mailBefore.insert(content);
    for (const std::string& file : KeptFiles(folder, game)) {
      std::error_code ec;
      const bool there = fs::file_size(file, ec) > 0 && !ec;
      if (there) filesBefore.insert(file);
      else if (filesBefore.count(file) != 0) {
        ++filesLost;
        ADD_FAILURE() << "file lost or emptied: " << file;
      }
    }
    for (const std::string& bad : SetAside(folder)) {
      if (plan.damagedMarks && bad == marksPath + ".BAD" && TestSupport::ReadFileBytes(bad) == "garbage") {
        fs::remove(bad);
        continue;
      }
      ++filesLost;
      ADD_FAILURE() << "file set aside as damaged: " << bad;
      fs::remove(bad);
    }
  }

  // The server's side: every order given arrived once, in the order given.
  std::vector<std::string> arrived;
  std::vector<uint32_t> arrivedOn;  // the login whose connection brought each
  TestSupport::PollUntil([&] {
    arrived.clear();
    arrivedOn.clear();
    for (const auto& mail : server->Mail())
      if (mail.text.rfind("Order ", 0) == 0) {
        arrived.push_back(mail.text);
        arrivedOn.push_back(mail.login);
      }
    return arrived.size() >= orders.size();
  });
  std::map<std::string, std::vector<size_t>> times;
  for (size_t i = 0; i < arrived.size(); ++i) times[arrived[i]].push_back(i);
  // A block is sent at least once: the protocol has no acknowledgement, so a
  // kill between the last byte of a block leaving and its confirmation on
  // disk sends it again at the next login. That one block may arrive twice,
  // and only so: the last order of a connection ended by a kill, again as the
  // first order of the next.
  auto resentInFlight = [&](const std::vector<size_t>& at) {
    return at.size() == 2 && at[1] == at[0] + 1 && killedLogins.count(arrivedOn[at[0]]) != 0 &&
           arrivedOn[at[1]] > arrivedOn[at[0]];
  };
  int duplicates = 0, lost = 0, offlineOrders = 0, resent = 0;
  for (const auto& [text, at] : times)
    if (resentInFlight(at)) {
      ++resent;
    } else if (at.size() > 1) {
      duplicates += static_cast<int>(at.size()) - 1;
      ADD_FAILURE() << "order sent " << at.size() << " times: " << text;
    }
  // An order the child gave just before it was killed may not have been told.
  std::vector<std::string> given;
  for (const TOrder& order : orders) {
    given.push_back(order.text);
    offlineOrders += order.offline;
    if (times.count(order.text) == 0) {
      ++lost;
      ADD_FAILURE() << "order lost: " << order.text << (order.offline ? " (given offline)" : "");
    }
  }
  std::vector<std::string> inOrder;
  for (const std::string& text : arrived)
    if (std::find(given.begin(), given.end(), text) != given.end() &&
        std::find(inOrder.begin(), inOrder.end(), text) == inOrder.end())
      inOrder.push_back(text);
  EXPECT_EQ(inOrder, given) << "the orders arrived out of the order given";

  const TStoreSeen store = ReadStore(game);
  const int kills = ends[TEnd::Kill];
  const int signals = ends[TEnd::Terminate] + ends[TEnd::HangUp] + ends[TEnd::Interrupt];
  std::printf(
      "random kills: %zu runs; kills: %d (1 offline, 1 after a yearly check of %d events); signals: %d (SIGTERM %d, "
      "SIGHUP %d, SIGINT %d); %d of the ends while starting; injected faults: %d (server down, damaged MAIL.POS); "
      "orders: %zu (%d offline), %zu arrived (%d in flight at a kill sent again); duplicates: %d (orders %d, "
      "stored %d); lost: orders %d, mail %d, files %d; boxes at a restart: %d; store: %u events, %u mails, %u sent\n",
      plans.size(), kills, yearlyEvents, signals, ends[TEnd::Terminate], ends[TEnd::HangUp], ends[TEnd::Interrupt],
      early, faults, orders.size(), offlineOrders, arrived.size(), resent, duplicates + doubles, duplicates, doubles,
      lost, mailLost, filesLost, boxes, store.eventCount, store.mailCount, store.sentCount);
  EXPECT_GE(offlineOrders, 3);
  EXPECT_GE(store.mailCount, 3u);  // the galaxy's greetings at least
}

}  // namespace
