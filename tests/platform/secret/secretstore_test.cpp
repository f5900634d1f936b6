/*
 * Seals secrets into printable text with a key kept in a file, opens them again, and checks what
 * happens when the value, the key file or its folder is not as it should be. The fixture points
 * XDG_CONFIG_HOME at a temporary folder, so the key made by the first ProtectSecret lands there
 * and not in the user's own configuration. Tests that spoil the key seal a value first, since that
 * creates the file they change. Failures are read from the returned state, the emptied output text
 * and the captured reports.
 */
#include "platform/secret/secretstore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "support/platformreports.h"
#include "support/tempdir.h"

namespace {

using Platform::StoredSecret;

// Secrets are compared without printing them: a failing check shows no secret.
class SecretStore : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // An unset variable and an empty one are different, so the flag is kept beside the text and
    // TearDown can restore either.
    m_HadXdg = xdg != nullptr;
    if (m_HadXdg) m_SavedXdg = xdg;
    setenv("XDG_CONFIG_HOME", m_Dir.Path().c_str(), 1);
  }
  void TearDown() override {
    if (m_HadXdg) setenv("XDG_CONFIG_HOME", m_SavedXdg.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
  std::string KeyPath() const { return m_Dir.Path() + "/orvane/secret.key"; }

  // GoogleTest builds a new fixture object for each test, so no key or report carries over from
  // one test to the next.
  TestSupport::TempDir m_Dir;
  TestSupport::CapturedPlatformReports m_Reports;

 private:
  bool m_HadXdg = false;
  std::string m_SavedXdg;
};

// Permission bits of a file, or 0 when stat fails, which matches none of the modes expected here.
// Links are followed.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST_F(SecretStore, ProtectedValuesAreTextThatOpensAgain) {
  const std::string secret = "XK27PQ9Z";
  std::string first, second;
  ASSERT_TRUE(Platform::ProtectSecret(secret, first));
  ASSERT_TRUE(Platform::ProtectSecret(secret, second));
  EXPECT_EQ(Platform::SecretKeyPath(), KeyPath());
  EXPECT_EQ(ModeOf(KeyPath()), 0600u);
  EXPECT_EQ(ModeOf(m_Dir.Path() + "/orvane"), 0700u);

  EXPECT_EQ(first.rfind("OVS1:", 0), 0u);
  EXPECT_TRUE(Platform::IsProtectedSecret(first));
  EXPECT_TRUE(first.find(secret) == std::string::npos);
  EXPECT_NE(first, second);  // a fresh nonce each time
  // Letters, digits, '-' and '_' after the prefix with its ':'; there is no '=' padding.
  for (char c : first) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':');

  // Filled beforehand, so that a call which left its output untouched would be noticed.
  std::string opened = "left over";
  EXPECT_EQ(Platform::UnprotectSecret(first, opened), StoredSecret::Protected);
  EXPECT_TRUE(opened == secret);
  EXPECT_EQ(Platform::UnprotectSecret(second, opened), StoredSecret::Protected);
  EXPECT_TRUE(opened == secret);
  // An empty secret round-trips too.
  ASSERT_TRUE(Platform::ProtectSecret("", first));
  EXPECT_EQ(Platform::UnprotectSecret(first, opened), StoredSecret::Protected);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(m_Reports.All().empty());
}

TEST_F(SecretStore, ClearValuesOfOlderFilesAreReadAsTheyAre) {
  std::string opened;
  // A value without the prefix is handed back unchanged and marked Clear, which lets the caller
  // tell it from a sealed one.
  EXPECT_EQ(Platform::UnprotectSecret("SECRET12", opened), StoredSecret::Clear);
  EXPECT_TRUE(opened == "SECRET12");
  EXPECT_EQ(Platform::UnprotectSecret("", opened), StoredSecret::Empty);
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(Platform::IsProtectedSecret("SECRET12"));
}

