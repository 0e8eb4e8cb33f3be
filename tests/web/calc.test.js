// The page's figures are the desktop's to the last bit, on inputs far beyond
// any arrow's too: a library record whose shaft weighs -1e20 grains an inch,
// the worked example otherwise. In the desktop's arithmetic the parts'
// moments vanish beside the shaft's, the solver stops after one iteration
// and Make shows 14.5000; an arithmetic with more bits would see them and
// step 150 inches to 164.5000.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const WILD_MAKE = ['-1e+20', '29', '12', '1', '0.5', '1', '18', '4', '1.5', '1.25', '3', '10', '0.9', '0.6',
                   '0.3'];
const LIBRARY = support.libraryRecord('Wild shaft', [...support.DEFAULT_VALUES.slice(0, 6), ...WILD_MAKE]);
const KEYS = '<Space> f o 1 <Enter> <Esc> m <shot fields> c <shot result> <Esc> <shot back>';

const shared = support.sharedSiteAndBrowser();

test('Make on a wild record shows the desktop\'s result', async () => {
  const headless = support.runHeadless(KEYS, {'SAVEFWS.DTA': LIBRARY});
  try {
    const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
    try {
      const upload = await support.chooseFiles(page, '#load', {'SAVEFWS.DTA': LIBRARY});
      await page.waitForFunction(() => /Library loaded/.test(document.getElementById('message').textContent));
      upload.done();
      await page.reload();
      await support.settled(page);
      const shots = await support.typeScript(page, KEYS);
      for (const name of ['fields', 'result', 'back']) {
        support.assertSamePicture(shots[name], headless.shot(name), `shot ${name}`);
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  } finally {
    headless.remove();
  }
});
