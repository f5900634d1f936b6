// The server-list window, headless, against the scripted server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <bit>
#include <chrono>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <thread>

#include "client/foundation/base/notifykinds.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/session/fixture.h"
#include "client/session/forms/universe.h"
#include "client/session/gserver.h"
#include "client/session/racefile.h"
#include "client/session/servers.h"
#include "client/session/universe.h"
#include "orvane/sessionseams.h"
#include "platform/ini/inifile.h"
#include "support/freshgame.h"
#include "support/qtapp.h"
#include "support/scriptserver.h"
#include "support/tempdir.h"
#include "support/wait.h"

namespace Game {
namespace {

namespace fs = std::filesystem;
using TestSupport::Bytes;
using TestSupport::PollUntil;
using TestSupport::ScriptServer;
using TestSupport::WaitUntil;

class ServerWindowTest : public TestSupport::QtAppTest {
 protected:
  TestSupport::TFreshGame m_Game;
  TSessionSeams seams{m_Game.PlayerState};

  void SetUp() override {
    SetReportUiThread();
    DataTimeout = 5;
    SvrTimeout = 3;
    CommonSets = 0;
    m_Game.Server.ServerParams.ModelTime = 1;
    fs::create_directories(m_Root.root.Path() + "/TEXT/ENG");
    TestSupport::WriteFileBytes(m_Root.root.Path() + "/TEXT/ENG/CONTROLS.TXT",
                                "[FServers]\nF00=Info %s\nF01=never\nF02=Duplicate\nF03=Delete?\nF04=Replace.Sure\n"
                                "F05=Repair?\nF06=Bad port\n");
    lblCommonF[1] = "Information";
    lblCommonF[10] = "Fill in";
    lblCommonF[12] = "Sure?";
    RaceRecord race;
    std::strcpy(race.LognName, "PILOT");
    std::strcpy(race.Password, "SECRET7");
    std::strcpy(race.RaceName, "Orvanites");
    race.MaxGrowthYRate = 15;
    ASSERT_TRUE(SaveRaceFile(m_Root.Data() + "/RACE1.DRC", race));
    LastRace = (m_Root.Data() + "/RACE1.DRC").c_str();
  }
  void TearDown() override {
    delete m_pWindow;
    delete Session().Universe;
    for (auto& text : lblCommonF) text = "";
    LastRace = "";
  }

  // The list's entries, then the window filled from them.
  TIServer* AddEntry(const char* name, const std::string& gamePath = "") {
    auto* entry = new TIServer(name);
    entry->Address = m_Server.Address().c_str();
    entry->GamePath = gamePath.c_str();
    ScriptServer::Info info;
    entry->SetInfo(TServerInfo::FromBytes(ScriptServer::InfoBlock(info).data()));
    m_List.Add(entry);
    return entry;
  }
  std::string GameFolder() {
    const std::string game = m_Root.Data() + "/1F";
    fs::create_directories(game);
    RaceRecord race;
    std::strcpy(race.LognName, "PILOT");
    SaveRaceFile(game + "/PLAYER.INI", race);
    return game;
  }
  TFServers& Window() {
    if (m_pWindow == nullptr) {
      m_pWindow = new TFServers;
      // As the program's context hands it over: the games it opens get the seams' parts.
      m_pWindow->UseModel(seams.Model());
      m_pWindow->MessageDlg = [this](const QString& title, const QString& text, bool confirm) {
        m_Messages.push_back((title + "|" + text).toStdString());
        return confirm ? m_Answer : TFServers::mrOk;
      };
      m_pWindow->OnNotify(0, 0, 0);
    }
    return *m_pWindow;
  }
  QTreeWidgetItem* Row(const char* name) {
    const auto found = Window().SvrList->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
  }
  void Select(std::initializer_list<const char*> names) {
    Window().SvrList->clearSelection();
    for (const char* name : names) {
      Window().SvrList->setCurrentItem(Row(name), 0, QItemSelectionModel::NoUpdate);
      Row(name)->setSelected(true);
    }
  }
  // The names of the enabled buttons, in a fixed order.
  std::string Enabled() {
    std::string out;
    TFServers& w = Window();
    const std::pair<const char*, QWidget*> all[] = {
        {"Refresh", w.bnRefresh}, {"Add", w.bnAdd},       {"Delete", w.bnDelete},     {"Save", w.bnSave},
        {"ToGame", w.bnToGame},   {"Repair", w.bnRepair}, {"Register", w.bnRegister}, {"Proxy", w.chUseProxy}};
    for (const auto& [name, control] : all)
      if (control->isEnabled()) out += std::string(out.empty() ? "" : " ") + name;
    if (!w.eSvrName->isReadOnly()) out += " Editable";
    return out;
  }
  // Runs one request of a row through the information query.
  void ServeQuery() {
    Window().PollServerRequests();  // posts the request
    ASSERT_TRUE(m_Server.Accept());
    ASSERT_TRUE(m_Server.ServeInfo(ScriptServer::InfoBlock(ScriptServer::Info{})));
    ASSERT_TRUE(WaitUntil([&] {
      for (TIServer* e = m_List.First(); e != nullptr; e = e->Next())
        if (e->Request()->State == TCursor::rsDone) return true;
      return false;
    }));
    Window().PollServerRequests();  // completes it
  }
  void ServeLogin(uint8_t kind, uint8_t frame, Bytes* record = nullptr) {
    ASSERT_NE(Session().Universe, nullptr);
    ASSERT_NE(Session().GServer, nullptr);
    Session().Universe->ProcessUniverse();  // posts the login
    ASSERT_TRUE(m_Server.Accept());
    ASSERT_TRUE(m_Server.ServeLogin(kind, frame, ScriptServer::LoginAnswer(2, 100, 50), record));
    ASSERT_TRUE(WaitUntil([] { return Session().GServer->Request()->State == TCursor::rsDone; }));
    Session().Universe->ProcessUniverse();
    Window().PollServerRequests();
  }

