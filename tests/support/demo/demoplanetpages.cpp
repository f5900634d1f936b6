// The demo server's answers for planet page commands: the queue, routes and the mass driver.
#include "support/demo/demoserver.h"

namespace TestSupport {

bool DemoServer::AnswerPlanetPages(const Bytes& block, std::string& what, Bytes& answer) {
  (void)block, (void)what, (void)answer;
  return false;
}

}  // namespace TestSupport
