// The bow card on the page: its control beside the canvas opens it as B
// does, every page of it equals the headless build's shots of the same
// keys, its printout goes to the print dialog as the bytes LPT1 gets, and
// bow.cfg is kept in the browser across a reload.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

// After the card opens: the rating typed, both pages, a printout, back.
const ON_CARD = '<shot card> <Down> <Down> <Down> <Enter> 330 <Enter> <shot rated> <PgDn> <shot table> ' +
                'P <shot confirm> P <shot printed> <PgUp> <shot again> <Esc> <shot main>';

async function openCard(page) {
  await page.click('#bow-card');
  await support.settled(page);
}

test('the Bow card control shows the card as B does, page for page', async () => {
  const headless = support.runHeadless('<Space> b ' + ON_CARD);
  const again = support.runHeadless('<Space> b <shot kept> <Esc>', {'bow.cfg': headless.file('bow.cfg')});
  try {
    const report = headless.file('lpt1.out').toString('latin1').replace(/\r\n/g, '\n');
    assert.match(report, /^FLETCHWISE PLUS bow card\n/);
    const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
    try {
      await support.typeScript(page, '<Space>');
      await openCard(page);
      const shots = await support.typeScript(page, ON_CARD);
      for (const name of Object.keys(shots)) {
        support.assertSamePicture(shots[name], headless.shot(name), `shot ${name}`);
      }
      await page.waitForFunction(() => fwPage.printed().length === 1);
      const printed = await page.evaluate(() => fwPage.printed());
      assert.equal(printed[0].sheets.join('\f'), report);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'keys go to the canvas again');

      // The bow's values stay in the browser's folder.
      await page.reload();
      await support.settled(page);
      await support.typeScript(page, '<Space>');
      await openCard(page);
      const kept = await support.typeScript(page, '<shot kept>');
      support.assertSamePicture(kept.kept, again.shot('kept'), 'the card after a reload');
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  } finally {
    headless.remove();
    again.remove();
  }
});