  SessionTest::RootFolder m_Root{m_Game.Program};
  TServers m_List;
  ScriptServer m_Server;
  TFServers* m_pWindow = nullptr;
  std::vector<std::string> m_Messages;
  int m_Answer = TFServers::mrOk;
};

TEST_F(ServerWindowTest, ButtonsFollowTheSelectionAndTheLoginSession) {
  const std::string game = GameFolder();
  AddEntry("Plain");
  AddEntry("Saved", game);
  AddEntry("Other");
  EXPECT_EQ(Window().SvrList->topLevelItemCount(), 3);
  // Saved is current: the list selects it and opens its game.
  Select({});
  EXPECT_EQ(Enabled(), "Add Proxy Editable");
  EXPECT_EQ(Window().ToGameMode(), TFServers::tgLogin);
  TString name("x");
  EXPECT_FALSE(Window().SelectedServerName(name));
  EXPECT_TRUE(name.IsEmpty());

  Select({"Plain", "Other"});
  EXPECT_EQ(Enabled(), "Refresh Add");

  // No game folder: repair offered, mode Login.
  Select({"Plain"});
  EXPECT_EQ(Enabled(), "Refresh Add Delete ToGame Repair Register Proxy Editable");
  EXPECT_EQ(Window().ToGameMode(), TFServers::tgLogin);
  EXPECT_TRUE(Window().CanLogin());

  // A game folder whose game is not open: Load.
  delete Session().Universe;
  Select({"Saved"});
  EXPECT_EQ(Enabled(), "Refresh Add Delete ToGame Register Proxy Editable");
  EXPECT_EQ(Window().ToGameMode(), TFServers::tgLoad);
  m_List.FindByName("Saved")->SetNeedRepair(1);
  Select({"Plain"});
  Select({"Saved"});
  EXPECT_EQ(Enabled(), "Refresh Add Delete ToGame Repair Register Proxy Editable");

  // A login session of Saved, not yet logged in, seen from Saved and from Plain.
  new TUniverse(m_List.FindByName("Saved"), false, seams.Model());
  ASSERT_TRUE(Session().Universe->Connect());
  Select({"Saved"});
  EXPECT_EQ(Enabled(), "Add Delete");
  EXPECT_EQ(Window().ToGameMode(), TFServers::tgLogin);
  Select({"Plain"});
  EXPECT_EQ(Enabled(), "Refresh Add Delete ToGame Proxy Editable");

  // A row waiting for its request (sent at once: the server answers it first).
  Window().bnRefreshClick();
  EXPECT_EQ(TFServers::RowRequest(Row("Plain")), TFServers::rrRefresh);
  EXPECT_EQ(Enabled(), "Add Delete");
  ASSERT_TRUE(m_Server.Accept());
  ASSERT_TRUE(m_Server.ServeInfo(ScriptServer::InfoBlock(ScriptServer::Info{})));

  // Logged in: Logout.
  Session().Universe->ProcessUniverse();  // posts the login
  ASSERT_TRUE(m_Server.Accept());
  ASSERT_TRUE(m_Server.ServeLogin(TCursor::rkLogin, 12, ScriptServer::LoginAnswer(1, 5, 0)));
  ASSERT_TRUE(WaitUntil([] { return Session().GServer->Request()->State == TCursor::rsDone; }));
  Session().Universe->ProcessUniverse();
  Select({"Saved"});
  EXPECT_EQ(Enabled(), "Refresh Add Delete ToGame");
  EXPECT_EQ(Window().ToGameMode(), TFServers::tgLogout);
}

TEST_F(ServerWindowTest, SavingChecksFieldsAndNames) {
  AddEntry("Alpha");
  Window().bnAddClick();
  EXPECT_EQ(Window().EditState(), 1);
  Window().eSvrName->setText("Beta");
  Window().bnSaveClick();  // no address
  ASSERT_EQ(m_Messages.size(), 1u);
  EXPECT_EQ(m_Messages.back(), "Information|Fill in");
  Window().eAddress->setText("beta:1");
  Window().chUseProxy->setChecked(true);
  Window().bnSaveClick();  // proxy without its address
  EXPECT_EQ(m_Messages.size(), 2u);
  Window().chUseProxy->setChecked(false);
  Window().eSvrName->setText("aLPHA");
  Window().bnSaveClick();
  EXPECT_EQ(m_Messages.back(), "Information|Duplicate");
  EXPECT_EQ(m_List.Count(), 1u);

  Window().eSvrName->setText("Beta");
  Window().bnSaveClick();
  ASSERT_EQ(m_List.Count(), 2u);
  TIServer* beta = m_List.FindByName("Beta");
  ASSERT_NE(beta, nullptr);
  EXPECT_STREQ(beta->Address.c_str(), "beta:1");
  EXPECT_EQ(beta->ProxyFlags, 3);
  EXPECT_TRUE(Row("Beta")->isSelected());

  // Renaming an entry to another's name in other case is refused too.
  Window().eSvrName->setText("ALPHA");
  Window().bnSaveClick();
  EXPECT_EQ(m_Messages.back(), "Information|Duplicate");
  EXPECT_NE(m_List.FindByName("Beta"), nullptr);

  // Proxy with security: flags 10, password kept.
  Window().eSvrName->setText("Gamma");
  Window().chUseProxy->setChecked(true);
  Window().chProxyAuth->setChecked(true);
  Window().eProxyAddress->setText("proxy:1080");
  Window().eProxyUN->setText("me");
  Window().eProxyUP->setText("pw");
  Window().bnSaveClick();
  TIServer* gamma = m_List.FindByName("Gamma");
  ASSERT_NE(gamma, nullptr);
  EXPECT_EQ(m_List.FindByName("Beta"), nullptr);
  EXPECT_EQ(gamma->ProxyFlags, 10);
  EXPECT_STREQ(gamma->ProxyUP.c_str(), "pw");
  EXPECT_EQ(Row("Gamma")->text(1).toStdString(), "beta:1");
}

// A port after the colon is a number from 1 to 65535: anything else is
// refused before it is kept, for the server and for the proxy alike.
TEST_F(ServerWindowTest, SavingRefusesAPortOutOfRange) {
  Window().bnAddClick();
  Window().eSvrName->setText("Beta");
  for (const char* address : {"beta:70000", "beta:0", "beta:-1", "beta:12x", "beta:99999999999"}) {
    m_Messages.clear();
    Window().eAddress->setText(address);
    Window().bnSaveClick();
    ASSERT_EQ(m_Messages.size(), 1u) << address;
    EXPECT_EQ(m_Messages.back(), "Information|Bad port") << address;
    EXPECT_EQ(m_List.Count(), 0u) << address;
  }
  Window().eAddress->setText("beta:65535");
  Window().chUseProxy->setChecked(true);
  Window().eProxyAddress->setText("proxy:65536");
  m_Messages.clear();
  Window().bnSaveClick();
  EXPECT_EQ(m_Messages, std::vector<std::string>{"Information|Bad port"});
  EXPECT_EQ(m_List.Count(), 0u);
  Window().eProxyAddress->setText("proxy:1080");
  Window().bnSaveClick();
  ASSERT_NE(m_List.FindByName("Beta"), nullptr);
  EXPECT_STREQ(m_List.FindByName("Beta")->Address.c_str(), "beta:65535");
}

TEST_F(ServerWindowTest, ProxySettingsGrowAndShrinkTheWindow) {
  TFServers& w = Window();
  EXPECT_EQ(w.ProxyShift(), 82);
  const int height = w.height();
  const int info = w.gbGameInfo->y();
  const int toGame = w.bnToGame->y();
  EXPECT_TRUE(w.gbProxy->isHidden());
  w.chUseProxy->setChecked(true);
  w.chUseProxyClick();
  EXPECT_FALSE(w.gbProxy->isHidden());
  EXPECT_EQ(w.height(), height + 82);
  EXPECT_EQ(w.gbGameInfo->y(), info + 82);
  EXPECT_EQ(w.bnToGame->y(), toGame + 82);
  w.chUseProxyClick();  // shown already: nothing moves
  EXPECT_EQ(w.height(), height + 82);
  w.chUseProxy->setChecked(false);
  w.chUseProxyClick();
  EXPECT_TRUE(w.gbProxy->isHidden());
  EXPECT_EQ(w.height(), height);
  EXPECT_EQ(w.gbGameInfo->y(), info);
  // The password shows as asterisks.
  EXPECT_EQ(w.eProxyUP->echoMode(), QLineEdit::Password);
  EXPECT_EQ(w.eProxyUP->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, w.eProxyUP), '*');
}

TEST_F(ServerWindowTest, RowsShowTheirRequestPicture) {
  std::map<QRgb, int> colours;
  for (int request : {6, 7, 8, 9}) {
    const QImage picture = TFServers::RequestIcon(request).pixmap(16, 16).toImage();
    ASSERT_FALSE(picture.isNull()) << request;
    const QColor centre = picture.pixelColor(8, 2);
    EXPECT_EQ(centre.alpha(), 255) << request;
    colours[centre.rgb()] = request;
  }
  EXPECT_EQ(colours.size(), 4u);
  EXPECT_TRUE(TFServers::RequestIcon(0).isNull());

  // The list draws the picture of a waiting row.
  AddEntry("Alpha");
  Select({"Alpha"});
  Window().resize(Window().size());
  Window().show();
  auto shows = [&](QRgb wanted) {
    const QImage list = Window().SvrList->viewport()->grab().toImage();
    const QRect row = Window().SvrList->visualItemRect(Row("Alpha"));
    for (int x = row.left(); x < row.left() + 30; ++x)
      if (list.pixel(x, row.center().y()) == wanted) return true;
    return false;
  };
  const QRgb blue = TFServers::RequestIcon(6).pixmap(16, 16).toImage().pixel(8, 2);
  Window().SvrList->clearSelection();
  EXPECT_FALSE(shows(blue));
  Select({"Alpha"});
  Window().bnRefreshClick();
  Window().SvrList->clearSelection();  // a selected row tints its picture
  EXPECT_TRUE(shows(blue));
}

// A state too long for its column is shown whole as the cell's tool tip; the
// window has no timer of its own beside the main window's idle loop.
TEST_F(ServerWindowTest, LongStatesHaveTheirToolTipAndNoOwnTimerRuns) {
  AddEntry("Alpha");
  QTreeWidgetItem* row = Row("Alpha");
  ASSERT_NE(row, nullptr);
  const QString state = "Connection refused by the server at the other end of a rather long line";
  row->setText(2, state);
  EXPECT_EQ(row->toolTip(2), state);
  // The list shows it whole too: the state runs on over the lines it needs.
  Window().show();
  QApplication::processEvents();
  QTreeWidget& list = *Window().SvrList;
  const QRect cell = list.visualItemRect(row).intersected(
      QRect(list.header()->sectionViewportPosition(2), 0, list.header()->sectionSize(2), list.height()));
  const int room = cell.width() - 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
  const QRect needs = list.fontMetrics().boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, state);
  EXPECT_GT(needs.height(), list.fontMetrics().height());  // more than one line
  EXPECT_LE(needs.height(), cell.height());
  EXPECT_LE(cell.right(), list.viewport()->width());
  Window().hide();
  Select({"Alpha"});
  Window().bnRefreshClick();
  for (const QTimer* timer : Window().findChildren<QTimer*>()) EXPECT_FALSE(timer->isActive()) << timer->interval();
}

