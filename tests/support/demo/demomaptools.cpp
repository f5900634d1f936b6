// The demo server's answers for the map refresh request and the other answers of the tool dialogs.
#include "support/demo/demoserver.h"

namespace TestSupport {

bool DemoServer::AnswerMapTools(const Bytes& block, std::string& what, Bytes& answer) {
  (void)block, (void)what, (void)answer;
  return false;
}

}  // namespace TestSupport
