#pragma once
// VideoPlayer: plays one video file into a texture that images draw (UiImage through
// sprite()). Time runs on the game clock, so a paused game pauses its videos. Pictures come
// from the installed VideoDecoder backend; sound is never played.
//
// A file that cannot be opened is one error line naming it, and the player stays stopped with
// no texture; so does a build without a decoder.

#include <functional>
#include <memory>
#include <string>

#include "engine/prefab/component_registry.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/video/video_decoder.h"

namespace eng {

class VideoPlayer : public Component {
 public:
  /// The file to play: a path on disk (a download) or one made with Resources::FileFor.
  std::string url;
  /// At the end the video starts again from its first picture.
  bool isLooping = true;
  /// Plays from Start without being asked.
  bool playOnAwake = false;
  /// Runs each time a video that does not loop has shown its last picture and stopped.
  std::function<void()> loopPointReached;

  /// Opens url (again, when it changed) and plays from the first picture; the first picture
  /// is in the texture when this returns. False, with one error line, when it cannot open.
  bool Play();
  /// Stops and goes back to the start; the texture keeps the last picture.
  void Stop();
  /// Holds the current picture; Play goes on from here.
  void Pause();
  bool isPlaying() const { return playing_; }
  /// Seconds into the video.
  double time() const { return time_; }
  /// Length of the open video in seconds (0 before one opened).
  double length() const;
  /// Pictures shown since the last Play, the first included; grows across loops.
  int framesShown() const { return framesShown_; }
  /// The pictures land here; null until a video opened. Same texture for the whole video.
  std::shared_ptr<Texture> texture() const { return texture_; }
  /// The whole texture as a sprite, for UiImage::SetSprite.
  std::shared_ptr<Sprite> sprite() const { return sprite_; }

  static void Reflect(Fields<VideoPlayer>& f);

 protected:
  void Start() override;
  void Update() override;

 private:
  bool OpenIfNeeded();
  bool DecodeNext();
  void ShowPending();
  void ReachEnd();
  double EndSeconds() const;

  /// How long the last picture stays when the file gives no length (15 pictures a second).
  static constexpr double kFallbackFrameSeconds = 1.0 / 15;

  std::unique_ptr<VideoDecoder> decoder_;
  std::string openedUrl_;
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<Sprite> sprite_;
  VideoFrame pending_;
  bool hasPending_ = false;
  bool playing_ = false;
  double time_ = 0;
  double lastSeconds_ = 0;  // when the picture now in the texture was due
  int framesShown_ = 0;
};

}  // namespace eng
