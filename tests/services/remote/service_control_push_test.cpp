// Push messaging at start: the device subscribes to the topic, messages only write their lines,
// and every registration token (the first and each refreshed one) reaches the attribution client
// and the settings store on the main thread, never the log.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/service_backends.h"
#include "engine/io/folders.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/io/temp_folder.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "services/bridge/bridge.h"
#include "services/remote/service_control.h"
#include "tests/engine/io/log_capture.h"

namespace {

using Json = nlohmann::json;

// Writes one line to the push client's socket, as the developer's tool does.
bool SendToSocket(const std::string& path, const std::string& line) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The length is one more than the path's, so the terminating zero is copied too; the path has to
  // fit sun_path together with it.
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  const std::string text = line + "\n";
  // The && skips the write when the connection failed, and a write that takes fewer bytes than the
  // whole line counts as a failure, so true means the entire line was handed over.
  sent = sent && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return sent;
}

class ServiceControlPushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = eng::Resources::Root();
    eng::Resources::SetRoot(content_.path());
    eng::Folders::Configure(data_.path());
    ASSERT_TRUE(eng::Prefs::Open(data_.File("settings.db")));
    eng::Services::Install(app::LocalServices());
  }
  void TearDown() override {
    scene_.reset();
    eng::Services::Install(nullptr);
    eng::Prefs::Close();
    eng::Resources::SetRoot(savedRoot_);
    eng::Folders::Configure("");
  }
  void Start(const std::string& socket, const std::string& topic = "com.example.game") {
    std::ofstream(content_.File("services.json"))
        << R"({"pushTopic": ")" << topic << R"(", "pushSocket": ")" << socket << "\"}";
    scene_ = std::make_unique<eng::Scene>();
    scene_->CreateObject("Bridge")->AddComponent<Bridge>();
    scene_->CreateObject("ServiceControl")->AddComponent<ServiceControl>();
  }
  // Plays frames (with real time passing for the client's thread) until done() holds.
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) {
      scene_->Frame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  bool Logged(const std::string& line) const { return LoggedCount(line) > 0; }
  long LoggedCount(const std::string& line) const {
    auto lines = log_.Lines();
    return std::count(lines.begin(), lines.end(), line);
  }
  std::vector<std::string> PushTokensRecorded() {
    std::vector<std::string> out;
    std::ifstream in(Bridge::AnalyticsFile());
    for (std::string line; std::getline(in, line);) {
      Json j = Json::parse(line);
      if (j["kind"] == "pushToken") out.push_back(j["token"]);
    }
    return out;
  }

  // Members are destroyed in reverse order, so the folders outlast the log capture and the scene.
  eng::TempFolder content_;
  eng::TempFolder data_;
  std::string savedRoot_;
  LogCapture log_;
  std::unique_ptr<eng::Scene> scene_;
};

TEST_F(ServiceControlPushTest, TheTokenReachesAttributionAndIsKeptButNeverLogged) {
  Start("push.sock");
  ASSERT_TRUE(RunUntil([&] { return PushTokensRecorded().size() == 1; }));
  const std::string first = PushTokensRecorded()[0];
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(eng::Prefs::GetString(ServiceControl::kPushTokenKey), first);
  for (const char* line : {"SubscribeAsync completed", "push messaging initialised",
                           "RequestPermissionAsync completed", "GET TOKEN ASYNC "}) {
    EXPECT_TRUE(Logged(line)) << line;
  }
  EXPECT_EQ(ServiceControl::Instance()->dependencyStatus, eng::DependencyStatus::Available);

  // A refreshed token reaches attribution again.
  ASSERT_TRUE(SendToSocket(data_.File("push.sock"), R"({"token": "refreshed-token-0042"})"));
  ASSERT_TRUE(RunUntil([&] { return PushTokensRecorded().size() == 2; }));
  EXPECT_EQ(PushTokensRecorded()[1], "refreshed-token-0042");
  EXPECT_EQ(eng::Prefs::GetString(ServiceControl::kPushTokenKey), "refreshed-token-0042");
  EXPECT_TRUE(Logged("Received Registration Token: "));
  for (const std::string& line : log_.Lines()) {
    EXPECT_EQ(line.find(first), std::string::npos) << line;
    EXPECT_EQ(line.find("refreshed-token-0042"), std::string::npos) << line;
  }

  // The next run keeps the token it was given, and hands it over again without a new line in
  // the record.
  scene_.reset();
  Start("push.sock");
  ASSERT_TRUE(RunUntil([&] { return LoggedCount("GET TOKEN ASYNC ") == 2; }));
  scene_->Frame(1.0f / 60);
  EXPECT_EQ(PushTokensRecorded(), (std::vector<std::string>{first, "refreshed-token-0042"}));
  EXPECT_EQ(eng::Prefs::GetString(ServiceControl::kPushTokenKey), "refreshed-token-0042");
}

