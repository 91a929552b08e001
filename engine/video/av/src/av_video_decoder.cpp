/*
 * Decodes video through libav libraries that are opened at run time and called through a table of
 * function pointers. Av loads the table once; Open checks it, opens the file, tests the picture
 * size and sets up the codec. Next then pulls one picture at a time and passes it to Convert, and
 * Rewind returns to the beginning for another run. The decoder owns its libav objects and frees
 * them together in Close, which failures inside Open reach as well.
 */
#include "engine/video/av/av_video_decoder.h"

#include <dlfcn.h>
#include <algorithm>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace eng {
namespace {

// The libraries are opened when the first video plays, not linked: loading them (and the
// hundred libraries they need) at every start would cost more than the rest of the start.
#define TL_AV_FUNCTIONS(X)                  \
  X(avutil, av_strerror)                    \
  X(avutil, av_frame_alloc)                 \
  X(avutil, av_frame_unref)                 \
  X(avutil, av_frame_free)                  \
  X(avutil, av_log_set_level)               \
  X(swscale, sws_getCachedContext)          \
  X(swscale, sws_scale)                     \
  X(swscale, sws_freeContext)               \
  X(avcodec, avcodec_alloc_context3)        \
  X(avcodec, avcodec_parameters_to_context) \
  X(avcodec, avcodec_open2)                 \
  X(avcodec, avcodec_receive_frame)         \
  X(avcodec, avcodec_send_packet)           \
  X(avcodec, avcodec_flush_buffers)         \
  X(avcodec, avcodec_free_context)          \
  X(avcodec, av_packet_alloc)               \
  X(avcodec, av_packet_unref)               \
  X(avcodec, av_packet_free)                \
  X(avformat, avformat_open_input)          \
  X(avformat, avformat_find_stream_info)    \
  X(avformat, av_find_best_stream)          \
  X(avformat, av_read_frame)                \
  X(avformat, av_seek_frame)                \
  X(avformat, avformat_close_input)

// One pointer per entry of the list, typed from the header's declaration and named like the
// function, so a call reads Av().name(...). The same list drives the lookup in LoadAvApi, which
// keeps the two in step.
struct AvApi {
#define TL_AV_POINTER(lib, name) decltype(&::name) name = nullptr;
  TL_AV_FUNCTIONS(TL_AV_POINTER)
#undef TL_AV_POINTER
  bool ok = false;
  std::string error;
};

// Asks for the major version of the headers built against: avutil with major 5 gives
// libavutil.so.5. The code reads libav's structures directly, and another major may lay them out
// differently.
std::string SharedLibraryName(const char* stem, int major) {
  return std::string("lib") + stem + ".so." + std::to_string(major);
}

AvApi LoadAvApi() {
  AvApi api;
  struct Library {
    const char* stem;
    int major;
    void* handle;
  };
  // Kept open for the rest of the run: the decoders may live until the end.
  Library libraries[] = {{"avutil", LIBAVUTIL_VERSION_MAJOR, nullptr},
                         {"swscale", LIBSWSCALE_VERSION_MAJOR, nullptr},
                         {"avcodec", LIBAVCODEC_VERSION_MAJOR, nullptr},
                         {"avformat", LIBAVFORMAT_VERSION_MAJOR, nullptr}};
  for (Library& library : libraries) {
    const std::string name = SharedLibraryName(library.stem, library.major);
    // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, and not in the
    // middle of a later call. RTLD_LOCAL keeps the symbols out of the lookup of libraries loaded
    // afterwards.
    library.handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library.handle) {
      api.error = std::string("no video decoder: ") + dlerror();
      return api;
    }
  }
  // Finds the handle for the first column of the function list, which the macro turns into a
  // string; that column must therefore match the stems above.
  auto handle = [&](const char* stem) {
    for (const Library& library : libraries) {
      if (std::strcmp(library.stem, stem) == 0) return library.handle;
    }
    return static_cast<void*>(nullptr);
  };
// One absent function fails the whole load, so ok means that each pointer in the table can be
// called.
#define TL_AV_RESOLVE(lib, name)                                              \
  api.name = reinterpret_cast<decltype(&::name)>(dlsym(handle(#lib), #name)); \
  if (!api.name) {                                                            \
    api.error = "no video decoder: lib" #lib " has no " #name;                \
    return api;                                                               \
  }
  TL_AV_FUNCTIONS(TL_AV_RESOLVE)
#undef TL_AV_RESOLVE
  // The player reports what went wrong in one line of the game's log; libav's own lines to
  // stderr would repeat it in another form.
  api.av_log_set_level(AV_LOG_QUIET);
  api.ok = true;
  return api;
}

const AvApi& Av() {
  // Initialised on the first call and only once, even with several threads. A failed load is
  // remembered too, and its error is given again to later callers.
  static const AvApi api = LoadAvApi();
  return api;
}

// Calls through the table, so it may be used only after ok has been seen.
std::string AvErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  Av().av_strerror(code, text, sizeof text);
  return text;
}

// Holds one file at a time. A set codecContext_ marks it as open, and Next, Rewind and the size
// getters test for that.
class AvVideoDecoder final : public VideoDecoder {
 public:
  ~AvVideoDecoder() override { Close(); }

  bool Open(const std::string& file, const VideoLimits& limits, std::string& why) override {
    if (!Av().ok) {
      why = Av().error;
      return false;
    }
    // Opening again drops the earlier file and resets the stream index and the draining state.
    Close();
    limits_ = limits;
    int code = Av().avformat_open_input(&format_, file.c_str(), nullptr, nullptr);
    if (code < 0) {
      why = AvErrorText(code);
      // On failure libavformat has already freed the context, so nothing is left for Close.
      format_ = nullptr;
      return false;
    }
    // The container's header gives the picture size: a refused size is refused here, before
    // finding the stream's details decodes a first picture of it.
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
      const AVCodecParameters* parameters = format_->streams[i]->codecpar;
      if (parameters->codec_type != AVMEDIA_TYPE_VIDEO) continue;
      if (!SizeAllowed(parameters->width, parameters->height, why)) return Fail(why, why);
    }
    code = Av().avformat_find_stream_info(format_, nullptr);
    if (code < 0) return Fail(why, AvErrorText(code));
    const AVCodec* codec = nullptr;
    // The two -1 values name no wanted stream and no related one, which leaves the choice to the
    // library; it also hands back the matching decoder.
    stream_ = Av().av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream_ < 0 || !codec) return Fail(why, "no video stream");
    codecContext_ = Av().avcodec_alloc_context3(codec);
    if (!codecContext_) return Fail(why, "out of memory");
    code = Av().avcodec_parameters_to_context(codecContext_, format_->streams[stream_]->codecpar);
    if (code < 0) return Fail(why, AvErrorText(code));
    // One thread: the videos are small, and the game's frame keeps to one core.
    codecContext_->thread_count = 1;
    // Pictures that grow larger in the middle of the stream are refused by libavcodec itself.
    codecContext_->max_pixels = limits_.maxSourcePixels;
    code = Av().avcodec_open2(codecContext_, codec, nullptr);
    if (code < 0) return Fail(why, AvErrorText(code));
    if (codecContext_->width <= 0 || codecContext_->height <= 0) {
      return Fail(why, "the video has no picture size");
    }
    // Tested a second time because the header may have given no size, and 0 by 0 passes
    // SizeAllowed, or one that differs from the codec's.
    if (!SizeAllowed(codecContext_->width, codecContext_->height, why)) return Fail(why, why);
    FitOutput(codecContext_->width, codecContext_->height);
    packet_ = Av().av_packet_alloc();
    frame_ = Av().av_frame_alloc();
    if (!packet_ || !frame_) return Fail(why, "out of memory");
    return true;
  }

