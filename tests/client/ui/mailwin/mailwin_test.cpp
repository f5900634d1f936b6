// The mail and events windows over a real store in a temporary game folder,
// offscreen: the new-mail sound, reading and replying, the recipients, the
// export, the events' Show per target kind, the kind-switch editor and the
// dark-red kinds of the filter editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/notify.h"
#include "client/foundation/base/notifykinds.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/startup/startup.h"
#include "client/model/mail/mailfixture.h"
#include "client/model/mail/mailstate.h"
#include "client/model/mail/mailtable.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/ui/mailwin/eventsform.h"
#include "client/ui/mailwin/mailform.h"
#include "client/ui/mailwin/mailgrid.h"
#include "client/ui/mailwin/maillogic.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/frame/mainnotices.h"
#include "platform/ini/inifile.h"
#include "support/commandcapture.h"
#include "support/qtapp.h"

namespace {

using namespace Game;

class MailWindowTest : public MailTest::MailStoreTest {
 protected:
  static void SetUpTestSuite() {
    ConnectPlatformHooks();
    TestSupport::EnsureQtApplication();
  }

  void SetUp() override {
    MailStoreTest::SetUp();
    TMailTable::ClassLayout().Reset();
    m_Game.Server.ServerParams.MaxPlayers = 8;
    players = std::make_unique<TPlayers>(nullptr);
    RaceRecord race;
    std::strncpy(race.RaceName, "Self", sizeof race.RaceName - 1);
    std::memcpy(race.Language, "ENG", 3);
    ASSERT_TRUE(players->AddSelfPlayer(race));
    m_Game.PlayerState.SelfPlayer = static_cast<TSelfPlayer*>(players->Player(m_Game.PlayerState.SelfNumber));
    ASSERT_TRUE(Open());
  }
  void TearDown() override {
    players.reset();
    MailStoreTest::TearDown();
  }

  void AddPlayer(uint8_t number, const char* name, int8_t relation) {
    auto p = std::make_unique<TPlayer>(number);
    std::strncpy(p->RaceName, name, sizeof p->RaceName - 1);
    std::memcpy(p->Language, "ENG", 3);
    p->Relation = relation;
    ASSERT_TRUE(players->SetPlayer(std::move(p)));
  }

  void Mail(uint8_t sender, uint32_t time, const char* text, uint8_t receiver = 1) {
    bUserMail m;
    m.Time = time;
    m.Sender = sender;
    m.Receiver = receiver;
    std::strncpy(m.Text, text, sizeof m.Text - 1);
    ASSERT_TRUE(store->AddUserMail(m));
  }

  // The main window's docked mail and events windows, laid out and shown.
  static void ShowDockedLists(TFMain& main, TMailForm*& mail, TEventsForm*& events) {
    mail = qobject_cast<TMailForm*>(main.MailForm);
    events = qobject_cast<TEventsForm*>(main.EventsForm);
    ASSERT_NE(mail, nullptr);
    ASSERT_NE(events, nullptr);
    for (TMailListForm* form : {static_cast<TMailListForm*>(mail), static_cast<TMailListForm*>(events)}) {
      form->ResetLayout();
      form->SetShown(true);
    }
  }

