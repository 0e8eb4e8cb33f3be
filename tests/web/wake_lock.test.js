// The screen stays lit while the page is in front: the page holds a screen
// wake lock from the program's start, lets it go when the page is hidden,
// asks again when it is shown, and lets it go when the program ends. The
// browser's wake lock is watched (a stand-in records what is asked and let
// go); where the browser refuses one, the page goes on. On a desktop and on
// a phone tapped through the key strip and the command buttons.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

// Before the page's own scripts: a wake lock that records its requests and
// releases, and a document whose visibility the test sets.
function watchWakeLock() {
  window.wakeLog = [];
  let held = 0;
  Object.defineProperty(navigator, 'wakeLock', {configurable: true, value: {
    request(type) {
      const lock = new EventTarget();
      const number = ++held;
      window.wakeLog.push(`request ${type} ${number}`);
      lock.released = false;
      lock.release = () => {
        if (!lock.released) {
          lock.released = true;
          window.wakeLog.push(`release ${number}`);
          lock.dispatchEvent(new Event('release'));
        }
        return Promise.resolve();
      };
      return Promise.resolve(lock);
    },
  }});
  let visibility = 'visible';
  Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => visibility});
  window.setVisibility = (state) => {
    visibility = state;
    document.dispatchEvent(new Event('visibilitychange'));
  };
}

async function log(page, count) {
  await page.waitForFunction((n) => window.wakeLog.length >= n, {timeout: 5000}, count);
  return page.evaluate(() => window.wakeLog.slice());
}

// A page on the device, its scripts after before().
async function openOn(device, context, before) {
  const page = await context.newPage();
  page.byTouch = device.byTouch;
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.setViewport(device.viewport);
  await page.evaluateOnNewDocument(before);
  await page.goto(shared.site.url);
  await support.settled(page);
  return page;
}

for (const device of support.DEVICES) {
  test(`a wake lock while the page is in front: let go when hidden, asked again when shown, let go at the end ` +
       `(${device.name})`, async () => {
    const context = await shared.chromium.browser.createBrowserContext();
    try {
      const page = await openOn(device, context, watchWakeLock);
      assert.deepEqual(await log(page, 1), ['request screen 1']);
      await page.evaluate(() => window.setVisibility('hidden'));
      assert.deepEqual(await log(page, 2), ['request screen 1', 'release 1']);
      await page.evaluate(() => window.setVisibility('visible'));
      assert.deepEqual(await log(page, 3), ['request screen 1', 'release 1', 'request screen 2']);
      await support.typeScript(page, '<Space> q <Esc>');
      assert.equal(await support.ended(page), true);
      assert.deepEqual(await log(page, 4), ['request screen 1', 'release 1', 'request screen 2', 'release 2']);
      // Shown again after the end: nothing to keep lit.
      await page.evaluate(() => { window.setVisibility('hidden'); window.setVisibility('visible'); });
      assert.equal((await page.evaluate(() => window.wakeLog)).length, 4);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });

  test(`where the browser refuses a wake lock the page goes on (${device.name})`, async () => {
    const context = await shared.chromium.browser.createBrowserContext();
    const headless = support.runHeadless('<Space> c <shot calc>');
    try {
      const page = await openOn(device, context, () => {
        window.asked = 0;
        Object.defineProperty(navigator, 'wakeLock', {configurable: true, value: {
          request() {
            ++window.asked;
            return Promise.reject(new DOMException('Wake Lock permission request denied', 'NotAllowedError'));
          },
        }});
      });
      const shots = await support.typeScript(page, '<Space> c <shot calc>');
      support.assertSamePicture(shots.calc, headless.shot('calc'), 'calc');
      assert.equal(await page.evaluate(() => window.asked), 1);
      assert.equal(await page.$eval('#message', (m) => m.hidden), true);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
      headless.remove();
    }
  });
}
