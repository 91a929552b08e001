#pragma once
// VideoStream: one video file opened and decoded ahead of play, on a worker thread of its own,
// so that a frame of the game only ever takes pictures that are ready. The worker keeps a few
// pictures ahead and then waits; what it finds (the picture size, the pictures, the end, a
// failure) comes out in order as items. Builds without threads (the browser) run the same steps
// on the caller's thread when it asks for the next item, one step per ask: a decoder still
// waiting for its answer leaves that ask without an item.
//
// Part of VideoPlayer; nothing else uses it.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/video/video_decoder.h"

namespace eng {

class VideoStream {
 public:
  struct Item {
    enum class Kind { Opened, Picture, End, Failed };
    Kind kind = Kind::Picture;
    VideoFrame frame;   ///< Picture
    int width = 0;      ///< Opened: the pictures' size
    int height = 0;     ///< Opened
    double length = 0;  ///< Opened: the video's length, 0 when unknown
    std::string why;    ///< Failed: the rest of the line ("cannot play the video: ...")
  };

  /// More pictures than this per second of the video's own time (and a few to start with)
  /// end the stream: pictures microseconds apart would keep a core decoding without end.
  static constexpr double kMaxPicturesPerSecond = 120;
  static constexpr int kPictureAllowance = 8;

  /// Starts on file; decoder is a fresh one of the installed backend.
  VideoStream(std::unique_ptr<VideoDecoder> decoder, std::string file, VideoLimits limits,
              bool looping);
  /// Stops the worker and waits for it (it is inside one picture's decoding at most).
  ~VideoStream();
  VideoStream(const VideoStream&) = delete;
  VideoStream& operator=(const VideoStream&) = delete;

  /// The oldest item not yet taken, waiting at most waitSeconds for one; null when none came.
  /// The item stays valid until PopFront.
  Item* Front(double waitSeconds);
  void PopFront();
  /// Whether the end of the video starts it again; read by the worker at each end.
  void SetLooping(bool looping) { looping_ = looping; }

 private:
  enum class Stage { Open, Decode, Done };
  /// How many items the worker keeps ready.
  static constexpr size_t kAhead = 3;

  void Run();
  /// One step: opens, or decodes one picture, or handles the end. Only ever on one thread.
  void Step();
  void Push(Item item);
  void Fail(std::string why);

  std::unique_ptr<VideoDecoder> decoder_;
  std::string file_;
  VideoLimits limits_;
  std::atomic<bool> looping_;
  Stage stage_ = Stage::Open;  // the stepping thread's own
  int picturesThisRound_ = 0;  // the stepping thread's own

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> items_;
  bool stopping_ = false;
  bool finished_ = false;
  std::thread worker_;
};

}  // namespace eng
