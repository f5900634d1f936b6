// The demo server's other races at their desks: a mail the player sends is
// answered by the race it went to (a mail to everybody by the first of them, a
// mail to the allies by an allied race), as a player of a running game would
// write back. The answer is an ordinary text mail of the server (player
// message 9): the sender's number, then the text.
#include <algorithm>

#include "support/demo/demoserver.h"
#include "support/messages.h"

namespace TestSupport {

namespace {

// What each race says, by its place among the other races.
const char* const kAnswers[] = {
    "We have read your letter and will think it over.",
    "Trade is welcome. Send your freighters.",
    "Your words change nothing.",
    "Our council will answer in its own time.",
};

}  // namespace

Bytes DemoServer::AnswerMail(Game::TByteReader& in, std::string& what) {
  const uint8_t recipient = in.Get<uint8_t>();
  std::string text;
  for (uint8_t c = in.Get<uint8_t>(); in.Ok() && c != 0; c = in.Get<uint8_t>()) text += static_cast<char>(c);
  if (!in.Ok()) return {};
  const auto& others = m_Galaxy.OtherPlayers();
  if (others.empty()) return {};
  // The race that answers: the one written to, an ally for mail to the
  // allies, the first race for mail to everybody.
  size_t from = 0;
  if (recipient == 254) {
    for (size_t i = 0; i < others.size(); ++i)
      if (others[i].relation == 4) {
        from = i;
        break;
      }
  } else if (recipient != 0) {
    const auto it =
        std::find_if(others.begin(), others.end(), [recipient](const auto& p) { return p.number == recipient; });
    if (it == others.end()) {
      what = "mail to absent player " + std::to_string(recipient);
      return {};
    }
    from = static_cast<size_t>(it - others.begin());
  }
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Mail.push_back({recipient, text, m_Logins});
  // The first line of the player's mail, quoted.
  std::string quoted = text.substr(0, std::min(text.find_first_of("\r\n"), size_t{60}));
  const std::string answer = std::string(kAnswers[from % 4]) + " (You wrote: " + quoted + ")";
  what = "mail to " + std::to_string(recipient) + " answered by player " + std::to_string(others[from].number);
  return Message().U8(6).U8(9).U8(others[from].number).Text(answer).Take();
}

}  // namespace TestSupport
