// The scripted test server: the server side of the client's transport on
// 127.0.0.1, driven step by step by a test (or by the command-line server).
//
// A test accepts the client's connection, then reads what the client sends and
// answers with whole frames, server blocks, or deliberately broken frames. Every
// read waits at most a few seconds, so a client that does not send fails the
// test instead of hanging it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/bytes.h"

namespace TestSupport {

Bytes ToBytes(const std::string& text);

class ScriptServer {
 public:
  static constexpr int kWaitMs = 5000;

  struct Frame {
    uint8_t type = 0;
    uint16_t chunkLength = 0;
    uint32_t lengthWord = 0;  // type 16 only
    Bytes chunk;
  };

  // Listens on host (an IPv4 address, 127.0.0.1 unless a benchmark's link
  // needs another) at port (0: any free port). A receiveBuffer above 0 makes
  // the accepted connection's receive buffer that small, so that a server
  // that does not read soon stalls the client's sends.
  explicit ScriptServer(uint16_t port = 0, int receiveBuffer = 0, const std::string& host = "127.0.0.1");
  ~ScriptServer();
  ScriptServer(const ScriptServer&) = delete;
  ScriptServer& operator=(const ScriptServer&) = delete;

  bool Listening() const { return m_Listener >= 0; }
  uint16_t Port() const { return m_Port; }
  // "host:port", the form the client takes.
  std::string Address() const;

  // Waits for the next connection (dropping any current one).
  bool Accept(int timeoutMs = kWaitMs);
  bool Connected() const { return m_Connection >= 0; }
  // Ends the connection from the server's side.
  void Cut();
  // True once the client has closed the connection (bytes still arriving are
  // read and dropped); false when it stays open for timeoutMs.
  bool WaitClosedByClient(int timeoutMs = kWaitMs);

  bool Send(const Bytes& bytes);
  // Exactly n bytes; false when they do not all arrive in time.
  bool Read(size_t n, Bytes& out, int timeoutMs = kWaitMs);
  // True when nothing at all arrives for the given time.
  bool Silent(int timeoutMs);

  // The 9-byte block key of the data phase (all zero until set).
  void SetKey(const uint8_t key[9]);
  const uint8_t* Key() const { return m_Key; }

  // One client frame of the data phase (type 16 or 17; anything else fails).
  bool ReadFrame(Frame& frame, int timeoutMs = kWaitMs);
  // One whole client block, its frames checked and its first 9 bytes
  // un-combined with the key. The frames as they came go to frames.
  bool ReadBlock(Bytes& block, std::vector<Frame>* frames = nullptr, int timeoutMs = kWaitMs);
  // A server block: LZW-encoded with the project's codec, combined with the
  // key, sent in frames 16/17 with the tag.
  bool SendBlock(const Bytes& data, uint16_t tag);
  // The frames of a ready container (combined with the key here). A
  // container longer than kMaxContainer is not sent (false): the first
  // frame's length field could not name it.
  bool SendContainer(Bytes container, uint16_t tag);
  // The longest container the 20 bits of a first frame's length field name.
  static constexpr uint32_t kMaxContainer = 0xFFFFF;

  // Frame builders, for well-formed and broken frames alike.
  static Bytes Frame16(uint16_t chunkLength, uint32_t lengthWord, const Bytes& chunk);
  static Bytes Frame17(uint16_t chunkLength, const Bytes& chunk);
  // The LZW container of data (the LZW form always).
  static Bytes Encode(const Bytes& data);
  // The plain bytes of a container; empty when it does not decode.
  static Bytes Decode(const Bytes& container);
  // An LZW "bomb": the container of that many zero bytes (each a message of
  // type 0, which does nothing), a few kilobytes on the wire for megabytes
  // expanded; the format's largest (19,999,999 bytes) is some 15 KB. Made
  // once per size and kept.
  static const Bytes& Bomb(uint32_t expanded);
  static void Combine(Bytes& block, const uint8_t key[9]);

  // Login exchange, server side. Both sides share a fixed 9-byte table (the
  // client's built-in default unless set).
  static const uint8_t kDefaultLoginTable[9];
  void SetLoginTable(const uint8_t table[9]);
  // The client's 10-byte hello: false unless it carries the tag "SVROVN", 0 and
  // version 169.
  bool ReadHello(Bytes& hello, int timeoutMs = kWaitMs);
  // One frame-type byte from the client, which must be the one expected.
  bool ExpectType(uint8_t type, int timeoutMs = kWaitMs);
  // Sends frame keyFrame (7 or 8) with the server's key part, then reads the
  // client's frame 9 or 10, un-combines its container with (part XOR table)
  // and decodes it: record gets the 133 or 64 record bytes. The block key then
  // becomes the record's bytes 27 to 35. Never prints the record: it holds a
  // password.
  bool ExchangeKey(uint8_t keyFrame, const uint8_t part[9], Bytes& record, int timeoutMs = kWaitMs);
  // A whole login (request 3) or registration (2): hello, 2, the request
  // frame, the key exchange, answerFrame (11 or 12) with the 8-byte answer,
  // and the client's 13. After it the data phase runs with the new key.
  bool ServeLogin(uint8_t kind, uint8_t answerFrame, const Bytes& answer, Bytes* record = nullptr);
  // A whole information query: hello (asking for information), 2, the
  // client's 3, then frame 4 with the block (cut or padded to 294 bytes).
  bool ServeInfo(const Bytes& info);
  // Refuses a login (kind 3) or registration (2) after the request frame with
  // frame 14 and the code.
  bool ServeRefusal(uint8_t kind, uint8_t code);

  // An information block as a server reports it (294 bytes); offsets as the
  // server list documents them.
  struct Info {
    uint8_t netVersion = 0x29;
    uint16_t mainVersion = 0x4889;
    uint32_t generation = 0x1F;
    std::string copyright = "Scripted";
    std::string gameName = "Test galaxy";
    std::string gameMemo = "A scripted game";
    uint8_t type = 1;
    uint32_t sizeUniverse = 400;
    float hourInLY = 1.5f;
    uint32_t planets = 120;
    uint8_t maxPlayers = 8;
    uint8_t regPlayers = 3;
    uint8_t online = 2;
    int16_t overdraft = -50;
    std::string modelDate = "2400.01.01";
  };
  static Bytes InfoBlock(const Info& info);
  // A login answer: player number, model time, budget.
  static Bytes LoginAnswer(uint8_t player, uint32_t modelTime, int16_t budget);

 private:
  bool WaitReadable(int timeoutMs);

  int m_Listener = -1;
  int m_Connection = -1;
  uint16_t m_Port = 0;
  int m_ReceiveBuffer = 0;
  std::string m_Host;
  uint8_t m_Key[9] = {};
  uint8_t m_LoginTable[9];
};

}  // namespace TestSupport
