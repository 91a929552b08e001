#include "engine/platform/web/web_storage.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/log.h"

namespace {

std::function<void()>& ReadyCallback() {
  static std::function<void()> ready;
  return ready;
}

// Every file shares the stream operations of the page"s memory file system; a sync of one
// inside the folder (the settings store makes one after each commit) is the moment its data is
// meant to be safe, so the folder goes out to IndexedDB then.
// clang-format off
EM_JS(void, tl_mount_persistent, (const char* folderPointer), {
  var folder = UTF8ToString(folderPointer);
  var storage = Module.tlStorage = {folder: folder, busy: false, queued: false, again: false,
                                    retried: false};
  storage.idle = function() { return !storage.busy && !storage.queued && !storage.again; };
  storage.write = function() {
    storage.queued = false;
    if (storage.busy) { storage.again = true; return; }
    storage.busy = true;
    FS.syncfs(false, function(error) {
      storage.busy = false;
      if (error && !storage.retried) {
        storage.retried = true;
        storage.again = true;
      } else {
        if (error) { console.error("IndexedDB:", error); _tl_storage_error(1); }
        storage.retried = false;
      }
      if (storage.again) { storage.again = false; storage.sync(); }
    });
  };
  storage.sync = function() {
    if (storage.queued) return;
    storage.queued = true;
    setTimeout(storage.write, 0);
  };
  var loaded = function(error) {
    FS.writeFile(folder + "/.mounted", "");
    var fileOps = FS.lookupPath(folder + "/.mounted").node.stream_ops;
    var prefix = folder + "/";
    fileOps.fsync = function(stream) {
      if (stream.path && stream.path.indexOf(prefix) === 0) storage.sync();
      return 0;
    };
    if (error) { console.error("IndexedDB:", error); _tl_storage_error(0); }
    _tl_storage_ready();
  };
  // The page may have started reading this folder while the game's code was loading.
  var early = Module.tlEarlyFolder;
  Module.tlEarlyFolder = null;
  if (early && early.folder === folder) {
    if (early.done) Promise.resolve().then(function() { loaded(early.error); });
    else early.then = loaded;
    return;
  }
  try { FS.mkdirTree(folder); } catch (e) {}
  FS.mount(IDBFS, {}, folder);
  FS.syncfs(true, loaded);
});
// clang-format on

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tl_storage_ready() {
  std::function<void()> ready = std::move(ReadyCallback());
  if (ready) ready();
}

EMSCRIPTEN_KEEPALIVE void tl_storage_error(int writing) {
  eng::Log::Error(writing ? "browser storage: cannot save to IndexedDB; progress lasts this visit"
                          : "browser storage: cannot read IndexedDB; starting with no progress");
}

}  // extern "C"

namespace eng {

void MountPersistentFolder(const std::string& folder, std::function<void()> ready) {
  ReadyCallback() = std::move(ready);
  tl_mount_persistent(folder.c_str());
}

void SyncPersistentFolder() {
  EM_ASM({
    if (Module.tlStorage) Module.tlStorage.sync();
  });
}

}  // namespace eng
