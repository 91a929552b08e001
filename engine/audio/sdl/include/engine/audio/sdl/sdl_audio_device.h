#pragma once
// The desktop's audio device on SDL2_mixer: each voice is a mixer channel playing the clip's
// decoded chunk. Chunks are decoded once per file and kept for the run.

namespace eng {

/// Opens the desktop's audio output and makes every AudioMixer created from now on play
/// through it. When no output can be opened, one error line and the game stays silent.
void UseSdlAudio();

}  // namespace eng
