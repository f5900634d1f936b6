/*
 * Hands out the main window as services or widget, and keeps its modal mark around dialogs.
 */
#include "client/ui/main/frame/mainservices.h"

#include "client/ui/main/frame/main.h"

namespace Game {

TMainServices* MainServices() { return Frame().FMain; }

QWidget* MainWindowWidget() { return Frame().FMain; }

TModalOpenMark::TModalOpenMark(TMainServices* main)
    : m_pWindow(main != nullptr ? main->Window() : nullptr), m_pMain(main) {
  if (main == nullptr) return;
  // A nested mark saves 1 and puts 1 back; the outermost restores the initial value.
  m_Saved = main->ModalOpenFlag();
  main->ModalOpenFlag() = 1;
}

TModalOpenMark::~TModalOpenMark() {
  if (!m_pWindow.isNull()) m_pMain->ModalOpenFlag() = m_Saved;
}

void TFMain::SetMapCursor(int number) { Scanner->setCursor(GameCursor(number)); }

}  // namespace Game
