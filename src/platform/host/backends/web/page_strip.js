// The key strip of touch screens: the keys a touch screen lacks, under the
// canvas (beside it in landscape), and a key that opens the phone's own
// keyboard, whose characters go to the program as typed keys. Above it the
// commands of the screen that is up, as the program hands them over each
// time it waits for a key: a button each, labelled with its words on
// screen and its key.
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

  // --- The screen's commands. keyName: the browser's key for a program key
  // code (its ASCII code, or 0x100 + its scan code); keyShown: how a button
  // names that key.
  var commands = $('commands');
  var NAMED_CODES = {8: 'Backspace', 9: 'Tab', 13: 'Enter', 27: 'Escape', 32: ' '};
  var NAMED_SCANS = {0x47: 'Home', 0x48: 'ArrowUp', 0x49: 'PageUp', 0x4B: 'ArrowLeft', 0x4D: 'ArrowRight',
                     0x4F: 'End', 0x50: 'ArrowDown', 0x51: 'PageDown', 0x52: 'Insert', 0x53: 'Delete'};
  var SHOWN_NAMES = {Escape: 'Esc', Enter: 'Enter', Backspace: '\u232b', Tab: 'Tab', ' ': '', PageUp: 'PgUp',
                     PageDown: 'PgDn', ArrowUp: '\u2191', ArrowDown: '\u2193', ArrowLeft: '\u2190',
                     ArrowRight: '\u2192', Home: 'Home', End: 'End', Insert: 'Ins', Delete: 'Del'};

  function keyName(code) {
    if (NAMED_CODES[code]) return NAMED_CODES[code];
    if (code > 32 && code < 127) return String.fromCharCode(code);
    var scan = code - 0x100;
    if (NAMED_SCANS[scan]) return NAMED_SCANS[scan];
    if (scan >= 0x3B && scan <= 0x44) return 'F' + (scan - 0x3A);
    return null;
  }

  function keyShown(name) {
    if (SHOWN_NAMES.hasOwnProperty(name)) return SHOWN_NAMES[name];
    return name.length === 1 ? name.toUpperCase() : name;
  }

  // The buttons for [{key, label}], in the order the screen shows them. A
  // label with its key's name among its words ("Esc Main screen", "Press
  // Esc to quit") names it already.
  var shownCommands = null;  // the keys the buttons were last made for, as text
  function showCommands(keys) {
    // The program asks at every read of a key; the same keys again keep
    // their buttons (and where the row was turned to) without a new layout.
    var asked = JSON.stringify(keys);
    if (asked === shownCommands) return;
    shownCommands = asked;
    Array.prototype.slice.call(commands.querySelectorAll('.command')).forEach(function (b) { b.remove(); });
    var leaveKey = $('leave-fullscreen');
    keys.forEach(function (entry) {
      var name = keyName(entry.key);
      if (!name) return;
      // The words as a button reads them: blanks single, none at the ends.
      var label = (entry.label || "").replace(/\s+/g, " ").trim() || keyShown(name);
      var shown = keyShown(name);
      var button = document.createElement('button');
      button.type = 'button';
      button.tabIndex = -1;
      button.className = 'command';
      button.setAttribute('data-command', name);
      var words = document.createElement('span');
      words.textContent = label;
      button.appendChild(words);
      var named = shown === '' || (' ' + label.toUpperCase() + ' ').indexOf(' ' + shown.toUpperCase() + ' ') >= 0;
      if (!named) {
        var letter = document.createElement('span');
        letter.className = 'key';
        letter.textContent = shown;
        button.appendChild(letter);
      }
      button.setAttribute('aria-label', named ? label : label + ' (' + shown + ')');
      var press = function () {
        fwSound.allow();
        fwInput.push({name: name, alt: false, ctrl: false});
      };
      button.addEventListener('mousedown', function (event) { event.preventDefault(); });
      button.addEventListener('pointerdown', function (event) {
        if (event.button !== 0) return;
        event.preventDefault();
        press();
      });
      button.addEventListener('click', function (event) { if (event.detail === 0) press(); });
      commands.insertBefore(button, leaveKey);
    });
    if (commandPages) commandPages.reset();
  }

  // --- A row of buttons that may not all fit its room (the commands, the
  // controls): while some are out of sight, a "more" key at its end brings
  // the first of them to the row's start, and at the end it goes back to
  // the first. The row still scrolls under a finger as well.
  var ROW_PADDING = 6;  // the rows' padding in page.html
  function pageable(box) {
    var row = box.parentNode;
    var more = document.createElement('button');
    more.type = 'button';
    more.tabIndex = -1;
    more.className = 'more';
    var words = document.createElement('span');
    var arrow = document.createElement('span');
    arrow.className = 'arrow';
    more.appendChild(words);
    more.appendChild(arrow);
    row.appendChild(more);

    function across() { return box.scrollWidth > box.clientWidth + 1; }
    function hidden() { return across() || box.scrollHeight > box.clientHeight + 1; }
    // The first button not wholly in view past the view's end, or null.
    function nextOut() {
      var sideways = across(), frame = box.getBoundingClientRect();
      var end = sideways ? frame.right : frame.bottom;
      var buttons = box.querySelectorAll('button');
      for (var i = 0; i < buttons.length; ++i) {
        var r = buttons[i].getBoundingClientRect();
        if (r.width > 0 && (sideways ? r.right : r.bottom) > end + 0.5) return r;
      }
      return null;
    }
    function update() {
      var over = hidden();
      row.classList.toggle('overflows', over);
      if (!over) return;
      var back = !nextOut();
      words.textContent = back ? 'first' : 'more';
      arrow.textContent = across() ? (back ? '\u25c2' : '\u25b8') : (back ? '\u25b4' : '\u25be');
      more.setAttribute('aria-label', back ? 'Back to the first' : 'More');
    }
    function turn() {
      var next = nextOut(), frame = box.getBoundingClientRect();
      if (!next) {
        box.scrollLeft = 0;
        box.scrollTop = 0;
      } else if (across()) {
        box.scrollLeft += next.left - frame.left - ROW_PADDING;
      } else {
        box.scrollTop += next.top - frame.top - ROW_PADDING;
      }
      update();
    }
    // A change of size is seen after the layout it came from: what update
    // changes would resize the row inside that layout's notice.
    var pending = false;
    function updateLater() {
      if (pending) return;
      pending = true;
      requestAnimationFrame(function () {
        pending = false;
        update();
      });
    }
    more.addEventListener('mousedown', function (event) { event.preventDefault(); });
    more.addEventListener('click', turn);
    box.addEventListener('scroll', update, {passive: true});
    window.addEventListener('resize', updateLater);
    if (typeof ResizeObserver === 'function') new ResizeObserver(updateLater).observe(box);
    new MutationObserver(update).observe(box, {childList: true});
    return {
      update: update,
      // A new set of buttons is seen from its first (the row's watcher of
      // its buttons updates the more key).
      reset: function () { box.scrollLeft = 0; box.scrollTop = 0; },
    };
  }

  build();
  // Above the strip: the key that leaves full screen (shown there only).
  var leave = document.createElement('button');
  leave.type = 'button';
  leave.tabIndex = -1;
  leave.id = 'leave-fullscreen';
  leave.textContent = 'Leave full screen';
  leave.addEventListener('click', fwScreen.leaveFullScreen);
  $('commands').appendChild(leave);
  var commandPages = pageable(commands);
  pageable($('controls'));
  typeHere.addEventListener('input', onInput);
  typeHere.addEventListener('beforeinput', onBeforeInput);
  typeHere.addEventListener('compositionstart', function () { composing = true; });
  typeHere.addEventListener('compositionend', function () { composing = false; onInput(); });
  // While the phone's keyboard is up the strip folds to Esc, Enter and the
  // keyboard's own key, and the controls go, so the canvas keeps the room.
  typeHere.addEventListener('focus', function () { document.body.classList.add('typing'); });
  document.addEventListener('fullscreenchange', function () { commandPages.update(); });
  typeHere.addEventListener('blur', function () {
    document.body.classList.remove('typing');
    composing = false;
    typeHere.value = '';
    sent = '';
    var button = strip.querySelector('[data-key="keyboard"]');
    if (button) button.setAttribute('aria-pressed', 'false');
  });
  // The phone's keyboard goes away when the field it typed into is done.
  fwInput.onTextEntryEnd(function () { if (document.activeElement === typeHere) typeHere.blur(); });
  // A touch screen shows the strip: a coarse pointer, or the first touch
  // (once that touch has been taken where it landed).
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) useTouch();
  var touched = function () { setTimeout(useTouch, 0); };
  window.addEventListener('touchstart', touched, {capture: true, passive: true});
  window.addEventListener('pointerdown', function (event) { if (event.pointerType === 'touch') touched(); }, true);

  return {
    useTouch: useTouch,
    showCommands: showCommands,
    // While a field is typed into its keys are the ones that count: the
    // commands wait for the next read of a key.
    textEntry: function (on) {
      document.body.classList.toggle('text-entry', on);
      commandPages.update();
    },
  };
})();