  std::unique_ptr<TPlayers> players;
};

TEST_F(MailWindowTest, NewMailSoundsOnlyWhileTheListIsNotOnScreen) {
  CommonSets |= 1u << csSound;
  std::vector<std::string> played;
  TMailWindowLinks links;
  links.PlayNewsSound = [&played](const char* path) { played.push_back(path); };
  TMailForm form(nullptr, nullptr, Game::Mail(), links);
  form.resize(400, 500);
  form.ResetLayout();
  form.SetShown(true);
  form.show();
  ASSERT_TRUE(form.pnCmdMail->isVisible());
  Mail(2, 100, "hello");
  form.OnNotify(nkMain, mnMailChanged, 0);
  EXPECT_TRUE(played.empty());
  EXPECT_EQ(form.pnCmdML_MTable->rowCount(), 1);  // the list refreshed
  EXPECT_EQ(store->NewMail, 0);

  form.hide();
  form.SetShown(false);
  Mail(3, 101, "again");
  form.OnNotify(nkMain, mnMailChanged, 0);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_NE(played[0].find("/SOUNDS/RMAIL.WAV"), std::string::npos);
  form.OnNotify(nkMain, mnEventsChanged, 0);  // not the mail's notice
  CommonSets &= ~(1u << csSound);
  form.OnNotify(nkMain, mnMailChanged, 0);  // sound off
  EXPECT_EQ(played.size(), 1u);
}

// The mail and events windows as the program start docks them.
const TDockedWindowFactories kMailWindows{[](QWidget* owner, TMainServices& main, TMailState& mail) -> TDockedWindow* {
                                            return new TMailForm(owner, &main, mail);
                                          },
                                          [](QWidget* owner, TMainServices& main, TMailState& mail) -> TDockedWindow* {
                                            return new TEventsForm(owner, &main, mail);
                                          }};

// The docked windows list the store and the lists of the mail part the main
// window was made with, not those of the installed game.
TEST_F(MailWindowTest, TheDockedWindowsShowTheMailPartOfTheirMainWindow) {
  store.reset();
  TMailState part;
  TUserMail own(part, PlayerState());
  ASSERT_TRUE(own.OpenMailFiles(true));
  bUserMail m;
  m.Time = 100;
  m.Sender = 2;
  m.Receiver = 1;
  ASSERT_TRUE(own.AddUserMail(m));
  ASSERT_TRUE(own.AddReceivedMail(MailTest::Event(100, 0, "news")));
  ASSERT_EQ(Game::Mail().MailStore, nullptr);
  TFMain main(nullptr, kMailWindows, part);
  TMailForm* mail = nullptr;
  TEventsForm* events = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowDockedLists(main, mail, events));
  mail->Refresh();
  events->Refresh();
  EXPECT_EQ(mail->pnCmdML_MTable->rowCount(), 1);
  EXPECT_EQ(events->pnCmdML_ETable->rowCount(), 1);
  // Shown, the list has taken the store's news.
  EXPECT_EQ(own.NewMail, 0);
}

// The main window makes both windows as the program start has it, and they
// hear their notices through it: their store's news and, the mail window in
// compose mode, the players'; none while the command area is hidden.
TEST_F(MailWindowTest, TheDockedWindowsHearTheirNoticesThroughTheMainWindowWhileItsCommandAreaShows) {
  MainTestSupport::MainWindowNotices notices;
  // The store tells the main window's notices of its changes.
  storeUpcalls = &notices;
  ASSERT_TRUE(Open());
  TFMain main(nullptr, kMailWindows, m_Game.Mail);
  InstallMainWindowSeams(main);
  m_Game.Frame.FormsCreated = true;
  TMailForm* mail = nullptr;
  TEventsForm* events = nullptr;
  ASSERT_NO_FATAL_FAILURE(ShowDockedLists(main, mail, events));
  main.pnCommand->show();
  Mail(2, 100, "hello");
  NotifyMainForm(nkMain, mnMailChanged, 0);
  EXPECT_EQ(mail->pnCmdML_MTable->rowCount(), 1);
  // The store tells of a new event itself.
  ASSERT_TRUE(store->AddReceivedMail(MailTest::Event(100, 0, "news")));
  EXPECT_EQ(events->pnCmdML_ETable->rowCount(), 1);
  EXPECT_EQ(mail->pnCmdML_MTable->rowCount(), 1);

  mail->bnCmdM_NewClick();
  const int recipients = mail->pnCmdML_cbMSRecipient->count();
  AddPlayer(3, "Zor", prNeutral);
  NotifyMainForm(nkPlayers, pnList, 0);
  EXPECT_EQ(mail->pnCmdML_cbMSRecipient->count(), recipients + 1);

  main.pnCommand->hide();
  AddPlayer(4, "Amar", prNeutral);
  NotifyMainForm(nkPlayers, pnList, 0);
  EXPECT_EQ(mail->pnCmdML_cbMSRecipient->count(), recipients + 1);
  mail->CmdCancel_SMClick();
  Mail(3, 101, "again");
  NotifyMainForm(nkMain, mnMailChanged, 0);
  EXPECT_EQ(mail->pnCmdML_MTable->rowCount(), 1);
}

