// A player's clicks for the installed client, loaded into it as a Qt input
// plugin (QT_QPA_GENERIC_PLUGINS=orvaneplayer, found through QT_PLUGIN_PATH).
// Test support: the installed program is run as it is installed, without
// anything of the test linked into it, and this presses what a player would,
// finding the windows and controls by their object names only:
//   - the language question on the first start: OK on the language offered;
//   - the server list's row named by ORVANE_PLAYER_SERVER: selected, then
//     Register (ORVANE_PLAYER_ENTRY=Register; the race wizard is finished on
//     the race it shows) or Load and Login (ORVANE_PLAYER_ENTRY=Login);
//   - once logged in with the game loaded ("Online"), the main window is closed
//     (left open with ORVANE_PLAYER_KEEP=1, for looking at the game by eye).
// What it does goes to standard output, one line each; a message box is
// written out and closed. After ORVANE_PLAYER_SECONDS (default 120) without
// the login, it closes the main window all the same.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QWidget* TopLevel(const char* name) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == QLatin1String(name)) return window;
  return nullptr;
}

QAbstractButton* Button(QWidget* window, const char* name) {
  return window != nullptr ? window->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
}

// A click from an event of its own: a click that opens a modal window runs
// that window's loop inside it, where this player's timer would not fire.
void Click(QAbstractButton* button) {
  QTimer::singleShot(0, button, [button] { button->click(); });
}

void Say(const std::string& line) {
  std::printf("player: %s\n", line.c_str());
  std::fflush(stdout);
}

class TPlayer : public QObject {
 public:
  TPlayer() {
    const char* server = std::getenv("ORVANE_PLAYER_SERVER");
    const char* entry = std::getenv("ORVANE_PLAYER_ENTRY");
    const char* seconds = std::getenv("ORVANE_PLAYER_SECONDS");
    m_Server = QString::fromUtf8(server != nullptr ? server : "");
    m_Register = entry != nullptr && std::string(entry) == "Register";
    m_Keep = std::getenv("ORVANE_PLAYER_KEEP") != nullptr;
    m_LimitMs = (seconds != nullptr ? std::atoi(seconds) : 120) * 1000;
    m_Clock.start();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { Poll(); });
    timer->start(50);
  }

 private:
  void Poll() {
    if (QApplication::instance() == nullptr) return;
    if (QWidget* modal = QApplication::activeModalWidget()) return Modal(modal);
    if (m_Done) return;
    QWidget* main = TopLevel("FMain");
    if (main == nullptr || !main->isVisible()) return;
    if (m_Clock.elapsed() > m_LimitMs) return End(main, "no login in time");
    QWidget* list = TopLevel("FServers");
    auto* rows = list != nullptr ? list->findChild<QTreeWidget*>(QStringLiteral("SvrList")) : nullptr;
    if (rows == nullptr) return;
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < rows->topLevelItemCount(); ++i)
      if (rows->topLevelItem(i)->text(0) == m_Server) row = rows->topLevelItem(i);
    if (row == nullptr) return;
    if (rows->selectedItems() != QList<QTreeWidgetItem*>{row}) {
      rows->setCurrentItem(row);  // as a click on the row
      return;
    }
    QAbstractButton* toGame = Button(list, "bnToGame");
    QAbstractButton* registration = Button(list, "bnRegister");
    if (toGame == nullptr || registration == nullptr) return;
    // The button's hint tells its mode: Load, Login or Logout.
    const QString mode = toGame->toolTip();
    if (mode == QLatin1String("Log out of this server")) {
      if (row->text(2) == QLatin1String("Online")) End(main, "logged in");
      return;
    }
    if (m_Register) {
      if (!m_Pressed && registration->isEnabled()) Press("Register", registration);
    } else if (toGame->isEnabled()) {
      if (mode == QLatin1String("Open the saved game of this server") && !m_Loaded) {
        m_Loaded = true;
        Press("Load", toGame);
      } else if (mode == QLatin1String("Log in to this server") && !m_Pressed) {
        Press("Login", toGame);
      }
    }
  }

  void Modal(QWidget* modal) {
    if (modal->objectName() == QLatin1String("DlgChoiceLang")) {
      if (QAbstractButton* ok = Button(modal, "bnOK")) {
        Say("language chosen");
        Click(ok);
      }
    } else if (modal->objectName() == QLatin1String("FRaceWizard")) {
      QAbstractButton* finish = Button(modal, "bnFinish");
      if (finish != nullptr && finish->isEnabled()) {
        Say("race wizard finished");
        Click(finish);
      }
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      Say("box: " + box->text().toStdString());
      box->close();
    } else {
      Say("closed " + modal->objectName().toStdString());
      modal->close();
    }
  }

  void Press(const char* role, QAbstractButton* button) {
    if (std::string(role) != "Load") m_Pressed = true;
    Say(std::string("pressed ") + role);
    Click(button);
  }

  void End(QWidget* main, const std::string& why) {
    m_Done = true;
    Say(why);
    if (m_Keep) return;
    // Closed a moment later, as a player would: the game is saved at the close.
    QTimer::singleShot(500, main, [main] { main->close(); });
  }

  QString m_Server;
  bool m_Register = false;
  bool m_Keep = false;
  int m_LimitMs = 0;
  QElapsedTimer m_Clock;
  bool m_Pressed = false;
  bool m_Loaded = false;
  bool m_Done = false;
};

}  // namespace

class TPlayerPlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "player.json")

 public:
  QObject* create(const QString& key, const QString&) override {
    return key.compare(QLatin1String("orvaneplayer"), Qt::CaseInsensitive) == 0 ? new TPlayer : nullptr;
  }
};

#include "player.moc"
