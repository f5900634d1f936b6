// The base of the summary panels built here: a panel fills its container
// (one of the main window's SummaryPanelByType) from an object. The frame's
// update hook shows the focused object; tests and other callers may show any.
#pragma once
#include <QWidget>
#include <functional>

#include "client/ui/main/frame/commandframe.h"

namespace Game {

class TObject;

class TObjectPanel : public TSummaryPanel {
 public:
  // Every summary panel is 356 x 140 pixels.
  explicit TObjectPanel(QWidget* panel) : Panel(panel) { panel->resize(356, 140); }
  // The update hook: the focused object.
  void Show() override;
  virtual void ShowObject(TObject* object) = 0;

  QWidget* const Panel;
  // Moves the star-map focus (the main window's, when it exists).
  std::function<void(TObject* object, bool centre)> Focus;

 protected:
  void FocusOn(TObject* object, bool centre);
};

}  // namespace Game
