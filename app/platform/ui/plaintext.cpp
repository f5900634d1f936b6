#include "platform/ui/plaintext.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>

namespace Platform {

QString PlainCaption(const QString& text) {
  QString caption = text;
  caption.replace(QLatin1Char('&'), QLatin1String("&&"));
  return caption;
}

void ShowPlainText(QLabel* label, const QString& text) {
  if (label == nullptr) return;
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
}

void ShowPlainText(QAbstractButton* button, const QString& text) {
  if (button != nullptr) button->setText(PlainCaption(text));
}

void ShowPlainText(QGroupBox* group, const QString& text) {
  if (group != nullptr) group->setTitle(PlainCaption(text));
}

void ShowPlainText(QTabWidget* tabs, int index, const QString& text) {
  if (tabs != nullptr) tabs->setTabText(index, PlainCaption(text));
}

void ShowPlainToolTip(QWidget* control, const QString& text) {
  if (control == nullptr) return;
  // A tool tip has no text format of its own: what looks like markup is
  // given as markup that shows the text, on one line as a plain tip would be.
  control->setToolTip(Qt::mightBeRichText(text) ? QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
                                                      QStringLiteral("</p>")
                                                : text);
}

QAction* AddPlainItem(QMenu* menu, const QString& text) {
  return menu != nullptr ? menu->addAction(PlainCaption(text)) : nullptr;
}

}  // namespace Platform
