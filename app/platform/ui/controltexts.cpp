/*
 * Reads window texts from the current language's INI file and puts them on Qt widgets.
 * LoadControlCaptions finds the section of a form, looks up each child by its object name and
 * hands the converted text to SetControlCaption, which picks the setter by widget type. The path
 * is built anew at each call, so a language change shows at the next load, but captions already
 * set stay until then.
 */
#include "platform/ui/controltexts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "platform/ini/inifile.h"
#include "platform/text/textfolder.h"
#include "platform/ui/qtext.h"

namespace Platform {

std::string ControlTextsPath() { return LanguageFolder() + "/CONTROLS.TXT"; }

std::string ReadControlText(const char* section, const char* key, const char* defaultText) {
  TIniFile file(ControlTextsPath());
  // Null arguments count as empty strings.
  return file.ReadString(section ? section : "", key ? key : "", defaultText ? defaultText : "");
}

QString ControlText(const char* section, const char* key, const char* defaultText) {
  return ToQString(ReadControlText(section, key, defaultText).c_str());
}

// The window test comes first, so a top-level widget gets a title even if it is also a label or
// button. A widget of no listed kind is left unchanged.
void SetControlCaption(QWidget* control, const QString& text) {
  if (control == nullptr) return;
  if (control->isWindow()) {
    control->setWindowTitle(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    group->setTitle(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(text);
  }
}

void LoadControlCaptions(QWidget* form, const char* section) {
  if (form == nullptr) return;
  const std::string name = section ? section : form->objectName().toStdString();
  TIniFile file(ControlTextsPath());
  if (!file.SectionExists(name)) return;
  const std::string caption = file.ReadString(name, "_caption", "");
  if (!caption.empty()) SetControlCaption(form, ToQString(caption.c_str()));
  // The search covers children at all depths, not just the direct ones.
  for (QWidget* control : form->findChildren<QWidget*>()) {
    const std::string key = control->objectName().toStdString();
    // Controls without a name have no key to look up. Windows owned by the form are skipped
    // themselves, though their named children are still visited.
    if (key.empty() || control->isWindow()) continue;
    const std::string text = file.ReadString(name, key, "");
    if (!text.empty()) SetControlCaption(control, ToQString(text.c_str()));
  }
}

}  // namespace Platform
