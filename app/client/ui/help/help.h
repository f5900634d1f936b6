// The help window: the topics of the help file of the language in use, one at
// a time, with links between them, a way back and a way to the contents. It
// stays open beside the game's windows (a modal window being shown included)
// and is reached from the Help menu and with F1 in any window that names its
// help topic.
#pragma once
#include <QObject>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "client/ui/help/helpfile.h"

class QPushButton;
class QTextBrowser;

namespace Game {

class THelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit THelpWindow(QWidget* owner);

  // Reads the file again and shows the topic (the contents, with a note, when
  // the file has no such topic); false when the file holds no topics.
  bool Open(const std::string& path, int topic);
  // Shows a topic of the file read; the one shown before is kept for Back.
  void ShowTopic(int topic);
  void GoBack();
  // The topic shown; 0 before the first.
  int CurrentTopic() const { return m_Current; }

  QPushButton* bnContents = nullptr;
  QPushButton* bnBack = nullptr;
  QPushButton* bnClose = nullptr;
  QTextBrowser* vText = nullptr;

 protected:
  // Escape closes the window, as it does every other window of the client.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void LoadTexts();
  void Display(int topic);

  THelpFile m_File;
  std::vector<int> m_History;
  int m_Current = 0;
  QString m_Caption;
  QString m_NoTopic;
};

// Opens the help window at the topic (301 the introduction, 300 the contents)
// from the help file of the language in use; tells the player when there is
// no help file. owner is the window asking.
void ShowHelp(QWidget* owner, int topic);

// The help topic of a control: the "HelpContext" property of the control or
// of the nearest window part holding it that has one; 0 when none has.
int HelpContextOf(const QWidget* control);

// Watches the application's keys: F1 in a window whose control with the focus
// (or the window itself) has a help topic opens the help there.
class THelpKey : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace Game
