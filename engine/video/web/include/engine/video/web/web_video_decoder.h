#pragma once
// The browser build's video decoder: the browser's own, through an HTML video element that a
// small script of ours (video_element_library.js) makes for each file. The file, a download in
// the player's folder or one of the game's own, is handed to the element as a Blob URL; the
// element plays it muted, and each picture it has shown since the last one taken is drawn to the
// size asked for and copied into the texture's picture. Its answers come in the browser's own
// time: until it has one, Open and Next say they are waiting (VideoDecoder::waiting).

#include <memory>

#include "engine/video/video_decoder.h"

namespace eng {

std::unique_ptr<VideoDecoder> CreateBrowserVideoDecoder();

/// Makes every video player of the page use the browser's decoder.
void InstallBrowserVideoDecoder();

}  // namespace eng
