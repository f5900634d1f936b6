// Fuzz target of the race record and the race points rule: any bytes as a
// race file's record. The record read keeps its texts terminated inside their
// fields and writes back to bytes that read as the same record; the points
// rule takes any record, and a record it has brought into range gets the same
// answer a second time.
#include <cstdint>
#include <cstring>
#include <span>

#include "client/foundation/config/racerecord.h"
#include "client/model/players/players/racepoints.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Game::RaceRecord record = Game::RaceRecord::FromBytes(std::span<const uint8_t>(data, size));
  FUZZ_CHECK(std::memchr(record.LognName, 0, sizeof record.LognName) != nullptr);
  FUZZ_CHECK(std::memchr(record.Password, 0, sizeof record.Password) != nullptr);
  FUZZ_CHECK(std::memchr(record.RaceName, 0, sizeof record.RaceName) != nullptr);
  FUZZ_CHECK(std::memchr(record.Language, 0, sizeof record.Language) != nullptr);

  uint8_t bytes[Game::RaceRecordSize];
  record.ToBytes(bytes);
  FUZZ_CHECK(Game::RaceRecord::FromBytes(bytes) == record);

  Game::RaceRecord race = record;
  const int32_t points = Game::CalcRacePoints(race);
  Game::RaceRecord again = race;
  if (points != Game::RacePointsInvalid) FUZZ_CHECK(Game::CalcRacePoints(again) == points);
  FUZZ_CHECK(again == race);
  return 0;
}
