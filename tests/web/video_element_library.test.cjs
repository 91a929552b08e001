// The browser's video decoder (engine/video/web/src/video_element_library.js) against a video
// element of our own that keeps the HTML rules the decoder leans on: play() on an element at its
// end starts it over from 0, setting currentTime seeks, 'ended' is a task later than the end. The
// game's stream counts the pictures of a round against their times and rewinds at the end it is
// told of, so the decoder must never hand it a new round's pictures as if they came after the last.
// Plain node, no browser: each case is one order of events a loaded machine can bring.

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const librarySource = fs.readFileSync(
    path.join(__dirname, '..', '..', 'engine', 'video', 'web', 'src', 'video_element_library.js'),
    'utf8');
const kNotYet = -1;
const kEnded = -2;
const frameSeconds = 1 / 15;
const duration = 3;

class FakeVideo {
  constructor() {
    this.listeners = {};
    this.frameCallbacks = [];
    this.currentTimeValue = 0;
    this.duration = duration;
    this.paused = true;
    this.seeking = false;
    this.readyState = 4;
    this.style = {};
    this.plays = 0;
  }
  get currentTime() { return this.currentTimeValue; }
  set currentTime(seconds) {
    this.currentTimeValue = seconds;
    this.seeking = true;
  }
  get ended() { return !this.seeking && this.currentTimeValue >= this.duration; }
  setAttribute() {}
  removeAttribute() {}
  load() {}
  remove() {}
  addEventListener(type, listener) { (this.listeners[type] ||= []).push(listener); }
  dispatch(type) { for (const listener of this.listeners[type] || []) listener(); }
  requestVideoFrameCallback(callback) { this.frameCallbacks.push(callback); }
  play() {
    ++this.plays;
    // An element that has played to its end starts over from the earliest position.
    if (this.ended) this.currentTimeValue = 0;
    this.paused = false;
    return Promise.resolve();
  }
  pause() { this.paused = true; }

  // The element shows the picture at seconds (what its frame callbacks are told).
  present(seconds) {
    this.currentTimeValue = seconds;
    const callbacks = this.frameCallbacks;
    this.frameCallbacks = [];
    for (const callback of callbacks) callback(0, {mediaTime: seconds});
  }
  finishSeek() {
    this.seeking = false;
    this.dispatch('seeked');
  }
}

// The library loaded as the page loads it, with a video element of our own; open() gives the
// element and a read() that returns what tl_video_read returns.
function openVideo() {
  const library = {};
  const videos = [];
  const context = {
    LibraryManager: {library},
    mergeInto: (target, functions) => Object.assign(target, functions),
    document: {
      createElement: (kind) => {
        if (kind === 'video') {
          videos.push(new FakeVideo());
          return videos[videos.length - 1];
        }
        return {getContext: () => ({drawImage() {},
                                    getImageData: (x, y, w, h) => ({data: new Uint8Array(w * h * 4)})})};
      },
      body: {appendChild() {}},
    },
    URL: {createObjectURL: () => 'blob:video', revokeObjectURL() {}},
    Blob,
    FS: {readFile: () => new Uint8Array(16)},
    UTF8ToString: (text) => text,
    stringToUTF8() {},
    HEAPU8: new Uint8Array(4 * 4 * 4),
  };
  vm.createContext(context);
  vm.runInContext(librarySource, context);
  for (const name of Object.keys(library)) {
    if (name.startsWith('$')) context[name.slice(1)] = library[name];
  }
  const id = library.tl_video_open('ad.mp4');
  const video = videos[0];
  video.dispatch('loadedmetadata');
  return {video, read: () => library.tl_video_read(id, 0, 4, 4),
          rewind: () => library.tl_video_rewind(id)};
}

// The element plays its pictures from the first up to (not including) picture `until`, the game
// taking each as it comes.
const pictures = Math.round(duration / frameSeconds);
function playTaking(element, until = pictures) {
  for (let frame = 0; frame < until; ++frame) {
    element.video.present(frame * frameSeconds);
    assert.strictEqual(element.read(), frame * frameSeconds);
  }
}

test('an element paused by the lead limit on its last picture ends the round', () => {
  const element = openVideo();
  // The game falls behind: the element runs ahead over its last pictures, the lead limit pauses
  // it on the very last one, and it has reached its end before the 'ended' event's task, which
  // then never fires because the element is already paused.
  playTaking(element, pictures - 4);
  for (let frame = pictures - 4; frame < pictures; ++frame) {
    assert.ok(!element.video.paused);
    element.video.present(frame * frameSeconds);
  }
  assert.ok(element.video.paused, 'the lead limit paused the element on its last picture');
  element.video.currentTimeValue = duration;
  assert.strictEqual(element.read(), (pictures - 1) * frameSeconds);
  assert.strictEqual(element.read(), kEnded);
  assert.strictEqual(element.video.currentTime, duration, 'the element was started over');

  // The game's rewind starts the next round: not the end while it seeks, then its first picture.
  element.rewind();
  assert.strictEqual(element.read(), kNotYet);
  element.video.finishSeek();
  playTaking(element);
});

test('an element that starts over on its own ends the round before its first picture is taken',
     () => {
  const element = openVideo();
  element.video.present(0);
  assert.strictEqual(element.read(), 0);
  element.video.present(1);
  assert.strictEqual(element.read(), 1);
  element.video.present(0);
  assert.strictEqual(element.read(), kEnded);
});

test('an ended event that arrives after the rewind does not end the new round', () => {
  const element = openVideo();
  playTaking(element);
  element.video.currentTimeValue = duration;
  element.video.paused = true;
  element.video.dispatch('ended');
  assert.strictEqual(element.read(), kEnded);
  // The end's task can still be queued when the game rewinds.
  element.rewind();
  element.video.finishSeek();
  element.video.dispatch('ended');
  assert.strictEqual(element.read(), kNotYet);
  element.video.present(0);
  assert.strictEqual(element.read(), 0);
});
