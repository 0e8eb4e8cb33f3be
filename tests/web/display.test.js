// The canvas fills the room by one rule on every screen: the largest whole
// multiple of 640x480 in device pixels while that is at least three quarters
// of the largest 4:3 picture the room holds, else that picture, scaled to
// the nearest pixel. So browser zoom and a device pixel ratio of 1.25 make
// the picture bigger, in the window and in full screen.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

// The rule, written out again: the picture's CSS size in a room of CSS
// pixels at that device pixel ratio.
function expectedSize(roomWidth, roomHeight, ratio) {
  const width = roomWidth * ratio, height = roomHeight * ratio;
  const fill = Math.min(width / 640, height / 480);
  const whole = Math.floor(fill);
  if (whole >= 1 && whole >= 0.75 * fill) return {width: 640 * whole / ratio, height: 480 * whole / ratio, whole};
  const w = Math.floor(Math.min(width, height * 4 / 3));
  return {width: w / ratio, height: w * 0.75 / ratio, whole: 0};
}

async function measure(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return page.$eval('#screen', (c) => {
    const r = c.getBoundingClientRect();
    const room = (document.fullscreenElement || document.getElementById('stage')).getBoundingClientRect();
    return {width: r.width, height: r.height, roomWidth: room.width, roomHeight: room.height,
            centred: Math.abs((r.left - room.left) - (room.right - r.right)) <= 1 &&
                     Math.abs((r.top - room.top) - (room.bottom - r.bottom)) <= 1,
            ratio: devicePixelRatio, rendering: getComputedStyle(c).imageRendering};
  });
}

function assertRule(box, what) {
  const expected = expectedSize(box.roomWidth, box.roomHeight, box.ratio);
  assert.ok(Math.abs(box.width - expected.width) <= 1 && Math.abs(box.height - expected.height) <= 1,
            `${what}: ${box.width}x${box.height} in ${box.roomWidth}x${box.roomHeight} at ${box.ratio}, ` +
            `not ${expected.width}x${expected.height}`);
  assert.ok(box.centred, `${what}: centred`);
  assert.equal(box.rendering, 'pixelated');
  return expected;
}

test('at a device pixel ratio of 1.25 on 1366x768 the picture fills the room, in full screen too', async () => {
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url, undefined,
                                                 {width: 1366, height: 768, deviceScaleFactor: 1.25});
  try {
    const window = await measure(page);
    const rule = assertRule(window, 'in the window');
    // Bigger than one device pixel a screen pixel, which is all a whole
    // multiple gives here; the room's height is filled.
    assert.equal(rule.whole, 0);
    assert.ok(window.width * 1.25 > 640 * 1.4, `${window.width} CSS pixels wide`);
    assert.ok(Math.abs(window.height - window.roomHeight) <= 1 || Math.abs(window.width - window.roomWidth) <= 1);
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'stage');
    const full = await measure(page);
    assertRule(full, 'in full screen');
    assert.ok(full.height >= window.height);
  } finally {
    await context.close();
  }
});

test('rooms of every shape take the rule', async () => {
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
  try {
    const ROOMS = [
      // [width, height, ratio, a whole multiple expected]
      [1400, 1100, 1, true], [1000, 800, 1, false], [1300, 1000, 1, true], [800, 650, 2, true], [700, 560, 1.5, false],
      [1920, 1080, 1, true], [1366, 768, 1.5, true], [1280, 800, 1.25, false], [500, 400, 1, false], [2560, 1400, 1, false], [1920, 1500, 1, true],
    ];
    for (const [width, height, ratio, whole] of ROOMS) {
      await page.setViewport({width, height, deviceScaleFactor: ratio});
      const rule = assertRule(await measure(page), `${width}x${height} at ${ratio}`);
      assert.equal(rule.whole > 0, whole, `${width}x${height} at ${ratio}: ${rule.whole ? 'whole' : 'filled'}`);
    }
  } finally {
    await context.close();
  }
});