// A request the player queues is sent at once and wakes the driver, which
// follows it while RequestsWaiting() holds, without waiting for a tick; the
// list answers false again once the request has ended.
TEST_F(ServerWindowTest, AQueuedRequestWakesTheDriverAndWaitsUntilItEnds) {
  AddEntry("Alpha");
  int wakes = 0;
  Window().RequestQueued = [&wakes] { ++wakes; };
  EXPECT_FALSE(Window().RequestsWaiting());
  Select({"Alpha"});
  Window().bnRefreshClick();
  EXPECT_EQ(m_List.FindByName("Alpha")->RequestState(), TCursor::rsPosted);
  EXPECT_EQ(wakes, 1);
  EXPECT_TRUE(Window().RequestsWaiting());
  ASSERT_TRUE(m_Server.Accept());
  ASSERT_TRUE(m_Server.ServeInfo(ScriptServer::InfoBlock(ScriptServer::Info{})));
  // What the idle loop does while the request waits.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Window().RequestsWaiting() && std::chrono::steady_clock::now() < until) {
    Window().PollServerRequests();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(Window().RequestsWaiting());
  EXPECT_EQ(TFServers::RowRequest(Row("Alpha")), TFServers::rrNone);
  EXPECT_NE(m_List.FindByName("Alpha")->LastUpdate, 0u);
  // A refresh of no row queues nothing and wakes nobody.
  Window().SvrList->clearSelection();
  Window().bnRefreshClick();
  EXPECT_EQ(wakes, 1);
  // A list filled anew holds no row that waits.
  Select({"Alpha"});
  Window().bnRefreshClick();
  EXPECT_TRUE(Window().RequestsWaiting());
  Window().OnNotify(nkMain, mnServerList, 0);
  EXPECT_FALSE(Window().RequestsWaiting());
}

