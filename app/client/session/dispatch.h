// The server messages the game session takes from its received queue. A
// received block holds one or more messages back to back; each begins with its
// type byte.
//
// ModelTimer record (after the type byte), little-endian:
//   0 u32 model time of the server   4 u32 tick length in milliseconds
//   8 u8  kept in ServerTimerByte    9 u8  check byte 0xAA
// NewStarMap, BegRepair and EndRepair begin with the check byte 'U' (0x55).
//
// Commands this unit sends (class byte, sub-code, arguments):
//   view region: u8 1, u8 1, i32 left, top, right, bottom (18 bytes)
//   language:    u8 1, u8 6, the language identifier and its NUL
#pragma once
#include <cstdint>

namespace Game {

// nSvr2ClnType: the first byte of every server message.
enum : uint8_t {
  stNone = 0,
  stModelTimer = 1,
  stNewStarMap = 2,
  stBegRepair = 3,
  stEndRepair = 4,
  stObject = 5,
  stPlayer = 6,
  stDesign = 7,
  stResearch = 8,
  stTechnology = 9,
};

constexpr uint8_t kModelTimerCheck = 0xAA;
constexpr uint8_t kMessageCheck = 'U';
// A pass ends once more than this many messages were dispatched in it.
constexpr int32_t kMessagesPerPass = 100;
// How long recorded events may wait in the mail store's buffers while server
// messages keep coming.
constexpr uint32_t kEventCommitMs = 250;

// The trace name of a message type ("nSvr2ClnType::ModelTimer " ...); null
// for a type above 9 or 0.
const char* MessageTypeTrace(uint8_t type);

}  // namespace Game
