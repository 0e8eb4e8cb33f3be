// The session in the hand: the set-up in use, kept in the tab's session
// storage at each wait of the program's main screen, comes back after a
// reload, a tab the browser discarded, or a way back and forward again
// (not once the archer asked to quit: then a reload starts anew);
// the browser's back (and an installed app's back gesture) is Esc while a
// screen other than the main one is up (on the Quit panel, the key that
// goes on: back never ends the program); and leaving the page while the
// set-up is work the library has not asks first.
var fwSession = (function () {
  var KEY = 'fletchwise-session';
  var atMain = false, unsaved = false;
  // The key back is while another screen is up: Esc, but on the Quit panel
  // (where Esc ends the program) the key that goes on.
  var backKey = 'Escape';
  var stored = null;  // what the storage holds, as this tab wrote it
  // The history entry over the page's own: back comes to the page first.
  var GUARD = 'fletchwise-guard';

  function kept() {
    try {
      var value = JSON.parse(sessionStorage.getItem(KEY) || 'null');
      return value && typeof value.state === 'string' ? value : null;
    } catch (e) {
      return null;
    }
  }

  function keep(state) {
    var value = JSON.stringify({state: state, hash: location.hash});
    if (value === stored) return;
    stored = value;
    try {
      sessionStorage.setItem(KEY, value);
    } catch (e) {
      // No session storage (a private mode): nothing comes back.
    }
  }

  // Asked to quit (the Quit panel) or ended: a reload starts anew.
  function forget() {
    stored = null;
    try {
      sessionStorage.removeItem(KEY);
    } catch (e) {
      // nothing kept
    }
  }

  function guarded() { return !!history.state && history.state.fletchwise === GUARD; }

  function guard() {
    if (!guarded()) history.pushState({fletchwise: GUARD}, '');
  }

  // The program waits for a key: what its main screen holds now, if it is up.
  function programWaits() {
    var said = UTF8ToString(Module['_fletchwiseSession']());
    atMain = said !== '' && said !== '-';
    backKey = said === '-' ? ' ' : 'Escape';
    if (said === '-') forget();
    if (!atMain) return;
    unsaved = said.charAt(0) === '1';
    keep(said.slice(2));
    guard();
  }

  // At the start, before the program runs: the kept set-up, unless the
  // address names another one (a link opened in this tab), which opens.
  function start(openLink) {
    var value = kept();
    var hash = location.hash;
    if (value && (!hash || hash === '#' || hash === value.hash)) {
      var size = lengthBytesUTF8(value.state) + 1;
      var at = Module['_malloc'](size);
      stringToUTF8(value.state, at, size);
      var taken = Module['_fletchwiseResume'](at);
      Module['_free'](at);
      if (taken) {
        stored = JSON.stringify(value);
        return;
      }
    }
    openLink();
  }

  window.addEventListener('popstate', function (event) {
    if (event.state && event.state.fletchwise === GUARD) return;
    if (fwPage.ended()) {
      history.back();
      return;
    }
    // Back out of a screen, as Esc; the guard goes back on.
    if (!atMain) {
      fwInput.push({name: backKey, alt: false, ctrl: false});
      guard();
      return;
    }
    // Back from the main screen leaves the page (asking first, below).
    history.back();
  });

  window.addEventListener('beforeunload', function (event) {
    if (!unsaved || fwPage.ended()) return;
    event.preventDefault();
    event.returnValue = '';
  });

  return {programWaits: programWaits, start: start, forget: forget};
})();
