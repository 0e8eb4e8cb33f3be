// A tab killed (its renderer crashed) in the middle of a Save or a Delete in
// a large library leaves storage as the last finished change left it: the
// library whole, before or after the change, and no other file beside it.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();
const RECORDS = 20000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function records(from, count) {
  const parts = [];
  for (let k = from; k < from + count; ++k) parts.push(support.libraryRecord(`arrow ${k}`));
  return Buffer.from(parts.join(''), 'latin1');
}

// The library without its first record.
function withoutFirst(library) {
  let at = 0;
  for (let line = 0; line < 22; ++line) at = library.indexOf('\r\n', at, 'latin1') + 2;
  return library.subarray(at);
}

// Opens a tab, types keys, then the last key, and kills the tab delay ms
// after it; returns what storage holds then, as a new tab finds it.
async function killDuring(context, keys, last, delay) {
  const {page} = await support.openPage(shared.chromium.browser, shared.site.url, context);
  page.on('error', () => { /* the crash, as intended */ });
  await support.typeScript(page, keys);
  await support.pressKey(page, support.parseScript(last)[0]);
  if (delay > 0) await sleep(delay);
  // The renderer crashes at once, without unloading the page.
  await page.goto('chrome://crash').catch(() => { /* the navigation dies with it */ });
  await page.close().catch(() => { /* closed with its renderer */ });
  const checker = await support.openPage(shared.chromium.browser, shared.site.url, context);
  const stored = await support.storedFiles(checker.page);
  await checker.page.close();
  return stored;
}

async function withLibrary(run) {
  const context = await shared.chromium.browser.createBrowserContext();
  try {
    const library = records(1, RECORDS);
    const {page} = await support.openPage(shared.chromium.browser, shared.site.url, context);
    const upload = await support.chooseFiles(page, '#load', {'SAVEFWS.DTA': library});
    await page.waitForFunction(() => /Library loaded/.test(document.getElementById('message').textContent));
    upload.done();
    await page.close();
    await run(context, library);
  } finally {
    await context.close();
  }
}

test(`a tab killed at many moments of a Delete in a ${RECORDS}-record library leaves it whole`, async (t) => {
  await withLibrary(async (context, library) => {
    let expected = library;
    const outcomes = {before: 0, after: 0};
    for (const delay of [0, 1, 2, 4, 8, 15, 25, 40, 60, 100, 200]) {
      const stored = await killDuring(context, '<Space> f d 1', '<Enter>', delay);
      assert.deepEqual(Object.keys(stored).sort(), ['SAVEFWS.DTA'], `killed ${delay} ms after Enter`);
      const next = withoutFirst(expected);
      if (stored['SAVEFWS.DTA'].equals(expected)) {
        ++outcomes.before;
      } else {
        assert.ok(stored['SAVEFWS.DTA'].equals(next), `killed ${delay} ms after Enter: the library is not whole`);
        ++outcomes.after;
        expected = next;
      }
    }
    t.diagnostic(`killed before the Delete was kept: ${outcomes.before}, after: ${outcomes.after}`);
  });
});

test('a tab killed at many moments of a Save in a large library leaves it whole', async (t) => {
  await withLibrary(async (context, library) => {
    let expected = library;
    const outcomes = {before: 0, after: 0};
    for (const [index, delay] of [0, 2, 8, 25, 60, 150].entries()) {
      const description = `Killed ${index}`;
      const stored = await killDuring(context, `<Space> f s ${description.replace(/ /g, '<Space>')}`, '<Enter>', delay);
      assert.deepEqual(Object.keys(stored).sort(), ['SAVEFWS.DTA'], `killed ${delay} ms after Enter`);
      const kept = stored['SAVEFWS.DTA'];
      if (kept.equals(expected)) {
        ++outcomes.before;
        continue;
      }
      // The new record after the old ones, whole.
      assert.ok(kept.subarray(0, expected.length).equals(expected), `killed ${delay} ms after Enter: old records`);
      assert.deepEqual(support.descriptionsOf(kept.subarray(expected.length)), [description]);
      assert.equal(kept.length - expected.length, support.libraryRecord(description).length);
      ++outcomes.after;
      expected = kept;
    }
    t.diagnostic(`killed before the Save was kept: ${outcomes.before}, after: ${outcomes.after}`);
  });
});
