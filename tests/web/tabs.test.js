// Two tabs of the page share one folder and lose nothing: each change runs
// on the folder as storage holds it, under the folder's lock, and stores
// only what it changed. Tab A saves while tab B saves (one after the other,
// or 0 to 50 ms apart), B saves again, A deletes B's first record from a
// list that shows B's records, B changes the printer port; then a third tab
// lists exactly the records that remain, in order, and storage holds the
// headless build's files, with nothing beside them. On a desktop and on
// phones tapped through the key strip and the command buttons.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

function typed(text) { return text.replace(/ /g, '<Space>'); }
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The list window of the File screen, in screen pixels.
const LIST = {x: 102, y: 83, width: 439, height: 283};

function crop(picture, box) {
  const rgb = Buffer.alloc(box.width * box.height * 3);
  for (let y = 0; y < box.height; ++y) {
    const from = ((box.y + y) * picture.width + box.x) * 3;
    picture.rgb.copy(rgb, y * box.width * 3, from, from + box.width * 3);
  }
  return {width: box.width, height: box.height, rgb};
}

// What the program does on its own in one folder: the same changes, one
// after another, and the lists they give.
function headlessExpectation() {
  const keys = `<Space> f s ${typed('From tab A')} <Enter> s ${typed('From tab B one')} <Enter> <Esc> ` +
               `f s ${typed('From tab B two')} <Enter> <Esc> f <shot seen> d 2 <Enter> <Esc> ` +
               'P 1 S 1 <Esc> f <shot list> <Esc>';
  const run = support.runHeadless(keys);
  assert.equal(run.status, 2, run.err);
  return run;
}

// Enter pressed, or tapped on the strip (its tab brought to the front), as
// the page is typed on.
async function enter(page) {
  if (!page.byTouch) return page.keyboard.press('Enter');
  await support.toFront(page);
  return page.tap('#strip [data-key="Enter"]');
}

function openOn(device, context) {
  return support.openPage(shared.chromium.browser, shared.site.url, context, device.viewport, device);
}

// gap: null for the two first saves one after the other, else the ms
// between the two tabs' Enter keys.
async function twoTabs(gap, device) {
  const headless = headlessExpectation();
  const context = await shared.chromium.browser.createBrowserContext();
  try {
    const a = (await openOn(device, context)).page;
    const b = (await openOn(device, context)).page;
    await support.typeScript(a, `<Space> f s ${typed('From tab A')}`);
    await support.typeScript(b, `<Space> f s ${typed('From tab B one')}`);
    if (gap === null) {
      await support.typeScript(a, '<Enter>');
      await support.typeScript(b, '<Enter>');
    } else {
      const first = enter(a);
      // One tab in front at a time: B comes to the front once A's tap is in.
      if (device.byTouch) await first;
      if (gap > 0) await sleep(gap);
      await Promise.all([first, enter(b)]);
      await Promise.all([support.settled(a), support.settled(b)]);
    }
    await support.typeScript(a, '<Esc>');
    await support.typeScript(b, `<Esc> f s ${typed('From tab B two')} <Enter> <Esc>`);
    // Whichever saved first, A's list shows all three the next time it is
    // drawn; B's first record is the one not first, or second of the two.
    const saved = support.descriptionsOf((await support.storedFiles(a))['SAVEFWS.DTA']);
    assert.deepEqual([...saved].sort(), ['From tab A', 'From tab B one', 'From tab B two'].sort());
    assert.equal(saved[2], 'From tab B two');
    const number = saved.indexOf('From tab B one') + 1;
    const seen = await support.typeScript(a, `f <shot seen> d ${number} <Enter> <Esc>`);
    if (number === 2) support.assertSamePicture(crop(seen.seen, LIST), crop(headless.shot('seen'), LIST), "A's list");
    await support.typeScript(b, 'P 1 S 1 <Esc>');

    const c = (await openOn(device, context)).page;
    const shots = await support.typeScript(c, '<Space> f <shot list> <Esc>');
    support.assertSamePicture(shots.list, headless.shot('list'), 'the third tab\'s list');
    const stored = await support.storedFiles(c);
    assert.deepEqual(Object.keys(stored).sort(), ['SAVEFWS.DTA', 'port.cfg']);
    assert.deepEqual(support.descriptionsOf(stored['SAVEFWS.DTA']), ['From tab A', 'From tab B two']);
    assert.deepEqual(stored['SAVEFWS.DTA'], headless.file('SAVEFWS.DTA'));
    assert.deepEqual(stored['port.cfg'], headless.file('port.cfg'));
    for (const page of [a, b, c]) assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    headless.remove();
  }
}

