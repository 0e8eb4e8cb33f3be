// The program's folder in the browser's storage (IndexedDB), shared by the
// tabs of the page. Every file operation of the program runs on the folder
// as storage holds it now: before the program opens a file the folder is
// brought up to date; a change (a library append or rewrite, a set-up file
// replaced) runs from that refresh to the storing of what it changed under
// a Web Lock, so two tabs take turns; and only the files the tab changed are
// stored, all in one transaction, so a tab that dies leaves storage as the
// last finished change left it.
//
// Each stored change bumps the folder's change counter in the same
// transaction and tells the other tabs; a tab that has heard of no change
// since it last read opens files without reading storage. Storage also
// keeps the highest format of the pages that opened it: a page of a lower
// one is older than a tab beside it, and writes nothing more.
var fwStorage = (function () {
  var note = fwBase.note, describe = fwBase.describe;
  // The database, store and records (timestamp, mode, contents under the
  // file's path) of the page's earlier versions, so what they kept is read;
  // version 22 adds the folder's state, {format, changes} under STATE_KEY.
  var DB_NAME = FW_FOLDER, DB_VERSION = 22, STORE = 'FILE_DATA', STATE = 'FOLDER_STATE', STATE_KEY = 'folder';
  // How this page keeps the folder; a page that keeps it otherwise has
  // another number, and a newer page a higher one.
  var FORMAT = 2;
  var LOCK = 'fletchwise-folder';
  var database = null;
  // The change counter as this tab last read or stored it (null: never, or
  // storage was cleared since), and the highest another tab told of.
  var knownChanges = null, heardChanges = 0;
  var outdated = false;
  var OUTDATED = 'A newer version of this page is open: reload';
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(LOCK) : null;
  // Each file as this tab last read or stored it: its stamp in storage, and
  // the file system node and node time it had then. A local file's node
  // time is set to the stamp and a half, a time no write of the program
  // gives it, so any later write shows.
  var known = {};
  var changeDepth = 0;
  var releaseChange = null;
  var chain = Promise.resolve();  // where the browser has no Web Locks

  function pathOf(name) { return FW_FOLDER + '/' + name; }

  // Runs task (a promise) with the folder's lock held: tabs take turns, and
  // so does everything in this tab that touches the folder.
  function locked(task) {
    if (navigator.locks && navigator.locks.request) return navigator.locks.request(LOCK, task);
    var run = chain.then(task, task);
    chain = run.catch(function () {});
    return run;
  }

  function outdatedError() {
    var error = new Error(OUTDATED);
    error.name = 'OutdatedError';
    return error;
  }

  // A newer page keeps the folder now: this one stops writing it, so what
  // the program would write fails as on a read-only disk, and says so.
  function becomeOutdated() {
    if (outdated) return;
    outdated = true;
    note(OUTDATED, true, {label: 'Reload', run: fwBase.reload});
  }

  function openDatabase() {
    if (outdated) return Promise.reject(outdatedError());
    if (database) return Promise.resolve(database);
    return new Promise(function (resolve, reject) {
      var request = indexedDB.open(DB_NAME, DB_VERSION);
      request.onupgradeneeded = function () {
        var db = request.result;
        var store = db.objectStoreNames.contains(STORE) ? request.transaction.objectStore(STORE)
                                                        : db.createObjectStore(STORE);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
        if (!db.objectStoreNames.contains(STATE)) db.createObjectStore(STATE);
      };
      request.onsuccess = function () {
        database = request.result;
        database.onversionchange = function (event) {
          database.close();
          database = null;
          // A newer page's storage, or none (the site's data cleared).
          if (event.newVersion === null) knownChanges = null;
          else if (event.newVersion > DB_VERSION) becomeOutdated();
        };
        resolve(database);
      };
      // A tab of an older page that does not let go of the database.
      request.onblocked = function () {
        note('An older version of this page is open in another tab: close or reload it.', true);
      };
      request.onerror = function () {
        if (request.error && request.error.name === 'VersionError') {
          becomeOutdated();
          reject(outdatedError());
          return;
        }
        reject(request.error);
      };
    });
  }

  // Runs work(tx, finish, step) in one transaction over the files and the
  // folder's state; resolves with what finish was given once it commits
  // (with 'strict' durability: on disk). A step (each callback, wrapped by
  // step) that throws, or a request that fails, abandons the whole of it.
  function transaction(mode, durability, work) {
    return openDatabase().then(function (db) {
      return new Promise(function (resolve, reject) {
        var tx = db.transaction([STORE, STATE], mode, {durability: durability});
        var result, failure = null;
        var step = function (fn) {
          return function () {
            try {
              return fn.apply(this, arguments);
            } catch (e) {
              failure = failure || e;
              try { tx.abort(); } catch (ignored) { /* ended already */ }
            }
          };
        };
        tx.oncomplete = function () { resolve(result); };
        tx.onabort = function () { reject(failure || tx.error || new Error('the change was not stored')); };
        step(work)(tx, function (value) { result = value; }, step);
      });
    });
  }

  // The help text is the page's own, placed at every start: never stored,
  // nor read from storage (where the page's earlier versions kept it).
  function pagesOwn(path) {
    return path.slice(FW_FOLDER.length + 1).toUpperCase() === 'FWS.HLP';
  }

  // path -> stamp of every file of the folder in storage, then
  // each(stamps) in the same transaction.
  function readStamps(store, step, each) {
    var stamps = {};
    var prefix = FW_FOLDER + '/';
    var cursor = store.index('timestamp').openKeyCursor();
    cursor.onsuccess = step(function () {
      var at = cursor.result;
      if (!at) { each(stamps); return; }
      var path = String(at.primaryKey);
      if (path.indexOf(prefix) === 0 && path.indexOf('/', prefix.length) < 0 && !pagesOwn(path))
        stamps[path] = +at.key;
      at.continue();
    });
  }

  // The folder's state, {format, changes}, then each(state).
  function readState(tx, step, each) {
    tx.objectStore(STATE).get(STATE_KEY).onsuccess = step(function (event) {
      var state = event.target.result || {};
      each({format: state.format || 0, changes: state.changes || 0});
    });
  }

  // Whether storage may hold what this tab has not read: without word from
  // the other tabs, always.
  function stale() {
    return !channel || knownChanges === null || heardChanges > knownChanges;
  }

  function nodeOf(path) {
    try {
      var node = FS.lookupPath(path).node;
      return FS.isFile(node.mode) ? node : null;
    } catch (e) {
      return null;
    }
  }

  function markKnown(path, stamp) {
    FS.utime(path, stamp + 0.5, stamp + 0.5);
    known[path] = {stamp: stamp, node: nodeOf(path)};
  }

  function changedHere(path) {
    var k = known[path], node = nodeOf(path);
    return !!node && (!k || k.node !== node || node.timestamp !== k.stamp + 0.5);
  }

  // What storage holds that this tab has not read: the folder's state and,
  // unless its change counter is the one this tab knows, every file's
  // stamp and the files whose stamps differ from the ones read.
  function readNew() {
    var counted = knownChanges;
    return transaction('readonly', 'default', function (tx, finish, step) {
      readState(tx, step, function (state) {
        var found = {state: state, stamps: null, loaded: {}};
        finish(found);
        if (state.format > FORMAT || (counted !== null && state.changes === counted)) return;
        var store = tx.objectStore(STORE);
        readStamps(store, step, function (stamps) {
          found.stamps = stamps;
          Object.keys(stamps).forEach(function (path) {
            if (known[path] && known[path].stamp === stamps[path]) return;
            store.get(path).onsuccess = step(function (event) { found.loaded[path] = event.target.result; });
          });
        });
      });
    });
  }

  // Brings the folder to what found says: loads the files another tab
  // stored since this one read them, and removes those it removed. A file
  // changed here and not stored (storage refused it) stays unless another
  // tab changed it.
  function apply(found) {
    if (found.state.format > FORMAT) becomeOutdated();
    if (outdated) return;
    knownChanges = found.state.changes;
    if (found.stamps) applyFiles(found);
  }

  function applyFiles(found) {
    Object.keys(found.loaded).forEach(function (path) {
      var entry = found.loaded[path];
      if (!entry || !entry.contents || FS.isDir(entry.mode)) return;
      // A new node: a file the program holds open keeps what it read.
      if (nodeOf(path)) FS.unlink(path);
      FS.writeFile(path, entry.contents);
      FS.chmod(path, entry.mode);
      markKnown(path, found.stamps[path]);
    });
    Object.keys(known).forEach(function (path) {
      if (found.stamps[path] !== undefined) return;
      if (!changedHere(path) && nodeOf(path)) FS.unlink(path);
      delete known[path];
    });
  }

  function refresh() {
    return readNew().then(apply);
  }

  // The files changed and removed here since they were last read or stored.
  function changes() {
    var names = FS.readdir(FW_FOLDER).filter(function (n) { return n !== '.' && n !== '..'; });
    return {changed: names.map(pathOf).filter(function (path) { return !pagesOwn(path) && changedHere(path); }),
            removed: Object.keys(known).filter(function (path) { return !nodeOf(path); })};
  }

  function unchanged() {
    var found = changes();
    return found.changed.length === 0 && found.removed.length === 0;
  }

  // A file's bytes to store: the file system's own array where it holds
  // them and nothing more (the store copies them as it is called), else a
  // copy, so a large library is not held twice over on the way. Stored as
  // bytes (Uint8Array) always: the file system may hold a file written from
  // the program's memory in that memory's signed view.
  function bytesToStore(path) {
    var node = nodeOf(path), contents = node && node.contents;
    if (contents && contents.subarray && contents.length === node.usedBytes && contents.byteOffset === 0 &&
        contents.byteLength === contents.buffer.byteLength)
      return contents instanceof Uint8Array ? contents : new Uint8Array(contents.buffer);
    return FS.readFile(path);
  }

  // Stores the files changed here and removes those removed here, in one
  // transaction, on disk when it is reported kept, with the change counter
  // one up; then tells the other tabs. Each stored file gets a stamp later
  // than any it had. A newer page's folder is not written.
  function store() {
    if (outdated) return Promise.reject(outdatedError());
    var found = changes(), changed = found.changed, removed = found.removed;
    if (changed.length === 0 && removed.length === 0) return Promise.resolve();
    var now = Date.now();
    var counted = knownChanges;
    return transaction('readwrite', 'strict', function (tx, finish, step) {
      readState(tx, step, function (state) {
        if (state.format > FORMAT) throw outdatedError();
        var files = tx.objectStore(STORE);
        readStamps(files, step, function (stamps) {
          var given = {};
          changed.forEach(function (path) {
            var before = Math.max(stamps[path] || 0, known[path] ? known[path].stamp : 0);
            given[path] = Math.max(now, before + 1);
            files.put({timestamp: new Date(given[path]), mode: FS.stat(path).mode, contents: bytesToStore(path)},
                      path);
          });
          removed.forEach(function (path) { files.delete(path); });
          var next = {format: Math.max(FORMAT, state.format), changes: state.changes + 1};
          tx.objectStore(STATE).put(next, STATE_KEY);
          // Only a tab that had read every change before knows the folder after it.
          finish({given: given, changes: next.changes, caughtUp: counted !== null && state.changes === counted});
        });
      });
    }).then(function (done) {
      Object.keys(done.given).forEach(function (path) { if (nodeOf(path)) markKnown(path, done.given[path]); });
      removed.forEach(function (path) { delete known[path]; });
      if (done.caughtUp) knownChanges = done.changes;
      else heardChanges = Math.max(heardChanges, done.changes);
      if (channel) channel.postMessage({changes: done.changes, format: FORMAT});
    }, function (error) {
      if (error && error.name === 'OutdatedError') becomeOutdated();
      throw error;
    });
  }

  // The files changed or removed here put back as storage keeps them, and
  // those it does not keep removed, as after a write that failed on a disk:
  // what the program shows next is what a reload would show.
  function restoreKept() {
    var found = changes(), paths = found.changed.concat(found.removed);
    if (paths.length === 0) return Promise.resolve();
    return transaction('readonly', 'default', function (tx, finish, step) {
      var entries = {};
      finish(entries);
      var files = tx.objectStore(STORE);
      paths.forEach(function (path) {
        files.get(path).onsuccess = step(function (event) { entries[path] = event.target.result; });
      });
    }).then(function (entries) {
      paths.forEach(function (path) {
        var entry = entries[path];
        if (nodeOf(path)) FS.unlink(path);
        if (entry && entry.contents && !FS.isDir(entry.mode)) {
          FS.writeFile(path, entry.contents);
          FS.chmod(path, entry.mode);
          markKnown(path, +entry.timestamp);
        } else {
          delete known[path];
        }
      });
    });
  }

  // store(), and where storage refuses it the folder back as it keeps it:
  // rejects all the same, with what storage said.
  function storeOrRestore() {
    return store().catch(function (error) {
      if (outdated) throw error;
      return restoreKept().then(function () { throw error; }, function () { throw error; });
    });
  }

  // Resolves true when stored; false, with the page saying so, when not.
  function stored(promise) {
    return promise.then(function () {
      if (fwBase.$('message').className === 'error' && !fwPage.ended()) note('', false);
      return true;
    }, function (error) {
      if (outdated) return false;
      note('This browser would not keep the last change to your files (' + describe(error) +
           '). What was kept before is still there; use "Download library" to keep a copy.', true);
      return false;
    });
  }

  function refreshed(promise) {
    return promise.catch(function (error) {
      if (outdated) return;
      note('The files kept in this browser could not be read (' + describe(error) + ').', true);
    });
  }

  // The name the folder gives a file: the exact name, else one that differs
  // only in case, as the program itself matches names.
  function folderName(name) {
    var entries = FS.readdir(FW_FOLDER);
    if (entries.indexOf(name) >= 0) return name;
    var upper = name.toUpperCase();
    for (var i = 0; i < entries.length; ++i)
      if (entries[i].toUpperCase() === upper) return entries[i];
    return name;
  }

  // The help text in the folder is always the one that came with the page.
  function placeHelp() {
    FS.writeFile(pathOf('fws.hlp'), FS.readFile(FW_HELP));
  }

  // The page's own change of the folder (a loaded library, an intro):
  // write(folder) between a refresh and the store, under the lock.
  function change(write) {
    if (outdated) return Promise.reject(outdatedError());
    return locked(function () {
      return refresh().then(function () { return write(); }).then(function (result) {
        return storeOrRestore().then(function () { return result; });
      });
    });
  }

  // The folder as storage holds it as the page loads, read while the
  // program itself loads (before the file system exists). One transaction
  // reads it whole as it was, so no lock is needed.
  var atLoad = readNew();

  // The file system's rename keeps the file it replaced in its table of
  // names, behind the renamed one: once that one goes (a refresh puts a new
  // node in its place), the replaced file answers to the name again, though
  // the folder no longer lists it, and what the program writes to it is
  // never stored. The replaced file leaves the table with the rename (a
  // descriptor open on it keeps it, as on a disk).
  function forgetReplacedOnRename() {
    var rename = FS.rename;
    FS.rename = function (oldPath, newPath) {
      refuseWhileOutdated(oldPath);
      var replaced = null;
      try {
        replaced = FS.lookupPath(newPath).node;
      } catch (e) {
        // a new name
      }
      rename(oldPath, newPath);
      if (replaced && FS.lookupPath(newPath).node !== replaced) FS.hashRemoveNode(replaced);
    };
  }

  // While a newer page keeps the folder it is read-only here: making,
  // emptying, writing, renaming or removing a file of it fails as on a
  // read-only disk, so the program says it could not write and shows
  // nothing as done that is not stored. The page's own help text is placed
  // all the same.
  var EROFS = 69;  // the C library's read-only file system
  var O_CREAT = 64, O_TRUNC = 512;
  var placing = false;
  function refuseWhileOutdated(path) {
    if (!outdated || placing || typeof path !== 'string') return;
    var full = path.charAt(0) === '/' ? path : FS.cwd() + '/' + path;
    if (full === FW_FOLDER || full.indexOf(FW_FOLDER + '/') === 0) throw new FS.ErrnoError(EROFS);
  }

  function guardWrites() {
    var open = FS.open, write = FS.write, unlink = FS.unlink, truncate = FS.truncate, ftruncate = FS.ftruncate;
    FS.open = function (path, flags) {
      var bits = typeof flags === 'string' ? FS.modeStringToFlags(flags) : flags;
      if (bits & (O_CREAT | O_TRUNC)) refuseWhileOutdated(path);
      return open.apply(FS, arguments);
    };
    FS.write = function (stream) {
      refuseWhileOutdated(stream && stream.path);
      return write.apply(FS, arguments);
    };
    FS.unlink = function (path) {
      refuseWhileOutdated(path);
      return unlink.apply(FS, arguments);
    };
    FS.truncate = function (path) {
      refuseWhileOutdated(path);
      return truncate.apply(FS, arguments);
    };
    FS.ftruncate = function (fd) {
      var stream = FS.getStream(fd);
      refuseWhileOutdated(stream && stream.path);
      return ftruncate.apply(FS, arguments);
    };
  }

  // Before the program starts: that folder, with the page's help text. A
  // tab that stores meanwhile is caught up with at the program's first
  // look at a file.
  function mount() {
    forgetReplacedOnRename();
    guardWrites();
    FS.mkdir(FW_FOLDER);
    FS.mount(MEMFS, {}, FW_FOLDER);
    FS.chdir(FW_FOLDER);
    addRunDependency('fw-folder');
    refreshed(atLoad.then(apply)).then(function () {
      placing = true;
      placeHelp();
      placing = false;
      removeRunDependency('fw-folder');
    });
  }

  // Storage marked with this page's format, where it had a lower one: the
  // older pages open beside it write no more. Told to them at once.
  function markFormat() {
    if (outdated) return;
    locked(function () {
      return transaction('readwrite', 'strict', function (tx, finish, step) {
        readState(tx, step, function (state) {
          if (state.format > FORMAT) throw outdatedError();
          if (state.format < FORMAT) tx.objectStore(STATE).put({format: FORMAT, changes: state.changes}, STATE_KEY);
        });
      });
    }).then(function () {
      if (channel) channel.postMessage({format: FORMAT});
    }, function (error) {
      if (error && error.name === 'OutdatedError') becomeOutdated();
    });
  }

  // What the other tabs tell: a change they stored, or their format.
  if (channel) {
    channel.onmessage = function (event) {
      var said = event.data || {};
      if (typeof said.format === 'number' && said.format > FORMAT) becomeOutdated();
      if (typeof said.changes === 'number') heardChanges = Math.max(heardChanges, said.changes);
    };
  }

  // A tab shown again (or back from the browser's page cache) reads what
  // other tabs stored meanwhile, whether or not it was told.
  function shownAgain() {
    if (changeDepth === 0 && !outdated) locked(function () { return refreshed(refresh()); });
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible') shownAgain();
  });
  window.addEventListener('pageshow', function (event) { if (event.persisted) shownAgain(); });

  return {
    mount: mount,
    folderName: folderName,
    pathOf: pathOf,
    change: change,
    markFormat: markFormat,
    read: function (task) { return locked(function () { return refreshed(refresh()).then(task); }); },
    // The program's calls (the web backend's storage hooks). filesStale
    // tells at once whether refreshFiles has anything to read.
    filesStale: function () { return changeDepth === 0 && !outdated && stale(); },
    refreshFiles: function () {
      if (changeDepth > 0 || outdated || !stale()) return Promise.resolve();
      return locked(function () { return refreshed(refresh()); });
    },
    beginFileChange: function () {
      if (changeDepth++ > 0) return Promise.resolve();
      return new Promise(function (entered) {
        locked(function () {
          return new Promise(function (release) {
            releaseChange = release;
            refreshed(refresh()).then(entered);
          });
        }).catch(function (error) {
          // No lock to be had: the change goes on alone rather than not at all.
          note('The other tabs of this page could not be held back (' + describe(error) + ').', true);
          entered();
        });
      });
    },
    // Ends a change at once where nothing is left to store (an inner one,
    // or one that changed nothing): true; false when endFileChange must.
    endFileChangeNow: function () {
      if (changeDepth > 1) {
        --changeDepth;
        return true;
      }
      if (changeDepth === 1 && !unchanged()) return false;
      changeDepth = 0;
      var release = releaseChange;
      releaseChange = null;
      if (release) release();
      return true;
    },
    // Resolves false when storage refused the change: the folder is then
    // back as storage keeps it, and the program says it could not write.
    endFileChange: function () {
      if (changeDepth === 0 || --changeDepth > 0) return Promise.resolve(true);
      return stored(storeOrRestore()).then(function (kept) {
        var release = releaseChange;
        releaseChange = null;
        if (release) release();
        return kept;
      });
    },
    // A file closed after writing, renamed or removed: stored now, or at
    // the end of the change it belongs to. filesToStore tells at once
    // whether there is anything to do now.
    filesToStore: function () { return changeDepth === 0 && !unchanged(); },
    filesChanged: function () {
      if (changeDepth > 0) return Promise.resolve();
      return locked(function () { return stored(storeOrRestore()); });
    },
    stored: stored,
  };
})();
