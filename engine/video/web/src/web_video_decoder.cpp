#include "engine/video/web/web_video_decoder.h"

#include <algorithm>
#include <cstdint>
#include <string>

extern "C" {
// video_element_library.js: a number for the file's element, 0 when the file cannot be read.
int tl_video_open(const char* file);
// 0 while the browser reads the file's header, 1 once it knows the size, -1 when it failed.
int tl_video_state(int video);
int tl_video_width(int video);
int tl_video_height(int video);
// Seconds; 0 when the file does not say.
double tl_video_length(int video);
// Why it failed, into text (size bytes with its end).
void tl_video_error(int video, char* text, int size);
// The next picture drawn at width by height into pixels (RGBA, rows from the top): its time in
// the video, or kNotYet, kEnded, kFailed.
double tl_video_read(int video, std::uint8_t* pixels, int width, int height);
void tl_video_rewind(int video);
void tl_video_close(int video);
}

namespace eng {
namespace {

constexpr double kNotYet = -1;
constexpr double kEnded = -2;

class BrowserVideoDecoder final : public VideoDecoder {
 public:
  ~BrowserVideoDecoder() override { Close(); }

  bool Open(const std::string& file, const VideoLimits& limits, std::string& why) override {
    waiting_ = false;
    if (video_ == 0) {
      limits_ = limits;
      video_ = tl_video_open(file.c_str());
      if (video_ == 0) {
        why = "cannot read the file";
        return false;
      }
    }
    const int state = tl_video_state(video_);
    if (state == 0) {
      waiting_ = true;
      return false;
    }
    if (state < 0) return Fail(why);
    const int w = tl_video_width(video_);
    const int h = tl_video_height(video_);
    if (w <= 0 || h <= 0) {
      why = "it has no picture";
      Close();
      return false;
    }
    if (!SizeAllowed(w, h, why)) {
      Close();
      return false;
    }
    // The pictures shrink to fit the box they are shown in; a smaller video keeps its size.
    const double scale = std::min({1.0, static_cast<double>(limits_.fitWidth) / w,
                                   static_cast<double>(limits_.fitHeight) / h});
    width_ = std::max(1, static_cast<int>(w * scale + 0.5));
    height_ = std::max(1, static_cast<int>(h * scale + 0.5));
    length_ = tl_video_length(video_);
    return true;
  }

  bool Next(VideoFrame& frame, std::string& why) override {
    waiting_ = false;
    if (video_ == 0) return false;
    if (picture_.width != width_ || picture_.height != height_) picture_ = Image(width_, height_);
    const double seconds = tl_video_read(video_, picture_.rgba.data(), width_, height_);
    if (seconds >= 0) {
      frame.image = std::move(picture_);
      frame.seconds = seconds;
      picture_ = Image();
      return true;
    }
    if (seconds == kNotYet) {
      waiting_ = true;
      return false;
    }
    if (seconds == kEnded) return false;
    return Fail(why);
  }

  bool Rewind(std::string& why) override {
    if (video_ == 0) {
      why = "the video is closed";
      return false;
    }
    tl_video_rewind(video_);
    return true;
  }

  int width() const override { return width_; }
  int height() const override { return height_; }
  double length() const override { return length_; }
  bool waiting() const override { return waiting_; }

 private:
  bool Fail(std::string& why) {
    char text[256] = {};
    tl_video_error(video_, text, sizeof text);
    why = text[0] ? text : "the browser cannot play it";
    Close();
    return false;
  }

  void Close() {
    if (video_ != 0) tl_video_close(video_);
    video_ = 0;
  }

  bool SizeAllowed(int w, int h, std::string& why) const {
    if (w <= limits_.maxSourceSide && h <= limits_.maxSourceSide &&
        static_cast<std::int64_t>(w) * h <= limits_.maxSourcePixels) {
      return true;
    }
    why = "pictures of " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than the " +
          std::to_string(limits_.maxSourceSide) + " a side and " +
          std::to_string(limits_.maxSourcePixels) + " in all a video may have";
    return false;
  }

  int video_ = 0;
  VideoLimits limits_;
  int width_ = 0;
  int height_ = 0;
  double length_ = 0;
  bool waiting_ = false;
  Image picture_;
};

}  // namespace

std::unique_ptr<VideoDecoder> CreateBrowserVideoDecoder() {
  return std::make_unique<BrowserVideoDecoder>();
}

void InstallBrowserVideoDecoder() {
  VideoDecoders::Install(&CreateBrowserVideoDecoder);
}

}  // namespace eng