TEST_F(MailWindowTest, AChosenMailTurnsReadAtTheNextTick) {
  TMailForm form(nullptr, nullptr, Game::Mail());
  form.ResetLayout();
  form.SetShown(true);
  form.show();
  Mail(2, 100, "one");
  Mail(2, 101, "two");
  m_Game.Mail.UserMailTable.CurrentRow = 0;
  Game::Mail().UserMailTable.Reload();
  form.Refresh();
  form.pnCmdML_MTable->SelectRow(2);
  EXPECT_EQ(Game::Mail().UserMailTable.Row(1)->Read, 0);
  form.OnSecondTick();
  EXPECT_EQ(Game::Mail().UserMailTable.Row(1)->Read, 1);
  bUserMail m;
  ASSERT_TRUE(store->ReadUserMail(2, m));
  EXPECT_EQ(m.Read, 1);
  ASSERT_TRUE(store->ReadUserMail(1, m));
  EXPECT_EQ(m.Read, 0);
  form.bnCmdM_ResetClick();
  ASSERT_TRUE(store->ReadUserMail(1, m));
  EXPECT_EQ(m.Read, 1);
}

// The compose page's caption counts the sent mails; it names a position only
// while it shows one of them, not while a new mail is written.
TEST(MailCaptions, TheSentCaptionNamesAPositionOnlyForASentMail) {
  struct {
    uint32_t browse, sent;
    const char* caption;
  } const cases[] = {{1, 0, "Sent mail 0"},
                     {0, 0, "Sent mail 0"},
                     {4, 3, "Sent mail 3"},
                     {2, 3, "Sent mail 2/3"},
                     {3, 3, "Sent mail 3/3"}};
  for (const auto& c : cases) EXPECT_EQ(SentCaption("Sent mail", c.browse, c.sent, 0), c.caption) << c.browse;
}

TEST_F(MailWindowTest, DoubleClickAnswersAnotherPlayerOnly) {
  AddPlayer(2, "Keshari", prNeutral);
  TestSupport::CommandCapture commands;
  TMailForm form(nullptr, nullptr, Game::Mail());
  form.ResetLayout();
  form.SetShown(true);
  form.show();
  Mail(0, 100, "from the server");
  Mail(1, 101, "from myself");
  Mail(2, 102, "from Keshari");
  Mail(6, 103, "from one who left");
  Game::Mail().UserMailTable.Reload();
  form.Refresh();
  for (int row : {1, 2}) {
    form.pnCmdML_MTableDblClick(row);
    EXPECT_EQ(form.Mode(), TMailForm::mmList) << row;
  }
  form.pnCmdML_MTableDblClick(3);
  ASSERT_EQ(form.Mode(), TMailForm::mmCompose);
  EXPECT_EQ(form.SelectedRecipient(), 2);
  EXPECT_TRUE(form.pnCmdML_vMSText->toPlainText().isEmpty());
  form.pnCmdML_vMSText->setPlainText("Agreed.");
  ASSERT_TRUE(form.bnCmdSend_SM->isEnabled());
  form.bnCmdSend_SM->click();
  ASSERT_EQ(commands.blocks.size(), 1u);
  EXPECT_EQ(commands.blocks[0], (std::vector<uint8_t>{1, 2, 2, 'A', 'g', 'r', 'e', 'e', 'd', '.', 0}));
  EXPECT_FALSE(form.bnCmdSend_SM->isEnabled());  // until the text is edited
  form.pnCmdML_vMSText->setPlainText("Agreed!");
  EXPECT_TRUE(form.bnCmdSend_SM->isEnabled());

  form.CmdCancel_SMClick();
  form.pnCmdML_MTableDblClick(4);  // a sender no longer in the game: to everybody, his number quoted
  ASSERT_EQ(form.Mode(), TMailForm::mmCompose);
  EXPECT_EQ(form.SelectedRecipient(), 0);
  EXPECT_EQ(form.pnCmdML_vMSText->toPlainText().toStdString(), "#6> ");
  // The memo holds 460 characters; a text of blanks is not sent.
  form.pnCmdML_vMSText->setPlainText(QString(500, QChar('x')));
  EXPECT_EQ(form.pnCmdML_vMSText->toPlainText().size(), 460);
  form.pnCmdML_vMSText->setPlainText("   ");
  form.bnCmdSend_SM->click();
  EXPECT_EQ(commands.blocks.size(), 1u);
  // A line break goes out as CR LF and counts two: of 230 short lines the
  // memo keeps what is sent whole, 153 of them and the letter of the next.
  form.pnCmdML_vMSText->setPlainText(QString("x\n").repeated(230));
  EXPECT_EQ(form.pnCmdML_vMSText->toPlainText(), QString("x\n").repeated(153) + "x");
  form.bnCmdSend_SM->click();
  ASSERT_EQ(commands.blocks.size(), 2u);
  std::string sent;
  for (int i = 0; i < 153; ++i) sent += "x\r\n";
  sent += "x";
  const std::vector<uint8_t>& block = commands.blocks[1];
  ASSERT_EQ(block.size(), 3 + sent.size() + 1);
  EXPECT_EQ(std::string(block.begin() + 3, block.end() - 1), sent);
  // The sent list keeps the whole of it, line breaks and all.
  bSentMail stored;
  ASSERT_TRUE(Game::Mail().MailStore->ReadCurrentSent(Game::Mail().MailStore->SentCount(), stored));
  EXPECT_EQ(std::string(stored.Text), sent);
  // A pair of UTF-16 halves at the limit goes whole or not at all.
  const QString pair = QString::fromUtf8("\xF0\x9F\x9A\x80");
  EXPECT_EQ(MailMemoFit(QString(459, QChar('y')) + pair), 459);
  EXPECT_EQ(MailMemoFit(QString(458, QChar('y')) + pair), 460);
  EXPECT_EQ(MailSentLength("a\nb\n"), 6);
}

