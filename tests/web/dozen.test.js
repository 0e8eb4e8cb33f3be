// The dozen screen on the page: D opens it, every step equals the headless
// build's shots of the same keys (Shift+Tab among them), its printout goes
// to the print dialog as the bytes LPT1 gets, and the sets are kept in the
// browser's folder across a reload, as DOZENS.DTA.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

// Four arrows (typed among the set's values): the shafts and points of the
// pairing's worked example typed down their columns, a spine and a balance,
// the pairing taken, a printout.
const ON_SCREEN = 'd <shot empty> V <Down> <Enter>4<Enter> <shot values> <Esc> <Enter>400.2<Enter><Enter>401.0<Enter><Enter>399.5<Enter><Enter>400.7<Enter> ' +
                  '<Up><Up><Up><Tab> <Enter>100.4<Enter><Enter>99.6<Enter><Enter>100.1<Enter><Enter>99.9<Enter> ' +
                  '<Up><Up><Up><Tab><Enter>0.500<Enter> <Shift-Tab> <shot back> <Right><Right><Enter>11.022<Enter> ' +
                  '<shot typed> M <shot match> Y <shot paired> P <shot confirm> P <shot printed> <Esc> <shot main>';

test('D shows the dozen screen as headless does, and the sets survive a reload', async () => {
  const headless = support.runHeadless('<Space> ' + ON_SCREEN + ' <Esc> <Esc>');
  const again = support.runHeadless('<Space> d <shot kept> <Esc> <Esc> <Esc>',
                                    {'DOZENS.DTA': headless.file('DOZENS.DTA')});
  try {
    assert.equal(headless.status, 1, headless.err);
    const report = headless.file('lpt1.out').toString('latin1').replace(/\r\n/g, '\n');
    assert.match(report, /^FLETCHWISE PLUS dozen\n/);
    const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
    try {
      await support.typeScript(page, '<Space>');
      const shots = await support.typeScript(page, ON_SCREEN);
      for (const name of Object.keys(shots)) {
        support.assertSamePicture(shots[name], headless.shot(name), `shot ${name}`);
      }
      await page.waitForFunction(() => fwPage.printed().length === 1);
      const printed = await page.evaluate(() => fwPage.printed());
      assert.equal(printed[0].sheets.join('\f'), report);

      // The sets stay in the browser's folder, byte for byte.
      const stored = await support.storedFiles(page);
      assert.ok(stored['DOZENS.DTA'], 'DOZENS.DTA is stored');
      assert.deepEqual(stored['DOZENS.DTA'], headless.file('DOZENS.DTA'));
      await page.reload();
      await support.settled(page);
      const kept = await support.typeScript(page, '<Space> d <shot kept>');
      support.assertSamePicture(kept.kept, again.shot('kept'), 'the set after a reload');
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  } finally {
    headless.remove();
    again.remove();
  }
});

// Two tabs on the dozen screen at once, neither with a set kept when it
// opened: B's arrow 2 shows in A the next time A is drawn, A's arrow 1 then
// keeps B's (both as one program typing both keeps them), and A drawn again
// shows B's later arrow 3.
test('two tabs on the dozen screen keep and show each other\'s arrows', async () => {
  const headless = support.runHeadless('<Space> d <Enter>401<Enter> <Enter>399<Enter> <Esc> <Esc> <Esc>');
  const context = await shared.chromium.browser.createBrowserContext();
  const looks = [];
  // The headless screen of the folder B left, after keys.
  const look = async (keys, name) => {
    const run = support.runHeadless(`<Space> d ${keys} <shot ${name}>`, {'DOZENS.DTA': (await support.storedFiles(b))['DOZENS.DTA']});
    looks.push(run);
    return run.shot(name);
  };
  let a = null, b = null;
  try {
    assert.equal(headless.status, 1, headless.err);
    a = (await support.openPage(shared.chromium.browser, shared.site.url, context)).page;
    b = (await support.openPage(shared.chromium.browser, shared.site.url, context)).page;
    await support.typeScript(a, '<Space> d');
    await support.typeScript(b, '<Space> d <Down>');
    await support.typeScript(b, '<Enter>399<Enter>');
    const seen = await support.typeScript(a, 'V <Esc> <shot seen>');
    support.assertSamePicture(seen.seen, await look('', 'seen'), 'A drawn again shows B\'s set');
    await support.typeScript(a, '<Enter>401<Enter>');
    const stored = await support.storedFiles(b);
    assert.deepEqual(stored['DOZENS.DTA'], headless.file('DOZENS.DTA'), 'both arrows kept');

    await support.typeScript(b, '<Enter>398<Enter>');
    const again = await support.typeScript(a, 'V <Esc> <shot again>');
    support.assertSamePicture(again.again, await look('<Down>', 'again'), 'A drawn again shows B\'s arrow 3');
    for (const page of [a, b]) assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    headless.remove();
    for (const run of looks) run.remove();
  }
});
