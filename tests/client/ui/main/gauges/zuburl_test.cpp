/*
 * Checks how TzubUrl maps its show commands to numbers and which addresses Connect hands to the
 * desktop. No real browser is started for the addresses expected to open: the tests register
 * QObject receivers with QDesktopServices, and each receiver keeps the QUrls it is given. An
 * address that is turned down must surface as a std::runtime_error with a fixed text. Handler
 * registrations are process-wide, so each test that adds them also removes them.
 */
#include "client/ui/main/gauges/zuburl.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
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
  // QDesktopServices calls this by name through the meta-object, so it must stay a slot and match
  // the string "Open" given at registration.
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
  // Declared after browser and so destroyed before it: the handler is gone before its receiver,
  // even when the ASSERT below returns early.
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
      // Reached only if Connect returned normally, which is the failure here.
      ADD_FAILURE() << url;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Couldn't launch default browser") << url;
    }
  }
}

// Only a web page's address goes to the desktop; whatever else the desktop
// has an opener for (a local file, a share, mail, a script, a program's own
// scheme) stays here and is reported.
TEST_F(UrlLauncher, OnlyWebPagesReachTheDesktop) {
  const char* const schemes[] = {"http", "https", "file", "ftp", "mailto", "smb", "javascript", "orvane-x"};
  std::map<std::string, std::unique_ptr<TBrowser>> openers;
  for (const char* scheme : schemes) {
    openers[scheme] = std::make_unique<TBrowser>();
    QDesktopServices::setUrlHandler(scheme, openers[scheme].get(), "Open");
  }
  struct TUnset {
    const char* const* schemes;
    ~TUnset() {
      // The pointer carries no array length, so the 8 must equal the number of entries in schemes.
      for (int i = 0; i < 8; ++i) QDesktopServices::unsetUrlHandler(schemes[i]);
    }
  } unset{schemes};
  const struct {
    const char* url;
    const char* opened;  // the scheme whose opener gets it; null: none
  } cases[] = {
      {"http://example.org/page", "http"}, {"HTTPS://example.org/page", "https"},   {"file:///etc/passwd", nullptr},
      {"ftp://example.org/file", nullptr}, {"mailto:someone@example.org", nullptr}, {"smb://host/share", nullptr},
      {"javascript:alert(1)", nullptr},    {"orvane-x://example.org/", nullptr},    {"http:no-host", nullptr},
  };
  // "http:no-host" expects null although http has an opener: the scheme alone is not enough.
  // "HTTPS:" must reach the opener registered in lower case.
  for (const auto& c : cases) {
    // The openers are shared by all cases, so earlier deliveries would spoil the counts below.
    for (auto& [scheme, opener] : openers) opener->Opened.clear();
    TzubUrl link;
    link.Url = c.url;
    bool refused = false;
    try {
      link.Connect();
    } catch (const std::runtime_error& e) {
      refused = true;
      EXPECT_STREQ(e.what(), "Couldn't launch default browser") << c.url;
    }
    // Works both ways: a refused web page fails, and so does a silently ignored foreign scheme.
    EXPECT_EQ(refused, c.opened == nullptr) << c.url;
    for (auto& [scheme, opener] : openers)
      EXPECT_EQ(opener->Opened.size(), c.opened != nullptr && scheme == c.opened ? 1u : 0u) << c.url << " " << scheme;
  }
}

}  // namespace

#include "zuburl_test.moc"
