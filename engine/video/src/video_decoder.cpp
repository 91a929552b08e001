/*
 * Keeps one factory for the whole program in a function-local static, built on first use, so even
 * static initialisers can call Install.
 */
#include "engine/video/video_decoder.h"

#include <utility>

namespace eng {
namespace {

VideoDecoders::Factory& InstalledFactory() {
  static VideoDecoders::Factory factory;
  return factory;
}

}  // namespace

void VideoDecoders::Install(Factory factory) {
  InstalledFactory() = std::move(factory);
}

std::unique_ptr<VideoDecoder> VideoDecoders::Create() {
  const Factory& factory = InstalledFactory();
  return factory ? factory() : nullptr;
}

}  // namespace eng