TEST_F(ServerWindowTest, RegisterThenLogOut) {
  AddEntry("Alpha");
  Select({"Alpha"});
  Window().bnRegisterClick();
  EXPECT_EQ(TFServers::RowRequest(Row("Alpha")), TFServers::rrRegister);
  ServeQuery();
  EXPECT_EQ(TFServers::RowRequest(Row("Alpha")), TFServers::rrNone);
  Bytes record;
  ServeLogin(TCursor::rkRegister, 11, &record);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 65)), "Orvanites");
  EXPECT_EQ(Row("Alpha")->text(2).toStdString(), "Status3");
  EXPECT_TRUE(fs::exists(m_Root.Data() + "/1F/PLAYER.INI"));
  EXPECT_EQ(Window().ToGameMode(), TFServers::tgLogout);
  EXPECT_EQ(m_List.FindByName("Alpha")->Info().OnlinePlayers, 3);
  Window().OnNotify(0, 1, 0);  // as the main window hands it on
  EXPECT_EQ(Window().vGActivePlayers->text().toStdString(), "3");

  // Registering again over the player file asks first; Cancel creates nothing.
  delete Session().Universe;
  Select({"Alpha"});
  m_Answer = TFServers::mrCancel;
  Window().bnRegisterClick();
  ServeQuery();
  EXPECT_EQ(m_Messages.back(), "Sure?|Replace\nSure");
  EXPECT_EQ(Session().Universe, nullptr);
}

