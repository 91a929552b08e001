#include "engine/render/texture.h"

#include <cstring>
#include <mutex>

#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <deque>
#include <thread>
#endif
#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace eng {

struct Texture::Pending {
  std::once_flag once;
  std::function<Image()> decode;
  Image image;

  void Resolve() {
    std::call_once(once, [this] {
      image = decode();
      decode = nullptr;
    });
  }
};

namespace {

#ifndef __EMSCRIPTEN__
// One thread that decodes pictures ahead of their first draw, in the order they were asked
// for. It runs below the game's own thread, so a phone's single free core goes to the frame
// first; at exit what it has not started is dropped.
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
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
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
  if (!pending_) return image_;
  pending_->Resolve();
  return pending_->image;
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
  // A null rgba leaves the image as constructed; otherwise it must hold at least as many bytes as
  // the image buffer.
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
  // The constructor is private, so make_shared could not call it.
  return std::shared_ptr<RenderTexture>(new RenderTexture(width, height, std::move(name)));
}

}  // namespace eng
