/*
 * Reduces a language id or folder path to a Qt locale name, from which both the qtbase translation
 * and the decimal mark are chosen. An id outside the table gives an empty locale, meaning no
 * translator and '.' as the mark. The installed translator is owned here through a global pointer,
 * and a new load drops it even when that load then fails.
 */
#include "platform/ui/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <algorithm>
#include <cctype>
#include <memory>

namespace Platform {

namespace {

// The languages the client ships besides English.
struct TQtLanguage {
  const char* Id;
  const char* Locale;
};
constexpr TQtLanguage kQtLanguages[] = {{"RUS", "ru"}};

// The one translation installed; a later load replaces it.
QTranslator* g_pQtTranslator = nullptr;

}  // namespace

QString QtLanguageOf(const std::string& language) {
  // ".../TEXT/rus/" loses its trailing slash, then everything up to the last separator, and is
  // upper-cased to "RUS" to match the table.
  std::string id = language;
  while (!id.empty() && (id.back() == '/' || id.back() == '\\')) id.pop_back();
  if (const size_t slash = id.find_last_of("/\\"); slash != std::string::npos) id.erase(0, slash + 1);
  std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const TQtLanguage& language : kQtLanguages)
    if (id == language.Id) return QString::fromLatin1(language.Locale);
  return QString();
}

bool LoadQtTranslations(const std::string& language, const QString& folder) {
  if (QCoreApplication::instance() == nullptr) return false;
  // Done before the locale is looked at, so a change to English also removes the earlier
  // translation.
  if (g_pQtTranslator != nullptr) {
    QCoreApplication::removeTranslator(g_pQtTranslator);
    delete g_pQtTranslator;
    g_pQtTranslator = nullptr;
  }
  const QString locale = QtLanguageOf(language);
  if (locale.isEmpty()) return false;
  auto translator = std::make_unique<QTranslator>();
  const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  if (!translator->load(QStringLiteral("qtbase_") + locale, from)) return false;
  g_pQtTranslator = translator.release();
  QCoreApplication::installTranslator(g_pQtTranslator);
  return true;
}

QChar DecimalMarkOf(const std::string& language) {
  const QString locale = QtLanguageOf(language);
  return locale.isEmpty() ? QLatin1Char('.') : QLocale(locale).decimalPoint().at(0);
}

QString WithDecimalMark(const QString& text, QChar mark) {
  if (mark == QLatin1Char('.')) return text;
  QString out = text;
  // Starts at 1 and stops before the last character so that both neighbours exist: with ',' as the
  // mark, "1.5 v2." becomes "1,5 v2.".
  for (qsizetype i = 1; i + 1 < out.size(); ++i)
    if (out[i] == QLatin1Char('.') && out[i - 1].isDigit() && out[i + 1].isDigit()) out[i] = mark;
  return out;
}

}  // namespace Platform
