/*
 * Plays a video by comparing the game clock with the time each decoded picture is due. Play opens
 * or rewinds the decoder and shows the first picture; Update then adds the frame's time and moves
 * each due picture from pending_ into the texture. When the decoder runs out, ReachEnd starts
 * another round or stops.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace eng {

void VideoPlayer::Reflect(Fields<VideoPlayer>& f) {
  f.Add("url", &VideoPlayer::url);
  f.Add("isLooping", &VideoPlayer::isLooping);
  f.Add("playOnAwake", &VideoPlayer::playOnAwake);
}

void VideoPlayer::Start() {
  if (playOnAwake) Play();
}

double VideoPlayer::length() const {
  return decoder_ ? decoder_->length() : 0;
}

bool VideoPlayer::OpenIfNeeded() {
  if (decoder_ && openedUrl_ == url) {
    std::string why;
    if (decoder_->Rewind(why)) return true;
    Log::Error(LogLine(url, ": cannot play the video again: ", why));
    // Dropping the decoder makes the next Play open the file afresh.
    decoder_.reset();
    return false;
  }
  decoder_.reset();
  openedUrl_.clear();
  std::unique_ptr<VideoDecoder> decoder = VideoDecoders::Create();
  if (!decoder) {
    Log::Error(url + ": cannot play the video: this build has no video decoder");
    return false;
  }
  std::string why;
  if (!decoder->Open(url, why)) {
    Log::Error(LogLine(url, ": cannot play the video: ", why));
    return false;
  }
  decoder_ = std::move(decoder);
  openedUrl_ = url;
  // A new texture for a new file: images still showing the old one keep their picture.
  if (!texture_ || texture_->width() != decoder_->width() ||
      texture_->height() != decoder_->height()) {
    texture_ = Texture::FromImage(Image(decoder_->width(), decoder_->height()), "video:" + url);
    sprite_ = Sprite::Create(texture_);
  }
  return true;
}

bool VideoPlayer::Play() {
  playing_ = false;
  hasPending_ = false;
  time_ = 0;
  lastSeconds_ = 0;
  framesShown_ = 0;
  if (!OpenIfNeeded()) return false;
  if (!DecodeNext()) {
    Log::Error(url + ": cannot play the video: it has no picture");
    return false;
  }
  ShowPending();
  playing_ = true;
  return true;
}

void VideoPlayer::Stop() {
  playing_ = false;
  time_ = 0;
  hasPending_ = false;
  if (decoder_) {
    std::string why;
    if (!decoder_->Rewind(why)) decoder_.reset();
  }
}

void VideoPlayer::Pause() {
  playing_ = false;
}

bool VideoPlayer::DecodeNext() {
  std::string why;
  hasPending_ = decoder_->Next(pending_, why);
  if (!hasPending_ && !why.empty()) Log::Error(LogLine(url, ": video stream broken: ", why));
  return hasPending_;
}

void VideoPlayer::ShowPending() {
  lastSeconds_ = pending_.seconds;
  texture_->SetPixels(std::move(pending_.image));
  ++framesShown_;
  hasPending_ = false;
}

void VideoPlayer::ReachEnd() {
  if (isLooping) {
    std::string why;
    if (decoder_->Rewind(why)) {
      // The time beyond the end carries into the next round, so loops keep the video's pace.
      time_ = std::max(0.0, time_ - EndSeconds());
      lastSeconds_ = 0;
      return;
    }
    Log::Error(LogLine(url, ": cannot loop the video: ", why));
    decoder_.reset();
  }
  playing_ = false;
  // playing_ is already false here, so the callback may call Play again.
  if (loopPointReached) loopPointReached();
}

double VideoPlayer::EndSeconds() const {
  // Containers that do not give a length end the video one picture after its last.
  const double length = decoder_ ? decoder_->length() : 0;
  // With no length given and a last picture due at 2.0, the end is 2.0 + 1/15, about 2.07 seconds.
  return length > lastSeconds_ ? length : lastSeconds_ + kFallbackFrameSeconds;
}

void VideoPlayer::Update() {
  if (!playing_ || !decoder_) return;
  time_ += scene().clock().deltaTime;
  // A long frame may make several pictures due; all are decoded in order and the newest stays in
  // the texture.
  while (playing_ && decoder_) {
    if (!hasPending_ && !DecodeNext()) {
      // The last picture stays up until the end time is reached.
      if (time_ < EndSeconds()) return;
      ReachEnd();
      continue;
    }
    if (pending_.seconds > time_) return;
    ShowPending();
  }
}

}  // namespace eng
