// Two tabs on one library, their keys interleaved: every Save a tab shows
// done is in storage, whatever the other tab did before it (a Delete there
// replaces the library's file under this tab's program), and a number typed
// against a tab's list names the record that list showed, wherever the
// other tab's changes moved it; one it removed is not taken, and the tab
// says so. After each change the library as storage holds it, and as the
// changing tab lists it, is the one a model of the steps gives; at the end
// each tab's list is the headless build's list of that library. On a
// desktop, and on phones tapped through the key strip, the command buttons
// and the phone's keyboard, one tab in front at a time.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

function typed(text) { return text.replace(/ /g, '<Space>'); }
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The library file as the tab's program reads it now (null when it has none).
async function programLibrary(page) {
  const text = await page.evaluate(() => {
    try {
      const bytes = FS.readFile('/fletchwise/SAVEFWS.DTA');
      let out = '';
      for (let i = 0; i < bytes.length; i += 8192) out += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      return out;
    } catch (e) {
      return null;
    }
  });
  return text === null ? null : Buffer.from(text, 'latin1');
}

function libraryOf(descriptions) {
  return Buffer.from(descriptions.map((d) => support.libraryRecord(d)).join(''), 'latin1');
}

// Storage and both tabs' programs hold the library of these descriptions.
async function assertStored(page, descriptions, what) {
  const stored = (await support.storedFiles(page))['SAVEFWS.DTA'] || Buffer.alloc(0);
  assert.deepEqual(support.descriptionsOf(stored), descriptions, `${what}: stored`);
  assert.ok(stored.equals(libraryOf(descriptions)), `${what}: the stored bytes`);
}

// The descriptions the tab's list shows now, as its program read them.
async function listed(page) {
  return support.descriptionsOf((await programLibrary(page)) || Buffer.alloc(0));
}

// The tab's list, drawn again (Down and Up) until it shows these
// descriptions: once the other tab has told it of its change.
async function listShows(page, descriptions, what) {
  let seen = null;
  for (let tries = 0; tries < 100; ++tries) {
    await support.typeScript(page, '<Down> <Up>');
    seen = await listed(page);
    if (JSON.stringify(seen) === JSON.stringify(descriptions)) return;
    await sleep(20);
  }
  assert.deepEqual(seen, descriptions, what);
}

async function assertLibrary(tabs, descriptions, what) {
  await assertStored(tabs[0], descriptions, what);
  for (const [index, page] of tabs.entries()) await listShows(page, descriptions, `${what}: tab ${'AB'[index]}'s list`);
}

// Both tabs' lists, drawn again, are the headless build's for that library.
async function assertListsShown(tabs, descriptions) {
  const files = descriptions.length > 0 ? {'SAVEFWS.DTA': libraryOf(descriptions)} : {};
  const headless = support.runHeadless('<Space> f <shot list> <Esc>', files);
  try {
    for (const [index, page] of tabs.entries()) {
      const shots = await support.typeScript(page, '<Esc> f <shot list>');
      support.assertSamePicture(shots.list, headless.shot('list'), `tab ${'AB'[index]}'s list`);
    }
  } finally {
    headless.remove();
  }
}

const GONE = '*** That record is no longer in the file ***';

