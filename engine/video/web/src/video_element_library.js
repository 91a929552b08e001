// The browser's video decoder behind the game's video players (web_video_decoder.cpp): one
// muted HTML video element per open file. The file's bytes come from the page's file system (a
// download in the player's folder, or one of the game's own) as a Blob URL. Each picture the
// element presents is counted; a read draws the one showing now to the size asked for and
// copies its pixels into the game's memory. The element plays in the browser's time and the
// game takes pictures by its own clock, which falls behind when frames come late (or stops when
// the game pauses): an element that gets further ahead of the last picture taken than leadSeconds
// pauses until the game asks again, so the game never waits long at the end of a round for
// pictures the element has already shown.
// Only the game starts a round again (tl_video_rewind): play() on an element that has played to
// its end starts it over from the first picture, so the element is never played again once it
// is at its end, and a picture earlier than the last one taken is never handed out as if it
// came after it.
mergeInto(LibraryManager.library, {
  $tlVideos: {last: 0, open: {}, leadSeconds: 0.25},


  tl_video_open__deps: ['$tlVideos', '$tlVideoPlay', '$FS'],
  tl_video_open: function(filePointer) {
    var bytes;
    try {
      bytes = FS.readFile(UTF8ToString(filePointer));
    } catch (e) {
      return 0;
    }
    var id = ++tlVideos.last;
    var video = document.createElement('video');
    var entry = {video: video, url: URL.createObjectURL(new Blob([bytes], {type: 'video/mp4'})),
                 state: 0, error: '', presented: 0, taken: -1, seconds: 0, takenSeconds: -1,
                 rewinding: false, canvas: null, context: null,
                 counted: typeof video.requestVideoFrameCallback === 'function'};
    tlVideos.open[id] = entry;
    video.muted = true;
    video.defaultMuted = true;
    video.playsInline = true;
    video.setAttribute('playsinline', '');
    video.preload = 'auto';
    video.loop = false;
    // In the page, behind the game's canvas: a browser may hold back an element it thinks unseen.
    video.style.cssText = 'position:fixed;left:0;top:0;width:2px;height:2px;opacity:0.01;' +
                          'pointer-events:none;z-index:-1';
    video.addEventListener('loadedmetadata', function() {
      if (entry.state === 0) entry.state = 1;
      tlVideoPlay(entry);
    });
    video.addEventListener('error', function() {
      var error = video.error;
      entry.state = -1;
      entry.error = 'the browser cannot decode it' +
                    (error && error.message ? ' (' + error.message + ')' : '');
    });
    video.addEventListener('seeked', function() { entry.rewinding = false; });
    if (entry.counted) {
      var presented = function(now, metadata) {
        if (tlVideos.open[id] !== entry) return;
        // Until the rewind has landed, what is presented may still be the last round's end.
        if (entry.rewinding) {
          video.requestVideoFrameCallback(presented);
          return;
        }
        entry.presented++;
        entry.seconds = metadata.mediaTime;
        if (metadata.mediaTime - Math.max(0, entry.takenSeconds) > tlVideos.leadSeconds) {
          video.pause();
        }
        video.requestVideoFrameCallback(presented);
      };
      video.requestVideoFrameCallback(presented);
    }
    video.src = entry.url;
    document.body.appendChild(video);
    return id;
  },

  // Starts or resumes the element; a refusal other than an interrupted start fails the video.
  $tlVideoPlay: function(entry) {
    var started = entry.video.play();
    if (!started || !started.catch) return;
    started.catch(function(error) {
      if (error.name === 'AbortError' || entry.state < 0) return;
      entry.state = -1;
      entry.error = 'the browser will not play it (' + error.message + ')';
    });
  },

  tl_video_state__deps: ['$tlVideos'],
  tl_video_state: function(id) {
    var entry = tlVideos.open[id];
    return entry ? entry.state : -1;
  },

  tl_video_width__deps: ['$tlVideos'],
  tl_video_width: function(id) {
    var entry = tlVideos.open[id];
    return entry ? entry.video.videoWidth : 0;
  },

  tl_video_height__deps: ['$tlVideos'],
  tl_video_height: function(id) {
    var entry = tlVideos.open[id];
    return entry ? entry.video.videoHeight : 0;
  },

  tl_video_length__deps: ['$tlVideos'],
  tl_video_length: function(id) {
    var entry = tlVideos.open[id];
    var length = entry ? entry.video.duration : 0;
    return isFinite(length) && length > 0 ? length : 0;
  },

  tl_video_error__deps: ['$tlVideos'],
  tl_video_error: function(id, text, size) {
    var entry = tlVideos.open[id];
    stringToUTF8(entry ? entry.error : 'the video is closed', text, size);
  },

  // The picture's time in the video, or -1 (none new yet), -2 (the end), -3 (failed).
  tl_video_read__deps: ['$tlVideos', '$tlVideoPlay'],
  tl_video_read: function(id, pixels, width, height) {
    var entry = tlVideos.open[id];
    if (!entry || entry.state < 0) return -3;
    var video = entry.video;
    // A new picture has a new time: the same one presented again (after a pause) is not new.
    var fresh = entry.counted
                    ? entry.presented !== entry.taken && entry.seconds !== entry.takenSeconds
                    : video.currentTime !== entry.takenSeconds;
    if (!fresh || video.readyState < 2) {
      // The element's own state, not its 'ended' event: the event comes a task later, and never
      // comes when the lead limit's pause lands on the last picture. A rewind's seek is no end.
      if (video.ended && !video.seeking) return -2;
      if (video.paused && entry.state === 1) tlVideoPlay(entry);
      return -1;
    }
    // Started over without the game's rewind (the browser seeking on its own): the round is over.
    var seconds = entry.counted ? entry.seconds : video.currentTime;
    if (entry.takenSeconds >= 0 && seconds < entry.takenSeconds) return -2;
    if (!entry.canvas) {
      entry.canvas = document.createElement('canvas');
      entry.context = entry.canvas.getContext('2d', {willReadFrequently: true, alpha: false});
    }
    if (entry.canvas.width !== width || entry.canvas.height !== height) {
      entry.canvas.width = width;
      entry.canvas.height = height;
    }
    entry.context.drawImage(video, 0, 0, width, height);
    HEAPU8.set(entry.context.getImageData(0, 0, width, height).data, pixels);
    if (entry.counted) {
      entry.taken = entry.presented;
    } else {
      entry.seconds = video.currentTime;
    }
    entry.takenSeconds = entry.seconds;
    return entry.seconds;
  },

  tl_video_rewind__deps: ['$tlVideos', '$tlVideoPlay'],
  tl_video_rewind: function(id) {
    var entry = tlVideos.open[id];
    if (!entry) return;
    entry.takenSeconds = -1;
    entry.rewinding = entry.counted;
    entry.video.currentTime = 0;
    tlVideoPlay(entry);
  },

  tl_video_close__deps: ['$tlVideos'],
  tl_video_close: function(id) {
    var entry = tlVideos.open[id];
    if (!entry) return;
    delete tlVideos.open[id];
    entry.video.pause();
    entry.video.removeAttribute('src');
    entry.video.load();
    entry.video.remove();
    URL.revokeObjectURL(entry.url);
  },
});
