// The bridge's outside links: addresses come from the links file and go out through the
// open-link service; a missing or broken file leaves the links unavailable after one line.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"
#include "engine/platform/open_link.h"
#include "engine/scene/scene.h"
#include "services/bridge/bridge.h"
#include "services/bridge/outside_links.h"
#include "tests/engine/io/log_capture.h"

namespace {

// Points the resource root at an empty temporary folder, so that a test decides what the links
// file holds, and replaces the link opener with one that only records. A test must write the file
// before it makes the Bridge, because the links are read when the component is added.
class OutsideLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot = eng::Resources::Root();
    eng::Resources::SetRoot(folder.path());
    // The cast holds only because installing an empty opener puts a RecordingLinkOpener in place.
    // The pointer is not owned and goes stale once teardown installs another.
    recorder = static_cast<eng::RecordingLinkOpener*>(&eng::OpenLink::Install({}));
  }
  void TearDown() override {
    eng::Resources::SetRoot(savedRoot);
    eng::OpenLink::Install({});
  }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before a
  // Bridge reads it.
  void WriteLinks(const std::string& text) { std::ofstream(folder.File("links.json")) << text; }
  Bridge* MakeBridge() { return scene.CreateObject("Bridge")->AddComponent<Bridge>(); }

  eng::TempFolder folder;
  std::string savedRoot;
  eng::RecordingLinkOpener* recorder = nullptr;
  eng::Scene scene;
};

TEST_F(OutsideLinksTest, EachOperationOpensItsOwnAddress) {
  WriteLinks(R"({"storePage": "https://store.example/details?id=game",
                 "instagram": "https://insta.example/maker", "facebook": "https://fb.example/maker",
                 "youtube": "https://yt.example/maker/videos", "twitter": "https://tw.example/maker",
                 "moreGame": "https://maker.example/privacy"})");
  LogCapture log;
  Bridge* bridge = MakeBridge();
  bridge->OpenRate();
  bridge->OpenInstagram();
  bridge->Facebook();
  bridge->Youtube();
  bridge->Twitter();
  bridge->MoreGame();
  // The addresses are recorded in call order, so a mix-up between two operations shows as a wrong
  // place in the list.
  EXPECT_EQ(recorder->opened(),
            (std::vector<std::string>{"https://store.example/details?id=game",
                                      "https://insta.example/maker", "https://fb.example/maker",
                                      "https://yt.example/maker/videos", "https://tw.example/maker",
                                      "https://maker.example/privacy"}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(OutsideLinksTest, UnusableFileLeavesTheLinksUnavailable) {
  struct Case {
    const char* text;  ///< null: no file
    const char* error;
  };
  // Beyond a missing file and broken JSON, this covers valid JSON of the wrong shape. Keys are
  // case-sensitive: "storepage" is unknown, not another spelling of "storePage".
  const Case cases[] = {
      {nullptr, "links.json: cannot read the file; the outside links are unavailable"},
      {"{\"storePage\": ", "links.json: parse error"},
      {"[\"https://store.example\"]", "links.json: expected an object of link addresses"},
      {"{\"storePage\": 12}", "links.json: storePage: expected an address as a string"},
      {"{\"storepage\": \"https://store.example\"}", "links.json: unknown key \"storepage\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(no file)");
    // Takes away the previous case's file. The result is ignored, as there may be none.
    std::remove(folder.File("links.json").c_str());
    if (c.text) WriteLinks(c.text);
    LogCapture log;
    // Each case needs a scene and a Bridge of its own, since the file is read when the component
    // is added.
    eng::Scene fresh;
    Bridge* bridge = fresh.CreateObject("Bridge")->AddComponent<Bridge>();
    ASSERT_EQ(log.Errors().size(), 1u);
    // Only a part of the message is compared, because details such as the parser's own text may
    // follow.
    EXPECT_NE(log.Errors()[0].find(c.error), std::string::npos) << log.Errors()[0];
    bridge->OpenRate();
    EXPECT_TRUE(recorder->opened().empty());
    EXPECT_EQ(log.Lines().back(), "OpenRate: no address is set");
  }
}

TEST_F(OutsideLinksTest, AStoredAddressThatIsNotWebIsRefused) {
  // Loading accepts this string; the refusal comes only when the link is opened. The one log line
  // names the scheme and leaves out the rest of the address.
  WriteLinks(R"({"storePage": "intent://details?id=game#Intent;scheme=market;end"})");
  LogCapture log;
  MakeBridge()->OpenRate();
  EXPECT_TRUE(recorder->opened().empty());
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{
                "open link: refused to open a non-http(s) address (scheme \"intent\")"});
}

// Not a fixture test: it loads from the resource root in force, where the shipped file is, instead
// of a temporary folder.
TEST(OutsideLinksContent, TheShippedFileHasEveryLinkAsAWebAddress) {
  LogCapture log;
  OutsideLinks links = LoadOutsideLinks();
  EXPECT_TRUE(log.Errors().empty());
  for (const std::string* address : {&links.storePage, &links.instagram, &links.facebook,
                                     &links.youtube, &links.twitter, &links.moreGame}) {
    EXPECT_TRUE(eng::OpenLink::IsWebAddress(*address)) << *address;
  }
}

}  // namespace