TEST_F(MailWindowTest, RecipientsListAlliesOnlyWithAnAllyAndNeverOneself) {
  AddPlayer(3, "Zor", prNeutral);
  AddPlayer(2, "Amar", prFriendly);
  auto names = [] {
    std::vector<std::pair<std::string, uint8_t>> out;
    for (const TRecipient& r : MailRecipients("All", "Allies")) out.push_back({r.Name, r.Number});
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::pair<std::string, uint8_t>>{{"All", 0}, {"Amar (ENG)", 2}, {"Zor (ENG)", 3}}));
  players->Player(3)->Relation = prAllied;
  EXPECT_EQ(names(), (std::vector<std::pair<std::string, uint8_t>>{
                         {"All", 0}, {"Allies", 254}, {"Amar (ENG)", 2}, {"Zor (ENG)", 3}}));
  EXPECT_EQ(ReplyPrefix(12), "#12> ");
  EXPECT_FALSE(CanReply(0));
  EXPECT_FALSE(CanReply(1));
  EXPECT_TRUE(CanReply(2));
}

TEST_F(MailWindowTest, TheExportHasAFilterLineOnlyWithAFilterAndOneLinePerMail) {
  Mail(0, 100, "line one\nline two\r\nend");
  Mail(2, 101, "short");
  Game::Mail().UserMailTable.Reload();
  const std::vector<std::string> captions = {"Date", "Text", "From", "To", "Kind"};
  const std::vector<uint32_t> order = {2, 3, 1, 0};
  auto lines = ExportLines("Filter:", "", order, captions, Game::Mail().UserMailTable);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "From\tTo\tText\tDate");
  EXPECT_EQ(lines[1].substr(0, 38), "[S]\t*Self (ENG)\tline one line two end\t");
  lines = ExportLines("Filter:", "Personal", order, captions, Game::Mail().UserMailTable);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Filter:: Personal");
  const std::string path = WriteMailExport(lines);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(TestSupport::ReadFileBytes(path), lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3] + "\n");
}

