/*
 * Passes the session's mail calls on to the mail store, and puts the seams in force for as long as
 * a TSessionSeams object lives.
 */
#include "orvane/sessionseams.h"

#include "client/foundation/net/commandsink.h"
#include "client/model/mail/usermail.h"
#include "client/model/players/players/playerseams.h"
#include "client/model/players/production/pqtemplate.h"
#include "client/model/world/playerslink.h"
#include "client/model/world/worldclasses.h"
#include "client/session/universe.h"

namespace Game {

void TMailStoreParts::CreateMail() { m_Store.CreateMailStore(); }
void TMailStoreParts::DeleteMail() { m_Store.DeleteMailStore(); }
bool TMailStoreParts::OpenMailFiles(bool keepTables) { return m_Store.OpenMailStore(keepTables); }
void TMailStoreParts::RefreshMailTables() { m_Store.RefreshMailTables(); }

// When parts is null, Model() hands out a pointer into this object, so a session made that way
// must end before the seams do.
TSessionSeams::TSessionSeams(TPlayersState& players, TModelParts* parts, TModelUpcalls* upcalls)
    : m_StandardParts(players), m_pParts(parts != nullptr ? parts : &m_StandardParts), m_pUpcalls(upcalls) {
  InstallWorldClasses();
  InstallPlayersLink();
  SetCommandSink(&SessionCommandSink());
  // From here on the setters receive addresses of members, which the destructor has to withdraw.
  SetProductionTemplates(&m_Templates);
  SetPlayersSession(&m_Race);
  SetPlayersWorld(&m_World);
}

TSessionSeams::~TSessionSeams() {
  // Cleared only if still ours: a world set later by someone else stays in force.
  if (PlayersWorld() == &m_World) SetPlayersWorld(nullptr);
  if (PlayersSession() == &m_Race) SetPlayersSession(nullptr);
  if (ProductionTemplates() == &m_Templates) SetProductionTemplates(nullptr);
  if (CommandSink() == &SessionCommandSink()) SetCommandSink(nullptr);
  RemovePlayersLink();
}

}  // namespace Game
