// Linked into every benchmark program: the program runs with one game for
// its whole run, installed before its main starts.
#include "support/freshgame.h"

namespace {

[[maybe_unused]] TestSupport::TFreshGame& kProgramGame = TestSupport::ProgramGame();

}  // namespace
