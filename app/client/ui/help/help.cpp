#include "client/ui/help/help.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

constexpr char kSection[] = "FHelp";

// The help window once it has been opened, owned by the window it was last
// opened over; null before, and after that owner has gone.
QPointer<THelpWindow>& HelpWindow() {
  static QPointer<THelpWindow> window;
  return window;
}

// The help file of the language in use.
std::string HelpFilePath() {
  if (!HelpFile.IsBlank()) return HelpFile.c_str();
  return std::string(LangPath.c_str()) + "/ORVANE.HLP";
}

// A modal window blocks every window but its own: while one is shown the help
// window is made its own, and given back to the window below it when the
// modal one is hidden, so that it stays open and can be used all the while.
class THostWatch : public QObject {
 public:
  using QObject::QObject;
  void Follow(QWidget* host) {
    if (m_Host == host) return;
    if (m_Host != nullptr) m_Host->removeEventFilter(this);
    m_Host = host;
    if (host != nullptr) host->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_Host && event->type() == QEvent::Hide && HelpWindow() != nullptr &&
        HelpWindow()->parentWidget() == m_Host) {
      QWidget* below = m_Host->parentWidget() != nullptr ? m_Host->parentWidget()->window() : nullptr;
      Follow(nullptr);
      if (below != nullptr) MoveTo(below);
    }
    return false;
  }

 public:
  static void MoveTo(QWidget* host) {
    THelpWindow* help = HelpWindow();
    if (help->parentWidget() == host) return;
    const bool shown = help->isVisible();
    const QRect place = help->geometry();
    help->setParent(host, help->windowFlags());
    help->setGeometry(place);
    if (shown) help->show();
  }

 private:
  QPointer<QWidget> m_Host;
};

THostWatch& HostWatch() {
  static auto* watch = new THostWatch;
  return *watch;
}

}  // namespace

THelpWindow::THelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName(kSection);
  resize(600, 520);
  bnContents = new QPushButton(this);
  bnContents->setObjectName("bnContents");
  bnBack = new QPushButton(this);
  bnBack->setObjectName("bnBack");
  bnClose = new QPushButton(this);
  bnClose->setObjectName("bnClose");
  vText = new QTextBrowser(this);
  vText->setObjectName("vText");
  vText->setOpenLinks(false);
  vText->setOpenExternalLinks(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bnContents);
  buttons->addWidget(bnBack);
  buttons->addStretch(1);
  buttons->addWidget(bnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(vText, 1);
  connect(bnContents, &QPushButton::clicked, this, [this] { ShowTopic(kHelpContents); });
  connect(bnBack, &QPushButton::clicked, this, [this] { GoBack(); });
  connect(bnClose, &QPushButton::clicked, this, [this] { close(); });
  // A link names another topic by its number; anything else is not followed.
  connect(vText, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    const int topic = HelpLinkTopic(url.toString());
    if (topic != 0) ShowTopic(topic);
  });
  LoadTexts();
}

void THelpWindow::LoadTexts() {
  m_Caption = Platform::ControlText(kSection, "Caption");
  m_NoTopic = Platform::ControlText(kSection, "vNoTopic");
  for (QPushButton* b : {bnContents, bnBack, bnClose})
    b->setText(Platform::ControlText(kSection, b->objectName().toUtf8().constData()));
}

bool THelpWindow::Open(const std::string& path, int topic) {
  LoadTexts();
  m_File.Load(path);
  m_History.clear();
  m_Current = 0;
  if (m_File.Empty()) return false;
  Display(topic);
  return true;
}

void THelpWindow::ShowTopic(int topic) {
  if (m_File.Empty()) return;
  if (m_Current != 0 && topic != m_Current) m_History.push_back(m_Current);
  Display(topic);
}

void THelpWindow::GoBack() {
  if (m_History.empty()) return;
  const int topic = m_History.back();
  m_History.pop_back();
  Display(topic);
}

void THelpWindow::Display(int topic) {
  const THelpTopic* shown = m_File.Topic(topic);
  QString note;
  if (shown == nullptr) {
    // A subject the file does not cover: the contents, or else the first topic.
    note = "<p><i>" + m_NoTopic.toHtmlEscaped() + "</i></p>";
    shown = m_File.Topic(kHelpContents);
    if (shown == nullptr) shown = m_File.Topic(m_File.Numbers().front());
  }
  m_Current = shown->Number;
  setWindowTitle(m_Caption.isEmpty() ? shown->Title : m_Caption + " - " + shown->Title);
  vText->setHtml(note + "<h2>" + shown->Title.toHtmlEscaped() + "</h2>\n" + shown->Body);
  bnBack->setEnabled(!m_History.empty());
  bnContents->setEnabled(m_Current != kHelpContents && m_File.Topic(kHelpContents) != nullptr);
}

void THelpWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

void ShowHelp(QWidget* owner, int topic) {
  // While a modal window is shown the help window must be its own to be used.
  QWidget* host = QApplication::activeModalWidget();
  if (host == nullptr && owner != nullptr) host = owner->window();
  QPointer<THelpWindow>& window = HelpWindow();
  if (window == nullptr) window = new THelpWindow(host);
  if (host != nullptr) {
    THostWatch::MoveTo(host);
    HostWatch().Follow(host->isModal() ? host : nullptr);
  }
  if (!window->Open(HelpFilePath(), topic)) {
    window->hide();
    Platform::TellPlayer(owner, Platform::ToQString(lblCommonF[0].c_str()), Platform::ControlText("FAbout", "vNoHelp"));
    return;
  }
  window->show();
  window->raise();
  window->activateWindow();
}

int HelpContextOf(const QWidget* control) {
  for (const QWidget* w = control; w != nullptr; w = w->parentWidget()) {
    const int topic = w->property("HelpContext").toInt();
    if (topic > 0) return topic;
    if (w->isWindow()) break;
  }
  return 0;
}

bool THelpKey::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
  auto* control = static_cast<QWidget*>(watched);
  const int topic = HelpContextOf(control);
  if (topic == 0) return false;
  if (!key->isAutoRepeat()) ShowHelp(control, topic);
  return true;
}

}  // namespace Game
