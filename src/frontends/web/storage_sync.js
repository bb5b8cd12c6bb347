// fsync for the browser's storage: a file's folder is written to IndexedDB
// before the call returns. emscripten's own version hands a failed write
// back as success (a function where its result belongs), so SAVE would say
// nothing while the browser kept nothing; this one returns the failure:
// ENOSPC when the browser's quota is used up (DISK FULL), else EIO.
mergeInto(LibraryManager.library, {
  fd_sync__sig: 'ii',
  fd_sync__deps: ['$SYSCALLS', '$FS'],
  fd_sync: function(fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
    return Asyncify.handleSleep(function(wakeUp) {
      var mount = stream.node.mount;
      if (!mount.type.syncfs) {
        wakeUp(0);
        return;
      }
      mount.type.syncfs(mount, false, function(err) {
        if (!err) {
          wakeUp(0);
          return;
        }
        var full = err.name === 'QuotaExceededError' || (err.target && err.target.error && err.target.error.name === 'QuotaExceededError');
        wakeUp(full ? {{{ cDefine('ENOSPC') }}} : {{{ cDefine('EIO') }}});
      });
    });
  },
});
