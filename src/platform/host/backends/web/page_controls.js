// The controls under the canvas, what the page says when the program ends,
// the offline copy of the site, and the program's calls (fwPage).
var fwPage = (function () {
  var $ = fwBase.$, note = fwBase.note, describe = fwBase.describe, canvas = fwBase.canvas;
  var backToCanvas = fwScreen.backToCanvas;
  var ended = false;
  var lastLines = [];  // the program's last output lines, for the end panel

  function libraryBytes() {
    try {
      return FS.readFile(fwStorage.pathOf(fwStorage.folderName(FW_LIBRARY)));
    } catch (e) {
      return null;
    }
  }

  // The library as storage holds it now. Without one here the page says so
  // at once, and still downloads one another tab has just saved.
  function downloadLibrary() {
    var none = 'There is no library yet: save a set-up with File first.';
    if (!libraryBytes()) note(none, false);
    fwStorage.read(function () {
      var bytes = libraryBytes();
      if (!bytes) {
        note(none, false);
        return;
      }
      if ($('message').textContent === none) note('', false);
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
      link.download = FW_LIBRARY;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    }).then(backToCanvas);
  }

  function readPicked(file) {
    return new Promise(function (resolve, reject) {
      var reader = new FileReader();
      reader.onload = function () { resolve(new Uint8Array(reader.result)); };
      reader.onerror = function () { reject(reader.error); };
      reader.readAsArrayBuffer(file);
    });
  }

  // Files are put in the folder only between the program's steps: the page
  // takes the folder's lock, which the program holds through each change.
  function loadLibrary(input) {
    var file = input.files && input.files[0];
    input.value = '';
    if (!file) { backToCanvas(); return; }
    if (!window.confirm('Replace the library kept in this browser with "' + file.name + '"?')) {
      backToCanvas();
      return;
    }
    readPicked(file).then(function (bytes) {
      return fwStorage.change(function () {
        FS.writeFile(fwStorage.pathOf(fwStorage.folderName(FW_LIBRARY)), bytes);
      });
    }).then(function () {
      note('Library loaded from "' + file.name + '"; File shows its records.', false);
    }, function (error) {
      note('The library could not be loaded (' + describe(error) + ').', true);
    }).then(backToCanvas);
  }

  // --- Set-ups leaving the page: the library as CSV, the set-up in use as
  // a link. The program makes both (app/page_calls.h); it is called only
  // while it waits, as a click comes only then.
  function programText(pointer) {
    return UTF8ToString(pointer);
  }

  function offerDownload(blob, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  function libraryCsv(bytes) {
    var at = Module['_malloc'](Math.max(bytes.length, 1));
    HEAPU8.set(bytes, at);
    var csv = programText(Module['_fletchwiseLibraryCsv'](at, bytes.length));
    Module['_free'](at);
    return {csv: csv, problems: programText(Module['_fletchwiseExportProblems']())};
  }

  function downloadCsv() {
    var none = 'There is no library yet: save a set-up with File first.';
    if (ended) { note('The program has ended: "Start again" first.', false); return; }
    fwStorage.read(function () {
      var bytes = libraryBytes();
      if (!bytes) {
        note(none, false);
        return;
      }
      var made = libraryCsv(bytes);
      offerDownload(new Blob([made.csv], {type: 'text/csv;charset=utf-8'}), 'fletchwise-library.csv');
      if (made.problems) note('Left out of the CSV, damaged: ' + made.problems.trim().replace(/\n/g, '; ') + '.', true);
      else if ($('message').textContent === none) note('', false);
    }).then(backToCanvas);
  }

  // The address with the set-up in use as its fragment; the share sheet
  // where the browser has one, else the link copied.
  function share() {
    if (ended) { note('The program has ended: "Start again" first.', false); return; }
    var url = location.href.replace(/#.*$/, '') + '#' + programText(Module['_fletchwiseSetupLink']());
    history.replaceState(null, '', url);
    var copied = function () { note('Link copied: it opens this set-up, unsaved, on the main screen.', false); };
    var byHand = function () { note('The address now holds this set-up: copy it from the address bar.', false); };
    var copy = function () {
      if (!navigator.clipboard || !navigator.clipboard.writeText) return Promise.resolve(byHand());
      return navigator.clipboard.writeText(url).then(copied, byHand);
    };
    var shared = navigator.share
      ? navigator.share({title: document.title, url: url}).then(function () { note('', false); }, function (error) {
        // Closing the share sheet is no failure.
        if (error && error.name === 'AbortError') return undefined;
        return copy();
      })
      : copy();
    shared.then(backToCanvas);
  }

  // A link's fragment opens its set-up: handed to the program as its
  // argument when the program can open it, else left out with a message.
  var programArguments = [];
  Module['arguments'] = programArguments;
  function openLink() {
    var fragment = location.hash;
    if (!fragment || fragment === '#') return;
    var at = Module['_malloc'](fragment.length * 4 + 1);
    stringToUTF8(fragment, at, fragment.length * 4 + 1);
    var problem = programText(Module['_fletchwiseLinkProblem'](at));
    Module['_free'](at);
    if (problem) note(problem + ' The page starts without it.', true);
    else programArguments.push(fragment);
  }

  // A plain name of the folder that ends in .FLI, as the intro looks for.
  function introName(picked) {
    var name = picked.replace(/^.*[\\/]/, '').replace(/[^A-Za-z0-9._-]/g, '_');
    if (!/\.fli$/i.test(name)) name += '.FLI';
    return /^\./.test(name) ? 'INTRO' + name : name;
  }

  function addIntro(input) {
    var files = Array.prototype.slice.call(input.files || []);
    input.value = '';
    if (files.length === 0) { backToCanvas(); return; }
    Promise.all(files.map(readPicked)).then(function (contents) {
      return fwStorage.change(function () {
        return files.map(function (file, i) {
          var name = introName(file.name);
          FS.writeFile(fwStorage.pathOf(fwStorage.folderName(name)), contents[i]);
          return name;
        });
      });
    }).then(function (names) {
      note('Intro added: ' + names.join(', ') + '. It plays when the program next starts ("Start again" or a reload).', false);
    }, function (error) {
      note('The intro could not be added (' + describe(error) + ').', true);
    }).then(backToCanvas);
  }

  // The controls, in order: a button runs run(), or opens a file picker and
  // gives run() its input, or sends key to the program.
  var CONTROLS = [
    {id: 'download', label: 'Download library', run: downloadLibrary},
    {id: 'load', label: 'Load library', pick: {id: 'load-file'}, run: loadLibrary},
    {id: 'add-intro', label: 'Add intro', pick: {id: 'intro-files', accept: '.fli,.FLI', multiple: true},
     run: addIntro},
    // The bow card is the program's B key.
    {id: 'bow-card', label: 'Bow card', key: 'b'},
    {id: 'download-csv', label: 'Download as CSV', run: downloadCsv},
    {id: 'share', label: 'Share', run: share},
    {id: 'fullscreen', label: 'Full screen', run: fwScreen.fullScreen},
  ];

  function buildControls() {
    var bar = $('controls');
    CONTROLS.forEach(function (control) {
      var button = document.createElement('button');
      button.id = control.id;
      button.type = 'button';
      button.textContent = control.label;
      bar.appendChild(button);
      if (control.pick) {
        var input = document.createElement('input');
        input.id = control.pick.id;
        input.type = 'file';
        input.hidden = true;
        if (control.pick.accept) input.accept = control.pick.accept;
        input.multiple = !!control.pick.multiple;
        bar.appendChild(input);
        button.addEventListener('click', function () { input.click(); });
        input.addEventListener('change', function () { control.run(input); });
        input.addEventListener('cancel', backToCanvas);
      } else if (control.key) {
        button.addEventListener('click', function () {
          fwInput.push({name: control.key, alt: false, ctrl: false});
          backToCanvas();
        });
      } else {
        button.addEventListener('click', control.run);
      }
    });
  }

  // --- The end of the program.
  function showEnd(title, detail) {
    if (ended) return;
    ended = true;
    letSleep();
    fwSession.forget();
    fwStrip.showCommands([]);
    canvas.setAttribute('data-ended', '');
    fwInput.close();
    $('ended-title').textContent = title;
    $('ended-detail').textContent = detail || '';
    $('ended').hidden = false;
    $('restart').focus();
  }

  function remember(line) {
    lastLines.push(line);
    if (lastLines.length > 8) lastLines.shift();
  }

  function failed(what) {
    var text = describe(what);
    if (typeof what === 'string') text = what;
    showEnd('FLETCHWISE PLUS stopped because of a fault.', text);
  }

  // --- Offline: the service worker keeps the site's files of this build
  // and serves them without the network; a newer build replaces them. A
  // page its worker served is this build; a new worker taking over tells
  // the open pages, and such a page offers to reload into the new build.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    var servedByWorker = !!navigator.serviceWorker.controller;
    var offerReload = function () {
      if (!servedByWorker || ended) return;
      note('A new version of this page is ready.', false, {label: 'Reload', run: fwBase.reload});
    };
    navigator.serviceWorker.addEventListener('message', function (event) {
      if (event.data && event.data.fletchwise === 'activated') offerReload();
    });
    navigator.serviceWorker.addEventListener('controllerchange', offerReload);
    navigator.serviceWorker.register('sw.js').catch(function () { /* online use goes on */ });
  }

  // --- The screen stays lit while the page is in front and the program
  // runs (the archer reads it at the bench); hidden, the lock goes.
  var wakeLock = null, askingWake = false;
  function keepAwake() {
    if (!navigator.wakeLock || document.visibilityState !== 'visible' || wakeLock || askingWake || ended) return;
    askingWake = true;
    navigator.wakeLock.request('screen').then(function (lock) {
      askingWake = false;
      wakeLock = lock;
      lock.addEventListener('release', function () { if (wakeLock === lock) wakeLock = null; });
      if (document.visibilityState !== 'visible' || ended) letSleep();
    }, function () {
      // Not allowed here (a power saver, a frame): the screen may dim.
      askingWake = false;
    });
  }
  function letSleep() {
    var lock = wakeLock;
    wakeLock = null;
    if (lock) lock.release().catch(function () {});
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible') keepAwake();
    else letSleep();
  });

  window.addEventListener('error', function (event) { failed(event.error || event.message); });
  window.addEventListener('unhandledrejection', function (event) { failed(event.reason); });
  $('restart').addEventListener('click', function () { window.location.reload(); });
  buildControls();
  fwScreen.fit();
  backToCanvas();
  // Once the program waits for its first key, so the copy does not slow its start.
  var offlineKept = false;
  function setWaiting(waiting) {
    fwInput.setWaiting(waiting);
    if (waiting && !ended) fwSession.programWaits();
    if (waiting && !offlineKept) {
      offlineKept = true;
      setTimeout(keepOffline, 0);
      setTimeout(fwStorage.markFormat, 0);
      keepAwake();
    }
  }

  return {
    open: fwScreen.open,
    close: fwScreen.clear,
    paint: fwScreen.paint,
    nextInput: fwInput.nextInput,
    setWaiting: setWaiting,
    setTextEntry: function (on) {
      fwInput.setTextEntry(on);
      fwStrip.textEntry(on);
    },
    showKeys: fwStrip.showCommands,
    wait: fwInput.wait,
    beep: fwSound.beep,
    filesStale: fwStorage.filesStale,
    refreshFiles: fwStorage.refreshFiles,
    beginFileChange: fwStorage.beginFileChange,
    endFileChangeNow: fwStorage.endFileChangeNow,
    endFileChange: fwStorage.endFileChange,
    filesToStore: fwStorage.filesToStore,
    filesChanged: fwStorage.filesChanged,
    printText: fwPrint.printText,
    printImage: fwPrint.printImage,
    printSizedImage: fwPrint.printSizedImage,
    programEnded: function () {
      showEnd('FLETCHWISE PLUS has ended.', lastLines.join('\n'));
    },
    remember: remember,
    failed: failed,
    ended: function () { return ended; },
    printed: fwPrint.printed,
    openLink: openLink,
  };
})();

// The program made of the code the page's head compiled as the page loaded;
// where it could not compile it so, of the code fetched now.
if (typeof fwCompiling !== 'undefined' && fwCompiling) {
  Module['instantiateWasm'] = function (imports, receive) {
    fwCompiling.then(function (compiled) {
      if (compiled) return WebAssembly.instantiate(compiled, imports).then(function (instance) { receive(instance, compiled); });
      return fetch('index.wasm', {credentials: 'same-origin'}).then(function (response) {
        if (!response.ok) throw new Error('index.wasm: ' + response.status);
        return response.arrayBuffer();
      }).then(function (bytes) {
        return WebAssembly.instantiate(bytes, imports);
      }).then(function (made) { receive(made.instance, made.module); });
    }).catch(function (error) { abort(error); });
    return {};
  };
}

Module['preRun'] = (Module['preRun'] || []).concat([fwStorage.mount]);
Module['onRuntimeInitialized'] = function () { fwSession.start(fwPage.openLink); };
Module['print'] = function (text) { console.log(text); fwPage.remember(text); };
Module['printErr'] = function (text) { console.warn(text); fwPage.remember(text); };
Module['onAbort'] = function (what) { fwPage.failed(what); };
Module['onExit'] = function () { fwPage.programEnded(); };