TEST_F(SecretStore, AnotherKeyOrADamagedValueReadsAsEmptyAndIsReportedOnce) {
  const std::string secret = "MYPASS01";
  std::string sealed;
  ASSERT_TRUE(Platform::ProtectSecret(secret, sealed));
  // Another user's key in its place.
  ASSERT_EQ(unlink(KeyPath().c_str()), 0);
  // The length and, after the chmod, the mode are those of a good key, so only its content can
  // make the value unreadable.
  ASSERT_TRUE(TestSupport::WriteFileBytes(KeyPath(), std::string(32, '\x5A')));
  ASSERT_EQ(chmod(KeyPath().c_str(), 0600), 0);
  std::string opened = "x";
  EXPECT_EQ(Platform::UnprotectSecret(sealed, opened), StoredSecret::Unreadable);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(Platform::UnprotectSecret(sealed, opened), StoredSecret::Unreadable);
  // Two failed reads, one report: the repeat stays silent.
  EXPECT_EQ(m_Reports.All().size(), 1u);

  std::string damaged = sealed;
  // The replacement must differ from what is there: an 'A' becomes 'B', anything else becomes 'A'.
  damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
  // Besides the changed value: the prefix alone, characters outside the alphabet, and a body too
  // short to hold a sealed secret.
  for (const std::string& bad : {damaged, std::string("OVS1:"), std::string("OVS1:!!!!"), std::string("OVS1:QUJD")}) {
    EXPECT_EQ(Platform::UnprotectSecret(bad, opened), StoredSecret::Unreadable);
    EXPECT_TRUE(opened.empty());
  }
  for (const std::string& report : m_Reports.All()) EXPECT_TRUE(report.find(secret) == std::string::npos);
}

TEST_F(SecretStore, KeyFilesOthersCouldReadOrReplaceAreRefused) {
  std::string sealed;
  ASSERT_TRUE(Platform::ProtectSecret("PW", sealed));
  // The good key's bytes, from which each round of the loop restores the file.
  const std::string saved = TestSupport::ReadFileBytes(KeyPath());
  struct Case {
    const char* name;
    void (*spoil)(const std::string& key, const std::string& bytes);
  };
  const Case cases[] = {
      {"readable by the group", [](const std::string& k, const std::string&) { chmod(k.c_str(), 0640); }},
      {"readable by everybody", [](const std::string& k, const std::string&) { chmod(k.c_str(), 0604); }},
      {"too short",
       [](const std::string& k, const std::string& b) { TestSupport::WriteFileBytes(k, b.substr(0, 16)); }},
      {"a link to another file",
       [](const std::string& k, const std::string& b) {
         // The target has the right bytes and mode 0600, so the refusal can only be due to the
         // link.
         const std::string other = k + ".other";
         TestSupport::WriteFileBytes(other, b);
         chmod(other.c_str(), 0600);
         unlink(k.c_str());
         symlink(other.c_str(), k.c_str());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil(KeyPath(), saved);
    // Cleared after the spoiling, so that the mention of the key path below belongs to this case.
    m_Reports.Clear();
    std::string text = "x";
    // A refused key must not be replaced by a new one without notice: sealing fails and the output
    // is emptied.
    EXPECT_FALSE(Platform::ProtectSecret("PW", text));
    EXPECT_TRUE(text.empty());
    std::string opened = "x";
    EXPECT_EQ(Platform::UnprotectSecret(sealed, opened), StoredSecret::Unreadable);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(m_Reports.Mentions(KeyPath()));
    // Put the good key back for the next case.
    unlink(KeyPath().c_str());
    // The path has to be unlinked first, as writing through the link of the last case would only
    // change its target. The new file's mode depends on the umask, hence the chmod.
    ASSERT_TRUE(TestSupport::WriteFileBytes(KeyPath(), saved));
    ASSERT_EQ(chmod(KeyPath().c_str(), 0600), 0);
  }
  // A folder others can enter is refused as well.
  ASSERT_EQ(chmod((m_Dir.Path() + "/orvane").c_str(), 0755), 0);
  // The key file is good again at this point, so the folder's mode 0755 alone causes the refusal.
  std::string text;
  EXPECT_FALSE(Platform::ProtectSecret("PW", text));
}

}  // namespace

// A text that held a secret is overwritten in the whole of its buffer: also
// what a shorter value assigned since left behind its end.
TEST(SecretWipe, TheWholeBufferOfATextIsOverwritten) {
  // Forty letters do not fit the small buffer inside common std::string implementations, so the
  // text lives on the heap.
  std::string secret(40, 'S');
  secret.assign("short");  // the 40 letters stay in the buffer behind it
  // Taken before the wipe, to show afterwards that the same memory was overwritten and not
  // exchanged for another buffer.
  const char* buffer = secret.data();
  const size_t capacity = secret.capacity();
  ASSERT_GE(capacity, 40u);
  Platform::WipeSecret(secret);
  EXPECT_TRUE(secret.empty());
  ASSERT_EQ(secret.data(), buffer);  // the same buffer, still the text's
  EXPECT_EQ(std::string(buffer, capacity), std::string(capacity, '\0'));
}
