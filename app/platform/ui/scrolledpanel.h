// A panel whose controls stand where its design puts them, in a place that
// may be shorter or narrower than the panel (a command page in the main
// window's right-hand column at the window's initial size): the panel scrolls
// there instead of running past the bottom.
#pragma once
#include <QSize>

class QScrollArea;
class QWidget;

namespace Platform {

// Puts the panel into a scroll area that takes its place in its parent's
// layout. The panel keeps at least the given size and fills the area when the
// area is larger; a scroll bar shows only while the area is smaller. The area
// draws nothing of its own (the page's face shows through) and takes no keys.
QScrollArea* ScrollWhenShort(QWidget* panel, QSize least);

}  // namespace Platform
