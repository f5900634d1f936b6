#include "orvane/sessionseams.h"

#include "client/foundation/net/commandsink.h"
#include "client/model/players/players/playerseams.h"
#include "client/model/players/production/pqtemplate.h"
#include "client/model/players/production/productionqueue.h"
#include "client/model/players/players/research.h"
#include "client/model/world/playerslink.h"
#include "client/model/world/worldclasses.h"
#include "client/session/modelparts.h"
#include "client/session/universe.h"

namespace Game {

namespace {

// The mail store installs its own entries; the model's parts replace the rest.
void SetModelParts(const TModelParts& parts) {
  TModelParts next = parts;
  next.CreateMail = ModelParts.CreateMail;
  next.DeleteMail = ModelParts.DeleteMail;
  next.OpenMailFiles = ModelParts.OpenMailFiles;
  next.RefreshMailTables = ModelParts.RefreshMailTables;
  ModelParts = next;
}

// The open session's race record.
RaceRecord* SessionGameRace() { return Universe != nullptr ? &Universe->Registration : nullptr; }

uint8_t CurrentResearchBudget() { return Research != nullptr ? Research->Budget : 0; }

}  // namespace

void InstallSessionSeams() {
  InstallWorldClasses();
  InstallPlayersLink();
  SetModelParts(StandardModelParts());
  SetCommandSink(&SessionCommandSink());
  ResearchBudgetPercent = CurrentResearchBudget;
  TemplateHooks = PQTemplateHooks();
  PlayersSession.GameRace = SessionGameRace;
}

void RemoveSessionSeams() {
  PlayersSession.GameRace = nullptr;
  TemplateHooks = TTemplateHooks();
  ResearchBudgetPercent = nullptr;
  if (CommandSink() == &SessionCommandSink()) SetCommandSink(nullptr);
  SetModelParts(TModelParts());
  RemovePlayersLink();
}

}  // namespace Game
