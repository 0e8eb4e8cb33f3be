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
      // A new context starts running on its own: it goes to sleep at once.
      audio.onstatechange = rest;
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
