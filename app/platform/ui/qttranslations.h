// Qt's own texts (the file dialog's buttons and columns, the standard buttons
// of a box, the context menu of an edit) in the language the player chose:
// the program start loads Qt's translation for the language folder's id once,
// as the client's own texts take effect only at a start too. And the way the
// language writes a fraction.
#pragma once
#include <QChar>
#include <QString>
#include <string>

namespace Platform {

// The Qt locale name of a language, given by its folder's id or path
// ("RUS", ".../TEXT/RUS" -> "ru"); empty for English, whose texts Qt holds
// itself, and for an id it does not know.
QString QtLanguageOf(const std::string& language);

// Installs Qt's translation ("qtbase_<locale>") of the language from the
// folder (Qt's own translations folder when empty) into the application in
// place of one loaded before. False, and Qt's texts stay English, when the
// language needs none or its file is not there.
bool LoadQtTranslations(const std::string& language, const QString& folder = QString());

// The language's decimal mark, as its locale writes numbers: '.' in English,
// ',' in Russian.
QChar DecimalMarkOf(const std::string& language);
// The text with every decimal point (a '.' between two digits) written as the mark.
QString WithDecimalMark(const QString& text, QChar mark);

}  // namespace Platform
