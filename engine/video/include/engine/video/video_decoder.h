#pragma once
// VideoDecoder: reads the pictures of one video file, frame after frame, as RGBA images. The
// decoder behind it is a backend: the desktop build installs one on libavformat/libavcodec
// (engine/video/av), the browser build one on the browser's own video element
// (engine/video/web); a build with none makes every video player say so in one line and show
// nothing. Sound tracks are never read, so every video plays silent.
//
// Videos may come from outside the game (downloads), so a decoder refuses pictures larger
// than VideoLimits allows before it allocates anything for them, and hands out pictures
// scaled down to the size they are shown at.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/image.h"

namespace eng {

/// One decoded picture and when it is due.
struct VideoFrame {
  Image image;         ///< the picture, rows from the top, opaque
  double seconds = 0;  ///< when it shows, from the start of the video
};

struct VideoLimits {
  /// Pictures come out scaled down (never up) to fit this box, keeping their shape.
  int fitWidth = 1024;
  int fitHeight = 1024;
  /// A video whose pictures are wider or taller than this is refused.
  int maxSourceSide = 4096;
  /// A video whose pictures hold more pixels than this is refused (a 4K picture).
  std::int64_t maxSourcePixels = std::int64_t{3840} * 2160;
};

class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;
  /// Opens file; false with why set when it holds no video stream the decoder can read, or
  /// pictures beyond limits.
  virtual bool Open(const std::string& file, const VideoLimits& limits, std::string& why) = 0;
  /// The next picture in order; false at the end of the video (or on a broken stream, with
  /// why set).
  virtual bool Next(VideoFrame& frame, std::string& why) = 0;
  /// Back to the first picture; false with why set when the file cannot be read again.
  virtual bool Rewind(std::string& why) = 0;
  virtual int width() const = 0;   ///< pixels of the pictures handed out
  virtual int height() const = 0;  ///< pixels of the pictures handed out
  /// The length of the video in seconds, 0 when the file does not say.
  virtual double length() const = 0;
  /// The last Open or Next returned false only because the answer is not there yet (the
  /// browser decodes on its own schedule): the same call is made again on a later step.
  virtual bool waiting() const { return false; }
};

class VideoDecoders {
 public:
  using Factory = std::function<std::unique_ptr<VideoDecoder>()>;
  /// Makes every later Create use factory; an empty one removes the backend.
  static void Install(Factory factory);
  /// A new decoder of the backend in place, or null when this build has none.
  static std::unique_ptr<VideoDecoder> Create();
};

}  // namespace eng
