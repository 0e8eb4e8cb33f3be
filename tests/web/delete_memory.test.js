// A Delete in a large library on the page holds the library once: the
// program copies it a block at a time (its memory does not grow), and the
// page's file system keeps no earlier copy of the file a Delete renamed its
// new text over, however many Deletes run; what is stored is the library
// without the records deleted.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

const RECORDS = 100000;

// The bytes the page's file system holds under the library's name, node by
// node, the replaced ones that are still in its name table too.
async function libraryNodes(page) {
  return page.evaluate(() => {
    const sizes = [];
    for (const first of FS.nameTable)
      for (let node = first; node; node = node.name_next)
        if (node.name === 'SAVEFWS.DTA' && node.contents) sizes.push(node.usedBytes);
    return sizes;
  });
}

test('Deletes in a 100,000-record library keep one copy of it', async () => {
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
  try {
    await support.typeScript(page, '<Space>');
    const records = [];
    for (let k = 1; k <= RECORDS; ++k) records.push(support.libraryRecord(`arrow ${k}`));
    const upload = await support.chooseFiles(page, '#load', {'SAVEFWS.DTA': records.join('')});
    await page.waitForFunction(() => /Library loaded/.test(document.getElementById('message').textContent),
                               {timeout: 60000});
    upload.done();
    const heapBefore = await page.evaluate(() => HEAPU8.length);
    // Record 50,000 three times over: 50,000, 50,001 and 50,002 go.
    await support.typeScript(page, 'f d 50000 <Enter> d 50000 <Enter> d 50000 <Enter> <Esc>');
    const kept = records.filter((r, i) => i < 49999 || i > 50001).join('');
    assert.equal(await page.evaluate(() => HEAPU8.length), heapBefore, 'the program\'s memory grew');
    assert.deepEqual(await libraryNodes(page), [kept.length], 'copies of the library the file system holds');
    const stored = await support.storedFiles(page);
    assert.ok(stored['SAVEFWS.DTA'].equals(Buffer.from(kept, 'latin1')), 'the stored library');
  } finally {
    await context.close();
  }
});