// A registration whose connection fails ends with the failure on the row,
// whether the address refuses at once, the server ends the link later, or the
// name does not resolve; the row's request ends and nothing stays "sent".
TEST_F(ServerWindowTest, ARegistrationWhoseConnectionFailsEndsWithItsError) {
  lblSvrStatusF[1] = "Request sent";
  for (auto& text : lblNetErrorF) text = "";
  lblNetErrorF[TCursor::rcConnectionFailed] = "Connection failed";
  lblNetErrorF[TCursor::rcDirectFailed] = "Cannot connect";
  struct Case {
    const char* name;
    std::string address;
    bool serverCuts;
  };
  const Case cases[] = {
      {"unreachable at once", "255.255.255.255:1", false},  // connect() itself fails
      {"refused", "127.0.0.1:1", false},
      {"cut by the server", m_Server.Address(), true},
      {"no such name", "no-such-host.invalid:5000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIServer* entry = AddEntry(c.name);
    entry->Address = c.address.c_str();
    Window().OnNotify(0, 0, 0);
    Select({c.name});
    Window().bnRegisterClick();
    ASSERT_EQ(TFServers::RowRequest(Row(c.name)), TFServers::rrRegister);
    Window().PollServerRequests();  // posts the request
    if (c.serverCuts) {
      ASSERT_TRUE(m_Server.Accept());
      m_Server.Cut();
    }
    EXPECT_TRUE(PollUntil([&] {
      Window().PollServerRequests();
      return TFServers::RowRequest(Row(c.name)) == TFServers::rrNone;
    }));
    // The request ended with its error: no row left at "Request sent" with
    // its client still running (a failure at once used to race the poll).
    const std::string status = Row(c.name)->text(2).toStdString();
    EXPECT_NE(status, "Request sent");
    EXPECT_FALSE(status.empty());
    EXPECT_EQ(entry->QueryClient(), nullptr);
    EXPECT_EQ(Session().Universe, nullptr);
  }
  lblSvrStatusF[1] = "";
  for (auto& text : lblNetErrorF) text = "";
}

TEST_F(ServerWindowTest, LoadLoginRenameAndLogout) {
  AddEntry("Alpha", GameFolder());
  AddEntry("Beta");
  m_List.SetCurrent("Beta");
  Select({"Alpha"});
  EXPECT_EQ(Window().ToGameMode(), TFServers::tgLoad);
  Window().bnToGameClick();
  ASSERT_NE(Session().Universe, nullptr);
  EXPECT_EQ(Session().Universe->Server(), m_List.FindByName("Alpha"));
  EXPECT_STREQ(Session().Universe->Registration.LognName, "PILOT");
  EXPECT_EQ(Window().ToGameMode(), TFServers::tgLogin);

  Window().bnToGameClick();
  EXPECT_EQ(TFServers::RowRequest(Row("Alpha")), TFServers::rrLogin);
  ServeQuery();
  ServeLogin(TCursor::rkLogin, 12);
  // The folder holds no database: the login asks for the whole galaxy.
  EXPECT_EQ(Row("Alpha")->text(2).toStdString(), "Status7");
  EXPECT_TRUE(m_List.FindByName("Alpha")->IsCurrent());
  Select({"Alpha"});
  EXPECT_EQ(Window().ToGameMode(), TFServers::tgLogout);

  // Renaming the entry renames the session, so its status keeps reaching the row.
  Window().eSvrName->setText("Renamed");
  Window().bnSaveClick();
  EXPECT_STREQ(Session().GServer->ServerName.c_str(), "Renamed");
  m_Game.Session.GServer->Status = "Later";
  Window().PollServerRequests();
  EXPECT_EQ(Row("Renamed")->text(2).toStdString(), "Later");

  Select({"Renamed"});
  Window().bnToGameClick();
  EXPECT_EQ(Session().GServer, nullptr);
  EXPECT_EQ(Row("Renamed")->text(2).toStdString(), "Status6");
  EXPECT_NE(Session().Universe, nullptr);  // the saved game stays open
}

// The row of the login session's server shows the session's status as it
// changes, polled after polls that found nothing new.
TEST_F(ServerWindowTest, TheLoginSessionsRowFollowsItsStatus) {
  AddEntry("Alpha", GameFolder());
  Select({"Alpha"});
  Window().bnToGameClick();
  ASSERT_NE(Session().Universe, nullptr);
  Window().bnToGameClick();
  ServeQuery();
  ASSERT_NE(Session().GServer, nullptr);
  ASSERT_EQ(TFServers::RowRequest(Row("Alpha")), TFServers::rrNone);
  for (const char* status : {"First state", "First state", "Second state"}) {
    m_Game.Session.GServer->Status = status;
    Window().PollServerRequests();
    Window().PollServerRequests();
    EXPECT_EQ(Row("Alpha")->text(2), QString(status));
  }
}

TEST_F(ServerWindowTest, ALoginSessionThatFailsLeavesNobodyOnline) {
  AddEntry("Alpha", GameFolder());
  Select({"Alpha"});
  Window().bnToGameClick();
  ASSERT_NE(Session().Universe, nullptr);
  Window().bnToGameClick();
  ServeQuery();
  ASSERT_NE(Session().GServer, nullptr);
  Session().Universe->ProcessUniverse();  // posts the login
  // The game's players, as the galaxy received so far made them, one of them
  // shown online.
  m_Game.Server.ServerParams.MaxPlayers = 16;
  m_Game.PlayerState.SelfNumber = 1;
  Session().Universe->CreateModel();
  ASSERT_TRUE(PlayerState().Players->AddSelfPlayer(Session().Universe->Registration));
  m_Game.PlayerState.Players->Player(1)->Flags |= plOnline;
  ASSERT_TRUE(m_Server.Accept());
  ASSERT_TRUE(m_Server.ServeRefusal(TCursor::rkLogin, 4));
  EXPECT_TRUE(PollUntil([&] {
    Session().Universe->ProcessUniverse();
    Window().PollServerRequests();
    return Session().GServer == nullptr;
  }));
  ASSERT_NE(PlayerState().Players, nullptr);
  ASSERT_NE(PlayerState().Players->Player(1), nullptr);
  EXPECT_EQ(PlayerState().Players->Player(1)->Flags & plOnline, 0);
}

TEST_F(ServerWindowTest, RepairWritesThePlayerFileAndAsksForTheData) {
  AddEntry("Alpha");
  Select({"Alpha"});
  m_Answer = TFServers::mrCancel;
  Window().bnRepairClick();
  EXPECT_EQ(TFServers::RowRequest(Row("Alpha")), TFServers::rrNone);
  m_Answer = TFServers::mrOk;
  Window().bnRepairClick();
  EXPECT_EQ(m_Messages.back(), "Repair?|Sure?");
  EXPECT_EQ(TFServers::RowRequest(Row("Alpha")), TFServers::rrRepair);
  ServeQuery();
  Bytes record;
  ServeLogin(TCursor::rkLogin, 12, &record);
  EXPECT_EQ(record[6], 'U');
  EXPECT_EQ(Row("Alpha")->text(2).toStdString(), "Status7");
  const std::string player = m_Root.Data() + "/1F/PLAYER.INI";
  RaceRecord race;
  ASSERT_TRUE(LoadRaceFile(player, race));
  EXPECT_EQ(race.MaxGrowthYRate, 66);
  EXPECT_STREQ(race.LognName, "PILOT");
  EXPECT_STREQ(m_List.FindByName("Alpha")->GamePath.c_str(), (m_Root.Data() + "/1F").c_str());
}

TEST_F(ServerWindowTest, TheCurrentServerIsSelectedAndItsGameOpenedAtStart) {
  Platform::TIniFile file(m_Root.List());
  file.WriteInteger("Head", "Servers", 2);
  file.WriteInteger("Head", "Current", 1);
  file.WriteString("Server0", "SvrName", "Other");
  file.WriteString("Server1", "SvrName", "Alpha");
  file.WriteString("Server1", "Address", "alpha:1");
  file.WriteString("Server1", "GamePath", GameFolder());
  Window();
  ASSERT_EQ(Window().SvrList->selectedItems().size(), 1);
  EXPECT_EQ(Window().SvrList->selectedItems().first()->text(0).toStdString(), "Alpha");
  EXPECT_EQ(Window().eSvrName->text().toStdString(), "Alpha");
  EXPECT_EQ(Window().eAddress->text().toStdString(), "alpha:1");
  ASSERT_NE(Session().Universe, nullptr);
  EXPECT_STREQ(Session().Universe->Server()->SvrName.c_str(), "Alpha");
  EXPECT_EQ(Session().GServer, nullptr);  // opened without connecting
  EXPECT_EQ(Window().ToGameMode(), TFServers::tgLogin);
}

// The hours a light year takes are kept in the list file as the float's bits;
// an edited or damaged file can hold any bits, and the game information shows
// those a whole number of hours cannot hold as it shows a missing value.
TEST_F(ServerWindowTest, TheLightYearTimeOfAListEntryShowsAsHoursMinutesAndSecondsWhateverBitsTheFileHolds) {
  const struct {
    const char* name;
    int32_t bits;
    const char* shown;
  } cases[] = {
      {"Normal", std::bit_cast<int32_t>(1.5f), "01:30:00"},
      {"Absent", 0, "00:00:00"},
      {"NaN", std::bit_cast<int32_t>(std::numeric_limits<float>::quiet_NaN()), "00:00:00"},
      {"Infinite", std::bit_cast<int32_t>(std::numeric_limits<float>::infinity()), "00:00:00"},
      {"Huge", std::bit_cast<int32_t>(3e9f), "00:00:00"},
      {"HugeBelow", std::bit_cast<int32_t>(-1e20f), "00:00:00"},
  };
  Platform::TIniFile file(m_Root.List());
  file.WriteInteger("Head", "Servers", static_cast<int32_t>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string section = "Server" + std::to_string(i);
    file.WriteString(section, "SvrName", cases[i].name);
    file.WriteString(section, "Address", "alpha:1");
    file.WriteInteger(section, "MainVersion", 1);
    if (cases[i].bits != 0) file.WriteInteger(section, "HourInLY", cases[i].bits);
  }
  Window();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Row(c.name), nullptr);
    Select({c.name});
    EXPECT_EQ(Window().vGHourInLY->text().toStdString(), c.shown);
  }
}

