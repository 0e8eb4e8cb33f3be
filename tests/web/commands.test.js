// The commands of the screen that is up, as buttons above a phone's key
// strip: the program hands over the keys its screen shows (the menu bar's
// commands, a panel's key letters, the answers of a question) each time it
// waits for a key, so the buttons follow the program from screen to screen.
// Each button is labelled with its words on screen and its key, is at least
// 44x44 CSS pixels, and a tap on it is its key: the screen after it is the
// headless build's after that key.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

const MAIN = [['Help', 'H'], ['Edit', 'E'], ['Calculate', 'C'], ['Weight', 'W'], ['Make', 'M'], ['File', 'F'],
              ['Print', 'P'], ['About', 'A'], ['Quit', 'Q'], ['Bow card', 'B'], ['Dozen', 'D']];

// keys: from the title panel; buttons: [words, key shown] in order; tap: the
// button tapped and the key it stands for.
const SCREENS = [
  {name: 'the title panel', keys: '', buttons: [['Press any key to begin', '']], tap: 'Press any key to begin', key: '<Space>'},
  {name: 'the main screen', keys: '<Space>', buttons: MAIN, tap: 'Calculate', key: 'c'},
  {name: 'Calculate\'s result', keys: '<Space> c', buttons: [['Press any key to continue', '']],
   tap: 'Press any key to continue', key: '<Space>'},
  {name: 'File', keys: '<Space> f', buttons: [['Save', 'S'], ['Open', 'O'], ['Delete', 'D'], ['Compare', 'C']],
   tap: 'Save', key: 's'},
  {name: 'Matching a dozen', keys: '<Space> D',
   // The set's values (V) first: their panel, above the menu, is a place too.
   buttons: [['Set values', 'V'], ['Edit', 'E'], ['Match', 'M'], ['Sort', 'S'], ['Print', 'P'], ['New set', 'N'],
             ['Open set', 'O'], ['Delete set', 'D'], ['Esc', '']],
   tap: 'Sort', key: 's'},
  {name: 'Weight\'s question', keys: '<Space> w 300 <Enter> 11 <Enter> 10 <Enter> 0.5 <Enter>',
   buttons: [['Yes', 'Y'], ['No', 'N']], tap: 'Yes', key: 'Y'},
  {name: 'Make', keys: '<Space> m', buttons: [['Calculate', 'C'], ['Edit', 'E']], tap: 'Edit', key: 'e'},
  {name: 'Make\'s result', keys: '<Space> m <Enter> 9 <Enter> <Down> <Enter> 29 <Enter> c',
   buttons: [['Press P to place these numbers into the main screen.', ''], ['Press any other key to continue...', '']],
   tap: 'Press P to place these numbers into the main screen.', key: 'P'},
  {name: 'the bow card', keys: '<Space> b',
   buttons: [['Edit', 'E'], ['Print', 'P'], ['PgDn Table and plot', ''], ['Esc Main screen', '']],
   tap: 'PgDn Table and plot', key: '<PgDn>'},
  {name: 'the bow card\'s table', keys: '<Space> b <PgDn>',
   buttons: [['Print', 'P'], ['PgUp Figures', ''], ['Esc Main screen', '']], tap: 'Esc Main screen', key: '<Esc>'},
  {name: 'the Quit panel', keys: '<Space> q', buttons: [['Press Esc to quit', ''], ['any other key to continue', '']],
   tap: 'any other key to continue', key: '<Space>'},
  {name: 'About', keys: '<Space> a', buttons: [['Press any key to continue...', '']],
   tap: 'Press any key to continue...', key: '<Space>'},
  {name: 'Print', keys: '<Space> P', buttons: [['Text printout', '1'], ['Graphic printout', '2']],
   tap: 'Text printout', key: '1'},
  // A panel of key hints: what each key does, its name as the key.
  {name: 'the dozen\'s Sort panel', keys: '<Space> D s',
   buttons: [['Number', 'N'], ['Total weight', 'T'], ['Spine', 'S'], ['F.O.C.', 'F'], ['Abort', 'Esc']],
   tap: 'Total weight', key: 't'},
  {name: 'the printout\'s port', keys: '<Space> P 1',
   buttons: [['Begin printing', 'P'], ['Select another port', 'S'], ['Abort', 'Esc']], tap: 'Abort', key: '<Esc>'},
  {name: 'the printout\'s ports', keys: '<Space> P 1 S',
   buttons: [['LPT1', '1'], ['LPT2', '2'], ['LPT3', '3'], ['LPT4', '4'], ['Abort', 'Esc']], tap: 'LPT2', key: '2'},
  {name: 'the dozen\'s set values', keys: '<Space> D v', buttons: [['Edit', 'E'], ['Esc Back', '']],
   tap: 'Esc Back', key: '<Esc>'},
  // Compare's pages turn by their buttons.
  {name: 'Compare', keys: '<Space> f s A <Enter> c 1 <Enter>',
   buttons: [['Print', 'P'], ['PgDn Figures', ''], ['Esc File list', '']], tap: 'PgDn Figures', key: '<PgDn>'},
  {name: 'Compare\'s figures', keys: '<Space> f s A <Enter> c 1 <Enter> <PgDn>',
   buttons: [['Print', 'P'], ['PgUp Values', ''], ['Esc File list', '']], tap: 'PgUp Values', key: '<PgUp>'},
  {name: 'the bow card\'s flight', keys: '<Space> b <PgDn> <PgDn>',
   buttons: [['Edit', 'E'], ['Print', 'P'], ['PgUp', ''], ['PgDn Sight tape', ''], ['Esc Main screen', '']],
   tap: 'PgDn Sight tape', key: '<PgDn>'},
  {name: 'the bow card\'s sight tape', keys: '<Space> b <PgDn> <PgDn> <PgDn>',
   buttons: [['Edit', 'E'], ['Print', 'P'], ['Tape picture', 'T'], ['PgUp', ''], ['Esc Main screen', '']],
   tap: 'PgUp', key: '<PgUp>'},
];

