// The windows a running program keeps for its whole run, found as a player
// finds them, among the application's windows: an end-to-end test looks a
// window up by its class instead of reaching into the program's start.
#pragma once
#include <QApplication>
#include <QWidget>

namespace TestSupport {

// The program's one window of class T (null before it is made and after it is gone).
template <class T>
T* ProgramWindow() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* found = dynamic_cast<T*>(window)) return found;
  return nullptr;
}

// The window of class T when it is the modal one.
template <class T>
T* ModalWindow() {
  return dynamic_cast<T*>(QApplication::activeModalWidget());
}

}  // namespace TestSupport
