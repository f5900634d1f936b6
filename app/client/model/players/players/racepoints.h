// The race points rule: the balance of a race design, in which weak choices earn
// points and strong ones cost them. The race wizard lets a race be finished only
// with a balance of 0 or more.
#pragma once
#include <cstdint>

#include "client/foundation/config/racerecord.h"

namespace Game {

// The answer for a race that the rule rejects.
constexpr int32_t RacePointsInvalid = INT32_MIN;

// Validates the race and brings its numbers into their allowed ranges in place
// (an immune environment parameter becomes 102 at both ends, growth and economy
// values are clamped), then answers the point balance, or RacePointsInvalid.
// Fields normalised before a rejection stay normalised.
int32_t CalcRacePoints(RaceRecord& race);

}  // namespace Game
