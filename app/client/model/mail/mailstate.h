// The mail's part of the game state: the event and mail store of the open
// game. The game object owns one and installs it while it lives; the mail's
// code reaches it through Mail().
#pragma once

namespace Game {

class TUserMail;

struct TMailState {
  // The store of the open game, or null (the session creates and deletes it
  // with the model; it publishes itself here).
  TUserMail* MailStore = nullptr;

  // Makes a mail state the one Mail() returns for the installer's life and
  // puts back the one installed before.
  class TInstall {
   public:
    explicit TInstall(TMailState& state);
    ~TInstall();
    TInstall(const TInstall&) = delete;
    TInstall& operator=(const TInstall&) = delete;

   private:
    TMailState* m_pPrevious;
  };
};

// The installed mail state; there must be one (the program installs its game
// first thing, a test its fresh game).
TMailState& Mail();

}  // namespace Game
