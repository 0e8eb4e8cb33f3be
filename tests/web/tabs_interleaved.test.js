// Two tabs on one library, their keys interleaved: every Save a tab shows
// done is in storage, whatever the other tab did before it (a Delete there
// replaces the library's file under this tab's program). After each step
// the library as storage holds it, and as each tab's program reads it,
// is the one a model of the steps gives; at the end each tab's list is the
// headless build's list of that library.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

function typed(text) { return text.replace(/ /g, '<Space>'); }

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
async function assertLibrary(tabs, descriptions, what) {
  const expected = libraryOf(descriptions);
  const stored = (await support.storedFiles(tabs[0]))['SAVEFWS.DTA'] || Buffer.alloc(0);
  assert.deepEqual(support.descriptionsOf(stored), descriptions, `${what}: stored`);
  assert.ok(stored.equals(expected), `${what}: the stored bytes`);
  for (const [index, page] of tabs.entries()) {
    // A tab reads the library when its program next looks at it.
    await support.typeScript(page, '<Down> <Up>');
    const seen = (await programLibrary(page)) || Buffer.alloc(0);
    assert.deepEqual(support.descriptionsOf(seen), descriptions, `${what}: tab ${'AB'[index]}'s program`);
  }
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

async function twoTabs(run) {
  const context = await shared.chromium.browser.createBrowserContext();
  try {
    const a = (await support.openPage(shared.chromium.browser, shared.site.url, context)).page;
    const b = (await support.openPage(shared.chromium.browser, shared.site.url, context)).page;
    // Both on the File screen, where Down and Up draw the list again.
    for (const page of [a, b]) await support.typeScript(page, '<Space> f');
    await run(a, b);
    for (const page of [a, b]) assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
}

test('a Save after the other tab deleted is stored: A saves two, B deletes 1, A saves, B saves', async () => {
  await twoTabs(async (a, b) => {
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