  // Gives the next picture in display order. A false return that leaves why untouched means there
  // is no picture to give; an error fills it.
  bool Next(VideoFrame& out, std::string& why) override {
    if (!codecContext_) return false;
    while (true) {
      // Receives before sending: one packet may yield several pictures or none, so the decoder is
      // emptied before it is fed again.
      int code = Av().avcodec_receive_frame(codecContext_, frame_);
      if (code == 0) return Convert(out, why);
      if (code == AVERROR_EOF) return false;
      if (code != AVERROR(EAGAIN)) {
        why = AvErrorText(code);
        return false;
      }
      if (draining_) return false;
      code = Av().av_read_frame(format_, packet_);
      if (code < 0) {
        // End of the file: what the decoder holds back still comes out.
        draining_ = true;
        // The null packet tells libavcodec that no more input comes; it then hands out its
        // remaining pictures and ends with AVERROR_EOF.
        Av().avcodec_send_packet(codecContext_, nullptr);
        continue;
      }
      if (packet_->stream_index == stream_) {
        code = Av().avcodec_send_packet(codecContext_, packet_);
        // The packet is reused for the next read, so its data is let go here; the decoder holds
        // its own reference where it needs one.
        Av().av_packet_unref(packet_);
        if (code < 0 && code != AVERROR(EAGAIN)) {
          why = AvErrorText(code);
          return false;
        }
      } else {
        // Packets of other streams, such as sound, are read past.
        Av().av_packet_unref(packet_);
      }
    }
  }

