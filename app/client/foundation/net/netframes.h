// The frames of a connection to a game server and the client's bits of the
// connection's flags word (TSocket::m_Flags), by name.
//
// Every frame starts with its type byte. The login exchange:
//   1  client  hello: "SVROVN", 0, client version, 1 for an information query
//   2  server  answer to the hello
//   3  client  request the server-information block      4  server  the block (294 bytes)
//   5  client  request a registration                    7  server  key part (9 bytes)
//   6  client  request a login                           8  server  key part (9 bytes)
//   9  client  u16 length, the registration record's container
//  10  client  u16 length, the login record's container
//  11  server  accepted, start afresh (8-byte answer)   12  server  accepted, resume (8 bytes)
//  13  client  ready: the data phase begins
//  14  server  refusal or end, one result byte          15  server  ends the connection
// The data phase, both directions:
//  16  u16 chunk length, u32 length word (low 20 bits the block length, high 12
//      bits a tag; 0 from the client), chunk
//  17  u16 chunk length, chunk (the rest of the block)
// The first 9 bytes of every block of 9 bytes or more are combined (XOR) with
// the 9-byte block key agreed at login.
#pragma once
#include <cstdint>

namespace Game {

// The largest block a frame 16 can announce: its length word has 20 bits.
constexpr uint32_t kMaxFramedBlock = (1u << 20) - 1;

enum class TFrame : uint8_t {
  Hello = 1,
  HelloAnswer = 2,
  InfoRequest = 3,
  InfoBlock = 4,
  RegisterRequest = 5,
  LoginRequest = 6,
  RegisterKey = 7,
  LoginKey = 8,
  RegisterRecord = 9,
  LoginRecord = 10,
  StartAfresh = 11,
  Resume = 12,
  Ready = 13,
  Refusal = 14,
  End = 15,
  BlockStart = 16,
  BlockMore = 17,
};

// Where the connection is: connected with no hello yet (0x11 with the socket's
// own bits), hello sent (0x90), the request sent by its kind (0x110, 0x210,
// 0x410), data phase (0x2810). A TCP connect under way keeps Fresh beside it.
enum class TStage : uint16_t {
  Fresh = 0x01,
  Connecting = 0x40,
  HelloSent = 0x80,
  InfoRequested = 0x100,
  RegisterRequested = 0x200,
  LoginRequested = 0x400,
  DataPhase = 0x800,
};

// Where the client is within the frames it moves.
enum class TFrameState : uint16_t {
  AtBoundary = 0x10,        // the next byte received is a frame type
  Waiting = 0x20,           // a received frame waits for a send to finish
  BlockInFlight = 0x1000,   // a block of the send queue is being sent
  FirstChunkNext = 0x2000,  // a frame 16 may start a block
  MoreChunksNext = 0x4000,  // frames 17 continue the block under way
  LastChunkGone = 0x8000,   // the block's last chunk is with the socket
};

// The bits of stages and frame states, for the flags word.
template <class... TFlag>
constexpr uint16_t Bits(TFlag... flags) {
  return static_cast<uint16_t>((static_cast<uint16_t>(flags) | ...));
}

}  // namespace Game