TEST_F(MailWindowTest, ShowActsOnEachKindOfTarget) {
  bEMsg e = MailTest::Event(100, 7, "t", etTechnology);
  e.Key[0] = 4;
  e.Key[1] = 9;
  TEventTarget t = EventTarget(e, false);
  EXPECT_EQ(t.Action, TTargetAction::TechPreview);
  EXPECT_EQ(t.Category, 4);
  EXPECT_EQ(t.Item, 9);

  e = MailTest::Event(100, 110, "r", etRegion);
  for (int i = 0; i < 4; ++i) PutLE32(e.Region + 4 * i, static_cast<uint32_t>(100 * (i + 1)));
  t = EventTarget(e, false);
  EXPECT_EQ(t.Action, TTargetAction::ShowRegion);
  EXPECT_EQ(std::vector<int32_t>(t.Rect, t.Rect + 4), (std::vector<int32_t>{100, 200, 300, 400}));

  // Without a world: a player owns nothing, an object is found nowhere.
  e = MailTest::Event(100, 0, "p", etPlayer);
  e.Key[0] = 3;
  EXPECT_EQ(EventTarget(e, false).Action, TTargetAction::NoPlayerObject);
  e = MailTest::ObjectEvent(100, 104, "b", 8, 2, 77);
  t = EventTarget(e, false);
  EXPECT_EQ(t.Action, TTargetAction::FocusPoint);
  EXPECT_EQ(t.X, 100);
  EXPECT_EQ(t.Y, 200);
  EXPECT_EQ(EventTarget(MailTest::Event(100, 57, "n"), false).Action, TTargetAction::None);

  // The window disables Show for a player without objects.
  ASSERT_TRUE(store->AddReceivedMail(e = MailTest::Event(100, 0, "p", etPlayer)));
  TEventsForm form(nullptr, nullptr, Game::Mail());
  form.ResetLayout();
  form.SetShown(true);
  form.show();
  Game::Mail().EventsTable.Reload();
  form.Refresh();
  ASSERT_TRUE(form.bnCmdShowTarget_E->isEnabled());
  form.bnCmdShowTarget_E->click();
  EXPECT_FALSE(form.bnCmdShowTarget_E->isEnabled());
}

TEST_F(MailWindowTest, TheSwitchEditorCountsAndSavesTheSwitches) {
  TEventsForm form(nullptr, nullptr, Game::Mail());
  form.resize(300, 600);
  Platform::TIniFile texts(lang.File("CONTROLS.TXT"));
  form.LoadTexts(texts);
  form.ResetLayout();
  form.SetShown(true);
  form.show();
  form.MMailFilterClick(TEventsForm::feSwitches);
  ASSERT_EQ(form.Mode(), TEventsForm::emSwitches);
  EXPECT_FALSE(form.pnCmdML_eEFFilterName->isVisible());
  EXPECT_FALSE(form.bnCmdEF_Save->isEnabled());
  for (int kind : {3, 7, 20, 50, 110}) form.ToggleKind(kind);
  EXPECT_EQ(form.pnCmdML_vEFFiltered->text().toStdString(), "5/121");
  ASSERT_TRUE(form.bnCmdEF_Save->isEnabled());
  form.bnCmdEF_Save->click();
  EXPECT_EQ(form.Mode(), TEventsForm::emList);
  EXPECT_EQ(Server().EventSwitches[7], 0);
  EXPECT_EQ(Server().EventSwitches[8], 1);
  // The switches end the filter file.
  const auto bytes = MailTest::FileBytes(File("RFILTER.DAT"));
  ASSERT_GE(bytes.size(), 121u);
  EXPECT_EQ(bytes[bytes.size() - 121 + 7], 0);
  EXPECT_EQ(bytes[bytes.size() - 121 + 6], 1);
}

// The filter combo names its records, which the store makes anew when it is
// opened again (a login, another game): the chosen filter is the record of
// that name in the store as it is now.
TEST_F(MailWindowTest, TheFilterCombosOutliveTheStoresReopening) {
  TEventsForm events(nullptr, nullptr, Game::Mail());
  TMailForm mail(nullptr, nullptr, Game::Mail());
  Platform::TIniFile texts(lang.File("CONTROLS.TXT"));
  for (TMailListForm* form : {static_cast<TMailListForm*>(&events), static_cast<TMailListForm*>(&mail)}) {
    form->resize(300, 600);
    form->LoadTexts(texts);
    form->ResetLayout();
    form->SetShown(true);
    form->show();
  }
  ASSERT_GT(events.pnCmdML_cbEFilter->count(), 1);
  ASSERT_GT(mail.pnCmdML_cbMFilter->count(), 1);
  events.pnCmdML_cbEFilter->setCurrentIndex(1);
  mail.pnCmdML_cbMFilter->setCurrentIndex(1);
  const QString eventsChosen = events.pnCmdML_cbEFilter->currentText();
  ASSERT_TRUE(Open());
  // A copy of the chosen filter is made from the record of its name.
  events.MMailFilterClick(TEventsForm::feCopy);
  EXPECT_EQ(events.Mode(), TEventsForm::emFilter);
  mail.MMailFilterClick(TMailForm::feCopy);
  EXPECT_EQ(mail.Mode(), TMailForm::mmFilter);
  events.bnCmdEF_Cancel->click();
  mail.bnCmdMF_Cancel->click();
  EXPECT_EQ(events.pnCmdML_cbEFilter->currentText(), eventsChosen);
  events.pnCmdML_cbEFilterChange();
  mail.pnCmdML_cbMFilterChange();
}

