// A name from outside the client shown as it is: a label draws its markup as
// text, a caption that marks shortcuts keeps its '&' as a character, a tool
// tip shows it whole.
#include "platform/ui/plaintext.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <algorithm>

#include "platform/ui/formcomponent.h"
#include "support/qtapp.h"

namespace {

class PlainTextTest : public TestSupport::QtAppTest {};

const QString kName = QStringLiteral("R&D <b>Eye</b><img src=x>");

// The right end of what is drawn on the label, in pixels (-1: nothing).
int InkRight(QLabel& label) {
  label.resize(400, 30);
  const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb back = image.pixel(image.width() - 1, image.height() - 1);
  int right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != back) right = std::max(right, x);
  return right;
}

// The text as a caption that marks shortcuts draws it.
QString Drawn(QString caption) { return caption.replace(QLatin1String("&&"), QLatin1String("&")); }

TEST_F(PlainTextTest, ALabelDrawsTheNameWithItsMarkupAsText) {
  QLabel plain;
  Platform::ShowPlainText(&plain, kName);
  EXPECT_EQ(plain.textFormat(), Qt::PlainText);
  EXPECT_EQ(plain.text(), kName);
  // Every character is drawn: the ink reaches as far as the whole text.
  const int whole = plain.fontMetrics().horizontalAdvance(kName);
  EXPECT_GE(InkRight(plain), whole * 9 / 10);
  // Where the label reads it as markup (Qt's default), the tags are not drawn.
  QLabel markup;
  markup.setText(kName);
  EXPECT_LT(InkRight(markup), whole * 2 / 3);
  // The label stays plain for a later text of its own.
  plain.setText(QStringLiteral("<i>caption</i>"));
  EXPECT_EQ(plain.textFormat(), Qt::PlainText);
  // So is every label a form makes.
  QWidget form;
  EXPECT_EQ(Platform::MakeFormComponent<QLabel>(&form, "sName", 0, 0, 100, 16)->textFormat(), Qt::PlainText);
}

TEST_F(PlainTextTest, CaptionsThatMarkShortcutsKeepTheAmpersand) {
  QPushButton push;
  QCheckBox check;
  QGroupBox group;
  QTabWidget tabs;
  tabs.addTab(new QWidget, QStringLiteral("tab"));
  QMenu menu;
  Platform::ShowPlainText(&push, kName);
  Platform::ShowPlainText(&check, kName);
  Platform::ShowPlainText(&group, kName);
  Platform::ShowPlainText(&tabs, 0, kName);
  QAction* item = Platform::AddPlainItem(&menu, kName);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(menu.actions().size(), 1);
  const QString shown[] = {push.text(), check.text(), group.title(), tabs.tabText(0), item->text()};
  for (const QString& caption : shown) {
    EXPECT_EQ(Drawn(caption), kName) << caption.toStdString();
    // No letter of the name becomes a shortcut.
    EXPECT_TRUE(QKeySequence::mnemonic(caption).isEmpty()) << caption.toStdString();
  }
  EXPECT_FALSE(QKeySequence::mnemonic(kName).isEmpty());  // as it came, D would be one
  EXPECT_EQ(Platform::PlainCaption(QStringLiteral("a&&b&")), QStringLiteral("a&&&&b&&"));
}

TEST_F(PlainTextTest, AToolTipShowsTheNameWhole) {
  QWidget w;
  Platform::ShowPlainToolTip(&w, kName);
  QTextDocument shown;
  shown.setHtml(w.toolTip());
  EXPECT_EQ(shown.toPlainText(), kName);
  // A text with nothing like markup stays as it is.
  Platform::ShowPlainToolTip(&w, QStringLiteral("Planet 12 & co"));
  EXPECT_EQ(w.toolTip(), QStringLiteral("Planet 12 & co"));
}

}  // namespace
