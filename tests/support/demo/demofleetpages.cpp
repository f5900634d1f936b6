// The demo server's answers for fleet merge, split, rename, battle plans and mass-driver limits.
#include "support/demo/demoserver.h"

namespace TestSupport {

bool DemoServer::AnswerFleetPages(const Bytes& block, std::string& what, Bytes& answer) {
  (void)block, (void)what, (void)answer;
  return false;
}

}  // namespace TestSupport
