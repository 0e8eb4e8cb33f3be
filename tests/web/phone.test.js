// The page on a phone (portrait, three device pixels to a CSS pixel, touch
// only): the canvas across the width, the key strip under it, and a walk by
// taps alone through every command that needs keys; the canvas after each
// step equals the headless build's screen after the same keys and clicks.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

// Screen pixels of what the walk taps.
const MENU = {help: [15, 474], edit: [79, 474], make: [327, 474], file: [391, 474], quit: [600, 474]};
const BEGIN = [320, 285];             // "Press any key to begin"
const LENGTH_FIELD = [480, 375];      // the main screen's length of arrow without point
const FILE = {save: [189, 391], open: [300, 391], del: [412, 391]};
const MAKE_CALCULATE = [202, 432];
const MAKE_PLACE = [200, 424];        // "Press P to place these numbers into the main screen."
const QUIT_NOW = [320, 192];          // "Press Esc to quit"
const GO_ON = [130, 412];             // "Press any key to continue" under an opened set-up's result

// The walk: tap [x, y] on the canvas, a key of the strip, text through the
// phone's keyboard, or a shot.
const tap = (point) => ({tap: point});
const key = (name) => ({key: name});
const keys = (text) => Array.from(text).map((c) => ({key: c}));
const type = (text) => ({type: text});
const shot = (name) => ({shot: name});

const WALK = [
  shot('title'), tap(BEGIN), shot('main'),
  tap(LENGTH_FIELD), tap(MENU.edit), shot('edit'), ...keys('9.5'), shot('typed'), key('Enter'), shot('edited'),
  tap(MENU.make), key('Enter'), ...keys('9'), key('Enter'), key('Down'), key('Enter'), ...keys('29'), key('Enter'),
  shot('make'), tap(MAKE_CALCULATE), shot('made'), tap(MAKE_PLACE), shot('placed'),
  tap(MENU.file), shot('list'), tap(FILE.save), key('keyboard'), type('Range set up 2'), shot('describing'),
  key('Enter'), shot('saved'),
  tap(FILE.open), key('1'), key('Enter'), shot('opened'), tap(GO_ON), shot('main2'),
  tap(MENU.file), tap(FILE.del), key('1'), key('Enter'), shot('deleted'), key('Esc'), shot('back'),
  tap(MENU.help), shot('help'), key('PgDn'), key('Down'), shot('scrolled'), key('Esc'), shot('helpless'),
  tap(MENU.quit), shot('quit'), tap(QUIT_NOW),
];

const SCRIPT_NAMES = {Enter: '<Enter>', Esc: '<Esc>', Down: '<Down>', PgDn: '<PgDn>', '.': '.', '-': '-'};

// The same walk as a key script: taps are clicks, strip keys keys.
function walkScript(walk) {
  return walk.map((step) => {
    if (step.shot) return `<shot ${step.shot}>`;
    if (step.tap) return `<click ${step.tap[0]} ${step.tap[1]}>`;
    if (step.type) return step.type.replace(/ /g, '<Space>');
    if (step.key === 'keyboard') return '';
    return SCRIPT_NAMES[step.key] || step.key;
  }).join(' ');
}

const STRIP_KEYS = {Enter: 'Enter', Esc: 'Escape', Down: 'ArrowDown', PgDn: 'PageDown', keyboard: 'keyboard'};

async function tapCanvas(page, [x, y]) {
  const box = await page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
  await page.touchscreen.tap(box[0] + (x + 0.5) * box[2] / 640, box[1] + (y + 0.5) * box[3] / 480);
}

async function walkOnPage(page, walk) {
  const shots = {};
  for (const step of walk) {
    if (step.shot) {
      shots[step.shot] = await support.readCanvas(page);
      continue;
    }
    assert.equal(await support.ended(page), false, `the program ended before ${JSON.stringify(step)}`);
    if (step.tap) {
      await tapCanvas(page, step.tap);
    } else if (step.type) {
      // As a phone's keyboard types: text put into the focused field.
      assert.equal(await page.evaluate(() => document.activeElement.id), 'type-here', 'the phone keyboard is open');
      for (const c of step.type) await page.keyboard.sendCharacter(c);
    } else {
      await page.tap(`#strip [data-key="${STRIP_KEYS[step.key] || step.key}"]`);
    }
    await support.settled(page);
  }
  return shots;
}

