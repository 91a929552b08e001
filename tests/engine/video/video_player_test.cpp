/*
 * Plays a tiny real video through the installed decoder and checks the texture, the timing,
 * looping and the failures. The fixture puts a VideoPlayer in a scene and collects error lines
 * from the log; tests call Play and then step the scene's clock by hand, so picture counts are
 * exact. The decoder is global, so it is installed before each test and removed after it.
 */
#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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
    player_ = scene_.CreateObject("Tv")->AddComponent<VideoPlayer>();
    player_->url = kTiny;
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to go before the fixture does.
    Log::RemoveSink(sink_);
    Log::SetStderr(true);
    VideoDecoders::Install(nullptr);
  }
  // Steps of 0.02 s. The small margin stops float rounding in t from adding one more frame: 0.52 s
  // is 26 frames.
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
  // The case without a decoder comes last, because nothing in the loop installs it again.
  const Case cases[] = {
      {"tests/engine/video/data/missing.mp4", true}, {notVideo, true}, {kTiny, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    errors_.clear();
    if (!c.withDecoder) VideoDecoders::Install(nullptr);
    VideoPlayer* player = scene_.CreateObject("Other")->AddComponent<VideoPlayer>();
    player->url = c.url;
    EXPECT_FALSE(player->Play());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->texture());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(c.url), std::string::npos);
    // Later frames must not repeat the error.
    Run(0.1f);
    EXPECT_EQ(errors_.size(), 1u);
  }
  std::remove(notVideo.c_str());
}

}  // namespace
}  // namespace eng
