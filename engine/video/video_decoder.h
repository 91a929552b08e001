#pragma once
// VideoDecoder: reads the pictures of one video file, frame after frame, as RGBA images. The
// decoder behind it is a backend: the desktop build installs one on libavformat/libavcodec
// (engine/video/av), the browser build has none, and then every video player says so in one
// line and shows nothing. Sound tracks are never read, so every video plays silent.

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

class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;
  /// Opens file; false with why set when it holds no video stream the decoder can read.
  virtual bool Open(const std::string& file, std::string& why) = 0;
  /// The next picture in order; false at the end of the video (or on a broken stream, with
  /// why set).
  virtual bool Next(VideoFrame& frame, std::string& why) = 0;
  /// Back to the first picture; false with why set when the file cannot be read again.
  virtual bool Rewind(std::string& why) = 0;
  virtual int width() const = 0;   ///< pixels
  virtual int height() const = 0;  ///< pixels
  /// The length of the video in seconds, 0 when the file does not say.
  virtual double length() const = 0;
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