// A label reads as words: single blanks, none at its ends, and its key's
// name not run into them ("N  number", "ESC to abort").
function assertTidy(shown, what) {
  for (const c of shown) {
    assert.equal(c.words, c.words.replace(/\s+/g, ' ').trim(), `${what}: ${JSON.stringify(c.words)}`);
    const name = (c.key || c.words.split(' ')[0]).toUpperCase();
    assert.ok(!c.words.toUpperCase().startsWith(`${name} TO `), `${what}: ${JSON.stringify(c.words)}`);
  }
}

// The commands shown: [words, key shown], each with its box.
async function commands(page) {
  return page.$$eval('#commands .command', (buttons) => buttons.map((b) => {
    const r = b.getBoundingClientRect();
    const parts = b.querySelectorAll('span');
    return {words: parts[0].textContent, key: parts[1] ? parts[1].textContent : '', width: r.width, height: r.height,
            top: r.top, bottom: r.bottom, shown: getComputedStyle(b).display !== 'none' && r.width > 0};
  }));
}

test('each screen\'s commands are buttons of its words and keys, thumb-sized, and a tap is the key', async () => {
  for (const screen of SCREENS) {
    const headless = support.runHeadless(`${screen.keys} <shot before> ${screen.key} <shot after>`);
    const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url, undefined, support.PHONE);
    try {
      await support.typeScript(page, screen.keys);
      const shown = await commands(page);
      assert.deepEqual(shown.map((c) => [c.words, c.key]), screen.buttons, screen.name);
      assertTidy(shown, screen.name);
      const room = await page.evaluate(() => innerHeight);
      for (const c of shown) {
        assert.ok(c.width >= 44 && c.height >= 44, `${screen.name}, ${c.words}: ${c.width}x${c.height}`);
        assert.ok(c.shown, `${screen.name}, ${c.words} shown`);
        if (shown.length <= 9) assert.ok(c.bottom <= room, `${screen.name}, ${c.words} on the page`);
      }
      support.assertSamePicture(await support.readCanvas(page), headless.shot('before'), `${screen.name} before`);
      await page.tap(`#commands .command[aria-label^="${screen.tap.replace(/"/g, '\\"')}"]`);
      await support.settled(page);
      support.assertSamePicture(await support.readCanvas(page), headless.shot('after'), `${screen.name}: ${screen.tap}`);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
      headless.remove();
    }
  }
});

