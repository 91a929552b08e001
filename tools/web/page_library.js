// Runtime helpers that SDL2's browser code calls by their bare names: the audio context that
// waits for the first touch, and calls into the game's own functions from the sound callback.
mergeInto(LibraryManager.library, {
  tl_page_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  tl_page_runtime: function() {},
});