TEST_F(ServiceControlPushTest, AMessageOnlyWritesItsLines) {
  Start("push.sock");
  ASSERT_TRUE(RunUntil([&] { return Logged("push messaging initialised"); }));
  const Json message = Json::parse(R"({"message": {"from": "/topics/news",
      "notification": {"title": "Hi", "body": "New levels"}, "link": "https://maker.example/news",
      "data": {"level": "12", "colour": "red"}}})");
  // dump() without an indent puts the whole message on one line, as the newline that ends it on
  // the socket requires.
  ASSERT_TRUE(SendToSocket(data_.File("push.sock"), message.dump()));
  ASSERT_TRUE(RunUntil([&] { return Logged("  colour: red"); }));
  auto lines = log_.Lines();
  auto first = std::find(lines.begin(), lines.end(), "Received a new message");
  ASSERT_NE(first, lines.end());
  // The data lines are expected in key order, "colour" before "level", although the text above
  // names level first: the JSON library keeps object keys sorted.
  EXPECT_EQ(std::vector<std::string>(first, first + 8),
            (std::vector<std::string>{"Received a new message", "title: Hi", "body: New levels",
                                      "from: /topics/news", "link: https://maker.example/news",
                                      "data:", "  colour: red", "  level: 12"}));
}

// Every text of a message is the sender's: it reaches the log escaped and cut short, and an
// address without its credentials, so no message forges a line or fills the log.
TEST_F(ServiceControlPushTest, AMessagesTextsCannotForgeALine) {
  Start("push.sock");
  ASSERT_TRUE(RunUntil([&] { return Logged("push messaging initialised"); }));
  Json message;
  message["message"]["notification"]["title"] = "Hi\n[error] forged";
  message["message"]["notification"]["body"] = std::string("cut\0here", 8);
  message["message"]["from"] = std::string(3000, 'f');
  message["message"]["link"] = "https://user:secret@maker.example/news\r\n";
  message["message"]["data"]["key\tname"] = "value\x1b[31m";
  ASSERT_TRUE(SendToSocket(data_.File("push.sock"), message.dump()));
  ASSERT_TRUE(RunUntil([&] { return Logged("data:"); }));
  scene_->Frame(1.0f / 60);
  auto lines = log_.Lines();
  auto first = std::find(lines.begin(), lines.end(), "Received a new message");
  ASSERT_NE(first, lines.end());
  ASSERT_GE(lines.end() - first, 7);
  EXPECT_EQ(
      std::vector<std::string>(first, first + 7),
      (std::vector<std::string>{
          "Received a new message", "title: Hi\\n[error] forged", "body: cut\\x00here",
          "from: " + std::string(200, 'f') + "... (2800 more bytes)",
          "link: https://***@maker.example/news\\r\\n", "data:", "  key\\tname: value\\x1b[31m"}));
}

// A failed subscription is only logged, with its inner error; the token request goes on.
TEST_F(ServiceControlPushTest, AFailedSubscriptionIsLoggedAndTheTokenStillComes) {
  Start("push.sock", "not a topic!");
  ASSERT_TRUE(RunUntil([&] { return PushTokensRecorded().size() == 1; }));
  auto lines = log_.Lines();
  auto failed = std::find(lines.begin(), lines.end(), "SubscribeAsync encounted an error.");
  ASSERT_NE(failed, lines.end());
  // The inner error has to be the very next line, so the test makes sure there is one before
  // reading failed[1].
  ASSERT_NE(failed + 1, lines.end());
  EXPECT_EQ(failed[1], "Error.InvalidTopic: the topic name is not valid");
}

TEST_F(ServiceControlPushTest, AClientThatCannotWorkLeavesPushOffWithOneErrorLine) {
  Start("");
  ASSERT_TRUE(RunUntil([&] { return !log_.Errors().empty(); }));
  // The whole list is compared, so a second error line would fail the test as well.
  EXPECT_EQ(log_.Errors(),
            std::vector<std::string>{"push messaging is off for this run: the client is "
                                     "UnavailableMissing"});
  EXPECT_FALSE(Logged("push messaging initialised"));
  EXPECT_TRUE(Logged("Fetching data...")) << "remote configuration is fetched all the same";
}

}  // namespace
