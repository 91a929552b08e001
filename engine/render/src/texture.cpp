#include "engine/render/texture.h"

#include <cstring>
#include <mutex>

#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <deque>
#include <thread>
#endif
#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace eng {

// Whoever needs the pixels first decodes them. The draw never waits for the worker: a worker
// that the system keeps from running must not hold up a frame, so the draw decodes too and
// the first result kept is used (both are the same pixels).
struct Texture::Pending {
  std::mutex mutex;
  bool done = false;
  std::function<Image()> decode;
  Image image;

  const Image& Resolve() {
    std::function<Image()> work;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (done) return image;
      work = decode;
    }
    Image decoded = work();
    std::lock_guard<std::mutex> lock(mutex);
    if (!done) {
      image = std::move(decoded);
      done = true;
      decode = nullptr;
    }
    return image;
  }
};

namespace {

#ifndef __EMSCRIPTEN__
// One thread that decodes pictures ahead of their first draw, in the order they were asked
// for. It runs only on time no other thread wants, so it never takes a core from a frame; at
// exit what it has not started is dropped.
class DecodeWorker {
 public:
  static DecodeWorker& Instance() {
    static DecodeWorker worker;
    return worker;
  }

  void Add(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(job));
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
  }

  ~DecodeWorker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      jobs_.clear();
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
#if defined(__linux__)
    sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};
#endif

// Texture's constructor is protected so that every texture is shared; this opens it to
// make_shared.
class ImageTexture : public Texture {
 public:
  ImageTexture(int w, int h, std::string n) : Texture(w, h, std::move(n)) {}
};
}  // namespace

std::shared_ptr<Texture> Texture::FromImage(Image image, std::string name) {
  auto texture = std::make_shared<ImageTexture>(image.width, image.height, std::move(name));
  texture->SetPixels(std::move(image));
  return texture;
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, std::function<Image()> decode,
                                           std::string name) {
  auto texture = std::make_shared<ImageTexture>(width, height, std::move(name));
  texture->pending_ = std::make_shared<Pending>();
  texture->pending_->decode = std::move(decode);
  return texture;
}

const Image& Texture::image() const {
  return pending_ ? pending_->Resolve() : image_;
}

void Texture::DecodeAhead() const {
#ifndef __EMSCRIPTEN__
  if (!pending_) return;
  std::weak_ptr<Pending> pending = pending_;
  DecodeWorker::Instance().Add([pending] {
    // A texture dropped before its turn is not decoded for nothing.
    if (std::shared_ptr<Pending> alive = pending.lock()) alive->Resolve();
  });
#endif
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba,
                                             std::string name) {
  Image image(width, height);
  if (rgba && !image.rgba.empty()) std::memcpy(image.rgba.data(), rgba, image.rgba.size());
  return FromImage(std::move(image), std::move(name));
}

void Texture::SetPixels(Image image) {
  width_ = image.width;
  height_ = image.height;
  // The worker may still be decoding the old pixels: it holds them itself, and they are lost.
  pending_.reset();
  image_ = std::move(image);
  ++version_;
}

std::shared_ptr<Texture> Texture::Silhouette() const {
  if (silhouette_ && silhouetteVersion_ == version_) return silhouette_;
  Image white = image();
  for (size_t i = 0; i + 3 < white.rgba.size(); i += 4) {
    white.rgba[i] = white.rgba[i + 1] = white.rgba[i + 2] = 255;
  }
  silhouette_ = FromImage(std::move(white), name_ + " silhouette");
  silhouetteVersion_ = version_;
  return silhouette_;
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, std::string name) {
  return std::shared_ptr<RenderTexture>(new RenderTexture(width, height, std::move(name)));
}

}  // namespace eng
