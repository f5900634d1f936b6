// The seams between the game model and the game session, in force for the
// whole run: the world's object classes, the link between the players model
// and the world (the world's players view and the players model's world,
// TPlayersWorldLink), the session as the sink of the model's commands, the research budget the
// production estimate reads, the production templates the own player keeps
// (TPQTemplates), and the open session's race record (TSessionRace). It keeps
// what a game session is handed when it is made (Model(): the model parts the
// session saves, loads and feeds, and the up-calls of the players model it
// makes). The game context (gamecontext.h) holds them, with the mail store
// among the model parts, for the whole run; a test of the session installs
// them the same way, with the standard parts or its own.
#pragma once
#include "client/model/mail/usermail.h"
#include "client/model/players/production/pqtemplate.h"
#include "client/model/world/playerslink.h"
#include "client/session/modelparts.h"
#include "client/session/universe.h"

namespace Game {

// The model's parts with the event and mail store: the session creates,
// opens and deletes the store with the model, through the up-calls that file
// into it (which must outlive these parts).
class TMailStoreParts : public TStandardModelParts {
 public:
  TMailStoreParts(TPlayersState& players, TMailStoreUpcalls& store) : TStandardModelParts(players), m_Store(store) {}
  void CreateMail() override;
  void DeleteMail() override;
  bool OpenMailFiles(bool keepTables) override;
  void RefreshMailTables() override;

 private:
  TMailStoreUpcalls& m_Store;
};

class TSessionSeams {
 public:
  // With no parts given, the standard ones over players (no mail store);
  // without up-calls the sessions' players model makes none. What is given
  // outlives the seams.
  explicit TSessionSeams(TPlayersState& players, TModelParts* parts = nullptr, TModelUpcalls* upcalls = nullptr);
  ~TSessionSeams();
  TSessionSeams(const TSessionSeams&) = delete;
  TSessionSeams& operator=(const TSessionSeams&) = delete;

  // What a game session made under these seams is handed.
  TModelLinks Model() const { return {m_pParts, m_pUpcalls}; }

 private:
  TStandardModelParts m_StandardParts;
  TModelParts* m_pParts;
  TModelUpcalls* m_pUpcalls;
  TPlayersWorldLink m_World;
  TSessionRace m_Race;
  TPQTemplates m_Templates;
};

}  // namespace Game
