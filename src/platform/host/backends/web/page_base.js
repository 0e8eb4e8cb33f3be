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

  // A line under the canvas; action: {label, run} for a button beside it.
  function note(text, isError, action) {
    var box = $('message');
    box.textContent = text;
    box.className = isError ? 'error' : '';
    box.hidden = !text;
    if (text && action) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = action.label;
      button.addEventListener('click', action.run);
      box.appendChild(document.createTextNode(' '));
      box.appendChild(button);
    }
  }

  function reload() { window.location.reload(); }

  function describe(error) {
    if (!error) return 'unknown error';
    if (error.message) return error.message;
    if (error.name) return error.name;
    if (typeof error.errno === 'number') return 'file system error ' + error.errno;
    return String(error);
  }

  return {$: $, note: note, describe: describe, reload: reload, canvas: $('screen')};
})();
