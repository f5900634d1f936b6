// Windows reach their controls by name: the control's objectName, anywhere
// below the window.
#pragma once
#include <QLabel>
#include <QObject>
#include <QWidget>
#include <type_traits>

namespace Platform {

// The control of that name on the form, or null. With report set, a missing
// control is reported as "component %s not found" through the message report.
QObject* FindFormComponent(const QObject* form, const char* name, bool report = true);

// The same, for a control of a known class: a control of another class counts
// as missing.
template <typename T>
T* FindFormComponent(const QObject* form, const char* name, bool report = true) {
  T* control = qobject_cast<T*>(FindFormComponent(form, name, false));
  if (control == nullptr && report) FindFormComponent(nullptr, name, true);
  return control;
}

// A new control of the form: made on the parent with its name and place. A
// label never reads its text as markup (a name from the server may look like
// some).
template <typename T>
T* MakeFormComponent(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* control = new T(parent);
  control->setObjectName(name);
  control->setGeometry(x, y, w, h);
  if constexpr (std::is_base_of_v<QLabel, T>) control->setTextFormat(Qt::PlainText);
  return control;
}

}  // namespace Platform
