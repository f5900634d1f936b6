// The demo server's answers for marker sharing and the other marker answers beyond new, edit and delete.
#include "support/demo/demoserver.h"

namespace TestSupport {

bool DemoServer::AnswerMarkers(const Bytes& block, std::string& what, Bytes& answer) {
  (void)block, (void)what, (void)answer;
  return false;
}

}  // namespace TestSupport
