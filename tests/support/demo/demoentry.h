// The demo's way into its game without a click. It is test support, not client
// code: the demo launcher and the end-to-end tests run the client's own program
// start and, once its windows exist, let this press the server list's own
// buttons for the player, as his clicks would:
//   - the demo server's row is selected (a click on the row);
//   - no game of that server in the program folder yet: Register, which sends
//     the race file the start-up settings name;
//   - a saved game of that server: Load when another game is open, then Login.
// The server list does the rest as after a click (the information query, the
// registration or login, opening the game). The row is watched until the login
// session is logged in, or ends without it (the row's status then says why).
// The client itself never enters a game by itself.
#pragma once
#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QTimer;
class QTreeWidgetItem;

namespace TestSupport {

class DemoEntry : public QObject {
 public:
  enum class Outcome { LoggedIn, NoServer, Failed };

  // serverName: the caption of the demo server's row in the server list.
  explicit DemoEntry(std::string serverName, QObject* parent = nullptr);

  // Starts watching the server list; call once the windows exist (from inside
  // the event loop).
  void Start();

  // The buttons pressed so far, by their roles: "Register", "Load", "Login".
  const std::vector<std::string>& Pressed() const { return m_Pressed; }

  // Called after each press with the button's role.
  std::function<void(const std::string& button)> onPressed;
  // Called once at the end with the row's last status ("" when there is no
  // such row).
  std::function<void(Outcome outcome, const std::string& status)> onDone;

  // How long the list may take to show the row with its button usable, and
  // how long the entry may take after Register or Login.
  int listTimeoutMs = 20000;
  // Whether Register's race wizard is finished at once on the race it shows.
  bool finishRaceWizard = true;
  int entryTimeoutMs = 120000;

 private:
  void Poll();
  void PressNext(QTreeWidgetItem* row);
  void Watch(QTreeWidgetItem* row);
  void Press(const char* role, QAbstractButton* button);
  void Finish(Outcome outcome, const std::string& status);
  QTreeWidgetItem* Row() const;

  std::string m_ServerName;
  QTimer* m_Timer = nullptr;
  std::vector<std::string> m_Pressed;
  bool m_Entering = false;  // Register or Login pressed
  int m_Elapsed = 0;
};

}  // namespace TestSupport
