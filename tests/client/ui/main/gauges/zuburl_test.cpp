#include "client/ui/main/gauges/zuburl.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <stdexcept>
#include <vector>

#include "support/qtapp.h"

namespace {

using Game::TzubUrl;

class UrlLauncher : public TestSupport::QtAppTest {};

// Stands in for the desktop's browser: it gets what the launcher opens.
class TBrowser : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> Opened;
 public Q_SLOTS:
  void Open(const QUrl& url) { Opened.push_back(url); }
};

TEST_F(UrlLauncher, ShowCodesFollowTheirChoices) {
  const std::pair<Game::TUrlShowCmd, int> cases[] = {
      {Game::ssHide, 0},          {Game::ssMaximize, 3},       {Game::ssMinimize, 6},
      {Game::ssRestore, 9},       {Game::ssShow, 5},           {Game::ssShowDefault, 10},
      {Game::ssShowMaximized, 3}, {Game::ssShowMinimized, 2},  {Game::ssShowMinNoActivate, 7},
      {Game::ssShowNA, 8},        {Game::ssShowNoActivate, 4}, {Game::ssShowNormal, 1}};
  for (const auto& [command, code] : cases) EXPECT_EQ(Game::UrlShowCode(command), code) << int(command);
  EXPECT_EQ(TzubUrl().UrlShowCommand, Game::ssShowDefault);
}

TEST_F(UrlLauncher, TheAddressReachesTheBrowserWholeAndAlone) {
  TBrowser browser;
  QDesktopServices::setUrlHandler("https", &browser, "Open");
  struct TUnset {
    ~TUnset() { QDesktopServices::unsetUrlHandler("https"); }
  } unset;
  TzubUrl link;
  // A text that a shell would split or run stays one address.
  link.Url = "https://example.org/a%20b?x=1&y=$(id);rm";
  link.Connect();
  ASSERT_EQ(browser.Opened.size(), 1u);
  EXPECT_EQ(browser.Opened[0].host(), "example.org");
  EXPECT_EQ(browser.Opened[0].query(QUrl::FullyDecoded), "x=1&y=$(id);rm");
}

TEST_F(UrlLauncher, WhatCannotBeOpenedIsReported) {
  for (const char* url : {"", "no address", "orvane-nothing-opens-this:here"}) {
    TzubUrl link;
    link.Url = url;
    try {
      link.Connect();
      ADD_FAILURE() << url;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Couldn't launch default browser") << url;
    }
  }
}

}  // namespace

#include "zuburl_test.moc"