  bool Rewind(std::string& why) override {
    if (!codecContext_) {
      why = "no video is open";
      return false;
    }
    // The backward flag picks a keyframe at or before the target, where decoding can start.
    const int code = Av().av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD);
    if (code < 0) {
      why = AvErrorText(code);
      return false;
    }
    // Drops pictures left from before the seek and lets the codec take input again after draining.
    // draining_ has to fall with it, or Next would stop at the first request for a packet.
    Av().avcodec_flush_buffers(codecContext_);
    draining_ = false;
    return true;
  }

  int width() const override { return codecContext_ ? outWidth_ : 0; }
  int height() const override { return codecContext_ ? outHeight_ : 0; }

  double length() const override {
    if (!format_) return 0;
    const AVStream* stream = format_->streams[stream_];
    // The stream counts in ticks of its time base: 90000 ticks of 1/30000 make 3 seconds.
    // Otherwise the container's duration is used, and 0 means that neither is known.
    if (stream->duration > 0) return stream->duration * av_q2d(stream->time_base);
    if (format_->duration > 0) return static_cast<double>(format_->duration) / AV_TIME_BASE;
    return 0;
  }

 private:
  // Takes text by value, so a caller may pass why itself as the message. Closing here means a
  // failed Open leaves nothing held.
  bool Fail(std::string& why, std::string text) {
    why = std::move(text);
    Close();
    return false;
  }

  bool SizeAllowed(int w, int h, std::string& why) const {
    // The cast comes before the multiplication: 65536 by 65536 is already more than an int can
    // hold.
    if (w <= limits_.maxSourceSide && h <= limits_.maxSourceSide &&
        static_cast<std::int64_t>(w) * h <= limits_.maxSourcePixels) {
      return true;
    }
    why = "pictures of " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than the " +
          std::to_string(limits_.maxSourceSide) + " a side and " +
          std::to_string(limits_.maxSourcePixels) + " in all a video may have";
    return false;
  }

  // The pictures shrink to fit the box they are shown in; a smaller video keeps its size.
  void FitOutput(int w, int h) {
    // The smallest factor fits both sides and keeps the proportions: 1920 by 1080 in a box of 960
    // by 720 takes 0.5 and gives 960 by 540. Adding 0.5 rounds to the nearest pixel, and a very
    // thin picture still keeps one.
    const double scale = std::min({1.0, static_cast<double>(limits_.fitWidth) / w,
                                   static_cast<double>(limits_.fitHeight) / h});
    outWidth_ = std::max(1, static_cast<int>(w * scale + 0.5));
    outHeight_ = std::max(1, static_cast<int>(h * scale + 0.5));
  }

  bool Convert(VideoFrame& out, std::string& why) {
    const int w = outWidth_;
    const int h = outHeight_;
    // The source size and format come from the frame itself, so the context is reused while they
    // stay the same and replaced when the stream changes them. The output size stays as Open set
    // it.
    scaler_ = Av().sws_getCachedContext(scaler_, frame_->width, frame_->height,
                                        static_cast<AVPixelFormat>(frame_->format), w, h,
                                        AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) {
      Av().av_frame_unref(frame_);
      why = "cannot convert the pictures to RGBA";
      return false;
    }
    // libswscale's vector code writes past the end of rows that are not aligned, and past the
    // last row: it converts into a padded scratch picture, copied row by row.
    const int stride = FFALIGN(w * 4, 64);
    scratch_.resize(static_cast<size_t>(stride) * (h + 1) + 64);
    uint8_t* planes[4] = {scratch_.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    Av().sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
    out.image = Image(w, h);
    for (int y = 0; y < h; ++y) {
      // Copies the visible bytes of the row and leaves the padding behind.
      std::memcpy(out.image.At(0, y), scratch_.data() + static_cast<size_t>(y) * stride,
                  static_cast<size_t>(w) * 4);
    }
    const AVStream* stream = format_->streams[stream_];
    const int64_t pts = frame_->best_effort_timestamp;
    const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    // Time counts from the stream's own start: a timestamp of 4500 with a start of 1500 and ticks
    // of 1/1000 gives 3 seconds. A picture without a timestamp reports 0.
    out.seconds = pts == AV_NOPTS_VALUE ? 0 : (pts - start) * av_q2d(stream->time_base);
    Av().av_frame_unref(frame_);
    return true;
  }

  // Works on a half-opened decoder and when called twice. The libav free functions that take a
  // pointer's address also reset it; sws_freeContext does not, so scaler_ is cleared by hand.
  void Close() {
    stream_ = -1;
    draining_ = false;
    // Without anything of libav's held, the libraries are not opened just to close nothing.
    if (!format_ && !codecContext_ && !packet_ && !frame_ && !scaler_) return;
    Av().sws_freeContext(scaler_);
    scaler_ = nullptr;
    Av().av_frame_free(&frame_);
    Av().av_packet_free(&packet_);
    Av().avcodec_free_context(&codecContext_);
    if (format_) Av().avformat_close_input(&format_);
  }

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codecContext_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  SwsContext* scaler_ = nullptr;
  // Kept between pictures, so its memory is reused while the output size stays the same.
  std::vector<uint8_t> scratch_;
  VideoLimits limits_;
  int outWidth_ = 0;
  int outHeight_ = 0;
  // Index into format_->streams, or -1 while no stream is chosen.
  int stream_ = -1;
  // True from the moment the null packet is due until Rewind or Close.
  bool draining_ = false;
};

}  // namespace

// Making a decoder loads nothing; the libraries are first opened when Open asks for the table.
std::unique_ptr<VideoDecoder> CreateAvVideoDecoder() {
  return std::make_unique<AvVideoDecoder>();
}

void InstallAvVideoDecoder() {
  VideoDecoders::Install(&CreateAvVideoDecoder);
}

}  // namespace eng