TEST_F(MailWindowTest, TheFilterEditorDrawsKindsNeverRecordedInDarkRed) {
  TEventsForm form(nullptr, nullptr, Game::Mail());
  form.resize(300, 600);
  ASSERT_TRUE(TestSupport::WriteFileBytes(lang.File("RMAIL.TXT"), "[NAME]\nM000=New race\nM001=Race left\n"));
  Platform::TIniFile texts(lang.File("CONTROLS.TXT"));
  form.LoadTexts(texts);
  form.ResetLayout();
  form.SetShown(true);
  form.show();
  m_Game.Server.EventSwitches[0] = 0;
  form.MMailFilterClick(TEventsForm::feCreate);  // a new filter shows every kind
  ASSERT_EQ(form.Mode(), TEventsForm::emFilter);
  auto redPixels = [&form](int row) {
    QListWidget* list = form.pnCmdML_lbEFEvent;
    QApplication::processEvents();
    const QImage image = list->viewport()->grab().toImage();
    const QRect r = list->visualItemRect(list->item(row));
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor c = image.pixelColor(x, y);
        n += c.red() > 90 && c.green() < 40 && c.blue() < 40 ? 1 : 0;
      }
    return n;
  };
  form.pnCmdML_lbEFEvent->setCurrentRow(5);
  EXPECT_GT(redPixels(0), 10);
  EXPECT_EQ(redPixels(1), 0);
  form.SetMode(TEventsForm::emSwitches);  // the switch editor itself draws no kind in red
  EXPECT_EQ(redPixels(0), 0);
}

// Counts the paint events a widget receives.
class TPaints : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
  int count = 0;
};

