// An intro added through the page plays when the program next starts: every
// frame it shows in the 320x200 mode equals the headless build's screen at
// the same point of the intro, and the main screen follows.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const WIDTH = 320, HEIGHT = 200;

function u16(value) { return Buffer.from([value & 0xFF, (value >> 8) & 0xFF]); }
function u32(value) { const b = Buffer.alloc(4); b.writeUInt32LE(value); return b; }
function chunk(type, body) { return Buffer.concat([u32(6 + body.length), u16(type), body]); }

// A frame: palette entry `index` set to `rgb` (0..63 each), then the picture
// filled with that index (a byte run), or with stripes of every colour up to
// it (a raw copy).
function frame(index, rgb, stripes) {
  const colour = chunk(11, Buffer.concat([u16(1), Buffer.from([index, 1, ...rgb])]));
  let picture;
  if (stripes) {
    const pixels = Buffer.alloc(WIDTH * HEIGHT);
    for (let i = 0; i < pixels.length; ++i) pixels[i] = (i % WIDTH) % (index + 1);
    picture = chunk(16, pixels);
  } else {
    const line = Buffer.from([3, 127, index, 127, index, 66, index]);
    picture = chunk(15, Buffer.concat(Array(HEIGHT).fill(line)));
  }
  const body = Buffer.concat([colour, picture]);
  return Buffer.concat([u32(16 + body.length), u16(0xF1FA), u16(2), Buffer.alloc(8), body]);
}

// speed: frame delay in 1/70 s.
function fli(frames, speed) {
  const header = Buffer.alloc(128);
  const body = Buffer.concat(frames);
  header.writeUInt32LE(128 + body.length, 0);
  header.writeUInt16LE(0xAF11, 4);
  header.writeUInt16LE(frames.length, 6);
  header.writeUInt16LE(WIDTH, 8);
  header.writeUInt16LE(HEIGHT, 10);
  header.writeUInt16LE(8, 12);
  header.writeUInt16LE(speed, 16);
  return Buffer.concat([header, body]);
}

// Played in name order; the headless build looks at its keys (and takes its
// shots) between files, so each file's last frame is checked there and
// every frame of the one-frame files.
const FILES = {
  'a.fli': fli([frame(1, [63, 0, 0])], 7),
  'B-second-animation.FLI': fli([frame(2, [0, 63, 0]), frame(3, [0, 0, 63], true), frame(4, [40, 40, 0])], 7),
  'c.fli': fli([frame(5, [10, 20, 30], true)], 14),
  'd.fli': fli([frame(6, [63, 63, 63]), frame(7, [1, 2, 3])], 7),
};
const FRAME_COUNT = 7;
// Between files: after a (100 ms), B (+300 ms) and c (+200 ms); then the main screen.
const KEYS = '<at 1> <shot a> <at 101> <shot b> <at 401> <shot c> <at 100000> <shot main>';

const shared = support.sharedSiteAndBrowser();

test('an intro added through the page plays on the next start, frame for frame as headless', async () => {
  const headless = support.runHeadless(KEYS, FILES);
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
  try {
    assert.equal(headless.status, 2, headless.err);
    // Every picture the page puts on the canvas, in order.
    await page.evaluateOnNewDocument(() => {
      window.fwFrames = [];
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
        if (this.canvas.id === 'screen') {
          const rgb = [];
          for (let i = 0; i < image.data.length; i += 4) rgb.push(image.data[i], image.data[i + 1], image.data[i + 2]);
          let text = '';
          for (let i = 0; i < rgb.length; i += 8192) text += String.fromCharCode.apply(null, rgb.slice(i, i + 8192));
          const last = window.fwFrames[window.fwFrames.length - 1];
          const box = this.canvas.getBoundingClientRect();
          const picture = {width: image.width, height: image.height, rgb: btoa(text), shown: [box.width, box.height]};
          if (!last || last.rgb !== picture.rgb || last.width !== picture.width) window.fwFrames.push(picture);
        }
        return put.call(this, image, ...rest);
      };
    });
    const upload = await support.chooseFiles(page, '#add-intro', FILES);
    await page.waitForFunction(() => /Intro added/.test(document.getElementById('message').textContent));
    assert.match(await page.$eval('#message', (m) => m.textContent), /B-second-animation\.FLI/);
    upload.done();
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    await page.reload();
    await support.settled(page);

    const frames = (await page.evaluate(() => window.fwFrames)).map((f) => (
      {width: f.width, height: f.height, rgb: Buffer.from(f.rgb, 'base64'), shown: f.shown}));
    const intro = frames.filter((f) => f.width === WIDTH);
    // A black screen as the mode starts, then each frame once.
    assert.equal(intro.length, 1 + FRAME_COUNT);
    assert.ok(intro[0].rgb.every((b) => b === 0), 'the mode starts black');
    support.assertSamePicture(intro[1], headless.shot('a'), 'a.fli, its frame');
    support.assertSamePicture(intro[4], headless.shot('b'), 'B-second-animation.FLI, its last frame');
    support.assertSamePicture(intro[5], headless.shot('c'), 'c.fli, its frame');
    // The main screen comes straight after, without the title panel; the
    // 320x200 mode filled the same 4:3 area of the page.
    const last = frames[frames.length - 1];
    for (const f of intro) assert.deepEqual(f.shown, last.shown);
    support.assertSamePicture(last, headless.shot('main'), 'the main screen after the intro');
    support.assertSamePicture(await support.readCanvas(page), headless.shot('main'), 'the canvas now');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    headless.remove();
  }
});
