#pragma once
// The desktop's video decoder, on libavformat, libavcodec and libswscale: reads the first
// video stream of a file and converts its pictures to RGBA.

#include "engine/video/video_decoder.h"

namespace eng {

/// A new decoder of this backend.
std::unique_ptr<VideoDecoder> CreateAvVideoDecoder();

/// Makes VideoDecoders::Create give this backend's decoders.
void InstallAvVideoDecoder();

}  // namespace eng
