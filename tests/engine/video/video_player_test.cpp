#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/video/av/av_video_decoder.h"

namespace eng {
namespace {

// 8 pictures at 8 a second, 16 by 16: the left half blue, the right half red.
constexpr const char* kTiny = "tests/engine/video/data/tiny.mp4";

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallAvVideoDecoder();
    Log::SetStderr(false);
    sink_ = Log::AddSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors_.push_back(line);
    });
    player_ = NewPlayer(kTiny);
  }
  void TearDown() override {
    Log::RemoveSink(sink_);
    Log::SetStderr(true);
    VideoDecoders::Install(nullptr);
  }
  /// A player that waits for its pictures as long as it takes, so counts of pictures follow
  /// the game clock alone.
  VideoPlayer* NewPlayer(const std::string& url) {
    VideoPlayer* player = scene_.CreateObject("Tv")->AddComponent<VideoPlayer>();
    player->url = url;
    player->pictureWaitSeconds = 5;
    player->firstPictureWaitSeconds = 5;
    return player;
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f) scene_.Frame(0.02f);
  }

  Scene scene_;
  VideoPlayer* player_ = nullptr;
  std::vector<std::string> errors_;
  int sink_ = 0;
};

TEST_F(VideoPlayerTest, PlayPutsTheFirstPictureInATextureOfTheVideosSize) {
  ASSERT_TRUE(player_->Play());
  auto texture = player_->texture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 16);
  EXPECT_EQ(texture->height(), 16);
  const Image& picture = texture->image();
  // Colours go through YUV and back: near, not equal.
  EXPECT_GT(picture.At(2, 8)[2], 200);
  // Channel 0 is red and channel 2 is blue; x = 2 lies in the blue left half, x = 13 in the red
  // right one.
  EXPECT_LT(picture.At(2, 8)[0], 60);
  EXPECT_GT(picture.At(13, 8)[0], 200);
  EXPECT_LT(picture.At(13, 8)[2], 60);
  EXPECT_EQ(picture.At(13, 8)[3], 255);
  EXPECT_EQ(player_->framesShown(), 1);
  EXPECT_NEAR(player_->length(), 1.0, 0.01);
  ASSERT_TRUE(player_->sprite());
  EXPECT_EQ(player_->sprite()->texture, texture);
}

TEST_F(VideoPlayerTest, PicturesFollowTheGameClock) {
  ASSERT_TRUE(player_->Play());
  const uint64_t version = player_->texture()->version();
  Run(0.52f);
  // Pictures due at 0, 0.125, 0.25, 0.375 and 0.5 s.
  EXPECT_EQ(player_->framesShown(), 5);
  EXPECT_GT(player_->texture()->version(), version);
  // With the game clock stopped, another second of frames must bring no new picture.
  scene_.clock().timeScale = 0;
  Run(1.0f);
  EXPECT_EQ(player_->framesShown(), 5);
}

// A decoder that answers only every other time it is asked, as the browser's answers come in
// their own time; the pictures it has are the real decoder's.
class SlowDecoder final : public VideoDecoder {
 public:
  bool Open(const std::string& file, const VideoLimits& limits, std::string& why) override {
    if (Wait()) return false;
    return real_->Open(file, limits, why);
  }
  bool Next(VideoFrame& frame, std::string& why) override {
    if (Wait()) return false;
    return real_->Next(frame, why);
  }
  bool Rewind(std::string& why) override { return real_->Rewind(why); }
  int width() const override { return real_->width(); }
  int height() const override { return real_->height(); }
  double length() const override { return real_->length(); }
  bool waiting() const override { return waiting_; }

 private:
  bool Wait() { return waiting_ = !waiting_; }
  std::unique_ptr<VideoDecoder> real_ = CreateAvVideoDecoder();
  bool waiting_ = false;
};

