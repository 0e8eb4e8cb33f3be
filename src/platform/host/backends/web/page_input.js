// What the program reads: keys, clicks and turns of the wheel over the
// canvas, characters typed or pasted; queued oldest first, with the waits
// that end early when something comes.
var fwInput = (function () {
  var canvas = fwBase.canvas;
  // {name, alt, ctrl, pasted} | {character, pasted} | {click, x, y} | {wheel, x, y, name}
  var queue = [];
  var wakeWaiter = null; // ends the wait in progress, if any
  var closed = false;    // the program has ended
  var textEntry = false; // the program reads a field's characters now
  var waitedForText = false;  // the last wait for input was a field's
  // More than any entry field takes; the rest of a longer paste is dropped.
  var PASTE_LIMIT = 1024;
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
      // Shift+Tab is a key of its own, as the BIOS gives it.
      if (name === 'Tab' && event.shiftKey) return {name: 'ShiftTab', alt: false, ctrl: false};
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

  // Text typed into the phone's keyboard, as keys typed one after another;
  // line ends are left out.
  function typeText(text) {
    Array.from(text).forEach(function (character) {
      if (character === '\r' || character === '\n') return;
      var key = characterKey(character);
      if (key) push(key);
    });
  }

  // Pasted text as keys that only an entry field reads (the program drops
  // them elsewhere): without line ends and other control characters.
  function pasteText(text) {
    Array.from(text).slice(0, PASTE_LIMIT).forEach(function (character) {
      if (character.codePointAt(0) < 0x20) return;
      var key = characterKey(character);
      if (!key) return;
      key.pasted = true;
      push(key);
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
    var data = event.clipboardData || window.clipboardData;
    var text = data ? data.getData('text') : '';
    if (text) pasteText(text);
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
    if (closed) return;
    if (event.pointerType === 'touch') {
      touchDown(event);
      return;
    }
    if (event.button !== 0) return;
    var point = screenPoint(event);
    if (point) push({click: true, x: point.x, y: point.y});
  });

  // --- Touch. A tap is one finger that lifts where it went down (within
  // TAP_SLOP CSS pixels): a click where it went down. A finger that goes
  // further is a swipe, which scrolls where the wheel does, a step each
  // SWIPE_STEP screen pixels of its way, as if it dragged the text (moving
  // up shows what is below); a second finger makes a pinch, the browser's
  // zoom. Neither clicks.
  var TAP_SLOP = 10;
  var SWIPE_STEP = 15;  // a row of the File list
  var touches = {};     // pointerId -> {x, y, point, lastY, travel, moved}
  var pinching = false;

  function touchCount() { return Object.keys(touches).length; }

  function touchDown(event) {
    touches[event.pointerId] = {x: event.clientX, y: event.clientY, point: screenPoint(event), lastY: event.clientY,
                                travel: 0, moved: false};
    if (touchCount() > 1) pinching = true;
  }

  canvas.addEventListener('pointermove', function (event) {
    var touch = touches[event.pointerId];
    if (!touch || closed) return;
    if (Math.hypot(event.clientX - touch.x, event.clientY - touch.y) > TAP_SLOP) touch.moved = true;
    // A swipe's way counts from where the finger went down.
    if (!touch.moved) return;
    if (pinching || !touch.point) {
      touch.lastY = event.clientY;
      return;
    }
    var box = canvas.getBoundingClientRect();
    touch.travel += (event.clientY - touch.lastY) * 480 / box.height;
    touch.lastY = event.clientY;
    while (Math.abs(touch.travel) >= SWIPE_STEP) {
      var up = touch.travel < 0;
      touch.travel += up ? SWIPE_STEP : -SWIPE_STEP;
      push({wheel: true, x: touch.point.x, y: touch.point.y, name: up ? 'ArrowDown' : 'ArrowUp'});
    }
  });

  function touchEnded(event, lifted) {
    var touch = touches[event.pointerId];
    if (!touch) return;
    delete touches[event.pointerId];
    if (lifted && !pinching && !touch.moved && touch.point && !closed)
      push({click: true, x: touch.point.x, y: touch.point.y});
    if (touchCount() === 0) pinching = false;
  }
  canvas.addEventListener('pointerup', function (event) { touchEnded(event, true); });
  // The browser took the touch over (its zoom): no tap.
  canvas.addEventListener('pointercancel', function (event) { touchEnded(event, false); });
  // A long press is a tap, not the browser's menu.
  canvas.addEventListener('contextmenu', function (event) { if (touchCount() > 0) event.preventDefault(); });

  // One step a line, three lines a notch (100 pixels) as browsers scroll;
  // counted in thirds of a pixel, so a notch is three steps exactly.
  var WHEEL_STEP = 100;
  var wheelTravel = 0;
  canvas.addEventListener('wheel', function (event) {
    if (event.ctrlKey) return;  // the browser's zoom
    event.preventDefault();
    if (closed) return;
    var point = screenPoint(event);
    if (!point) return;
    var thirds = event.deltaMode === 1 ? WHEEL_STEP : event.deltaMode === 2 ? 3 * 480 : 3;
    wheelTravel += event.deltaY * thirds;
    while (Math.abs(wheelTravel) >= WHEEL_STEP) {
      var down = wheelTravel > 0;
      wheelTravel += down ? -WHEEL_STEP : WHEEL_STEP;
      push({wheel: true, x: point.x, y: point.y, name: down ? 'ArrowDown' : 'ArrowUp'});
    }
  }, {passive: false});

  window.addEventListener('keydown', onKeyDown, true);
  document.addEventListener('paste', onPaste, true);

  // What nextInput gives the program: the bits of WEB_INPUT, which the
  // build writes from the web backend's web_input.h.
  var TAKEN = WEB_INPUT.TAKEN, ALT = WEB_INPUT.ALT, CTRL = WEB_INPUT.CTRL, CLICK = WEB_INPUT.CLICK,
    WHEEL = WEB_INPUT.WHEEL, CHARACTER = WEB_INPUT.CHARACTER, PASTED = WEB_INPUT.PASTED;

  return {
    push: push,
    typeText: typeText,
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
      var pasted = event.pasted ? PASTED : 0;
      if (event.character) {
        HEAP32[point >> 2] = event.character;
        return TAKEN | CHARACTER | pasted;
      }
      stringToUTF8(event.name, buffer, size);
      if (event.wheel) return TAKEN | WHEEL;
      return TAKEN | (event.alt ? ALT : 0) | (event.ctrl ? CTRL : 0) | pasted;
    },
    // Before and after each wait for input. The first wait for keys after
    // a field's tells that the field is done.
    setWaiting: function (waiting) {
      if (waiting) {
        if (waitedForText && !textEntry) textEntryEnded.forEach(function (listener) { listener(); });
        waitedForText = textEntry;
      }
      if (waiting && queue.length === 0 && !closed) canvas.setAttribute('data-waiting', '');
      else canvas.removeAttribute('data-waiting');
    },
    // The program reads a field's characters (on) or keys (off); the
    // phone's keyboard closes when a field is done.
    setTextEntry: function (on) { textEntry = on; },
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