async function twoTabs(device, run) {
  const context = await shared.chromium.browser.createBrowserContext();
  try {
    const a = (await support.openPage(shared.chromium.browser, shared.site.url, context, device.viewport, device)).page;
    const b = (await support.openPage(shared.chromium.browser, shared.site.url, context, device.viewport, device)).page;
    // What each program writes to its standard output.
    for (const page of [a, b]) {
      page.said = [];
      page.on('console', (message) => page.said.push(message.text()));
    }
    // Both on the File screen, where Down and Up draw the list again.
    for (const page of [a, b]) await support.typeScript(page, '<Space> f');
    await run(a, b);
    for (const page of [a, b]) assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
}

for (const device of support.DEVICES) {
  test(`a Save after the other tab deleted is stored: A saves two, B deletes 1, A saves, B saves (${device.name})`, async () => {
    await twoTabs(device, async (a, b) => {
      await support.typeScript(a, 's X1 <Enter> s X2 <Enter>');
      await assertLibrary([a, b], ['X1', 'X2'], 'A saved two');
      await support.typeScript(b, 'd 1 <Enter>');
      await assertLibrary([a, b], ['X2'], 'B deleted 1');
      await support.typeScript(a, 's A4 <Enter>');
      await assertLibrary([a, b], ['X2', 'A4'], 'A saved');
      await support.typeScript(b, 's B5 <Enter>');
      await assertLibrary([a, b], ['X2', 'A4', 'B5'], 'B saved');
      await support.typeScript(b, 'd 2 <Enter>');
      await support.typeScript(a, 's A6 <Enter>');
      await assertLibrary([a, b], ['X2', 'B5', 'A6'], 'B deleted, A saved');
      await assertListsShown([a, b], ['X2', 'B5', 'A6']);
    });
  });
}

// The list window of the File screen, in screen pixels, and a row's middle.
const LIST = {x: 102, y: 83, width: 439, height: 283};
const rowY = (k) => 83 + 15 + 15 * (k - 1);

function crop(picture, box) {
  const rgb = Buffer.alloc(box.width * box.height * 3);
  for (let y = 0; y < box.height; ++y) {
    const from = ((box.y + y) * picture.width + box.x) * 3;
    picture.rgb.copy(rgb, y * box.width * 3, from, from + box.width * 3);
  }
  return {width: box.width, height: box.height, rgb};
}

// A click on the canvas, or a tap on a phone.
async function click(page, x, y) {
  if (page.byTouch) await support.toFront(page);
  const box = await page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
  const at = [box[0] + (x + 0.5) * box[2] / 640, box[1] + (y + 0.5) * box[3] / 480];
  if (page.byTouch) await page.touchscreen.tap(...at);
  else await page.mouse.click(...at);
  await support.settled(page);
}

for (const device of support.DEVICES) {
  test(`Open and Delete take the record the list showed; one the other tab removed is left, and the tab says so (${device.name})`,
       async () => {
    const headless = support.runHeadless('<Space> f <shot list> <Esc>', {'SAVEFWS.DTA': libraryOf(['X2'])});
    try {
      await twoTabs(device, async (a, b) => {
        await support.typeScript(a, 's X1 <Enter> s X2 <Enter> s X3 <Enter>');
        await listShows(b, ['X1', 'X2', 'X3'], "B's list");
        await support.typeScript(b, 'd 1 <Enter>');
        // A's list still shows X2 as 2: Open 2 opens it.
        await support.typeScript(a, 'o 2 <Enter>');
        assert.equal(await a.title(), 'FLETCHWISE PLUS - X2');
        await support.typeScript(a, 'x f');
        await listShows(b, ['X2', 'X3'], "B's list");
        await support.typeScript(b, 'd 2 <Enter>');
        // X3, A's 2, is gone: nothing opens, the list is drawn again and says why.
        const said = a.said.length;
        const shots = await support.typeScript(a, 'o 2 <Enter> <shot list>');
        assert.ok(a.said.slice(said).some((line) => line.includes(GONE)), a.said.join('\n'));
        assert.equal(await a.title(), 'FLETCHWISE PLUS - X2', 'nothing opened');
        support.assertSamePicture(crop(shots.list, LIST), crop(headless.shot('list'), LIST), "A's list drawn again");
        // Still on the File screen: its keys work.
        await support.typeScript(a, 'd 1 <Enter>');
        await assertStored(a, [], 'A deleted X2');
      });
    } finally {
      headless.remove();
    }
  });

  test(`a row marked by a click opens the record it showed after the other tab deleted one above it (${device.name})`,
       async () => {
    await twoTabs(device, async (a, b) => {
      await support.typeScript(a, 's Y1 <Enter> s Y2 <Enter> s Y3 <Enter>');
      await click(a, 200, rowY(3));
      await listShows(b, ['Y1', 'Y2', 'Y3'], "B's list");
      await support.typeScript(b, 'd 1 <Enter>');
      await support.typeScript(a, 'o');
      assert.equal(await a.title(), 'FLETCHWISE PLUS - Y3');
      // Back in File the list is drawn anew: 1 is Y2 now.
      await support.typeScript(a, 'x f d 1 <Enter>');
      await assertStored(a, ['Y3'], 'A deleted 1');
    });
  });
}

// A deterministic stream of numbers in [0, 1) for a seed.
function randomOf(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6D2B79F5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const LETTERS = 'abcdefghijklmnopqrstuvwxyz';

// One tab of the interleaving: on its list, typing a description, or
// typing a number to delete; what its list showed when last drawn.
function tabOf(page, name) {
  return {page, name, mode: 'list', text: '', number: 0, shown: [], saves: 0};
}

// steps of either tab at random: a Save begun (s and part of a
// description), typed on, ended by Enter or given up by Esc; a Delete by a
// number of the tab's list (a row it showed empty now and then) ended by
// Enter or Esc; the list drawn again. The other tab's steps come between.
async function interleave(t, seed, steps, device) {
  const random = randomOf(seed);
  const seen = {saved: 0, deleted: 0, moved: 0, gone: 0};
  const pick = (n) => Math.floor(random() * n);
  const letters = (count) => Array.from({length: count}, () => LETTERS[pick(LETTERS.length)]).join('');
  await twoTabs(device, async (a, b) => {
    const tabs = [tabOf(a, 'A'), tabOf(b, 'B')];
    let library = [];
    let changes = 0;
    for (let step = 0; step < steps; ++step) {
      const tab = tabs[pick(2)];
      const what = `seed ${seed}, step ${step}, tab ${tab.name}`;
      const changed = async () => {
        ++changes;
        tab.mode = 'list';
        tab.shown = await listed(tab.page);
        assert.deepEqual(tab.shown, library, `${what}: the tab lists the library after its change`);
        await assertStored(tab.page, library, what);
      };
      if (tab.mode === 'list') {
        const choice = random();
        if (choice < 0.45 || tab.shown.length === 0) {
          tab.mode = 'save';
          tab.text = `${tab.name}${++tab.saves}${letters(pick(3))}`;
          await support.typeScript(tab.page, `s ${tab.text}`);
        } else if (choice < 0.8 || tab.shown.length >= 16) {
          tab.mode = 'delete';
          tab.number = 1 + pick(tab.shown.length + (random() < 0.1 ? 1 : 0));
          await support.typeScript(tab.page, `d ${tab.number}`);
        } else {
          await support.typeScript(tab.page, '<Down> <Up>');
          tab.shown = await listed(tab.page);
        }
      } else if (tab.mode === 'save') {
        const choice = random();
        if (choice < 0.3) {
          const more = letters(1 + pick(3));
          tab.text += more;
          await support.typeScript(tab.page, more);
        } else if (choice < 0.9) {
          await support.typeScript(tab.page, '<Enter>');
          library.push(tab.text);
          ++seen.saved;
          await changed();
        } else {
          await support.typeScript(tab.page, '<Esc>');
          tab.mode = 'list';
          tab.shown = await listed(tab.page);
        }
      } else if (random() < 0.85) {
        const said = tab.page.said.length;
        await support.typeScript(tab.page, '<Enter>');
        const target = tab.shown[tab.number - 1];
        const gone = target !== undefined && !library.includes(target);
        if (target !== undefined && !gone) {
          ++seen.deleted;
          if (library.indexOf(target) !== tab.number - 1) ++seen.moved;
        }
        if (gone) ++seen.gone;
        if (target !== undefined) library = library.filter((d) => d !== target);
        await changed();
        assert.equal(tab.page.said.slice(said).some((line) => line.includes(GONE)), gone,
                     `${what}: deleting ${tab.number} (${target}) says it is gone, and only then`);
      } else {
        await support.typeScript(tab.page, '<Esc>');
        tab.mode = 'list';
        tab.shown = await listed(tab.page);
      }
    }
    for (const tab of tabs) {
      if (tab.mode === 'save') {
        await support.typeScript(tab.page, '<Enter>');
        library.push(tab.text);
      } else if (tab.mode === 'delete') {
        await support.typeScript(tab.page, '<Esc>');
      }
    }
    t.diagnostic(`saved ${seen.saved}, deleted ${seen.deleted} (${seen.moved} moved by the other tab), ` +
                 `${seen.gone} gone before the Delete`);
    assert.ok(changes > steps / 4, `${changes} changes`);
    await assertLibrary([a, b], library, `seed ${seed}, at the end`);
    await assertListsShown([a, b], library);
  });
}

for (const device of support.DEVICES) {
  for (const seed of [31, 4711, 90210]) {
    test(`two tabs' keys interleaved at random (seed ${seed}, ${device.name}): every Save shown done is stored, ` +
         'every Delete takes the record its list showed', async (t) => {
      await interleave(t, seed, 60, device);
    });
  }
}
