/*
 * Stores the wanted colour as a property of the widget and attaches one keeper, a child object
 * that filters the widget's events. The keeper works the ink out from the wanted colour, not from
 * the ink now shown, so repeated palette changes do not make it drift.
 */
#include "platform/ui/readableink.h"

#include <QEvent>
#include <QPalette>
#include <QVariant>
#include <QWidget>

#include "platform/gdi/colors.h"

namespace Platform {

namespace {

constexpr char kInkProperty[] = "ReadableInk";
constexpr char kKeeperName[] = "ReadableInkKeeper";

// Follows a widget's faces and sets its text colour again when they change.
class TInkKeeper : public QObject {
 public:
  explicit TInkKeeper(QWidget* widget) : QObject(widget), m_Widget(widget) {
    setObjectName(kKeeperName);
    widget->installEventFilter(this);
  }

  void Apply() {
    const QColor colour = m_Widget->property(kInkProperty).value<QColor>();
    if (!colour.isValid()) return;
    const QWidget* under = m_Widget->parentWidget() != nullptr ? m_Widget->parentWidget() : m_Widget;
    const QColor ink = ReadableOn(colour, under->palette().color(QPalette::Window), kReadableAim);
    QPalette palette = m_Widget->palette();
    // Setting the palette raises another PaletteChange, which comes back here through the filter;
    // stopping at an unchanged ink ends that recursion.
    if (palette.color(QPalette::WindowText) == ink) return;
    palette.setColor(QPalette::WindowText, ink);
    m_Widget->setPalette(palette);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == m_Widget && (e->type() == QEvent::PaletteChange || e->type() == QEvent::ParentChange)) Apply();
    return false;
  }

 private:
  QWidget* m_Widget;
};

}  // namespace

void SetReadableTextColour(QWidget* widget, const QColor& colour) {
  if (widget == nullptr) return;
  widget->setProperty(kInkProperty, colour);
  // A second call reuses the keeper; looking at direct children only avoids picking up the keeper
  // of a widget nested inside this one.
  auto* keeper = static_cast<TInkKeeper*>(widget->findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly));
  if (keeper == nullptr) keeper = new TInkKeeper(widget);
  keeper->Apply();
}

}  // namespace Platform
