// The score window's chart over players whose score history came from the
// wire with values of any float: the curves, the legend and the axes.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/ui/tables/score.h"
#include "support/freshgame.h"
#include "support/qtapp.h"

namespace {

using namespace Game;

// The fixture sets up a game of two players, the own one added as SelfPlayer and the other put in
// by number, and Fill writes score histories straight into them. The test then draws the chart off
// screen and reads back its pixels and legend lines. The own number and the server parameters are
// set before the players are created.
class ScoreChartWindow : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    m_Game.PlayerState.SelfNumber = 1;
    m_Game.Server.ServerParams.MaxPlayers = 4;
    m_Game.Server.ServerParams.UnitsPerYear = 1440;
    players = std::make_unique<TPlayers>(nullptr);
    RaceRecord race;
    std::strncpy(race.RaceName, "Self", sizeof race.RaceName - 1);
    std::memcpy(race.Language, "ENG", 3);
    ASSERT_TRUE(players->AddSelfPlayer(race));
    m_Game.PlayerState.SelfPlayer = static_cast<TSelfPlayer*>(players->Player(m_Game.PlayerState.SelfNumber));
    auto other = std::make_unique<TPlayer>(2);
    std::strncpy(other->RaceName, "Other", sizeof other->RaceName - 1);
    std::memcpy(other->Language, "ENG", 3);
    ASSERT_TRUE(players->SetPlayer(std::move(other)));
  }
  // Writes one history entry per value, 1440 time units apart from 3 x 1440 = 4320 on, and points
  // HistoryIndex at the last one. The list must not be empty, or the index would wrap to 255.
  static void Fill(TPlayer& p, std::initializer_list<float> values) {
    uint8_t j = 0;
    for (float v : values) {
      p.History[j].Time = 1440 * (3 + j);
      p.History[j].Values[0] = v;
      ++j;
    }
    p.HistoryIndex = static_cast<uint8_t>(j - 1);
  }

  TestSupport::TFreshGame m_Game;
  std::unique_ptr<TPlayers> players;
};

TEST_F(ScoreChartWindow, ValuesBeyondAnyScaleAreDrawnWithoutEndlessSearchOrWrongPixels) {
  const float inf = std::numeric_limits<float>::infinity(), big = std::numeric_limits<float>::max();
  // Infinity and NaN stand between ordinary values, so the curve must get past them and go on.
  Fill(*PlayerState().SelfPlayer, {10, inf, 20, std::nanf(""), 30, 40});
  Fill(*players->Player(2), {-big, big, -inf, 1e12f, 5, big});
  TFScore window;
  window.resize(640, 480);
  // Chart 0 draws Values[0], the one Fill sets.
  window.DrawChart(0);
  const QImage& chart = window.Chart();
  ASSERT_FALSE(chart.isNull());
  std::set<QRgb> colours;
  for (int y = 0; y < chart.height(); ++y)
    for (int x = 0; x < chart.width(); ++x) colours.insert(chart.pixel(x, y) & 0xFFFFFF);
  // Black ground, gray axes, white texts and the curves.
  EXPECT_GE(colours.size(), 3u);
  ASSERT_EQ(window.LegendLines().size(), 2u);
  // The other player's best finite value leads.
  EXPECT_TRUE(window.LegendLines()[0].startsWith("1 Other")) << window.LegendLines()[0].toStdString();
  EXPECT_TRUE(window.LegendLines()[1].startsWith("2 *Self")) << window.LegendLines()[1].toStdString();
}

}  // namespace
