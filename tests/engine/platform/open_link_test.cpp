// The open-link service: what it lets through to the system, what it refuses, and what the
// refusal writes to the log.

#include "engine/platform/open_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/folders.h"
#include "engine/io/temp_folder.h"
#include "tests/engine/io/log_capture.h"

namespace eng {
namespace {

class OpenLinkTest : public ::testing::Test {
 protected:
  // The static_cast is unchecked: after Install({}) the opener in place must be a
  // RecordingLinkOpener, or reads through recorder are undefined.
  void SetUp() override { recorder = static_cast<RecordingLinkOpener*>(&OpenLink::Install({})); }
  void TearDown() override { OpenLink::Install({}); }

  RecordingLinkOpener* recorder = nullptr;
};

struct LinkCase {
  const char* address;
  bool opens;
  const char* logged;  ///< the one line a refusal writes; "" when it opens
};

TEST_F(OpenLinkTest, OnlyWebAddressesGoOut) {
  // There are three kinds of refusal: another scheme, which the log names; no scheme at all, as
  // with a leading //; and https with a bad shape, such as no //, an empty host, a space or a line
  // break. The whole log line is compared, so the token in the mailto case would show if it were
  // logged.
  const LinkCase cases[] = {
      {"http://tinderloft.example/", true, ""},
      {"https://tinderloft.example/page?id=1", true, ""},
      {"HTTPS://TINDERLOFT.EXAMPLE/", true, ""},
      {"file:///etc/passwd", false,
       "open link: refused to open a non-http(s) address (scheme \"file\")"},
      {"javascript:alert(1)", false,
       "open link: refused to open a non-http(s) address (scheme \"javascript\")"},
      {"mailto:someone@tinderloft.example?subject=token-1234", false,
       "open link: refused to open a non-http(s) address (scheme \"mailto\")"},
      {"", false, "open link: refused to open a non-http(s) address (no scheme)"},
      {"tinderloft.example/page", false,
       "open link: refused to open a non-http(s) address (no scheme)"},
      {"//tinderloft.example/page", false,
       "open link: refused to open a non-http(s) address (no scheme)"},
      {"https:tinderloft.example", false, "open link: refused a malformed https address"},
      {"https:///etc/passwd", false, "open link: refused a malformed https address"},
      {"https://tinderloft.example/a b", false, "open link: refused a malformed https address"},
      {"https://tinderloft.example/\n--flag", false,
       "open link: refused a malformed https address"},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.address);
    LogCapture log;
    // The recorder keeps its list through the loop, so each case is measured against the count
    // before it; LogCapture is new for each case.
    size_t before = recorder->opened().size();
    EXPECT_EQ(OpenLink::OpenURL(c.address), c.opens);
    if (c.opens) {
      ASSERT_EQ(recorder->opened().size(), before + 1);
      // The address goes out exactly as given, upper case included.
      EXPECT_EQ(recorder->opened().back(), c.address);
      EXPECT_TRUE(log.Lines().empty());
    } else {
      EXPECT_EQ(recorder->opened().size(), before);
      EXPECT_EQ(log.Lines(), std::vector<std::string>{c.logged});
    }
  }
}

TEST_F(OpenLinkTest, RefusalNeverLogsTheAddress) {
  LogCapture log;
  std::string longScheme(40, 'x');
  // Forty letters form a well-shaped scheme that is not http(s), so the refusal has a scheme to
  // name, but it must shorten it and leave out the part after the colon.
  EXPECT_FALSE(OpenLink::OpenURL(longScheme + ":secret-token-5678"));
  ASSERT_EQ(log.Lines().size(), 1u);
  std::string line = log.Lines()[0];
  EXPECT_EQ(line.find("secret-token-5678"), std::string::npos) << line;
  EXPECT_EQ(line.find(longScheme), std::string::npos) << "a long scheme is cut: " << line;
}

TEST_F(OpenLinkTest, FolderOnlyInsideTheTemporaryFolder) {
  TempFolder data;
  Folders::Configure(data.path());
  const std::string& temporary = Folders::Temporary();
  std::filesystem::create_directories(temporary + "/pictures of mine");
  LogCapture log;

  EXPECT_TRUE(OpenLink::OpenFolder(temporary));
  EXPECT_TRUE(OpenLink::OpenFolder(temporary + "/pictures of mine"));
  ASSERT_EQ(recorder->opened().size(), 2u);
  // The opened address holds the resolved path, so links in the temporary folder's own path must
  // be resolved here too before comparing.
  std::string canonical = std::filesystem::canonical(temporary).string();
  EXPECT_EQ(recorder->opened()[0], "file://" + canonical);
  EXPECT_EQ(recorder->opened()[1], "file://" + canonical + "/pictures%20of%20mine");

  // Outside it, climbing out of it, or not there at all: refused, nothing opened.
  EXPECT_FALSE(OpenLink::OpenFolder(data.path()));
  // This still begins with the temporary folder's text but resolves to its parent, so comparing
  // raw path prefixes would let it through.
  EXPECT_FALSE(OpenLink::OpenFolder(temporary + "/../"));
  EXPECT_FALSE(OpenLink::OpenFolder("/etc"));
  EXPECT_FALSE(OpenLink::OpenFolder(""));
  EXPECT_FALSE(OpenLink::OpenFolder(temporary + "/missing"));
  EXPECT_EQ(recorder->opened().size(), 2u);
  // Five refusals above, one line each; the two folders that opened wrote nothing.
  EXPECT_EQ(log.Lines().size(), 5u);
  // Folders is static state, so the setting is undone for the tests that follow.
  Folders::Configure("");
}

TEST_F(OpenLinkTest, SchemeIsReadCaseBlind) {
  EXPECT_EQ(OpenLink::SchemeOf("HTTPS://x"), "https");
  EXPECT_EQ(OpenLink::SchemeOf("Mailto:x"), "mailto");
  EXPECT_EQ(OpenLink::SchemeOf("git+ssh://x"), "git+ssh");
  // A scheme starts with a letter and ends at a colon; where either is lacking the result is an
  // empty string.
  EXPECT_EQ(OpenLink::SchemeOf("1http://x"), "");
  EXPECT_EQ(OpenLink::SchemeOf("no colon"), "");
}

}  // namespace
}  // namespace eng
