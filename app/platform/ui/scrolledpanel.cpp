/*
 * Moves a panel into a frameless scroll area that inherits its place in the layout.
 */
#include "platform/ui/scrolledpanel.h"

#include <QLayout>
#include <QScrollArea>
#include <QWidget>

namespace Platform {

QScrollArea* ScrollWhenShort(QWidget* panel, QSize least) {
  if (panel == nullptr) return nullptr;
  QWidget* parent = panel->parentWidget();
  auto* area = new QScrollArea(parent);
  area->setObjectName(panel->objectName() + QLatin1String("_Scroll"));
  area->setFrameShape(QFrame::NoFrame);
  area->setFocusPolicy(Qt::NoFocus);
  area->setWidgetResizable(true);
  area->viewport()->setAutoFillBackground(false);
  panel->setMinimumSize(least);
  // Swapped before setWidget() gives the panel a new parent; replaceWidget() hands back the old
  // layout item, which the caller must delete.
  if (QLayout* layout = parent != nullptr ? parent->layout() : nullptr) delete layout->replaceWidget(panel, area);
  area->setWidget(panel);
  // setWidget() turns the panel's auto-fill on, so switching it off has to follow that call.
  panel->setAutoFillBackground(false);
  return area;
}

}  // namespace Platform
