// ==== page_base.js
// The page's half of the web backend, loaded before the program in several
// files, each one concern: this one the names they share; then the canvas
// and its scaling, the input (keys, clicks, the wheel, typed and pasted
// text), the touch key strip, the bell, the folder in the browser's storage,
// printing, and the controls with the end of the program, which also hands
// the program its calls (fwPage).

// Where the program runs: its current directory, kept in IndexedDB.
var FW_FOLDER = '/fletchwise';
// The help text and the gothic font, packed with the site.
var FW_HELP = '/usr/share/fletchwise/fws.hlp';
var FW_LIBRARY = 'SAVEFWS.DTA';

var fwBase = (function () {
  function $(id) { return document.getElementById(id); }

  function note(text, isError) {
    var box = $('message');
    box.textContent = text;
    box.className = isError ? 'error' : '';
    box.hidden = !text;
  }

  function describe(error) {
    if (!error) return 'unknown error';
    if (error.message) return error.message;
    if (error.name) return error.name;
    if (typeof error.errno === 'number') return 'file system error ' + error.errno;
    return String(error);
  }

  return {$: $, note: note, describe: describe, canvas: $('screen')};
})();

// ==== page_screen.js
// The canvas and its scaling, and full screen.
var fwScreen = (function () {
  var $ = fwBase.$, note = fwBase.note, canvas = fwBase.canvas;
  var context = canvas.getContext('2d', {alpha: false});
  // A whole multiple is kept while it is at least this share of the largest
  // 4:3 picture that fits.
  var WHOLE_SHARE = 0.75;

  // The picture's size in device pixels in a room of that many: the largest
  // whole multiple of 640x480 while it fills at least three quarters of the
  // room's largest 4:3 rectangle, else that rectangle (scaled pixel for
  // nearest pixel). The 320x200 mode fills the same area.
  function pictureSize(width, height) {
    var fill = Math.min(width / 640, height / 480);
    var whole = Math.floor(fill);
    if (whole >= 1 && whole >= WHOLE_SHARE * fill) return {width: 640 * whole, height: 480 * whole};
    var w = Math.max(1, Math.floor(Math.min(width, height * 4 / 3)));
    return {width: w, height: w * 3 / 4};
  }

  function fit() {
    var stage = $('stage');
    var ratio = window.devicePixelRatio || 1;
    var size = pictureSize(stage.clientWidth * ratio, stage.clientHeight * ratio);
    canvas.style.width = (size.width / ratio) + 'px';
    canvas.style.height = (size.height / ratio) + 'px';
  }

  function backToCanvas() { canvas.focus({preventScroll: true}); }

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

  // Browser zoom changes the device pixel ratio and fires resize.
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', function () {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    fit();
    backToCanvas();
  });

  return {
    fit: fit,
    fullScreen: fullScreen,
    backToCanvas: backToCanvas,
    open: function () { return !!context; },
    clear: function () {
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
  };
})();

