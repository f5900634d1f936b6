// The seams between the game model and the game session, in force for the
// whole run: the world's object classes, the link between the players model
// and the world, the model parts the session saves, loads and feeds, the
// session as the sink of the model's commands, the research budget the
// production estimate reads, the production templates the own player keeps,
// and the open session's race record. The program start installs them before any session opens; a test of
// the session installs them the same way.
#pragma once

namespace Game {

void InstallSessionSeams();
// Leaves the mail store's entries of the model parts to their owner.
void RemoveSessionSeams();

struct TSessionSeams {
  TSessionSeams() { InstallSessionSeams(); }
  ~TSessionSeams() { RemoveSessionSeams(); }
  TSessionSeams(const TSessionSeams&) = delete;
  TSessionSeams& operator=(const TSessionSeams&) = delete;
};

}  // namespace Game
