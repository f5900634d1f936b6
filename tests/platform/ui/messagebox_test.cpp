// The one message box of the client: it marks the program modal through the
// bracket while it shows and no longer, shows server texts as plain text, and
// answers as Cancel when it is closed without one of its buttons or may not
// show at all.
#include "platform/ui/messagebox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "support/qtapp.h"

namespace {

int g_Mark = 0;
int g_Entered = 0;

// Marks g_Mark as the main window marks itself modal, counting the entries.
class TMarkBracket : public Platform::TModalBracket {
 public:
  int Enter() override {
    ++g_Entered;
    const int saved = g_Mark;
    g_Mark = 1;
    return saved;
  }
  void Leave(int saved) override { g_Mark = saved; }
};
TMarkBracket g_MarkBracket;

class MessageBoxTest : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    g_Mark = 0;
    g_Entered = 0;
    Platform::SetModalBracket(&g_MarkBracket);
  }
  void TearDown() override { Platform::SetModalBracket(nullptr); }

  // Does to the box on top what the test asks, once its loop runs; what the
  // mark was then.
  static void Then(const std::function<void(QMessageBox&)>& what, int* markSeen = nullptr,
                   QString* textSeen = nullptr) {
    QTimer::singleShot(0, [what, markSeen, textSeen] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      if (markSeen != nullptr) *markSeen = g_Mark;
      if (textSeen != nullptr) *textSeen = box->findChild<QLabel*>("qt_msgbox_label")->text();
      EXPECT_EQ(box->textFormat(), Qt::PlainText);
      what(*box);
    });
  }
};

TEST_F(MessageBoxTest, MarksTheProgramModalWhileItShowsAndAnswersTheButtonPressed) {
  int seen = -1;
  QString text;
  Then([](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); }, &seen, &text);
  EXPECT_TRUE(Platform::AskOkCancel(nullptr, "Title", "<b>Fleet</b> & Co"));
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(g_Mark, 0);
  // A name from the server is shown as it is written.
  EXPECT_EQ(text, "<b>Fleet</b> & Co");

  Then([](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); });
  EXPECT_FALSE(Platform::AskOkCancel(nullptr, "Title", "Text"));

  // A box inside a marked window leaves the outer mark as it found it.
  g_Mark = 1;
  Then([](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); });
  Platform::TellPlayer(nullptr, "Title", "Text");
  EXPECT_EQ(g_Mark, 1);
}

TEST_F(MessageBoxTest, ABoxClosedWithoutItsButtonsAnswersCancel) {
  // Rejected from outside, as the close of a game does.
  Then([](QMessageBox& box) { box.reject(); });
  EXPECT_FALSE(Platform::AskOkCancel(nullptr, "Title", "Text"));
  Then([](QMessageBox& box) { box.reject(); });
  EXPECT_EQ(Platform::ShowMessageBox(nullptr, QMessageBox::Question, "T", "Q",
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
            QMessageBox::Cancel);
  Then([](QMessageBox& box) { box.reject(); });
  EXPECT_EQ(Platform::ShowMessageBox(nullptr, QMessageBox::Question, "T", "Q", QMessageBox::Yes | QMessageBox::No),
            QMessageBox::NoButton);
  EXPECT_EQ(g_Mark, 0);
}

TEST_F(MessageBoxTest, NoBoxShowsWhileBoxesAreRefused) {
  {
    const Platform::TRefuseBoxes refuse;
    EXPECT_TRUE(Platform::BoxesRefused());
    EXPECT_FALSE(Platform::AskOkCancel(nullptr, "Title", "Text"));
    Platform::TellPlayer(nullptr, "Title", "Text");
    EXPECT_EQ(g_Entered, 0);
  }
  EXPECT_FALSE(Platform::BoxesRefused());
}

}  // namespace