// ==== page_input.js
// What the program reads: keys, clicks and turns of the wheel over the
// canvas, characters typed or pasted; queued oldest first, with the waits
// that end early when something comes.
var fwInput = (function () {
  var canvas = fwBase.canvas;
  var queue = [];        // {name, alt, ctrl} | {click, x, y} | {wheel, x, y, name} | {character}
  var wakeWaiter = null; // ends the wait in progress, if any
  var closed = false;    // the program has ended
  var textEntry = false; // the program reads a field's characters now
  var textEntryEnded = [];
  // A zero wait gives the browser its turn without the timer's clamping.
  var turns = new MessageChannel();
  var turnWaiters = [];
  turns.port1.onmessage = function () { var next = turnWaiters.shift(); if (next) next(); };
  function nextTurn(resolve) { turnWaiters.push(resolve); turns.port2.postMessage(0); }

  function push(event) {
    if (closed) return;
    queue.push(event);
    canvas.removeAttribute('data-waiting');
    if (wakeWaiter) wakeWaiter();
  }

  // --- Keys. A key is the program's (it gets it and the browser does not)
  // when a screen acts on it, or when browsers give it no action of their
  // own, so that the program answers it with its bell as on the desktop; a
  // browser shortcut that no screen uses stays the browser's.
  var PROGRAM_NAMED = ['Escape', 'Enter', 'Tab', 'Backspace', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight',
                       'PageUp', 'PageDown', 'Home', 'End', 'Insert', 'Delete', 'F1', 'F2', 'F4', 'F8', 'F9'];
  // Ctrl letters with no browser shortcut: I and M are Tab and Enter as the
  // BIOS gives them. Find, reload, address bar, copy, paste and the rest
  // stay the browser's.
  var PROGRAM_CTRL = 'bim';
  // Alt letters the number fields read by their scan codes (B N M as 0 1 2,
  // C as the point, X as the minus sign); Alt+D, E, F stay the browser's.
  var PROGRAM_ALT = 'bcmnx';

  // The program's key for a keydown, or null to leave it to the browser.
  function keyFor(event) {
    if (event.metaKey || event.isComposing) return null;
    var name = event.key;
    var altGraph = event.getModifierState && event.getModifierState('AltGraph');
    if (PROGRAM_NAMED.indexOf(name) >= 0) {
      if (event.ctrlKey || event.altKey) return null;
      return {name: name, alt: false, ctrl: false};
    }
    if (typeof name !== 'string' || Array.from(name).length !== 1 || name < ' ') return null;
    if (event.altKey && !altGraph) {
      // Alt with a letter, whatever the layout makes of it.
      var code = event.code || '';
      var base = /^Key[A-Z]$/.test(code) ? code.charAt(3).toLowerCase() : name.toLowerCase();
      if (event.ctrlKey || PROGRAM_ALT.indexOf(base) < 0 || !/^[a-z]$/.test(base)) return null;
      return {name: base, alt: true, ctrl: false};
    }
    if (event.ctrlKey && !altGraph) {
      var letter = name.toLowerCase();
      if (event.shiftKey || !/^[a-z]$/.test(letter) || PROGRAM_CTRL.indexOf(letter) < 0) return null;
      return {name: letter, alt: false, ctrl: true};
    }
    return characterKey(name);
  }

  // A character as the program gets it: printable ASCII by its key name,
  // any other letter by its code point (the program takes those code page
  // 437 has, and rings the bell at the rest).
  function characterKey(character) {
    var point = character.codePointAt(0);
    if (point >= 0x20 && point <= 0x7E) return {name: character, alt: false, ctrl: false};
    if (point === 0x09) return {name: 'Tab', alt: false, ctrl: false};
    if (point < 0x20 || (point >= 0x7F && point < 0xA0)) return null;
    return {character: point};
  }

  // Text typed into the phone's keyboard or pasted, as keys typed one after
  // another; line ends are left out.
  function typeText(text) {
    Array.from(text).forEach(function (character) {
      if (character === '\r' || character === '\n') return;
      var key = characterKey(character);
      if (key) push(key);
    });
  }

  function onKeyDown(event) {
    fwSound.allow();
    if (closed) return;
    var target = event.target;
    // A control that has focus keeps Enter and Space for itself.
    if (target && target !== canvas && /^(BUTTON|INPUT)$/.test(target.tagName) &&
        (event.key === 'Enter' || event.key === ' ') && target.id !== 'type-here') return;
    var key = keyFor(event);
    if (!key) return;
    // What the phone's keyboard types comes as input to its field.
    if (target && target.id === 'type-here' && !key.name) return;
    if (target && target.id === 'type-here' && key.name.length === 1 && !key.alt && !key.ctrl) return;
    event.preventDefault();
    push(key);
  }

  // A pasted text is typed into the field open now; elsewhere it is ignored.
  function onPaste(event) {
    if (closed) return;
    event.preventDefault();
    if (!textEntry) return;
    var data = event.clipboardData || window.clipboardData;
    var text = data ? data.getData('text') : '';
    if (text) typeText(text);
  }

  // --- The pointer: a click at a pixel of the 640x480 screen, whatever the
  // canvas's size; a turn of the wheel there is Up or Down where a screen
  // takes them (the program knows where).
  function screenPoint(event) {
    var box = canvas.getBoundingClientRect();
    var x = Math.floor((event.clientX - box.left) * 640 / box.width);
    var y = Math.floor((event.clientY - box.top) * 480 / box.height);
    if (!(x >= 0 && y >= 0 && x < 640 && y < 480)) return null;
    return {x: x, y: y};
  }

  canvas.addEventListener('pointerdown', function (event) {
    fwScreen.backToCanvas();
    if (closed || event.button !== 0) return;
    var point = screenPoint(event);
    if (point) push({click: true, x: point.x, y: point.y});
  });

  // One step a line, three lines a notch as browsers scroll.
  var WHEEL_STEP_PIXELS = 100 / 3;
  var wheelTravel = 0;
  canvas.addEventListener('wheel', function (event) {
    if (event.ctrlKey) return;  // the browser's zoom
    event.preventDefault();
    if (closed) return;
    var point = screenPoint(event);
    if (!point) return;
    var scale = event.deltaMode === 1 ? WHEEL_STEP_PIXELS : event.deltaMode === 2 ? 480 : 1;
    wheelTravel += event.deltaY * scale;
    while (Math.abs(wheelTravel) >= WHEEL_STEP_PIXELS) {
      var down = wheelTravel > 0;
      wheelTravel += down ? -WHEEL_STEP_PIXELS : WHEEL_STEP_PIXELS;
      push({wheel: true, x: point.x, y: point.y, name: down ? 'ArrowDown' : 'ArrowUp'});
    }
  }, {passive: false});

  window.addEventListener('keydown', onKeyDown, true);
  document.addEventListener('paste', onPaste, true);

  // What nextInput gives the program: bit 0 an event was taken, then a
  // key's modifiers, or what kind of event it is.
  var TAKEN = 1, ALT = 2, CTRL = 4, CLICK = 8, WHEEL = 16, CHARACTER = 32;

  return {
    push: push,
    typeText: typeText,
    keyFor: keyFor,
    // Nothing reaches the program after it ended.
    close: function () {
      closed = true;
      canvas.removeAttribute('data-waiting');
      if (wakeWaiter) wakeWaiter();
    },
    nextInput: function (buffer, size, point) {
      var event = queue.shift();
      if (!event) return 0;
      if (event.click || event.wheel) {
        HEAP32[point >> 2] = event.x;
        HEAP32[(point >> 2) + 1] = event.y;
      }
      if (event.click) return TAKEN | CLICK;
      if (event.character) {
        HEAP32[point >> 2] = event.character;
        return TAKEN | CHARACTER;
      }
      stringToUTF8(event.name, buffer, size);
      if (event.wheel) return TAKEN | WHEEL;
      return TAKEN | (event.alt ? ALT : 0) | (event.ctrl ? CTRL : 0);
    },
    setWaiting: function (waiting) {
      if (waiting && queue.length === 0 && !closed) canvas.setAttribute('data-waiting', '');
      else canvas.removeAttribute('data-waiting');
    },
    // The program reads a field's characters (on) or keys (off).
    setTextEntry: function (on) {
      if (textEntry && !on) textEntryEnded.forEach(function (listener) { listener(); });
      textEntry = on;
    },
    textEntry: function () { return textEntry; },
    onTextEntryEnd: function (listener) { textEntryEnded.push(listener); },
    // Up to ms (without limit when negative), ended early by input. A wait
    // of 0 still gives the browser its turn.
    wait: function (ms) {
      return new Promise(function (resolve) {
        if (queue.length > 0 || closed || ms === 0) {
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
  };
})();

// ==== page_strip.js
// The key strip of touch screens: the keys a touch screen lacks, under the
// canvas (beside it in landscape), and a key that opens the phone's own
// keyboard, whose characters go to the program as typed keys.
var fwStrip = (function () {
  var $ = fwBase.$;
  var strip = $('strip'), typeHere = $('type-here');
  // area: the key's place in the strip's grid (page.html lays them out).
  var KEYS = [
    {label: 'Esc', key: 'Escape', area: 'esc'},
    {label: 'F1', key: 'F1', area: 'f1', title: 'Help'},
    {label: 'Tab', key: 'Tab', area: 'tab'},
    {label: 'PgUp', key: 'PageUp', area: 'pgup', repeat: true},
    {label: '\u2191', key: 'ArrowUp', area: 'up', repeat: true, title: 'Up'},
    {label: 'PgDn', key: 'PageDown', area: 'pgdn', repeat: true},
    {label: '\u2193', key: 'ArrowDown', area: 'down', repeat: true, title: 'Down'},
    {label: '\u232b', key: 'Backspace', area: 'bksp', repeat: true, title: 'Backspace'},
    {label: 'Enter', key: 'Enter', area: 'enter'},
    {label: '\u2212', key: '-', area: 'minus', title: 'Minus'},
    {label: '.', key: '.', area: 'point', title: 'Point'},
    {label: 'abc', keyboard: true, area: 'abc', title: 'Keyboard for descriptions'},
  ];
  for (var d = 0; d <= 9; ++d) KEYS.push({label: String(d), key: String(d), area: 'k' + d, digit: true});
  var REPEAT_AFTER_MS = 450, REPEAT_EVERY_MS = 90;
  var repeating = null;
  // What the phone's keyboard put into the field and went to the program.
  var sent = '';
  var composing = false;

  function press(entry) {
    fwSound.allow();
    fwInput.push({name: entry.key, alt: false, ctrl: false});
  }

  function stopRepeat() {
    if (repeating) clearTimeout(repeating);
    repeating = null;
  }

  function toggleKeyboard(button) {
    if (document.activeElement === typeHere) {
      typeHere.blur();
      return;
    }
    typeHere.value = '';
    sent = '';
    typeHere.focus({preventScroll: true});
    button.setAttribute('aria-pressed', 'true');
  }

  function build() {
    KEYS.forEach(function (entry) {
      var button = document.createElement('button');
      button.type = 'button';
      button.tabIndex = -1;
      button.textContent = entry.label;
      button.style.gridArea = entry.area;
      button.setAttribute('data-key', entry.keyboard ? 'keyboard' : entry.key);
      if (entry.title) button.setAttribute('aria-label', entry.title);
      if (entry.digit) button.className = 'digit';
      if (entry.keyboard) button.setAttribute('aria-pressed', 'false');
      // The phone's keyboard stays open while strip keys are tapped.
      button.addEventListener('mousedown', function (event) { event.preventDefault(); });
      button.addEventListener('pointerdown', function (event) {
        if (event.button !== 0) return;
        event.preventDefault();
        // The phone shows its keyboard only for a focus that ends a tap.
        if (entry.keyboard) return;
        press(entry);
        stopRepeat();
        if (!entry.repeat) return;
        var again = function () { press(entry); repeating = setTimeout(again, REPEAT_EVERY_MS); };
        repeating = setTimeout(again, REPEAT_AFTER_MS);
      });
      ['pointerup', 'pointercancel', 'pointerleave'].forEach(function (type) {
        button.addEventListener(type, stopRepeat);
      });
      // Assistive technology presses with a click of no pointer.
      button.addEventListener('click', function (event) {
        if (entry.keyboard) toggleKeyboard(button);
        else if (event.detail === 0) press(entry);
      });
      strip.appendChild(button);
    });
  }

  // The field's text as it changes goes to the program as keys: what was
  // added as characters, what was taken back as Backspaces. It is emptied
  // whenever no word is being composed, so nothing stays in it.
  function onInput() {
    var now = typeHere.value;
    var same = 0;
    while (same < sent.length && same < now.length && sent[same] === now[same]) ++same;
    for (var i = same; i < sent.length; ++i) fwInput.push({name: 'Backspace', alt: false, ctrl: false});
    fwInput.typeText(now.slice(same));
    sent = now;
    if (!composing) {
      typeHere.value = '';
      sent = '';
    }
  }

  // Keys the phone's keyboard gives without text: Enter, and Backspace on
  // an empty field.
  function onBeforeInput(event) {
    if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      event.preventDefault();
      fwInput.push({name: 'Enter', alt: false, ctrl: false});
    } else if (event.inputType === 'deleteContentBackward' && typeHere.value === '') {
      event.preventDefault();
      fwInput.push({name: 'Backspace', alt: false, ctrl: false});
    }
  }

  function useTouch() {
    if (document.body.classList.contains('touch')) return;
    document.body.classList.add('touch');
    fwScreen.fit();
  }

  build();
  typeHere.addEventListener('input', onInput);
  typeHere.addEventListener('beforeinput', onBeforeInput);
  typeHere.addEventListener('compositionstart', function () { composing = true; });
  typeHere.addEventListener('compositionend', function () { composing = false; onInput(); });
  typeHere.addEventListener('blur', function () {
    composing = false;
    typeHere.value = '';
    sent = '';
    var button = strip.querySelector('[data-key="keyboard"]');
    if (button) button.setAttribute('aria-pressed', 'false');
  });
  // The phone's keyboard goes away when the field it typed into is done.
  fwInput.onTextEntryEnd(function () { if (document.activeElement === typeHere) typeHere.blur(); });
  // A touch screen shows the strip: a coarse pointer, or the first touch.
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) useTouch();
  window.addEventListener('touchstart', useTouch, {capture: true, passive: true});
  window.addEventListener('pointerdown', function (event) { if (event.pointerType === 'touch') useTouch(); }, true);

  return {useTouch: useTouch};
})();

// ==== page_sound.js
// The bell: a short beep through WebAudio. Browsers allow sound only after
// a gesture on the page; the audio context sleeps between beeps.
var fwSound = (function () {
  var audio = null;
  var playing = 0;

  function rest() {
    if (audio && playing === 0 && audio.state === 'running') audio.suspend().catch(function () {});
  }

  return {
    // At a key or a tap: the context made while the page may make one.
    allow: function () {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context || audio) return;
      try {
        audio = new Context();
      } catch (e) {
        audio = null;
        return;
      }
      rest();
    },
    beep: function () {
      if (!audio || audio.state === 'closed') return;
      if (audio.state !== 'running') audio.resume().catch(function () {});
      var oscillator = audio.createOscillator(), gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = 800;
      gain.gain.value = 0.08;
      oscillator.connect(gain);
      gain.connect(audio.destination);
      ++playing;
      oscillator.onended = function () {
        --playing;
        rest();
      };
      oscillator.start();
      oscillator.stop(audio.currentTime + 0.125);
    },
  };
})();
window.addEventListener('pointerdown', fwSound.allow, true);

// ==== page_storage.js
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
  // finish was given once it commits. A step (each callback, wrapped by
  // step) that throws, or a request that fails, abandons the whole of it.
  function transaction(mode, work) {
    return openDatabase().then(function (db) {
      return new Promise(function (resolve, reject) {
        var tx = db.transaction(STORE, mode);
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

  // path -> stamp of every file in storage, then each(stamps) in the same
  // transaction.
  function readStamps(store, step, each) {
    var stamps = {};
    var cursor = store.index('timestamp').openKeyCursor();
    cursor.onsuccess = step(function () {
      var at = cursor.result;
      if (!at) { each(stamps); return; }
      var path = String(at.primaryKey);
      if (path.indexOf(FW_FOLDER + '/') === 0) stamps[path] = +at.key;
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

  // Brings the folder up to date: loads the files another tab stored since
  // this one read them, and removes those it removed. A file changed here
  // and not stored (storage refused it) stays unless another tab changed it.
  function refresh() {
    return transaction('readonly', function (store, finish, step) {
      readStamps(store, step, function (stamps) {
        var loaded = {};
        finish({stamps: stamps, loaded: loaded});
        Object.keys(stamps).forEach(function (path) {
          if (known[path] && known[path].stamp === stamps[path]) return;
          store.get(path).onsuccess = step(function (event) { loaded[path] = event.target.result; });
        });
      });
    }).then(function (found) {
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
    });
  }

  // Stores the files changed here and removes those removed here, in one
  // transaction. Each stored file gets a stamp later than any it had.
  function store() {
    var names = FS.readdir(FW_FOLDER).filter(function (n) { return n !== '.' && n !== '..'; });
    var changed = names.map(pathOf).filter(changedHere);
    var removed = Object.keys(known).filter(function (path) { return !nodeOf(path); });
    if (changed.length === 0 && removed.length === 0) return Promise.resolve();
    var now = Date.now();
    return transaction('readwrite', function (files, finish, step) {
      readStamps(files, step, function (stamps) {
        var given = {};
        changed.forEach(function (path) {
          var before = Math.max(stamps[path] || 0, known[path] ? known[path].stamp : 0);
          given[path] = Math.max(now, before + 1);
          files.put({timestamp: new Date(given[path]), mode: FS.stat(path).mode, contents: FS.readFile(path)},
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
    var help = FS.readFile(FW_HELP);
    var path = pathOf(folderName('fws.hlp'));
    var node = nodeOf(path);
    if (node) {
      var old = FS.readFile(path);
      if (old.length === help.length && old.every(function (b, i) { return b === help[i]; })) return;
    }
    FS.writeFile(path, help);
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

  // Before the program starts: the folder as storage holds it, with the
  // page's help text.
  function mount() {
    FS.mkdir(FW_FOLDER);
    FS.mount(MEMFS, {}, FW_FOLDER);
    FS.chdir(FW_FOLDER);
    addRunDependency('fw-folder');
    locked(function () {
      return refreshed(refresh()).then(function () {
        placeHelp();
        return stored(store());
      });
    }).then(function () { removeRunDependency('fw-folder'); });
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
        });
      });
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
    // the end of the change it belongs to.
    filesChanged: function () {
      if (changeDepth > 0) return Promise.resolve();
      return locked(function () { return stored(store()); });
    },
    stored: stored,
  };
})();

// ==== page_print.js
// Printing: both printouts go to the browser's print dialog, from a page of
// their own.
var fwPrint = (function () {
  var note = fwBase.note, describe = fwBase.describe;
  var printed = [];  // the last pages sent to the print dialog: {sheets} or {image}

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
      fwScreen.backToCanvas();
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

  // ink: 640x480 bytes, 1 a black dot.
  function printImage(ink, width, height) {
    var shot = document.createElement('canvas');
    shot.width = width;
    shot.height = height;
    var c = shot.getContext('2d');
    var image = c.createImageData(width, height);
    for (var i = 0; i < width * height; ++i) {
      var v = ink[i] ? 0 : 255;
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

  return {printText: printText, printImage: printImage, printed: function () { return printed.slice(); }};
})();

// ==== page_controls.js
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
  // and serves them without the network; a newer build replaces them.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    var hadController = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (hadController) note('A new version of this page is ready: it starts at the next reload.', false);
      hadController = true;
    });
    navigator.serviceWorker.register('sw.js').catch(function () { /* online use goes on */ });
  }

  window.addEventListener('error', function (event) { failed(event.error || event.message); });
  window.addEventListener('unhandledrejection', function (event) { failed(event.reason); });
  $('restart').addEventListener('click', function () { window.location.reload(); });
  buildControls();
  fwScreen.fit();
  backToCanvas();
  if (document.readyState === 'complete') keepOffline();
  else window.addEventListener('load', keepOffline);

  return {
    open: fwScreen.open,
    close: fwScreen.clear,
    paint: fwScreen.paint,
    nextInput: fwInput.nextInput,
    setWaiting: fwInput.setWaiting,
    setTextEntry: fwInput.setTextEntry,
    wait: fwInput.wait,
    beep: fwSound.beep,
    refreshFiles: fwStorage.refreshFiles,
    beginFileChange: fwStorage.beginFileChange,
    endFileChange: fwStorage.endFileChange,
    filesChanged: fwStorage.filesChanged,
    keepFiles: fwStorage.filesChanged,  // TEMP until the backend calls filesChanged
    printText: fwPrint.printText,
    printImage: fwPrint.printImage,
    programEnded: function () {
      showEnd('FLETCHWISE PLUS has ended.', lastLines.join('\n'));
    },
    remember: remember,
    failed: failed,
    ended: function () { return ended; },
    printed: fwPrint.printed,
  };
})();

Module['preRun'] = (Module['preRun'] || []).concat([fwStorage.mount]);
Module['print'] = function (text) { console.log(text); fwPage.remember(text); };
Module['printErr'] = function (text) { console.warn(text); fwPage.remember(text); };
Module['onAbort'] = function (what) { fwPage.failed(what); };
Module['onExit'] = function () { fwPage.programEnded(); };
