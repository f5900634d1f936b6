#include "support/demo/demoentry.h"
#include "support/programwindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "client/foundation/net/netclient.h"
#include "client/session/forms/universe.h"
#include "client/session/gserver.h"
#include "client/session/servers.h"
#include "client/ui/dialogs/player/race.h"
#include "platform/ui/qtext.h"

namespace TestSupport {

namespace {

constexpr int kPollMs = 50;

}  // namespace

DemoEntry::DemoEntry(std::string serverName, QObject* parent) : QObject(parent), m_ServerName(std::move(serverName)) {
  m_Timer = new QTimer(this);
  m_Timer->setInterval(kPollMs);
  connect(m_Timer, &QTimer::timeout, this, [this] { Poll(); });
}

void DemoEntry::Start() {
  m_Elapsed = 0;
  m_Timer->start();
}

QTreeWidgetItem* DemoEntry::Row() const {
  if (Game::Session().FServers == nullptr) return nullptr;
  const QString name = Platform::ToQString(m_ServerName.c_str());
  QTreeWidget* list = Game::Session().FServers->SvrList;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == name) return list->topLevelItem(i);
  return nullptr;
}

void DemoEntry::Poll() {
  m_Elapsed += kPollMs;
  // Register shows the race wizard on the demo race; it is finished as it is
  // (see Press), and nothing is watched meanwhile.
  if (TestSupport::ModalWindow<Game::TFRaceWizard>() != nullptr) return;
  // The list is filled from a notification the start-up posts; the row may
  // not be there on the first polls.
  QTreeWidgetItem* row = Game::Session().Servers != nullptr ? Row() : nullptr;
  if (!m_Entering) {
    if (row != nullptr) PressNext(row);
    if (!m_Entering && m_Elapsed >= listTimeoutMs)
      Finish(row == nullptr ? Outcome::NoServer : Outcome::Failed,
             row == nullptr ? std::string() : row->text(2).toStdString());
    return;
  }
  if (row == nullptr) {
    Finish(Outcome::NoServer, std::string());
    return;
  }
  Watch(row);
}

void DemoEntry::PressNext(QTreeWidgetItem* row) {
  Game::TFServers* list = Game::Session().FServers;
  // A request of the row is still under way (a refresh, or the Load below).
  if (Game::TFServers::RowRequest(row) != Game::TFServers::rrNone) return;
  if (list->SvrList->selectedItems() != QList<QTreeWidgetItem*>{row}) {
    list->SvrList->setCurrentItem(row);  // as a click on the row
    return;
  }
  const Game::TIServer* entry = Game::Session().Servers->FindByName(Platform::FromQString(row->text(0)).c_str());
  if (entry == nullptr) return;
  if (entry->GamePath.IsEmpty()) {
    if (list->bnRegister->isEnabled()) Press("Register", list->bnRegister);
  } else if (list->ToGameMode() == Game::TFServers::tgLoad) {
    // Once: a saved game that does not open stays for the player to see.
    const bool loaded = std::find(m_Pressed.begin(), m_Pressed.end(), "Load") != m_Pressed.end();
    if (!loaded && list->bnToGame->isEnabled()) Press("Load", list->bnToGame);
  } else if (list->CanLogin()) {
    Press("Login", list->bnToGame);
  }
}

void DemoEntry::Press(const char* role, QAbstractButton* button) {
  m_Pressed.emplace_back(role);
  if (m_Pressed.back() != "Load") {
    m_Entering = true;
    m_Elapsed = 0;
  }
  // Register opens the race wizard modally on the demo race: its Finish is
  // pressed as soon as the wizard's loop runs, before anything else is
  // handled there. A test that plays the wizard itself turns this off.
  Game::TFRaceWizard* wizard = TestSupport::ProgramWindow<Game::TFRaceWizard>();
  if (m_Pressed.back() == "Register" && finishRaceWizard && wizard != nullptr)
    QMetaObject::invokeMethod(
        wizard,
        [wizard] {
          if (wizard->isVisible() && wizard->bnFinish->isEnabled()) wizard->bnFinish->click();
        },
        Qt::QueuedConnection);
  button->click();
  if (onPressed) onPressed(role);
}

void DemoEntry::Watch(QTreeWidgetItem* row) {
  if (Game::Session().GServer != nullptr && Game::Session().GServer->IsLoggedIn()) {
    Finish(Outcome::LoggedIn, row->text(2).toStdString());
    return;
  }
  // The request has been answered and no login session goes on: the entry has
  // failed, and the row's status says why.
  const bool requestOver = Game::TFServers::RowRequest(row) == Game::TFServers::rrNone;
  const bool sessionOver =
      Game::Session().GServer == nullptr || Game::Session().GServer->RequestState() == Game::TCursor::rsFinished;
  if ((requestOver && sessionOver) || m_Elapsed >= entryTimeoutMs) Finish(Outcome::Failed, row->text(2).toStdString());
}

void DemoEntry::Finish(Outcome outcome, const std::string& status) {
  m_Timer->stop();
  if (onDone) onDone(outcome, status);
}

}  // namespace TestSupport
