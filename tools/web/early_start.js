// Runs as soon as the page's code is loaded, while the compiled game and its data download and
// long before the game's own code has compiled: what the game needs first is started now, in the
// time the page would otherwise spend waiting.
(function() {
  if (Module.calledRun) return;
  // The player's folder: its IndexedDB database opens now, and its files are read into the
  // page's memory as soon as that memory exists (before the game's main), not once the game
  // asks. The game mounts the same folder (MountPersistentFolder) and takes over this read,
  // finished or still going.
  var folder = '/data';
  if (typeof indexedDB !== 'undefined') {
    IDBFS.getDB(folder, function() {});
    addOnPreRun(function() {
      try {
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
      } catch (e) {
        return;
      }
      var early = Module.tlEarlyFolder = {folder: folder, done: false, error: null, then: null};
      FS.syncfs(true, function(error) {
        early.done = true;
        early.error = error;
        if (early.then) early.then(error);
      });
    });
  }
})();
