#include "orvane/sessionseams.h"

#include "client/foundation/net/commandsink.h"
#include "client/model/mail/usermail.h"
#include "client/model/players/players/playerseams.h"
#include "client/model/players/players/research.h"
#include "client/model/players/production/pqtemplate.h"
#include "client/model/players/production/productionqueue.h"
#include "client/model/world/playerslink.h"
#include "client/model/world/worldclasses.h"
#include "client/session/universe.h"

namespace Game {

namespace {

uint8_t CurrentResearchBudget() { return PlayerState().Research != nullptr ? PlayerState().Research->Budget : 0; }

}  // namespace

void TMailStoreParts::CreateMail() { m_Store.CreateMailStore(); }
void TMailStoreParts::DeleteMail() { m_Store.DeleteMailStore(); }
bool TMailStoreParts::OpenMailFiles(bool keepTables) { return m_Store.OpenMailStore(keepTables); }
void TMailStoreParts::RefreshMailTables() { m_Store.RefreshMailTables(); }

TSessionSeams::TSessionSeams(TModelParts* parts) : m_pParts(parts != nullptr ? parts : &m_StandardParts) {
  InstallWorldClasses();
  InstallPlayersLink();
  SetModelParts(m_pParts);
  SetCommandSink(&SessionCommandSink());
  ResearchBudgetPercent = CurrentResearchBudget;
  SetProductionTemplates(&m_Templates);
  SetPlayersSession(&m_Race);
  SetPlayersWorld(&m_World);
}

TSessionSeams::~TSessionSeams() {
  if (PlayersWorld() == &m_World) SetPlayersWorld(nullptr);
  if (PlayersSession() == &m_Race) SetPlayersSession(nullptr);
  if (ProductionTemplates() == &m_Templates) SetProductionTemplates(nullptr);
  ResearchBudgetPercent = nullptr;
  if (CommandSink() == &SessionCommandSink()) SetCommandSink(nullptr);
  if (ModelParts() == m_pParts) SetModelParts(nullptr);
  RemovePlayersLink();
}

}  // namespace Game