TEST_F(VideoPlayerTest, ADecoderThatIsNotReadyYetIsAskedAgainAndLosesNoPicture) {
  VideoDecoders::Install([] { return std::make_unique<SlowDecoder>(); });
  ASSERT_TRUE(player_->Play());
  ASSERT_TRUE(player_->texture());
  Run(1.52f);
  // The 8 pictures of the first round and 5 of the second, as from the real decoder.
  EXPECT_EQ(player_->framesShown(), 8 + 5);
  EXPECT_TRUE(player_->isPlaying());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(VideoPlayerTest, ALoopingVideoStartsAgainAndOneThatDoesNotStopsOnce) {
  int ends = 0;
  player_->loopPointReached = [&ends] { ++ends; };
  ASSERT_TRUE(player_->Play());
  Run(2.52f);
  EXPECT_TRUE(player_->isPlaying());
  EXPECT_EQ(ends, 0);
  // Two full passes of 8, then 0.52 s of the third, which shows the 5 pictures due at 0 to 0.5 s.
  EXPECT_EQ(player_->framesShown(), 8 + 8 + 5);

  player_->isLooping = false;
  // Playing again counts from zero, so the total below is 8 and not 29.
  ASSERT_TRUE(player_->Play());
  Run(2.5f);
  EXPECT_FALSE(player_->isPlaying());
  EXPECT_EQ(player_->framesShown(), 8);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(VideoPlayerTest, AFileThatCannotPlayIsOneLineAndNoPicture) {
  const std::string notVideo =
      (std::filesystem::temp_directory_path() / "tl_video_test_not_a_video.mp4").string();
  std::ofstream(notVideo) << "this is text, not a video";
  struct Case {
    std::string url;
    bool withDecoder;
  };
  const Case cases[] = {
      {"tests/engine/video/data/missing.mp4", true}, {notVideo, true}, {kTiny, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    errors_.clear();
    if (!c.withDecoder) VideoDecoders::Install(nullptr);
    VideoPlayer* player = NewPlayer(c.url);
    EXPECT_FALSE(player->Play());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->texture());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(c.url), std::string::npos);
    Run(0.1f);
    EXPECT_EQ(errors_.size(), 1u);
  }
  std::remove(notVideo.c_str());
}

std::string ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(VideoPlayerTest, PicturesAreScaledDownToTheBoxTheyShowIn) {
  // 64 by 32 pictures into a box of 16 by 16: 16 by 8, the shape kept. A box larger than the
  // video leaves it at its size.
  VideoPlayer* wide = NewPlayer("tests/engine/video/data/wide.mp4");
  wide->maxPictureWidth = 16;
  wide->maxPictureHeight = 16;
  ASSERT_TRUE(wide->Play());
  EXPECT_EQ(wide->texture()->width(), 16);
  EXPECT_EQ(wide->texture()->height(), 8);
  EXPECT_EQ(wide->texture()->image().width, 16);
  player_->maxPictureWidth = 200;
  ASSERT_TRUE(player_->Play());
  EXPECT_EQ(player_->texture()->width(), 16);
}

// Videos from outside: each one that breaks a limit or cannot be read stops its player with one
// line, and errorReceived hears of it once; nothing keeps a core busy afterwards.
TEST_F(VideoPlayerTest, AVideoBeyondTheLimitsIsOneLineAndStops) {
  // tiny.mp4 with its header claiming pictures of 16000 by 16000.
  std::string huge = ReadFile(kTiny);
  const size_t entry = huge.find("avc1", huge.find("stsd"));
  ASSERT_NE(entry, std::string::npos);
  for (size_t at : {entry + 28, entry + 30}) {
    huge[at] = static_cast<char>(16000 >> 8);
    huge[at + 1] = static_cast<char>(16000 & 0xff);
  }
  const std::string hugeFile =
      (std::filesystem::temp_directory_path() / "tl_video_test_huge.mp4").string();
  std::ofstream(hugeFile, std::ios::binary) << huge;
  const std::string cutFile =
      (std::filesystem::temp_directory_path() / "tl_video_test_cut.mp4").string();
  std::ofstream(cutFile, std::ios::binary) << ReadFile(kTiny).substr(0, 600);

  struct Case {
    std::string url;
    std::string line;
  };
  const Case cases[] = {
      {hugeFile,
       ": cannot play the video: pictures of 16000x16000 pixels, more than the 4096 a "
       "side and 8294400 in all a video may have"},
      {"tests/engine/video/data/too_wide.mp4",
       ": cannot play the video: pictures of 4112x16 pixels, more than the 4096 a side and "
       "8294400 in all a video may have"},
      // 600 pictures 10 microseconds apart.
      {"tests/engine/video/data/fast.mp4",
       ": cannot play the video: more than 120 pictures a second"},
      {cutFile, ": cannot play the video: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    errors_.clear();
    std::vector<std::string> heard;
    VideoPlayer* player = NewPlayer(c.url);
    player->errorReceived = [&heard](const std::string& why) { heard.push_back(why); };
    player->Play();
    for (int frame = 0; frame < 300 && player->isPlaying(); ++frame) scene_.Frame(0.02f);
    EXPECT_FALSE(player->isPlaying());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].rfind(c.url + c.line, 0), 0u) << errors_[0];
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(c.url + ": " + heard[0], errors_[0]);
    Run(0.2f);
    EXPECT_EQ(errors_.size(), 1u);
  }
  std::remove(hugeFile.c_str());
  std::remove(cutFile.c_str());
}

}  // namespace
}  // namespace eng
