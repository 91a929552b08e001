#include "engine/video/video_player.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/replay_timing.h"
#include "engine/scene/scene.h"
#include "video_stream.h"

namespace eng {

namespace {
constexpr double kReplayPictureWaitSeconds = 60;
}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Reflect(Fields<VideoPlayer>& f) {
  f.Add("url", &VideoPlayer::url);
  f.Add("isLooping", &VideoPlayer::isLooping);
  f.Add("playOnAwake", &VideoPlayer::playOnAwake);
}

void VideoPlayer::Start() {
  if (playOnAwake) Play();
}

bool VideoPlayer::Play() {
  playing_ = false;
  opened_ = false;
  time_ = 0;
  lastSeconds_ = 0;
  framesShown_ = 0;
  stream_.reset();
  std::unique_ptr<VideoDecoder> decoder = VideoDecoders::Create();
  if (!decoder) {
    Failed("cannot play the video: this build has no video decoder", false);
    return false;
  }
  VideoLimits limits;
  limits.fitWidth = std::max(1, maxPictureWidth);
  limits.fitHeight = std::max(1, maxPictureHeight);
  stream_ = std::make_unique<VideoStream>(std::move(decoder), url, limits, isLooping);
  playing_ = true;
  return Advance(firstPictureWaitSeconds);
}

void VideoPlayer::Stop() {
  playing_ = false;
  time_ = 0;
  stream_.reset();
}

void VideoPlayer::Pause() {
  playing_ = false;
}

void VideoPlayer::Opened(int width, int height, double length) {
  opened_ = true;
  length_ = length;
  // A new texture for a new size: images still showing the old one keep their picture.
  if (!texture_ || texture_->width() != width || texture_->height() != height) {
    texture_ = Texture::FromImage(Image(width, height), "video:" + url);
    sprite_ = Sprite::Create(texture_);
  }
}

void VideoPlayer::Failed(const std::string& why, bool fileAtFault) {
  Log::Error(LogLine(url, ": ", why));
  playing_ = false;
  stream_.reset();
  // A video that never opened leaves nothing to show.
  if (!opened_) {
    texture_.reset();
    sprite_.reset();
  }
  if (fileAtFault && errorReceived) errorReceived(why);
}

double VideoPlayer::EndSeconds() const {
  // Containers that do not give a length end the video one picture after its last.
  return length_ > lastSeconds_ ? length_ : lastSeconds_ + kFallbackFrameSeconds;
}

bool VideoPlayer::Advance(double waitSeconds) {
  // A replayed run shows the same pictures on the same frames however busy the machine is: its
  // frames wait for the decoder as long as it takes (bounded, so that a stuck decoder cannot
  // hang a run).
  if (ReplayTiming()) waitSeconds = kReplayPictureWaitSeconds;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(std::max(0.0, waitSeconds)));
  // Of the pictures due in this frame only the latest is uploaded.
  VideoFrame latest;
  bool hasLatest = false;
  bool reachedEnd = false;
  while (playing_ && stream_) {
    // The stream runs dry only while its worker is behind: then the frame waits for it, up to
    // the deadline and no longer.
    const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
    VideoStream::Item* item = stream_->Front(left);
    if (!item) break;
    if (item->kind == VideoStream::Item::Kind::Failed) {
      const std::string why = item->why;
      Failed(why, true);
      return false;
    }
    if (item->kind == VideoStream::Item::Kind::Opened) {
      Opened(item->width, item->height, item->length);
    } else if (item->kind == VideoStream::Item::Kind::Picture) {
      // The first picture of a Play shows at once; the others when the clock reaches them.
      if ((framesShown_ > 0 || hasLatest) && item->frame.seconds > time_) break;
      lastSeconds_ = item->frame.seconds;
      latest = std::move(item->frame);
      hasLatest = true;
    } else {  // the end of the video
      if (time_ < EndSeconds()) break;
      if (isLooping) {
        // The time beyond the end carries into the next round, so loops keep the video's pace.
        time_ = std::max(0.0, time_ - EndSeconds());
        lastSeconds_ = 0;
      } else {
        playing_ = false;
        reachedEnd = true;
      }
    }
    stream_->PopFront();
  }
  if (hasLatest && texture_) {
    texture_->SetPixels(std::move(latest.image));
    if (++framesShown_ == 1 && started) started();
  }
  if (reachedEnd && loopPointReached) loopPointReached();
  return true;
}

void VideoPlayer::Update() {
  if (!playing_ || !stream_) return;
  time_ += scene().clock().deltaTime;
  stream_->SetLooping(isLooping);
  Advance(pictureWaitSeconds);
}

}  // namespace eng
