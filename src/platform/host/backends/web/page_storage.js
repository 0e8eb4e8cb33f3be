// The program's folder in the browser's storage (IndexedDB), shared by the
// tabs of the page. Every file operation of the program runs on the folder
// as storage holds it now: before the program opens a file the folder is
// brought up to date; a change (a library append or rewrite, a set-up file
// replaced) runs from that refresh to the storing of what it changed under
// a Web Lock, so two tabs take turns; and only the files the tab changed are
// stored, all in one transaction, so a tab that dies leaves storage as the
// last finished change left it.
var fwStorage = (function () {
  var note = fwBase.note, describe = fwBase.describe;
  // The database, store and records (timestamp, mode, contents under the
  // file's path) of the page's earlier versions, so what they kept is read.
  var DB_NAME = FW_FOLDER, DB_VERSION = 21, STORE = 'FILE_DATA';
  var LOCK = 'fletchwise-folder';
  var database = null;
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

  function openDatabase() {
    if (database) return Promise.resolve(database);
    return new Promise(function (resolve, reject) {
      var request = indexedDB.open(DB_NAME, DB_VERSION);
      request.onupgradeneeded = function () {
        var db = request.result;
        var store = db.objectStoreNames.contains(STORE) ? request.transaction.objectStore(STORE)
                                                        : db.createObjectStore(STORE);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
      };
      request.onsuccess = function () {
        database = request.result;
        database.onversionchange = function () { database.close(); database = null; };
        resolve(database);
      };
      request.onerror = function () { reject(request.error); };
    });
  }

  // Runs work(store, finish, step) in one transaction; resolves with what
  // finish was given once it commits (with 'strict' durability: on disk).
  // A step (each callback, wrapped by step) that throws, or a request that
  // fails, abandons the whole of it.
  function transaction(mode, durability, work) {
    return openDatabase().then(function (db) {
      return new Promise(function (resolve, reject) {
        var tx = db.transaction(STORE, mode, {durability: durability});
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
        step(work)(tx.objectStore(STORE), function (value) { result = value; }, step);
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

  // What storage holds that this tab has not read: every file's stamp, and
  // the files whose stamps differ from the ones read.
  function readNew() {
    return transaction('readonly', 'default', function (store, finish, step) {
      readStamps(store, step, function (stamps) {
        var loaded = {};
        finish({stamps: stamps, loaded: loaded});
        Object.keys(stamps).forEach(function (path) {
          if (known[path] && known[path].stamp === stamps[path]) return;
          store.get(path).onsuccess = step(function (event) { loaded[path] = event.target.result; });
        });
      });
    });
  }

  // Brings the folder to what found says: loads the files another tab
  // stored since this one read them, and removes those it removed. A file
  // changed here and not stored (storage refused it) stays unless another
  // tab changed it.
  function apply(found) {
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
  // copy, so a large library is not held twice over on the way.
  function bytesToStore(path) {
    var node = nodeOf(path), contents = node && node.contents;
    if (contents && contents.subarray && contents.length === node.usedBytes && contents.byteOffset === 0 &&
        contents.byteLength === contents.buffer.byteLength)
      return contents;
    return FS.readFile(path);
  }

  // Stores the files changed here and removes those removed here, in one
  // transaction, on disk when it is reported kept. Each stored file gets a
  // stamp later than any it had.
  function store() {
    var found = changes(), changed = found.changed, removed = found.removed;
    if (changed.length === 0 && removed.length === 0) return Promise.resolve();
    var now = Date.now();
    return transaction('readwrite', 'strict', function (files, finish, step) {
      readStamps(files, step, function (stamps) {
        var given = {};
        changed.forEach(function (path) {
          var before = Math.max(stamps[path] || 0, known[path] ? known[path].stamp : 0);
          given[path] = Math.max(now, before + 1);
          files.put({timestamp: new Date(given[path]), mode: FS.stat(path).mode, contents: bytesToStore(path)},
                    path);
        });
        removed.forEach(function (path) { files.delete(path); });
        finish(given);
      });
    }).then(function (given) {
      Object.keys(given).forEach(function (path) { if (nodeOf(path)) markKnown(path, given[path]); });
      removed.forEach(function (path) { delete known[path]; });
    });
  }

  function stored(promise) {
    return promise.then(function () {
      if (fwBase.$('message').className === 'error' && !fwPage.ended()) note('', false);
    }, function (error) {
      note('This browser would not keep the last change to your files (' + describe(error) +
           '). What was kept before is still there; use "Download library" to keep a copy.', true);
    });
  }

  function refreshed(promise) {
    return promise.catch(function (error) {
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
    return locked(function () {
      return refresh().then(function () { return write(); }).then(function (result) {
        return store().then(function () { return result; });
      });
    });
  }

  // The folder as storage holds it as the page loads, read while the
  // program itself loads (before the file system exists). One transaction
  // reads it whole as it was, so no lock is needed.
  var atLoad = readNew();

  // Emscripten's rename over a file keeps the replaced file's node in the
  // name table, contents and all, so every Delete would hold on to one more
  // copy of the library: the replaced node leaves the table as an unlinked
  // one does (a file the program holds open keeps what it read).
  function releaseRenamedOver() {
    var rename = FS.rename;
    FS.rename = function (oldPath, newPath) {
      var replaced = null;
      try {
        replaced = FS.lookupPath(newPath).node;
      } catch (e) {
        replaced = null;  // nothing of that name
      }
      rename(oldPath, newPath);
      if (replaced && FS.lookupPath(newPath).node !== replaced) FS.hashRemoveNode(replaced);
    };
  }

  // Before the program starts: that folder, with the page's help text. A
  // tab that stores meanwhile is caught up with at the program's first
  // look at a file.
  function mount() {
    releaseRenamedOver();
    FS.mkdir(FW_FOLDER);
    FS.mount(MEMFS, {}, FW_FOLDER);
    FS.chdir(FW_FOLDER);
    addRunDependency('fw-folder');
    refreshed(atLoad.then(apply)).then(function () {
      placeHelp();
      removeRunDependency('fw-folder');
    });
  }

  // A tab shown again reads what other tabs stored meanwhile.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible' && changeDepth === 0) locked(function () { return refreshed(refresh()); });
  });

  return {
    mount: mount,
    folderName: folderName,
    pathOf: pathOf,
    change: change,
    read: function (task) { return locked(function () { return refreshed(refresh()).then(task); }); },
    // The program's calls (the web backend's storage hooks).
    refreshFiles: function () {
      if (changeDepth > 0) return Promise.resolve();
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
    endFileChange: function () {
      if (changeDepth === 0 || --changeDepth > 0) return Promise.resolve();
      return stored(store()).then(function () {
        var release = releaseChange;
        releaseChange = null;
        if (release) release();
      });
    },
    // A file closed after writing, renamed or removed: stored now, or at
    // the end of the change it belongs to. filesToStore tells at once
    // whether there is anything to do now.
    filesToStore: function () { return changeDepth === 0 && !unchanged(); },
    filesChanged: function () {
      if (changeDepth > 0) return Promise.resolve();
      return locked(function () { return stored(store()); });
    },
    stored: stored,
  };
})();