TEST_F(ServerWindowTest, DeleteAsksAndEscapeCloses) {
  AddEntry("Alpha");
  Select({"Alpha"});
  m_Answer = TFServers::mrCancel;
  Window().bnDeleteClick();
  EXPECT_NE(m_List.FindByName("Alpha"), nullptr);
  m_Answer = TFServers::mrOk;
  Window().bnDeleteClick();
  EXPECT_EQ(m_List.FindByName("Alpha"), nullptr);
  EXPECT_EQ(Window().SvrList->topLevelItemCount(), 0);
  EXPECT_EQ(Enabled(), "Add Proxy Editable");

  Window().show();
  ASSERT_TRUE(Window().isVisible());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&Window(), &escape);
  EXPECT_FALSE(Window().isVisible());
}

// A box that a game's load shows (a damaged file) runs a loop of its own, in
// which this window's buttons and requests still run. Its "open the saved
// game" closed the game whose constructor was still on the stack (a
// use-after-free), and the deleted session's save wrote its journal's files
// into the process's folder. While a game is being opened nothing opens or
// closes one; the load ends and its game stays.
TFServers* g_BoxWindow = nullptr;
int g_Boxes = 0;
TUniverse* g_Loading = nullptr;

int PressTheListInsideTheBox(const char*) {
  if (g_Boxes++ > 0 || g_BoxWindow == nullptr) return 0;
  g_Loading = Session().Universe;
  g_BoxWindow->bnToGameClick();
  g_BoxWindow->bnDeleteClick();
  g_BoxWindow->PollServerRequests();
  EXPECT_EQ(Session().Universe, g_Loading);
  return 0;
}

