#include "client/ui/main/frame/framestate.h"

#include <cassert>
#include <cstdlib>

namespace Game {

namespace {
TMainFrameState* g_pFrameState = nullptr;
}  // namespace

TMainFrameState::TInstall::TInstall(TMainFrameState& state) : m_pPrevious(g_pFrameState) { g_pFrameState = &state; }

TMainFrameState::TInstall::~TInstall() { g_pFrameState = m_pPrevious; }

TMainFrameState& Frame() {
  assert(g_pFrameState != nullptr && "no game installed");
  if (g_pFrameState == nullptr) std::abort();
  return *g_pFrameState;
}

}  // namespace Game
