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

  // Full screen: the canvas alone, or on a touch screen the canvas with the
  // strip, which then has a key to leave it.
  function fullScreen() {
    var room = document.body.classList.contains('touch') ? $('room') : $('stage');
    var request = room.requestFullscreen || room.webkitRequestFullscreen;
    if (!request) { note('This browser has no full screen mode.', false); backToCanvas(); return; }
    var result = request.call(room);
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

  function leaveFullScreen() {
    var leave = document.exitFullscreen || document.webkitExitFullscreen;
    if (document.fullscreenElement && leave) {
      var result = leave.call(document);
      if (result && result.catch) result.catch(function () {});
    }
    backToCanvas();
  }

  // Browser zoom changes the device pixel ratio and fires resize; a line
  // shown under the canvas, or the strip folded away, changes the room.
  window.addEventListener('resize', fit);
  if (typeof ResizeObserver === 'function') new ResizeObserver(function () { fit(); }).observe($('stage'));
  document.addEventListener('fullscreenchange', function () {
    document.body.classList.toggle('full-screen', !!document.fullscreenElement);
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    fit();
    backToCanvas();
  });

  return {
    fit: fit,
    fullScreen: fullScreen,
    leaveFullScreen: leaveFullScreen,
    backToCanvas: backToCanvas,
    open: function () { return !!context; },
    clear: function () {
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
    },
    // Rows top to top + rows - 1 of the picture at pointer (R G B A).
    paint: function (pointer, width, height, top, rows) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        top = 0;
        rows = height;
      }
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, pointer + top * width * 4, width * rows * 4);
      context.putImageData(new ImageData(bytes, width, rows), 0, top);
    },
  };
})();
