// The demo server's answers for waypoint tasks carried out: transport, patrol, colonise and the others.
#include "support/demo/demoserver.h"

namespace TestSupport {

bool DemoServer::AnswerTaskPages(const Bytes& block, std::string& what, Bytes& answer) {
  (void)block, (void)what, (void)answer;
  return false;
}

}  // namespace TestSupport
