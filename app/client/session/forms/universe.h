// The server-list window: the player keeps the list of game servers here,
// sees the last status and the game information of each, and enters a game:
// opens its saved game, logs in or out, registers a race, or asks the server to
// repair the local data. Every request first asks the server for its
// information; the main window's idle loop polls the requests (quickly while
// one waits, else once a second) and, when one completes, the window does what
// it was for. Created hidden at start and kept until the program ends.
#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>

#include "client/foundation/base/tstring.h"
#include "client/foundation/config/racerecord.h"
#include "client/session/modelparts.h"
#include "client/session/sessionpart.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Game {

class TIServer;

class TFServers : public QWidget {
  Q_OBJECT

 public:
  // The enter-game modes of bnToGame.
  enum TToGameMode : int { tgNone = -1, tgLoad = 0, tgLogin = 1, tgLogout = 2 };
  // The request a row waits for (its image index).
  enum TRowRequest : int { rrNone = 0, rrRefresh = 6, rrRegister = 7, rrLogin = 8, rrRepair = 9 };
  // Modal results.
  enum : int { mrOk = 1, mrCancel = 2 };

  explicit TFServers(QWidget* owner = nullptr);
  ~TFServers() override;

  // bnToGame is enabled and its mode is Login.
  bool CanLogin() const;
  // Advances the rows' requests and the login session's status: once a
  // second, and at every pass of the idle loop while RequestsWaiting().
  void PollServerRequests();
  // A request the player queued, or the login it led to, waits for its
  // server: a query or a login takes a few round trips, which should not each
  // wait for the one-second tick.
  bool RequestsWaiting() const;
  // The caption of the selected row; false (and no text) when none is selected.
  bool SelectedServerName(TString& name) const;
  // Kind 0 of the model notification: 0 fill the list, 1 show the selected
  // server's game information, 2 refresh the buttons. True when handled.
  bool OnNotify(uint8_t kind, uint8_t subKind, int32_t value);

  TToGameMode ToGameMode() const { return m_Mode; }
  int EditState() const { return m_EditState; }
  int ProxyShift() const { return m_ProxyShift; }
  // The request a row waits for.
  static int RowRequest(const QTreeWidgetItem* row);
  // The picture of a row request (6 to 9); a null icon for none.
  static QIcon RequestIcon(int request);

  // Handlers (by control event).
  void FormShow();
  void SvrListChange();
  void eSvrNameChange();
  void eAddressChange();
  void chUseProxyClick();
  void chProxyAuthClick();
  void bnAddClick();
  void bnSaveClick();
  void bnDeleteClick();
  void bnRefreshClick();
  void bnRegisterClick();
  void bnToGameClick();
  void bnRepairClick();

  // Message boxes: title, text, and whether it asks for confirmation (OK and
  // Cancel) or only informs; the modal result. A test may answer them itself.
  std::function<int(const QString& title, const QString& text, bool confirm)> MessageDlg;
  // The race wizard and the login-repair dialog, shown modally on the record;
  // the modal result. Until those windows exist, the race file is taken as it is.
  std::function<int(RaceRecord& record)> RaceWizard;
  std::function<int(RaceRecord& record)> RepairLogin;

  QTreeWidget* SvrList;
  QLabel* sSvrName;
  QLineEdit* eSvrName;
  QLabel* sAddress;
  QLineEdit* eAddress;
  QCheckBox* chUseProxy;
  QGroupBox* gbProxy;
  QLineEdit* eProxyAddress;
  QCheckBox* chProxyAuth;
  QLabel* sProxyUN;
  QLineEdit* eProxyUN;
  QLabel* sProxyUP;
  QLineEdit* eProxyUP;
  QToolButton* bnRefresh;
  QToolButton* bnAdd;
  QToolButton* bnDelete;
  QToolButton* bnSave;
  QToolButton* bnToGame;
  QToolButton* bnRepair;
  QToolButton* bnRegister;
  QGroupBox* gbGameInfo;
  QLabel* vGVersion;
  QLabel* vGName;
  QLabel* vGSizeUniverse;
  QLabel* vGType;
  QLabel* vGHourInLY;
  QLabel* vGPlanets;
  QLabel* vGMaxPlayers;
  QLabel* vGRegPlayers;
  QLabel* vGActivePlayers;
  QLabel* vGOverdraft;
  QLabel* sGDays;
  QLabel* vModelTime;
  QLabel* vGMemo;
  // Called when the player has queued a request that now waits: the driver
  // (the main window's idle loop) wakes to follow it.
  std::function<void()> RequestQueued;
  // The record of the registration or login repair under way; its password
  // is wiped as soon as the game session has taken it.
  const RaceRecord& PendingRegistration() const { return m_Registration; }
  // What every game session this window opens is handed (TUniverse): the
  // model's parts and up-calls. The owner sets them once, before the window
  // opens a game, and keeps them alive while a session lives; until then
  // the sessions get none.
  void UseModel(const TModelLinks& model) { m_Model = model; }
  const TModelLinks& Model() const { return m_Model; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void FormCreate();
  void LoadTexts();
  // Polls at once after the player queued a request, and wakes the driver
  // when it waits.
  void PollQueuedRequests();
  void SetToGameMode(TToGameMode mode);
  void RefreshButtons(int kind, const char* name = nullptr);
  void GeneralRefresh();
  void ShowProxySettings(bool show);
  void ClearGameInfo();
  void ShowGameInfo(TIServer* entry, uint32_t updateTime);
  void ShowSelectedGameInfo();
  // The open game's date as its clock moves on (the server's information
  // tells the date only as it was when the server was asked).
  void ShowOpenGameDate();
  void OpenSavedGame(TIServer* entry, bool connect);
  void CloseGame();
  QTreeWidgetItem* SelectedRow() const;
  QTreeWidgetItem* RowOf(const char* name) const;
  void SetRowRequest(QTreeWidgetItem* row, int request);
  // Marks the row with the player's request and sends the entry's information
  // query, which every request begins with.
  void StartRowRequest(QTreeWidgetItem* row, int request, TIServer& entry);
  // Steps of a request that completed.
  void FinishRegister(TIServer* entry);
  void FinishLogin(TIServer* entry);
  bool FinishRepair(TIServer* entry);
  int Message(const QString& title, const QString& text, bool confirm);

  int m_EditState = 2;
  int m_ProxyShift = 0;
  TToGameMode m_Mode = tgNone;
  TString m_ModeHint[3];
  TString m_Text[7];
  RaceRecord m_Registration;
  TModelLinks m_Model;
  // Whether a row waits for a request: -1 unknown until the rows are read
  // again, which a change of the rows asks for.
  mutable int m_RowRequestWaits = -1;
  bool RowsWaitForRequests() const;
  // What the last poll through the rows saw: the rows unchanged since, and
  // the login session with its server's name and status.
  struct TPolled {
    bool rows = false;
    const void* session = nullptr;
    TString name;
    TString status;
  } m_Polled;
};

}  // namespace Game
