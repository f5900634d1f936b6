// Qt's own texts follow the chosen language: Russian loads Qt's Russian
// translation (the box's buttons, the file dialog), English and a language
// without a file leave them English, and a later load replaces the earlier;
// a fraction takes the language's decimal mark.
#include "platform/ui/qttranslations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

class QtTranslationsTest : public TestSupport::QtAppTest {
 protected:
  void TearDown() override { Platform::LoadQtTranslations(""); }
  static QString Cancel() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }
  static QString FileDialogOpen() { return QCoreApplication::translate("QFileDialog", "&Open"); }
};

TEST_F(QtTranslationsTest, TheLanguageFolderNamesQtsLocale) {
  EXPECT_EQ(Platform::QtLanguageOf("RUS"), "ru");
  EXPECT_EQ(Platform::QtLanguageOf("/opt/orvane/TEXT/RUS/"), "ru");
  EXPECT_EQ(Platform::QtLanguageOf("rus"), "ru");
  EXPECT_EQ(Platform::QtLanguageOf("/opt/orvane/TEXT/ENG"), "");
  EXPECT_EQ(Platform::QtLanguageOf(""), "");
}

TEST_F(QtTranslationsTest, RussianTranslatesQtsDialogsAndEnglishTakesItBack) {
  ASSERT_EQ(Cancel(), "Cancel");
  ASSERT_TRUE(Platform::LoadQtTranslations("/opt/orvane/TEXT/RUS")) << "qt6-translations-l10n is not installed";
  EXPECT_EQ(Cancel(), QString::fromUtf8("Отмена"));
  EXPECT_NE(FileDialogOpen(), "&Open");
  EXPECT_FALSE(Platform::LoadQtTranslations("/opt/orvane/TEXT/ENG"));
  EXPECT_EQ(Cancel(), "Cancel");
}

TEST_F(QtTranslationsTest, AMissingTranslationLeavesQtEnglishSilently) {
  TestSupport::TempDir empty;
  EXPECT_FALSE(Platform::LoadQtTranslations("RUS", QString::fromStdString(empty.Path())));
  EXPECT_EQ(Cancel(), "Cancel");
}

// Russian writes a fraction with a comma; only a point between two digits is
// a decimal point (an abbreviation's or a sentence's stays).
TEST_F(QtTranslationsTest, AFractionIsWrittenWithTheLanguagesDecimalMark) {
  EXPECT_EQ(Platform::DecimalMarkOf("/opt/orvane/TEXT/RUS"), QChar(','));
  EXPECT_EQ(Platform::DecimalMarkOf("/opt/orvane/TEXT/ENG"), QChar('.'));
  const struct {
    const char* text;
    const char* russian;
  } cases[] = {{"69.2 г.", "69,2 г."}, {"10 - 1 (0.6%) =", "10 - 1 (0,6%) ="}, {"1.5.", "1,5."}, {".5 a.b", ".5 a.b"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Platform::WithDecimalMark(QString::fromUtf8(c.text), QChar(',')), QString::fromUtf8(c.russian)) << c.text;
    EXPECT_EQ(Platform::WithDecimalMark(QString::fromUtf8(c.text), QChar('.')), QString::fromUtf8(c.text));
  }
}

}  // namespace
