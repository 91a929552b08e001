#pragma once
// VideoPlayer: plays one video file into a texture that images draw (UiImage through
// sprite()). Time runs on the game clock, so a paused game pauses its videos. Pictures come
// from the installed VideoDecoder backend, decoded ahead on a thread of their own (see
// VideoStream; in the browser page, the browser decodes them itself): a frame of the game only
// uploads a picture that is ready, and waits for one at most pictureWaitSeconds (under replay
// timing, for as long as the decoder takes, so a replay shows the same pictures whatever the
// machine's load). Sound is never played.
//
// A file that cannot be played (it does not open, its stream breaks, its pictures are larger
// or come faster than the limits allow) is one error line naming it; the player stops, keeps
// no picture of it, and tells errorReceived. A build without a decoder gives the line too.

#include <functional>
#include <memory>
#include <string>

#include "engine/prefab/component_registry.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/video/video_decoder.h"

namespace eng {

class VideoStream;

class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  /// The file to play: a path on disk (a download) or one made with Resources::FileFor.
  std::string url;
  /// At the end the video starts again from its first picture.
  bool isLooping = true;
  /// Plays from Start without being asked.
  bool playOnAwake = false;
  /// The box the pictures are scaled down to fit, in pixels; set it to the size they show at.
  int maxPictureWidth = 1024;
  int maxPictureHeight = 1024;
  /// The longest one frame waits for a picture that is due but not decoded yet.
  double pictureWaitSeconds = 0.002;
  /// The longest Play waits for the first picture (and with it the video's length).
  double firstPictureWaitSeconds = 0.002;
  /// Runs each time a video that does not loop has shown its last picture and stopped.
  std::function<void()> loopPointReached;
  /// Runs once per Play when its first picture is in the texture.
  std::function<void()> started;
  /// Runs once when the file cannot be played, after its error line, with that line's text
  /// after the file's name.
  std::function<void(const std::string& why)> errorReceived;

  /// Plays url from its first picture. The first picture is in the texture when this returns
  /// if the decoder had it within firstPictureWaitSeconds; otherwise a later frame brings it (and
  /// a failure found later stops the player then). False, with one error line, when the video
  /// was found unplayable in that time or the build has no decoder.
  bool Play();
  /// Stops and goes back to the start; the texture keeps the last picture.
  void Stop();
  /// Holds the current picture.
  void Pause();
  bool isPlaying() const { return playing_; }
  /// Seconds into the video.
  double time() const { return time_; }
  /// Length of the open video in seconds (0 before one opened).
  double length() const { return length_; }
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
  /// Takes what the stream has ready, up to the pictures due by time_; false when it failed.
  bool Advance(double waitSeconds);
  void Opened(int width, int height, double length);
  /// The error line; errorReceived hears of it when the file is to blame (not the build).
  void Failed(const std::string& why, bool fileAtFault);
  double EndSeconds() const;

  /// How long the last picture stays when the file gives no length (15 pictures a second).
  static constexpr double kFallbackFrameSeconds = 1.0 / 15;

  std::unique_ptr<VideoStream> stream_;
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<Sprite> sprite_;
  bool playing_ = false;
  bool opened_ = false;
  double time_ = 0;
  double length_ = 0;
  double lastSeconds_ = 0;  // when the latest picture taken was due
  int framesShown_ = 0;
};

}  // namespace eng