test('on a phone the canvas takes the whole width and the strip sits under it', async () => {
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url, undefined, support.PHONE);
  try {
    const layout = await page.evaluate(() => {
      const box = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
      };
      const keys = [...document.querySelectorAll('#strip button')].map((b) => {
        const r = b.getBoundingClientRect();
        return {key: b.dataset.key, width: r.width, height: r.height, top: r.top};
      });
      return {width: innerWidth, canvas: box('screen'), strip: box('strip'), keys,
              rendering: getComputedStyle(document.getElementById('screen')).imageRendering};
    });
    assert.ok(layout.canvas.width >= 0.95 * layout.width, `canvas ${layout.canvas.width} of ${layout.width}`);
    assert.ok(Math.abs(layout.canvas.height * 4 - layout.canvas.width * 3) <= 4, '4:3');
    assert.ok(layout.canvas.top < 1, 'at the top');
    assert.ok(layout.strip.top >= layout.canvas.bottom - 1, 'the strip under the canvas');
    assert.equal(layout.rendering, 'pixelated');
    const names = layout.keys.map((k) => k.key).sort();
    assert.deepEqual(names, ['-', '.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'ArrowDown', 'ArrowUp',
                             'Backspace', 'Enter', 'Escape', 'F1', 'PageDown', 'PageUp', 'Tab', 'keyboard']);
    for (const k of layout.keys) assert.ok(k.width >= 44 && k.height >= 44, `${k.key} is thumb-sized: ${k.width}x${k.height}`);
    // In landscape the strip sits beside the canvas.
    await page.setViewport({...support.PHONE, width: 844, height: 390});
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const wide = await page.evaluate(() => {
      const box = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return {left: r.left, right: r.right, height: r.height};
      };
      return {canvas: box('screen'), strip: box('strip')};
    });
    assert.ok(wide.strip.left >= wide.canvas.right - 1, 'the strip beside the canvas');
    assert.ok(wide.canvas.height >= 0.75 * (390 - 60), `canvas ${wide.canvas.height} high`);
  } finally {
    await context.close();
  }
});

test('by taps alone: Edit, Make, File Save with typed description, Open, Delete, Help and Quit', async () => {
  const headless = support.runHeadless(walkScript(WALK));
  try {
    assert.equal(headless.status, 1, `the walk ends by Quit: ${headless.err}`);
    const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url, undefined, support.PHONE);
    try {
      const shots = await walkOnPage(page, WALK);
      for (const name of Object.keys(shots)) support.assertSamePicture(shots[name], headless.shot(name), `shot ${name}`);
      assert.equal(await support.ended(page), true, 'Quit ended the program');
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  } finally {
    headless.remove();
  }
});

test('the phone keyboard: typed text goes to the program and nothing stays in the field', async () => {
  const keysTyped = '<Space> f s Ab<Bksp>c <shot typed> <Enter> <shot saved>';
  const headless = support.runHeadless(keysTyped);
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url, undefined, support.PHONE);
  try {
    await walkOnPage(page, [tap(BEGIN), tap(MENU.file), tap(FILE.save), key('keyboard')]);
    await page.keyboard.sendCharacter('A');
    // A word being composed comes as it changes: "b" then taken back, then "c".
    const session = await page.createCDPSession();
    await session.send('Input.imeSetComposition', {text: 'b', selectionStart: 1, selectionEnd: 1});
    await session.send('Input.imeSetComposition', {text: '', selectionStart: 0, selectionEnd: 0});
    await session.send('Input.insertText', {text: 'c'});
    await support.settled(page);
    const typed = await support.readCanvas(page);
    support.assertSamePicture(typed, headless.shot('typed'), 'typed');
    assert.equal(await page.$eval('#type-here', (i) => i.value), '');
    // The phone keyboard's own Enter ends the field, and the keyboard goes.
    await page.keyboard.press('Enter');
    await support.settled(page);
    support.assertSamePicture(await support.readCanvas(page), headless.shot('saved'), 'saved');
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'type-here');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    headless.remove();
  }
});