// The filter combo's entries show which filters hold unread items and how many
// rows they match, so both lists repaint it whenever they show the list anew:
// when news arrives and when a column was moved.
TEST_F(MailWindowTest, BothListsRepaintTheirFilterComboWhenTheListIsShownAnew) {
  TEventsForm events(nullptr, nullptr, Game::Mail());
  TMailForm mail(nullptr, nullptr, Game::Mail());
  Platform::TIniFile texts(lang.File("CONTROLS.TXT"));
  const struct {
    TMailListForm* form;
    QComboBox* combo;
    TMailGrid* grid;
    uint8_t news;
    const char* name;
  } lists[] = {{&events, events.pnCmdML_cbEFilter, events.pnCmdML_ETable, mnEventsChanged, "events"},
               {&mail, mail.pnCmdML_cbMFilter, mail.pnCmdML_MTable, mnMailChanged, "mail"}};
  for (const auto& list : lists) {
    list.form->resize(400, 500);
    list.form->LoadTexts(texts);
    list.form->ResetLayout();
    list.form->SetShown(true);
    list.form->show();
  }
  ASSERT_TRUE(store->AddReceivedMail(MailTest::Event(100, 0, "news")));
  Game::Mail().EventsTable.Reload();
  Mail(2, 100, "news");
  // The paints the window owes from before are done first.
  auto settle = [](TPaints& paints) {
    do {
      paints.count = 0;
      for (int i = 0; i < 5; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (paints.count != 0);
  };
  for (const auto& list : lists) {
    TPaints paints;
    list.combo->installEventFilter(&paints);
    settle(paints);
    list.form->OnNotify(nkMain, list.news, 0);
    QApplication::processEvents();
    EXPECT_GT(paints.count, 0) << list.name << ": news";
    ASSERT_GT(list.grid->columnCount(), 1) << list.name;
    settle(paints);
    list.grid->horizontalHeader()->moveSection(0, 1);
    QApplication::processEvents();
    EXPECT_GT(paints.count, 0) << list.name << ": a column moved";
    list.combo->removeEventFilter(&paints);
  }
}

// Each row is as high as its text wrapped in the text column needs (at least
// 34 px), after every change that can alter that: rows arriving in the
// middle, the text column made narrower, the list reloaded with other texts
// in as many rows; and when nothing changed.
TEST_F(MailWindowTest, EachRowIsAsHighAsItsWrappedTextAfterEveryChange) {
  TMailTable table(mvEvents);
  auto event = [](uint32_t record, uint32_t time, int words) {
    std::string text = "event " + std::to_string(record);
    for (int w = 0; w < words; ++w) text += w % 3 == 0 ? " colonists" : " arrived at planet";
    return TMailTable::MakeEventRow(record, MailTest::Event(time, 7, "e"), text);
  };
  auto fill = [&](uint32_t first, int words) {
    table.Clear();
    for (uint32_t i = 0; i < 40; ++i) table.AddRecord(event(first + i, 1000 + 10 * i, (i * words) % 29));
    table.Sort();
  };
  fill(1, 7);
  TMailGrid grid(table, nullptr);
  grid.LayoutColumns(std::vector<QString>(mcColumns, QStringLiteral("c")));
  int text = -1;
  for (int i = 0; i < grid.columnCount(); ++i)
    if (grid.ColumnAt(i) == mcText) text = i;
  ASSERT_GE(text, 0);
  auto expectHeights = [&](const char* stage) {
    ASSERT_EQ(grid.rowCount(), table.Count()) << stage;
    const QFontMetrics metrics(grid.font());
    const QRect room(0, 0, grid.columnWidth(text) - 5, 100000);
    int tall = 0;
    for (int r = 0; r < table.Count(); ++r) {
      const QString shown = QString::fromLatin1(table.Row(r)->Text()->Text.c_str());
      const int wanted = std::max(metrics.boundingRect(room, Qt::TextWordWrap, shown).height() + 2, 34);
      ASSERT_EQ(grid.rowHeight(r), wanted) << stage << ", row " << r;
      tall += wanted > 34 ? 1 : 0;
    }
    EXPECT_GT(tall, 5) << stage;  // the rows differ in height
  };
  grid.FillRows();
  expectHeights("first fill");
  grid.FillRows();
  expectHeights("nothing changed");

  table.InsertSorted(event(500, 1155, 20));
  table.InsertSorted(event(501, 1005, 0));
  table.InsertSorted(event(502, 1255, 25));
  grid.FillRows();
  expectHeights("rows arrived");

  grid.setColumnWidth(text, grid.columnWidth(text) - 60);
  expectHeights("narrower text column");

  fill(100, 11);
  grid.FillRows();
  expectHeights("reloaded");
}

// The cell filling both windows share.
struct TCells : TMailListForm {
  using TMailListForm::FillCell;
};

TEST_F(MailWindowTest, RowsAlternateWhiteAndTheListsInsideNotTheFormsFace) {
  // A dark face behind the lists, as the skins give: the even rows take the
  // lists' own inside (grey where that is white), so green unread text reads.
  const QColor face(119, 171, 202), inside(221, 240, 255), highlight(80, 90, 100);
  const struct {
    QColor base;
    int place;
    bool selected;
    QColor back;
  } cases[] = {{inside, 1, false, Qt::white},
               {inside, 2, false, inside},
               {Qt::white, 2, false, QColor(0xD7, 0xD7, 0xD7)},
               {inside, 2, true, highlight}};
  for (const auto& c : cases) {
    QPalette palette;
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::Base, c.base);
    palette.setColor(QPalette::Highlight, highlight);
    QImage image(8, 8, QImage::Format_RGB32);
    QPainter p(&image);
    TCells::FillCell(p, image.rect(), palette, c.place, c.selected);
    p.end();
    EXPECT_EQ(image.pixelColor(4, 4), c.back) << c.place << " " << c.base.name().toStdString();
  }
}

}  // namespace
