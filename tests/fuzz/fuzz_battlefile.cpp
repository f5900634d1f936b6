// Fuzz target of the battle record file and its replay: any bytes as a
// battle's ".BTL" file. A file the viewer opens has each of its rounds loaded
// the way the viewer loads them and played event by event to its end (as the
// navigation plays them, salvoes flown and the selected token described);
// after every event each token still stands in the list of its own cell,
// once. Last, the viewer's jump to the end of the battle.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/ui/battle/battleplay.h"
#include "client/ui/battle/boarddraw.h"
#include "fuzz/battleboard.h"
#include "fuzz/fuzzsupport.h"
#include "support/freshgame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::QuietReports();
  const std::string path = Fuzz::Path("77.BTL");
  Fuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  Game::TBattlePlayback play;
  if (!play.OpenRecord(path)) {
    FUZZ_CHECK(play.History() == nullptr);
    return 0;
  }
  const uint32_t rounds = std::min<uint32_t>(play.History()->RoundCount, 32);
  for (uint32_t r = 0; r < rounds; ++r) {
    if (!play.LoadBattleRound(static_cast<int32_t>(r))) continue;
    FUZZ_CHECK(play.Round() != nullptr && play.m_iStep == 0);
    Fuzz::CheckBoard(*play.Round());
    for (int events = 0; play.m_iStep < play.m_iSteps && events < 4096; ++events) {
      const int32_t before = play.m_iStep;
      if (!play.PlayBattleStep(true, true, 0)) break;
      Fuzz::CheckBoard(*play.Round());
      for (int frame = 0; !play.m_Shots.empty() && frame < 64; ++frame) play.AdvanceShots();
      play.ClearShots();
      if (play.m_pSelToken != nullptr) Game::DescribeSelection(play);
      if (play.m_iStep == before) break;
    }
  }
  play.bnForwardClick(true, false);
  if (play.Round() != nullptr) Fuzz::CheckBoard(*play.Round());
  TestSupport::ProgramGame().Server.MessageTrace = "";
  return 0;
}