for (const device of support.DEVICES) {
  test(`two tabs saving, deleting and changing the port in turn lose nothing (${device.name})`, async () => {
    await twoTabs(null, device);
  });

  for (const gap of [0, 10, 25, 50]) {
    test(`two tabs saving ${gap} ms apart lose nothing (${device.name})`, async () => {
      await twoTabs(gap, device);
    });
  }
}

for (const device of support.DEVICES) {
  test(`a tab shown again reads what another tab stored meanwhile (${device.name})`, async () => {
    const context = await shared.chromium.browser.createBrowserContext();
    try {
      const a = (await openOn(device, context)).page;
      const b = (await openOn(device, context)).page;
      await support.typeScript(b, `<Space> f s ${typed('From tab B')} <Enter> <Esc>`);
      // A had no library when it started; shown again, it has B's.
      assert.equal(await a.evaluate(() => { try { FS.stat('/fletchwise/SAVEFWS.DTA'); return true; } catch (e) { return false; } }), false);
      await a.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'visible'});
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await a.waitForFunction(() => { try { return FS.readFile('/fletchwise/SAVEFWS.DTA').length > 0; } catch (e) { return false; } });
    } finally {
      await context.close();
    }
  });
}

// Three records with values of their own, saved one after another.
const THREE = `<Space> <Enter> 9.5 <Enter> f s First <Enter> <Esc> <Enter> 10.5 <Enter> f s Second <Enter> <Esc> ` +
              '<Enter> 11.5 <Enter> f s Third <Enter> <Esc>';

test('Open takes the record its list showed though another tab deletes one as it reads', async () => {
  const headless = support.runHeadless(`${THREE} f o 2 <Enter> <shot opened> x`);
  const context = await shared.chromium.browser.createBrowserContext();
  try {
    const a = (await support.openPage(shared.chromium.browser, shared.site.url, context)).page;
    const b = (await support.openPage(shared.chromium.browser, shared.site.url, context)).page;
    await support.typeScript(a, `${THREE} f o 2`);
    await support.typeScript(b, '<Space> f');
    // Once A has begun reading the library for Open, the next time it looks
    // at the folder B deletes record 1 first, and A has heard of it.
    let deleted = false;
    await a.exposeFunction('fwOtherTabDeletes', async () => {
      deleted = true;
      await support.typeScript(b, 'd 1 <Enter>');
    });
    await a.evaluate(() => {
      const refresh = fwPage.refreshFiles, stale = fwPage.filesStale, open = FS.open;
      let reading = false, done = false;
      const due = () => reading && !done;
      FS.open = function (path) {
        if (/SAVEFWS\.DTA$/i.test(String(path))) reading = true;
        return open.apply(FS, arguments);
      };
      fwPage.filesStale = () => due() || stale();
      fwPage.refreshFiles = async () => {
        if (due()) {
          done = true;
          await window.fwOtherTabDeletes();
          while (!stale()) await new Promise((resolve) => setTimeout(resolve, 5));
        }
        return refresh();
      };
    });
    const shots = await support.typeScript(a, '<Enter> <shot opened>');
    assert.equal(await a.title(), 'FLETCHWISE PLUS - Second');
    support.assertSamePicture(shots.opened, headless.shot('opened'), 'the record opened');
    if (!deleted) await support.typeScript(b, 'd 1 <Enter>');
    assert.deepEqual(support.descriptionsOf((await support.storedFiles(b))['SAVEFWS.DTA']), ['Second', 'Third']);
    for (const page of [a, b]) assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    headless.remove();
  }
});
