// Window texts from the language's "CONTROLS.TXT" (in the language folder): one INI
// section per window (its name), key = control name, "_caption" for the
// window's own caption. An absent or empty text leaves the caption the layout
// gave the control.
#pragma once
#include <QString>
#include <string>

class QWidget;

namespace Platform {

// The language folder + "/CONTROLS.TXT".
std::string ControlTextsPath();

// The 8-bit text of (section, key), or the default.
std::string ReadControlText(const char* section, const char* key, const char* defaultText = "");
// The same as a Qt string, from the current code page.
QString ControlText(const char* section, const char* key, const char* defaultText = "");

// Sets the visible caption of a control of any common kind: a button or check
// box, a label, a group box, a line edit, or the title of a window.
void SetControlCaption(QWidget* control, const QString& text);

// The window's caption ("_caption") and that of every named control below it,
// from the section named after the window (or the given section).
void LoadControlCaptions(QWidget* form, const char* section = nullptr);

}  // namespace Platform
