// Compare on the page: a number typed against a tab's list names the record
// that list showed, as Open's does, wherever another tab's Delete moved it;
// one it removed is not compared, and the tab says so and lists the rest.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

const VALUES_TWO = ['9.5', '15', '28', '400', '0.875', '0.25', ...Array(15).fill('0')];
const LIBRARY = Buffer.from(support.libraryRecord('One') + support.libraryRecord('Two', VALUES_TWO) +
                            support.libraryRecord('Three'), 'latin1');

test('Compare takes the record the tab listed, after another tab deleted one before it', async () => {
  // What the library is after the Delete, compared as record 1 by the headless build.
  const after = Buffer.from(support.libraryRecord('Two', VALUES_TWO) + support.libraryRecord('Three'), 'latin1');
  const headless = support.runHeadless('<Space> f c 1 <Enter> <shot compare> <Esc> <Esc> <Esc> <Esc>',
                                       {'SAVEFWS.DTA': after});
  const browser = shared.chromium.browser;
  const a = await support.openPage(browser, shared.site.url);
  let b = null;
  try {
    await support.typeScript(a.page, '<Space>');
    const picked = await support.chooseFiles(a.page, '#load', {'SAVEFWS.DTA': LIBRARY});
    await a.page.waitForFunction(() => /Library loaded/.test(document.getElementById('message').textContent));
    picked.done();
    await support.typeScript(a.page, 'f');

    b = await support.openPage(browser, shared.site.url, a.context);
    await support.typeScript(b.page, '<Space> f d 1 <Enter>');
    const stored = await support.storedFiles(b.page);
    assert.deepEqual(support.descriptionsOf(stored['SAVEFWS.DTA']), ['Two', 'Three']);

    // Tab A still lists One, Two, Three: its 2 is Two, record 1 now.
    const shots = await support.typeScript(a.page, 'c 2 <Enter> <shot compare>');
    support.assertSamePicture(shots.compare, headless.shot('compare'), 'the record tab A listed as 2');
    // Back at its list, now Two and Three; tab B deletes Two, which tab A's
    // 1 names: said, and the list shown again instead of a comparison.
    await support.typeScript(a.page, '<Esc>');
    await support.typeScript(b.page, 'd 1 <Enter>');
    const said = [];
    a.page.on('console', (message) => said.push(message.text()));
    const list = await support.typeScript(a.page, 'c 1 <Enter> <shot list>');
    assert.ok(said.some((line) => /That record is no longer in the file/.test(line)), said.join('|'));
    const listed = support.runHeadless('<Space> f <shot list> <Esc> <Esc> <Esc>',
                                       {'SAVEFWS.DTA': Buffer.from(support.libraryRecord('Three'), 'latin1')});
    try {
      // Below the message's lines, the list of what is there now.
      const rows = (image) => ({width: image.width, height: 340,
                                rgb: image.rgb.subarray(640 * 3 * 60, 640 * 3 * 400)});
      support.assertSamePicture(rows(list.list), rows(listed.shot('list')), 'the list drawn again');
    } finally {
      listed.remove();
    }
    assert.deepEqual(a.page.errors, []);
    assert.deepEqual(b.page.errors, []);
  } finally {
    headless.remove();
    if (b) await b.page.close();
    await a.context.close();
  }
});
