// The page's half of the web backend, loaded before the program: the canvas
// and its scaling, the key queue, waits that end early on a key, the bell,
// the program's folder in the browser's storage (IndexedDB), the controls
// beside the canvas, printing, and what the page says when the program ends.

// Where the program runs: its current directory, kept in IndexedDB.
var FW_FOLDER = '/fletchwise';
// The help text and the gothic font, packed with the site.
var FW_HELP = '/usr/share/fletchwise/fws.hlp';
var FW_LIBRARY = 'SAVEFWS.DTA';

var fwPage = (function () {
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', {alpha: false});
  var keys = [];              // {name, alt, ctrl} or {click, x, y}, oldest first
  var wakeWaiter = null;      // ends the wait in progress, if any
  var audio = null;
  var saving = Promise.resolve();
  var ended = false;
  var lastLines = [];         // the program's last output lines, for the end panel
  var printed = [];           // the last pages sent to the print dialog: {sheets} or {image}
  // A zero wait gives the browser its turn without the timer's clamping.
  var turns = new MessageChannel();
  var turnWaiters = [];
  turns.port1.onmessage = function () { var next = turnWaiters.shift(); if (next) next(); };
  function nextTurn(resolve) { turnWaiters.push(resolve); turns.port2.postMessage(0); }

  function $(id) { return document.getElementById(id); }

  function note(text, isError) {
    var box = $('message');
    box.textContent = text;
    box.className = isError ? 'error' : '';
    box.hidden = !text;
  }

  // --- The canvas: whole multiples of 640x480 in device pixels, smaller
  // screens scaled down with 4:3 kept; the 320x200 mode fills the same area.
  function fit() {
    var stage = $('stage');
    var ratio = window.devicePixelRatio || 1;
    var width = stage.clientWidth * ratio, height = stage.clientHeight * ratio;
    var scale = Math.min(width / 640, height / 480);
    if (scale >= 1) scale = Math.floor(scale);
    if (!(scale > 0)) scale = 1;
    canvas.style.width = (640 * scale / ratio) + 'px';
    canvas.style.height = (480 * scale / ratio) + 'px';
  }

  // --- Keys: the names the program knows; everything else stays the
  // browser's (F11 full screen and F12 its tools among them).
  var NAMED = ['Escape', 'Enter', 'Tab', 'Backspace', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
               'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End', 'Insert', 'Delete',
               'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10'];
  // Ctrl keys the browser keeps, so a stuck page can still be reloaded or closed.
  var BROWSER_CTRL = 'rwtnq';

  function keyFor(event) {
    if (event.metaKey || event.isComposing) return null;
    var name = event.key;
    if (NAMED.indexOf(name) >= 0) {
      if (event.ctrlKey || event.altKey) return null;
      return {name: name, alt: false, ctrl: false};
    }
    if (name.length !== 1 || name < ' ' || name > '~') return null;
    if (event.altKey) {
      // Alt with a letter or digit, whatever the layout makes of it.
      var code = event.code || '';
      var base = /^Key[A-Z]$/.test(code) ? code.charAt(3).toLowerCase()
               : /^Digit[0-9]$/.test(code) ? code.charAt(5) : name.toLowerCase();
      if (!/^[a-z0-9]$/.test(base)) return null;
      return {name: base, alt: true, ctrl: false};
    }
    if (event.ctrlKey) {
      var letter = name.toLowerCase();
      if (!/^[a-z]$/.test(letter) || event.shiftKey || BROWSER_CTRL.indexOf(letter) >= 0) return null;
      return {name: letter, alt: false, ctrl: true};
    }
    return {name: name, alt: false, ctrl: false};
  }

  function onKeyDown(event) {
    startAudio();
    if (ended) return;
    var target = event.target;
    // A control that has focus keeps Enter and Space for itself.
    if (target && target !== canvas && /^(BUTTON|INPUT)$/.test(target.tagName) &&
        (event.key === 'Enter' || event.key === ' ')) return;
    var key = keyFor(event);
    if (!key) return;
    event.preventDefault();
    keys.push(key);
    canvas.removeAttribute('data-waiting');
    if (wakeWaiter) wakeWaiter();
  }

  // --- The bell: browsers allow sound only after a gesture on the page.
  function startAudio() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      if (!audio) audio = new Context();
      if (audio.state === 'suspended') audio.resume();
    } catch (e) {
      audio = null;
    }
  }

  // --- The folder in IndexedDB.
  function sync(populate) {
    return new Promise(function (resolve) {
      FS.syncfs(populate, function (error) { resolve(error || null); });
    });
  }

  // Saves the folder; one save at a time, each after the one before.
  function keepFiles() {
    saving = saving.then(function () { return sync(false); }).then(function (error) {
      if (error) {
        note('This browser would not keep the last change to your files (' + describe(error) +
             '). What was kept before is still there; use "Download library" to keep a copy.', true);
      } else if ($('message').className === 'error' && !ended) {
        note('', false);
      }
      return null;
    });
    return saving;
  }

  function describe(error) {
    if (!error) return 'unknown error';
    if (error.message) return error.message;
    if (error.name) return error.name;
    if (typeof error.errno === 'number') return 'file system error ' + error.errno;
    return String(error);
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

  function fileExists(path) {
    try { return FS.isFile(FS.stat(path).mode); } catch (e) { return false; }
  }

  function mountFolder() {
    FS.mkdir(FW_FOLDER);
    FS.mount(IDBFS, {}, FW_FOLDER);
    addRunDependency('fw-folder');
    sync(true).then(function (error) {
      if (error) note('The files kept in this browser could not be read (' + describe(error) +
                      '); the program starts without them.', true);
      removeRunDependency('fw-folder');
    });
  }

  // The help text in the folder is always the one that came with the page.
  function placeHelp() {
    FS.chdir(FW_FOLDER);
    var help = FS.readFile(FW_HELP);
    var path = FW_FOLDER + '/' + folderName('fws.hlp');
    var same = false;
    if (fileExists(path)) {
      var old = FS.readFile(path);
      same = old.length === help.length && old.every(function (b, i) { return b === help[i]; });
    }
    if (!same) {
      FS.writeFile(path, help);
      keepFiles();
    }
  }

  // --- Controls beside the canvas; focus goes back to the canvas after each.
  function backToCanvas() { canvas.focus({preventScroll: true}); }

  function downloadLibrary() {
    var path = FW_FOLDER + '/' + folderName(FW_LIBRARY);
    if (!fileExists(path)) {
      note('There is no library yet: save a set-up with File first.', false);
      backToCanvas();
      return;
    }
    var blob = new Blob([FS.readFile(path)], {type: 'application/octet-stream'});
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = FW_LIBRARY;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    backToCanvas();
  }

  function readPicked(file) {
    return new Promise(function (resolve, reject) {
      var reader = new FileReader();
      reader.onload = function () { resolve(new Uint8Array(reader.result)); };
      reader.onerror = function () { reject(reader.error); };
      reader.readAsArrayBuffer(file);
    });
  }

  // Files are put in the folder only between the program's steps: a page
  // event runs while the program waits, never in the middle of its writes.
  function loadLibrary(input) {
    var file = input.files && input.files[0];
    input.value = '';
    if (!file) { backToCanvas(); return; }
    if (!window.confirm('Replace the library kept in this browser with "' + file.name + '"?')) {
      backToCanvas();
      return;
    }
    readPicked(file).then(function (bytes) {
      FS.writeFile(FW_FOLDER + '/' + folderName(FW_LIBRARY), bytes);
      return keepFiles();
    }).then(function () {
      note('Library loaded from "' + file.name + '"; File shows its records.', false);
    }, function (error) {
      note('The library could not be loaded (' + describe(error) + ').', true);
    }).then(backToCanvas);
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
    var names = [];
    var chain = Promise.resolve();
    files.forEach(function (file) {
      chain = chain.then(function () { return readPicked(file); }).then(function (bytes) {
        var name = introName(file.name);
        FS.writeFile(FW_FOLDER + '/' + folderName(name), bytes);
        names.push(name);
      });
    });
    chain.then(function () { return names.length ? keepFiles() : null; }).then(function () {
      if (names.length) note('Intro added: ' + names.join(', ') + '. It plays when the program next starts ("Start again" or a reload).', false);
    }, function (error) {
      note('The intro could not be added (' + describe(error) + ').', true);
    }).then(backToCanvas);
  }

  function fullScreen() {
    var stage = $('stage');
    var request = stage.requestFullscreen || stage.webkitRequestFullscreen;
    if (!request) { note('This browser has no full screen mode.', false); backToCanvas(); return; }
    var result = request.call(stage);
    // Esc is one of the program's keys: where the browser allows, it stays
    // the program's in full screen (holding it leaves full screen).
    var lockEscape = function () {
      if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(function () {});
      backToCanvas();
    };
    if (result && result.then) result.then(lockEscape, function () {
      note('The browser refused full screen.', false);
      backToCanvas();
    });
    else lockEscape();
  }

  // --- Printing: the browser's print dialog, from a page of its own.
  // record: what the page holds, kept among the last few printed.
  function printPage(body, landscape, record) {
    var frame = document.createElement('iframe');
    frame.className = 'print-frame';
    frame.setAttribute('aria-hidden', 'true');
    document.body.appendChild(frame);
    var doc = frame.contentDocument;
    doc.open();
    doc.write('<!doctype html><html><head><meta charset="utf-8"><title>FLETCHWISE PLUS</title><style>' +
              (landscape ? '@page{size:landscape;margin:10mm}html,body{margin:0;height:100%}' +
                           'img{display:block;width:100%;height:100%;object-fit:contain;image-rendering:pixelated}'
                         : '@page{margin:15mm}body{margin:0}pre{font:10pt/1.2 monospace;white-space:pre;margin:0}') +
              '</style></head><body></body></html>');
    doc.close();
    doc.body.appendChild(body(doc));
    printed.push(record);
    if (printed.length > 4) printed.shift();
    // print() holds the page while its dialog is open; keys go back to the
    // program as soon as it returns.
    var run = function () {
      try {
        frame.contentWindow.print();
      } catch (e) {
        note('This browser cannot print (' + describe(e) + ').', false);
      }
      backToCanvas();
      setTimeout(function () { frame.remove(); }, 1000);
    };
    var image = doc.querySelector('img');
    if (image && !image.complete) image.onload = image.onerror = run;
    else setTimeout(run, 0);
  }

  // Code page 437 above 0x7F, as the printer's own character set had it.
  var CP437_HIGH = '\u00c7\u00fc\u00e9\u00e2\u00e4\u00e0\u00e5\u00e7\u00ea\u00eb\u00e8\u00ef\u00ee\u00ec\u00c4\u00c5' +
                   '\u00c9\u00e6\u00c6\u00f4\u00f6\u00f2\u00fb\u00f9\u00ff\u00d6\u00dc\u00a2\u00a3\u00a5\u20a7\u0192' +
                   '\u00e1\u00ed\u00f3\u00fa\u00f1\u00d1\u00aa\u00ba\u00bf\u2310\u00ac\u00bd\u00bc\u00a1\u00ab\u00bb' +
                   '\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563\u2551\u2557\u255d\u255c\u255b\u2510' +
                   '\u2514\u2534\u252c\u251c\u2500\u253c\u255e\u255f\u255a\u2554\u2569\u2566\u2560\u2550\u256c\u2567' +
                   '\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256b\u256a\u2518\u250c\u2588\u2584\u258c\u2590\u2580' +
                   '\u03b1\u00df\u0393\u03c0\u03a3\u03c3\u00b5\u03c4\u03a6\u0398\u03a9\u03b4\u221e\u03c6\u03b5\u2229' +
                   '\u2261\u00b1\u2265\u2264\u2320\u2321\u00f7\u2248\u00b0\u2219\u00b7\u221a\u207f\u00b2\u25a0\u00a0';

  // The bytes a port would get as text: CR LF and lone CRs end lines, a
  // form feed starts a new sheet, tabs stop every 8 columns.
  function printedText(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; ++i) {
      var b = bytes[i];
      if (b === 13) text += bytes[i + 1] === 10 ? '' : '\n';
      else if (b === 10 || b === 9 || b === 12) text += String.fromCharCode(b);
      else if (b >= 32 && b < 127) text += String.fromCharCode(b);
      else if (b >= 128) text += CP437_HIGH.charAt(b - 128);
    }
    return text.split('\f');
  }

  function printText(bytes) {
    var sheets = printedText(bytes);
    if (sheets.length > 1 && /^\s*$/.test(sheets[sheets.length - 1])) sheets.pop();
    printPage(function (doc) {
      var box = doc.createElement('div');
      sheets.forEach(function (sheet, i) {
        var pre = doc.createElement('pre');
        pre.textContent = sheet;
        if (i + 1 < sheets.length) pre.style.breakAfter = 'page';
        box.appendChild(pre);
      });
      return box;
    }, false, {sheets: sheets});
  }

  // grey: 640x480 grey levels, 0 black ink to 255 white paper.
  function printImage(grey, width, height) {
    var shot = document.createElement('canvas');
    shot.width = width;
    shot.height = height;
    var c = shot.getContext('2d');
    var image = c.createImageData(width, height);
    for (var i = 0; i < width * height; ++i) {
      var v = grey[i];
      image.data[i * 4] = image.data[i * 4 + 1] = image.data[i * 4 + 2] = v;
      image.data[i * 4 + 3] = 255;
    }
    c.putImageData(image, 0, 0);
    var url = shot.toDataURL('image/png');
    printPage(function (doc) {
      var img = doc.createElement('img');
      img.alt = 'FLETCHWISE PLUS screen';
      img.src = url;
      return img;
    }, true, {image: url});
  }

  // --- The end of the program.
  function showEnd(title, detail) {
    if (ended) return;
    ended = true;
    canvas.removeAttribute('data-waiting');
    canvas.setAttribute('data-ended', '');
    if (wakeWaiter) wakeWaiter();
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

  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', function () {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    fit();
    backToCanvas();
  });
  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('pointerdown', startAudio, true);
  window.addEventListener('error', function (event) { failed(event.error || event.message); });
  window.addEventListener('unhandledrejection', function (event) { failed(event.reason); });
  // A click at a pixel of the 640x480 screen, whatever the canvas's size.
  canvas.addEventListener('pointerdown', function (event) {
    backToCanvas();
    if (ended || event.button !== 0) return;
    var box = canvas.getBoundingClientRect();
    var x = Math.floor((event.clientX - box.left) * 640 / box.width);
    var y = Math.floor((event.clientY - box.top) * 480 / box.height);
    if (x < 0 || y < 0 || x >= 640 || y >= 480) return;
    keys.push({click: true, x: x, y: y});
    canvas.removeAttribute('data-waiting');
    if (wakeWaiter) wakeWaiter();
  });

  $('download').addEventListener('click', downloadLibrary);
  $('load').addEventListener('click', function () { $('load-file').click(); });
  $('load-file').addEventListener('change', function () { loadLibrary($('load-file')); });
  $('load-file').addEventListener('cancel', backToCanvas);
  $('add-intro').addEventListener('click', function () { $('intro-files').click(); });
  $('intro-files').addEventListener('change', function () { addIntro($('intro-files')); });
  $('intro-files').addEventListener('cancel', backToCanvas);
  // The bow card is the program's B key.
  $('bow-card').addEventListener('click', function () {
    if (!ended) {
      keys.push({name: 'b', alt: false, ctrl: false});
      canvas.removeAttribute('data-waiting');
      if (wakeWaiter) wakeWaiter();
    }
    backToCanvas();
  });
  $('fullscreen').addEventListener('click', fullScreen);
  $('restart').addEventListener('click', function () { window.location.reload(); });
  fit();
  backToCanvas();

  return {
    open: function () { return !!context; },
    close: function () {
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
    },
    paint: function (pointer, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
      context.putImageData(new ImageData(bytes, width, height), 0, 0);
    },
    nextInput: function (buffer, size, point) {
      var key = keys.shift();
      if (!key) return 0;
      if (key.click) {
        HEAP32[point >> 2] = key.x;
        HEAP32[(point >> 2) + 1] = key.y;
        return 1 | 8;
      }
      stringToUTF8(key.name, buffer, size);
      return 1 | (key.alt ? 2 : 0) | (key.ctrl ? 4 : 0);
    },
    setWaiting: function (waiting) {
      if (waiting && keys.length === 0 && !ended) canvas.setAttribute('data-waiting', '');
      else canvas.removeAttribute('data-waiting');
    },
    // Up to ms (without limit when negative), ended early by a key. A wait
    // of 0 still gives the browser its turn.
    wait: function (ms) {
      return new Promise(function (resolve) {
        if (keys.length > 0 || ended || ms === 0) {
          nextTurn(resolve);
          return;
        }
        var timer = null;
        var done = function () {
          if (timer !== null) clearTimeout(timer);
          wakeWaiter = null;
          resolve();
        };
        wakeWaiter = done;
        if (ms >= 0) timer = setTimeout(done, ms);
      });
    },
    beep: function () {
      if (!audio || audio.state !== 'running') return;
      var oscillator = audio.createOscillator(), gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = 800;
      gain.gain.value = 0.08;
      oscillator.connect(gain);
      gain.connect(audio.destination);
      oscillator.start();
      oscillator.stop(audio.currentTime + 0.125);
    },
    keepFiles: keepFiles,
    printText: printText,
    printImage: printImage,
    programEnded: function () {
      showEnd('FLETCHWISE PLUS has ended.', lastLines.join('\n'));
    },
    mountFolder: mountFolder,
    placeHelp: placeHelp,
    remember: remember,
    failed: failed,
    printed: function () { return printed.slice(); },
  };
})();

Module['preRun'] = (Module['preRun'] || []).concat([fwPage.mountFolder]);
Module['onRuntimeInitialized'] = fwPage.placeHelp;
Module['print'] = function (text) { console.log(text); fwPage.remember(text); };
Module['printErr'] = function (text) { console.warn(text); fwPage.remember(text); };
Module['onAbort'] = function (what) { fwPage.failed(what); };
Module['onExit'] = function () { fwPage.programEnded(); };