test('while a field is typed into no command shows, and they come back with the next key read', async () => {
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url, undefined, support.PHONE);
  try {
    await support.typeScript(page, '<Space> f');
    const strip = await page.$eval('#strip', (s) => s.getBoundingClientRect().top);
    await page.tap('#commands .command[aria-label^="Save"]');
    await support.settled(page);
    assert.deepEqual((await commands(page)).filter((c) => c.shown), [], 'the description is being typed');
    assert.equal(await page.$eval('#strip', (s) => s.getBoundingClientRect().top), strip, 'the strip stays put');
    await support.typeScript(page, 'Kept <Enter>');
    assert.deepEqual((await commands(page)).map((c) => c.words), ['Save', 'Open', 'Delete', 'Compare']);
    assert.deepEqual(support.descriptionsOf((await support.storedFiles(page))['SAVEFWS.DTA']), ['Kept']);
    // The strip does not move from screen to screen either.
    await support.typeScript(page, '<Esc>');
    assert.equal((await commands(page)).length, MAIN.length);
    assert.equal(await page.$eval('#strip', (s) => s.getBoundingClientRect().top), strip);
  } finally {
    await context.close();
  }
});

test('in landscape the commands are one row beside the canvas; on a desktop there are none', async () => {
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url, undefined,
                                                 {...support.PHONE, width: 844, height: 390});
  try {
    await support.typeScript(page, '<Space>');
    const shown = await commands(page);
    assert.equal(shown.length, MAIN.length);
    assert.equal(new Set(shown.map((c) => c.top)).size, 1, 'one row');
    for (const c of shown) assert.ok(c.width >= 44 && c.height >= 44, `${c.words}: ${c.width}x${c.height}`);
    const canvas = await page.$eval('#screen', (c) => c.getBoundingClientRect().right);
    const row = await page.$eval('#commands', (c) => c.getBoundingClientRect().left);
    assert.ok(row >= canvas - 1, 'beside the canvas');
  } finally {
    await context.close();
  }
  const desktop = await support.openPage(shared.chromium.browser, shared.site.url);
  try {
    await support.typeScript(desktop.page, '<Space>');
    assert.deepEqual((await commands(desktop.page)).filter((c) => c.shown), []);
  } finally {
    await desktop.context.close();
  }
});

// --- Every command within a finger's reach on a phone, in both
// orientations: each button wholly in view inside its row, nothing over it,
// at once or after taps on the row's "more" key, which is there while some
// are out of sight and goes back to the first from the last.

const PHONES = [
  {name: '360x740', viewport: {...support.PHONE, width: 360, height: 740}, portrait: true},
  {name: '390x844', viewport: support.PHONE, portrait: true},
  {name: '740x360', viewport: {...support.PHONE, width: 740, height: 360}},
  {name: '844x390', viewport: {...support.PHONE, width: 844, height: 390}},
];
// The screens with the most commands; at once: all in view with no "more"
// in portrait.
const CROWDED = [
  {name: 'the main screen', keys: '<Space>', count: MAIN.length, atOnce: true},
  {name: 'Matching a dozen', keys: '<Space> D', count: 9, atOnce: true},
  {name: 'the printer list', keys: '<Space> P 2', count: 16},
];

