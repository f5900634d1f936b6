// Texts from outside the client (what the server or another player named: an
// object, a fleet, a design, a race, a template) shown exactly as they are.
// Qt reads a label's text as markup when it looks like some, and takes an '&'
// in a menu item, a button, a group box's title or a tab as the mark of a
// shortcut; a name never does either: "<img src=...>" would load a picture and
// "R&D" would show as "RD" with a shortcut on D. Every control that shows such
// a text gets it through these.
#pragma once
#include <QString>

class QAbstractButton;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QTabWidget;
class QWidget;

namespace Platform {

// The caption that shows the text as it is where '&' marks a shortcut: each
// '&' doubled.
QString PlainCaption(const QString& text);

// The text on the control, shown as it is. The label is set to plain text for
// good, so a later text of its own (a caption from the language file) is plain
// too.
void ShowPlainText(QLabel* label, const QString& text);
void ShowPlainText(QAbstractButton* button, const QString& text);
void ShowPlainText(QGroupBox* group, const QString& text);
void ShowPlainText(QTabWidget* tabs, int index, const QString& text);
// A tool tip never reads the text as markup either.
void ShowPlainToolTip(QWidget* control, const QString& text);

// A new item at the end of the menu, its caption shown as it is.
QAction* AddPlainItem(QMenu* menu, const QString& text);

}  // namespace Platform
