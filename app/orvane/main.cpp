// The client's entry point.
#include "client/foundation/report.h"

int main() {
  Game::SetReportUiThread();
  Game::ReportHook = Game::StderrReportHook;
  return 0;
}
