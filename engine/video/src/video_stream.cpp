/*
 * Takes a decoder through opening, decoding and the end, and queues each result for the player to
 * take in order. With a worker, Run repeats Step while the queue has room; without one, Front
 * makes a single Step when the queue is empty. The mutex guards the queue and the stopping and
 * finished flags, while the stage and picture count belong to the stepping thread. Decoding
 * therefore runs outside the lock and does not block the taker.
 */
#include "video_stream.h"

#include <chrono>
#include <utility>

namespace eng {
namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWorkerThread = false;
#else
constexpr bool kWorkerThread = true;
#endif

}  // namespace

VideoStream::VideoStream(std::unique_ptr<VideoDecoder> decoder, std::string file,
                         VideoLimits limits, bool looping)
    : decoder_(std::move(decoder)), file_(std::move(file)), limits_(limits), looping_(looping) {
  if (kWorkerThread) worker_ = std::thread([this] { Run(); });
}

VideoStream::~VideoStream() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void VideoStream::Run() {
  while (true) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || items_.size() < kAhead; });
      if (stopping_ || finished_) return;
    }
    Step();
    // A decoder that waits for its answer is asked again a moment later, not at once.
    if (decoder_ && decoder_->waiting()) {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait_for(lock, std::chrono::milliseconds(2), [this] { return stopping_; });
    }
  }
}

VideoStream::Item* VideoStream::Front(double waitSeconds) {
  if (!kWorkerThread) {
    // Without a worker the next step runs here: one picture's decoding at most per call.
    bool empty;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      empty = items_.empty() && !finished_;
    }
    if (empty) Step();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (items_.empty() && waitSeconds > 0) {
    // finished_ ends the wait too, since a drained, finished stream brings nothing more.
    changed_.wait_for(lock, std::chrono::duration<double>(waitSeconds),
                      [this] { return !items_.empty() || finished_; });
  }
  // The worker only ever adds at the back, which leaves a deque's front element in place.
  return items_.empty() ? nullptr : &items_.front();
}

void VideoStream::PopFront() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!items_.empty()) items_.pop_front();
  }
  changed_.notify_all();
}

void VideoStream::Push(Item item) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.push_back(std::move(item));
  }
  changed_.notify_all();
}

// Queues the item and sets finished_ under one lock, so the taker never sees the stream finished
// without its failure. The decoder is gone afterwards, so Step returns at once.
void VideoStream::Fail(std::string why) {
  Item item;
  item.kind = Item::Kind::Failed;
  item.why = std::move(why);
  stage_ = Stage::Done;
  decoder_.reset();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.push_back(std::move(item));
    finished_ = true;
  }
  changed_.notify_all();
}

void VideoStream::Step() {
  std::string why;
  switch (stage_) {
    case Stage::Open: {
      if (!decoder_->Open(file_, limits_, why)) {
        if (decoder_->waiting()) return;
        return Fail("cannot play the video: " + why);
      }
      Item opened;
      opened.kind = Item::Kind::Opened;
      opened.width = decoder_->width();
      opened.height = decoder_->height();
      opened.length = decoder_->length();
      stage_ = Stage::Decode;
      Push(std::move(opened));
      return;
    }
    case Stage::Decode: {
      Item picture;
      if (decoder_->Next(picture.frame, why)) {
        ++picturesThisRound_;
        // A time below zero counts as zero. At 0.5 s the limit is 120 * 0.5 + 8 = 68, so a 69th
        // picture due then fails the stream.
        const double seconds = picture.frame.seconds > 0 ? picture.frame.seconds : 0;
        if (picturesThisRound_ > kMaxPicturesPerSecond * seconds + kPictureAllowance) {
          return Fail("cannot play the video: more than " +
                      std::to_string(static_cast<int>(kMaxPicturesPerSecond)) +
                      " pictures a second");
        }
        Push(std::move(picture));
        return;
      }
      if (decoder_->waiting()) return;
      if (!why.empty()) return Fail("video stream broken: " + why);
      // Looping a video without pictures would otherwise queue ends and rewind over and over.
      if (picturesThisRound_ == 0) return Fail("cannot play the video: it has no picture");
      Item end;
      end.kind = Item::Kind::End;
      if (!looping_) {
        stage_ = Stage::Done;
        std::lock_guard<std::mutex> lock(mutex_);
        items_.push_back(std::move(end));
        finished_ = true;
      } else {
        // Queued before the rewind, so the end comes out ahead of the next round's pictures or a
        // rewind failure.
        Push(std::move(end));
        if (!decoder_->Rewind(why)) return Fail("cannot loop the video: " + why);
        // Picture times start from zero again, so the count must too.
        picturesThisRound_ = 0;
      }
      changed_.notify_all();
      return;
    }
    case Stage::Done:
      return;
  }
}

}  // namespace eng