// The buttons of a row (#commands or #controls) as they are seen now: each
// with its box, wholly in view (inside its row and the page, the button the
// one under its middle), and the row's "more" key beside it.
async function rowInView(page, row) {
  return page.evaluate((rowId) => {
    const box = document.getElementById(rowId);
    const inView = (b, frame = box.getBoundingClientRect()) => {
      const r = b.getBoundingClientRect();
      const x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
      const top = r.width > 0 && document.elementFromPoint(x, y);
      return {words: b.getAttribute('aria-label') || b.textContent, width: r.width, height: r.height, x, y,
              whole: r.width > 0 && r.left >= frame.left - 0.5 && r.right <= frame.right + 0.5 &&
                     r.top >= frame.top - 0.5 && r.bottom <= frame.bottom + 0.5 && r.left >= -0.5 &&
                     r.top >= -0.5 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5 &&
                     !!top && (top === b || b.contains(top))};
    };
    const buttons = [...box.querySelectorAll(rowId === 'commands' ? '.command' : 'button')];
    const more = box.parentNode.querySelector('.more');
    const shown = !!more && getComputedStyle(more).display !== 'none';
    return {buttons: buttons.map((b) => inView(b)), more: shown ? inView(more, box.parentNode.getBoundingClientRect()) : null};
  }, row);
}

// Every button of the row seen wholly in view at some turn of its "more"
// key: {seen: [words], turns, views: [[words in view]]}; the key comes back
// to the first view.
async function reachRow(page, row, count, what) {
  const seen = new Set(), views = [];
  let turns = 0;
  for (;;) {
    const now = await rowInView(page, row);
    assert.equal(now.buttons.length, count, `${what}: the buttons`);
    const whole = now.buttons.filter((b) => b.whole);
    for (const b of whole) {
      assert.ok(b.width >= 44 && b.height >= 44, `${what}, ${b.words}: ${b.width}x${b.height}`);
      seen.add(b.words);
    }
    views.push(whole.map((b) => b.words));
    if (!now.more) {
      assert.equal(turns, 0, `${what}: "more" went while some were out of sight`);
      break;
    }
    assert.ok(now.more.whole && now.more.width >= 44 && now.more.height >= 44, `${what}: "more" ${JSON.stringify(now.more)}`);
    assert.ok(whole.length > 0, `${what}: a view with no button wholly in it`);
    if (now.more.words === 'Back to the first') {
      await page.touchscreen.tap(now.more.x, now.more.y);
      const first = await rowInView(page, row);
      assert.deepEqual(first.buttons.filter((b) => b.whole).map((b) => b.words), views[0], `${what}: back to the first`);
      break;
    }
    assert.ok(++turns <= count, `${what}: "more" never comes to the end`);
    await page.touchscreen.tap(now.more.x, now.more.y);
  }
  assert.deepEqual([...seen].sort(), (await rowInView(page, row)).buttons.map((b) => b.words).sort(),
                   `${what}: every button wholly in view at some turn`);
  return {turns, views};
}

test('on a phone in portrait and landscape every command and control is in reach, at once or by "more"', async () => {
  const headless = support.runHeadless('<Space> D <shot dozen>');
  try {
    for (const phone of PHONES) {
      for (const screen of CROWDED) {
        const what = `${phone.name}, ${screen.name}`;
        const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url, undefined, phone.viewport);
        try {
          await support.typeScript(page, screen.keys);
          const reach = await reachRow(page, 'commands', screen.count, what);
          if (phone.portrait && screen.atOnce) assert.equal(reach.turns, 0, `${what}: all in view at once`);
          if (screen.keys !== '<Space>') continue;
          await reachRow(page, 'controls', 7, `${phone.name}, the controls`);
          // The last command, brought into view by "more", is its key.
          for (let turn = 0; ; ++turn) {
            const now = await rowInView(page, 'commands');
            const dozen = now.buttons.find((b) => b.words === 'Dozen (D)');
            if (dozen.whole) {
              await page.touchscreen.tap(dozen.x, dozen.y);
              break;
            }
            assert.ok(now.more && turn < MAIN.length, `${what}: Dozen out of reach`);
            await page.touchscreen.tap(now.more.x, now.more.y);
          }
          await support.settled(page);
          support.assertSamePicture(await support.readCanvas(page), headless.shot('dozen'), `${what}: Dozen tapped`);
          assert.deepEqual(page.errors, []);
        } finally {
          await context.close();
        }
      }
    }
  } finally {
    headless.remove();
  }
});
