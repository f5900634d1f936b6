// The demo server's answers for waypoint edits of own fleets, and their movement along the route.
#include "support/demo/demoserver.h"

namespace TestSupport {

bool DemoServer::AnswerRoutePage(const Bytes& block, std::string& what, Bytes& answer) {
  (void)block, (void)what, (void)answer;
  return false;
}

}  // namespace TestSupport
