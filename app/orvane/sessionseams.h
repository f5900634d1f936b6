// The seams between the game model and the game session, in force for the
// whole run: the world's object classes, the link between the players model
// and the world (the world's players view and the players model's world,
// TPlayersWorldLink), the model parts the session saves, loads and feeds, the
// session as the sink of the model's commands, the research budget the
// production estimate reads, the production templates the own player keeps
// (TPQTemplates), and the open session's race record (TSessionRace). The game context (gamecontext.h) holds
// them, with the mail store among the model parts, for the whole run; a test
// of the session installs them the same way, with the standard parts or its
// own.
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
  explicit TMailStoreParts(TMailStoreUpcalls& store) : m_Store(store) {}
  void CreateMail() override;
  void DeleteMail() override;
  bool OpenMailFiles(bool keepTables) override;
  void RefreshMailTables() override;

 private:
  TMailStoreUpcalls& m_Store;
};

class TSessionSeams {
 public:
  // With no parts given, the standard ones (no mail store).
  explicit TSessionSeams(TModelParts* parts = nullptr);
  ~TSessionSeams();
  TSessionSeams(const TSessionSeams&) = delete;
  TSessionSeams& operator=(const TSessionSeams&) = delete;

 private:
  TStandardModelParts m_StandardParts;
  TModelParts* m_pParts;
  TPlayersWorldLink m_World;
  TSessionRace m_Race;
  TPQTemplates m_Templates;
};

}  // namespace Game
