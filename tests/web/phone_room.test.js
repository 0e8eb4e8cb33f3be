// The room the canvas gets on a phone (390x844 and 360x740, touch only):
// with the phone's keyboard up for a description (the page shrunk as the
// keyboard resizes it) the strip folds to Esc, Enter and the keyboard's key
// and the controls go, so the canvas keeps the whole width; full screen
// holds the canvas and the strip, and a key above the strip leaves it.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

const PHONES = [
  {name: '390x844', viewport: support.PHONE, keyboard: 336},
  {name: '360x740', viewport: {...support.PHONE, width: 360, height: 740}, keyboard: 300},
];

async function layout(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return {top: r.top, bottom: r.bottom, width: r.width, height: r.height,
              shown: getComputedStyle(element).display !== 'none' && r.width > 0 && r.height > 0};
    };
    const keys = [...document.querySelectorAll('#strip button, #leave-fullscreen')].filter((b) => box(b).shown)
      .map((b) => ({key: b.dataset.key || b.id, ...box(b)}));
    return {height: innerHeight, canvas: box(document.getElementById('screen')),
            strip: box(document.getElementById('strip')), controls: box(document.getElementById('controls')),
            keys, full: document.fullscreenElement ? document.fullscreenElement.id : null};
  });
}

const frame = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

for (const phone of PHONES) {
  test(`${phone.name}: with the phone's keyboard up the strip folds away and the canvas keeps the width`, async () => {
    const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url, undefined, phone.viewport);
    try {
      await page.tap('#strip [data-key="Enter"]');
      await support.typeScript(page, 'f s');
      const before = await layout(page);
      await page.tap('#strip [data-key="keyboard"]');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'type-here');
      // The keyboard takes the lower part of the page.
      await page.setViewport({...phone.viewport, height: phone.viewport.height - phone.keyboard});
      await frame(page);
      const typing = await layout(page);
      assert.ok(typing.canvas.width >= 0.95 * phone.viewport.width, `canvas ${typing.canvas.width} wide`);
      assert.ok(typing.canvas.bottom <= typing.height + 1, 'the canvas is on the page');
      assert.deepEqual(typing.keys.map((k) => k.key).sort(), ['Enter', 'Escape', 'keyboard']);
      for (const k of typing.keys) assert.ok(k.width >= 44 && k.height >= 44, `${k.key}: ${k.width}x${k.height}`);
      assert.ok(typing.strip.bottom <= typing.height + 1, 'the folded strip is on the page');
      assert.equal(typing.controls.shown, false);
      // Typed and done: the keyboard goes and the strip comes back whole.
      for (const c of 'Bench') await page.keyboard.sendCharacter(c);
      await page.tap('#strip [data-key="Enter"]');
      await support.settled(page);
      assert.notEqual(await page.evaluate(() => document.activeElement.id), 'type-here');
      await page.setViewport(phone.viewport);
      await frame(page);
      const after = await layout(page);
      assert.deepEqual(after.keys.map((k) => k.key).sort(), before.keys.map((k) => k.key).sort());
      assert.equal(after.controls.shown, true);
      // With the screen's commands above the strip the canvas still has the width.
      assert.ok(after.canvas.width >= 0.95 * phone.viewport.width, `canvas ${after.canvas.width} wide`);
      assert.ok(after.strip.bottom <= after.height + 1 && after.controls.bottom <= after.height + 1, 'all on the page');
      assert.deepEqual(support.descriptionsOf((await support.storedFiles(page))['SAVEFWS.DTA']), ['Bench']);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });
}

test('full screen on a phone holds the canvas and the strip, and a key there leaves it', async () => {
  const keys = '<Space> h <shot help> <Esc> <shot main>';
  const headless = support.runHeadless(keys);
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url, undefined, support.PHONE);
  try {
    await page.tap('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'room');
    await frame(page);
    const full = await layout(page);
    assert.ok(full.canvas.width >= 0.95 * full.strip.width, 'the canvas across the width');
    assert.ok(full.strip.top >= full.canvas.bottom - 1 && full.strip.bottom <= full.height + 1, 'the strip under it');
    const leave = full.keys.find((k) => k.key === 'leave-fullscreen');
    assert.ok(leave && leave.top >= full.canvas.bottom - 1 && leave.bottom <= full.height + 1, 'the key to leave on the page');
    const names = full.keys.map((k) => k.key);
    for (const key of ['Escape', 'Enter', '0', '9', 'F1', 'leave-fullscreen']) assert.ok(names.includes(key), key);
    for (const k of full.keys) assert.ok(k.width >= 44 && k.height >= 44, `${k.key}: ${k.width}x${k.height}`);
    // The strip's keys still reach the program.
    const shots = {};
    await page.tap('#strip [data-key="Enter"]');
    await page.tap('#strip [data-key="F1"]');
    await support.settled(page);
    shots.help = await support.readCanvas(page);
    await page.tap('#strip [data-key="Escape"]');
    await support.settled(page);
    shots.main = await support.readCanvas(page);
    for (const name of Object.keys(shots)) support.assertSamePicture(shots[name], headless.shot(name), name);

    await page.tap('#leave-fullscreen');
    await page.waitForFunction(() => !document.fullscreenElement);
    await frame(page);
    const left = await layout(page);
    assert.equal(left.keys.some((k) => k.key === 'leave-fullscreen'), false);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    headless.remove();
  }
});
