// The demo server's production, templates and research: what the clock moves
// and the template commands it keeps.
//   - every buildEvery ticks each own planet builds one unit of the first item
//     of its queue that is not an automatic one: the client gets PQConstructed
//     with the units still to come (0: the item is done and leaves the queue);
//   - every researchEvery ticks the current field gathers points and the client
//     gets the research refresh; a field that reaches its level's cost gets a
//     new level (NewLevel), and research goes on with the field's next field
//     once its levels to go are done;
//   - template commands are kept by slot and echoed in the player message that
//     carries a template (a cleared slot is not echoed: the client empties it
//     itself).
#include <algorithm>

#include "client/foundation/base/bytes.h"
#include "support/demo/demoserver.h"
#include "support/messages.h"

namespace TestSupport {

namespace {

constexpr uint8_t mtObject = 5, mtPlayer = 6, mtResearch = 8;
constexpr uint8_t pqConstructed = 25;
constexpr uint8_t plSetTemplate = 12;
// Points the demo's research gathers per report.
constexpr double kPointsPerReport = 40.0;

// The cost of a level: the client's rule for the level's resources.
double LevelCost(int16_t level) {
  if (level <= 0) return 0;
  if (level == 1) return 50;
  double before = 50, cost = 90;
  for (int n = 3; n <= level; ++n) {
    const double next = cost + before + 20;
    before = cost;
    cost = next;
  }
  return cost;
}

}  // namespace

int16_t DemoServer::ResearchLevel(int field) const {
  return m_ResearchMoved ? m_Levels[field] : m_Galaxy.ResearchLevels()[field];
}

double DemoServer::ResearchPoints(int field) const { return m_ResearchMoved ? m_Points[field] : 120.0 * (field + 1); }

Bytes DemoServer::AnswerTemplate(uint8_t code, Game::TByteReader& in, std::string& what) {
  const uint8_t slot = in.Get<uint8_t>();
  if (!in.Ok() || slot >= 6) return {};
  std::lock_guard<std::mutex> lock(m_Lock);
  if (code == 10) {
    m_Templates.erase(slot);
    what = "template " + std::to_string(slot) + " cleared";
    return {};
  }
  const Bytes record(in.Rest().begin(), in.Rest().end());
  m_Templates[slot] = record;
  what = "template " + std::to_string(slot) + " stored";
  return Message().U8(mtPlayer).U8(plSetTemplate).U8(slot).Bytes(record).Take();
}

Bytes DemoServer::AdvanceGame(uint32_t modelTime) {
  Bytes out;
  // Tasks first: a fleet arriving this tick does its waypoint's task as it gets there.
  const Bytes tasks = AdvanceTasks();
  out.insert(out.end(), tasks.begin(), tasks.end());
  if (m_Options.buildEvery != 0 && modelTime % m_Options.buildEvery == 0) {
    const Bytes built = AdvanceProduction();
    out.insert(out.end(), built.begin(), built.end());
  }
  if (m_Options.researchEvery != 0 && modelTime % m_Options.researchEvery == 0) {
    const Bytes research = AdvanceResearch();
    out.insert(out.end(), research.begin(), research.end());
  }
  const Bytes routes = AdvanceRoutes();
  out.insert(out.end(), routes.begin(), routes.end());
  return out;
}

Bytes DemoServer::AdvanceProduction() {
  Bytes out;
  std::lock_guard<std::mutex> lock(m_Lock);
  for (const DemoGalaxy::Planet& p : m_Galaxy.Planets()) {
    if (p.state != DemoGalaxy::Own) continue;
    auto found = m_Queues.find(p.id);
    // A queue the player never changed is still the galaxy's first one.
    if (found == m_Queues.end()) found = m_Queues.emplace(p.id, m_Galaxy.InitialQueue(p)).first;
    std::vector<DemoGalaxy::QueueItem>& queue = found->second;
    auto it = std::find_if(queue.begin(), queue.end(), [](const auto& item) { return (item.code & 0x01) == 0; });
    if (it == queue.end()) continue;
    it->remaining = static_cast<int16_t>(std::max(0, it->remaining - 1));
    Message m;
    m.U8(mtObject).U32(m_Galaxy.KeyWordAt(2, p.owner, p.x, p.y)).U32(p.id).U8(pqConstructed);
    m.U8(it->id).U16(0).I16(it->remaining).Zeros(16);
    const Bytes block = m.Take();
    out.insert(out.end(), block.begin(), block.end());
    if (it->remaining == 0) queue.erase(it);
  }
  return out;
}

Bytes DemoServer::AdvanceResearch() {
  if (!m_ResearchMoved) {
    for (int f = 0; f < 6; ++f) {
      m_Levels[f] = m_Galaxy.ResearchLevels()[f];
      m_Points[f] = 120.0 * (f + 1);
    }
    m_ResearchMoved = true;
  }
  const uint8_t field = m_ResearchField < 6 ? m_ResearchField : 0;
  m_Points[field] += kPointsPerReport;
  Message m;
  if (m_Points[field] >= LevelCost(m_Levels[field])) {
    m_Points[field] = 0;
    ++m_Levels[field];
    uint8_t next = field;
    if (m_LevelsToGo[field] > 1) {
      --m_LevelsToGo[field];
    } else if (m_Next[field] < 6) {
      next = m_Next[field];
    }
    m_ResearchField = next;
    m.U8(mtResearch).U8(1).U8(field).I16(m_Levels[field]).F64(m_Points[field]).U8(next);
    return m.Take();
  }
  const uint32_t spent = static_cast<uint32_t>(m_Points[field]);
  m.U8(mtResearch).U8(3).U8(field).F64(m_Points[field]).U32(spent).U32(spent * 100 / (m_ResearchBudget + 1) + 35);
  return m.Take();
}

}  // namespace TestSupport
