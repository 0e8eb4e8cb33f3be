// Fingers on the canvas of a phone (touch only): a tap is one finger that
// lifts where it went down, and does what a click there does; a swipe or a
// pinch never does, wherever it starts (the menu bar's File and Quit
// among them); a swipe scrolls Help and the File list as Up and Down do,
// a step a list row of its way. Each gesture's screen is the headless
// build's after the keys it stands for.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Screen pixels.
const FILE = [391, 474], QUIT = [600, 474], HELP_TEXT = [320, 200], LIST = [300, 200];
const STEP = 15;  // screen pixels of a swipe for one step

// The page point of screen pixel (x, y) of the canvas.
async function at(page, [x, y]) {
  const box = await page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
  return {x: box[0] + (x + 0.5) * box[2] / 640, y: box[1] + (y + 0.5) * box[3] / 480, scale: box[3] / 480};
}

// One finger from the screen point, moved by (dx, dy) screen pixels in
// steps, held holdMs, lifted.
async function drag(page, from, [dx, dy], {steps = 8, holdMs = 0} = {}) {
  const start = await at(page, from);
  const finger = await page.touchscreen.touchStart(start.x, start.y);
  for (let i = 1; i <= steps && (dx || dy); ++i)
    await finger.move(start.x + dx * start.scale * i / steps, start.y + dy * start.scale * i / steps);
  if (holdMs) await sleep(holdMs);
  await finger.end();
  await support.settled(page);
}

// Two fingers, one on the point, spread apart and lifted.
async function pinch(page, on) {
  const start = await at(page, on);
  const first = await page.touchscreen.touchStart(start.x, start.y);
  const second = await page.touchscreen.touchStart(start.x - 40, start.y - 60);
  for (let i = 1; i <= 6; ++i) {
    await first.move(start.x + 6 * i, start.y + 4 * i);
    await second.move(start.x - 40 - 6 * i, start.y - 60 - 8 * i);
  }
  await first.end();
  await second.end();
  await support.settled(page);
}

async function onPhone(run) {
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url, undefined, support.PHONE);
  try {
    await run(page);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
}

// Each gesture from the main screen: the keys it stands for (none: it does
// nothing).
const GESTURES = [
  {name: 'a tap on File opens File', run: (page) => drag(page, FILE, [0, 0]), keys: 'f'},
  {name: 'a finger that wobbles a little on File is a tap', run: (page) => drag(page, FILE, [2, -2], {steps: 2}), keys: 'f'},
  {name: 'a long press on File is a tap', run: (page) => drag(page, FILE, [0, 0], {holdMs: 700}), keys: 'f'},
  {name: 'a swipe up from File does nothing', run: (page) => drag(page, FILE, [0, -120]), keys: ''},
  {name: 'a swipe across from File does nothing', run: (page) => drag(page, FILE, [-150, 0]), keys: ''},
  {name: 'a finger that leaves File and comes back does nothing', run: async (page) => {
    const start = await at(page, FILE);
    const finger = await page.touchscreen.touchStart(start.x, start.y);
    await finger.move(start.x, start.y - 40 * start.scale);
    await finger.move(start.x, start.y);
    await finger.end();
    await support.settled(page);
  }, keys: ''},
  {name: 'a pinch with a finger on Quit does nothing', run: (page) => pinch(page, QUIT), keys: ''},
  {name: 'a pinch with a finger on File does nothing', run: (page) => pinch(page, FILE), keys: ''},
];

test('a tap acts where it went down; a swipe or a pinch does nothing, wherever it starts', async () => {
  for (const gesture of GESTURES) {
    const headless = support.runHeadless(`<Space> ${gesture.keys} <shot after>`);
    try {
      await onPhone(async (page) => {
        await page.tap('#strip [data-key="Enter"]');
        await support.settled(page);
        await gesture.run(page);
        support.assertSamePicture(await support.readCanvas(page), headless.shot('after'), gesture.name);
      });
    } finally {
      headless.remove();
    }
  }
});

test('a swipe scrolls Help and the File list as Up and Down do, a row a step', async () => {
  let library = '';
  for (let k = 1; k <= 40; ++k) library += support.libraryRecord(`arrow ${k}`);
  const keys = '<Space> h <Down> <Down> <Down> <shot help3> <Up> <Up> <shot help1> <Esc> ' +
               'f <Down> <Down> <Down> <Down> <Down> <shot list5> <Up> <shot list4> <Esc>';
  const headless = support.runHeadless(keys, {'SAVEFWS.DTA': library});
  try {
    await onPhone(async (page) => {
      const upload = await support.chooseFiles(page, '#load', {'SAVEFWS.DTA': library});
      await page.waitForFunction(() => /Library loaded/.test(document.getElementById('message').textContent));
      upload.done();
      const shots = {};
      await page.tap('#strip [data-key="Enter"]');
      await page.tap('#strip [data-key="F1"]');
      await support.settled(page);
      // A finger moving up shows what is below: Down.
      await drag(page, HELP_TEXT, [0, -3.5 * STEP]);
      shots.help3 = await support.readCanvas(page);
      await drag(page, HELP_TEXT, [10, 2.5 * STEP]);
      shots.help1 = await support.readCanvas(page);
      await page.tap('#strip [data-key="Escape"]');
      await support.settled(page);
      await support.typeScript(page, 'f');
      await drag(page, LIST, [0, -5.5 * STEP], {steps: 11});
      shots.list5 = await support.readCanvas(page);
      await drag(page, LIST, [0, 1.5 * STEP]);
      shots.list4 = await support.readCanvas(page);
      for (const name of Object.keys(shots)) support.assertSamePicture(shots[name], headless.shot(name), name);
    });
  } finally {
    headless.remove();
  }
});