TEST_F(ServerWindowTest, NoGameIsOpenedOrClosedWhileABoxOfItsLoadShows) {
  const std::string game = GameFolder();
  // The game's map is there (its head is all the opening reads), its
  // database is damaged: the load reports it.
  TestSupport::WriteFileBytes(m_Root.Data() + "/1F.XY", std::string("OVNA\x89\x48\x1F\0\0\0", 10));
  TestSupport::WriteFileBytes(game + "/ORVANE.DAT", "not a database");
  AddEntry("Alpha", game);
  Select({"Alpha"});
  ASSERT_EQ(Window().ToGameMode(), TFServers::tgLoad);
  g_BoxWindow = &Window();
  g_Boxes = 0;
  const TReportHook before = m_Game.Program.ReportHook;
  m_Game.Program.ReportHook = PressTheListInsideTheBox;
  Window().bnToGameClick();
  m_Game.Program.ReportHook = before;
  g_BoxWindow = nullptr;
  EXPECT_GE(g_Boxes, 1);
  ASSERT_NE(Session().Universe, nullptr);
  EXPECT_EQ(Session().Universe, g_Loading);
  EXPECT_NE(Row("Alpha"), nullptr);
  for (const char* name : {".NEW", "CACHE.POS", "CACHE.POS.NEW"}) EXPECT_FALSE(fs::exists(name)) << name;
}

}  // namespace
}  // namespace Game
