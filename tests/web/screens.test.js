// Every command on the page draws what the headless build draws: for each
// key script, the canvas read back at each <shot> equals the headless
// build's shot of the same keys, pixel for pixel.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

// The Make screen's fifteen fields, typed one after another.
const WORKED = ['9', '29', '12', '1', '0.5', '1', '18', '4', '1.5', '1.25', '3', '10', '0.9', '0.6', '0.3'];
const MAKE_FIELDS = WORKED.map((v) => `<Enter>${v}<Enter><Down>`).join(' ');

function records(count, prefix) {
  let text = '';
  for (let k = 1; k <= count; ++k) text += support.libraryRecord(`${prefix} ${k}`);
  return text;
}

const CASES = [
  {name: 'title panel and main screen', keys: '<shot title> <Space> <shot main>'},
  {name: 'Calculate', keys: '<Space> c <shot calc> x <shot back>'},
  {name: 'Edit of all six fields',
   keys: '<Space> <Enter> <shot panel> 8.5 <shot typing> <Enter> <shot one> ' +
         '<Down> <Enter> 15 <Enter> <Down> <Enter> 28 <Enter> <Down> <Enter> 400 <Enter> ' +
         '<Down> <Enter> 1 <Enter> <Down> <Enter> 0.25 <Enter> <shot six> <Tab> <Up> <shot moved> ' +
         'c <shot calc> x'},
  {name: 'Weight', keys: '<Space> w <shot ask> 100<Enter> 15<Enter> 12<Enter> 0.5<Enter> <shot result> ' +
                         'Y <shot main>'},
  {name: 'Make with values and its result',
   keys: `<Space> m <shot open> ${MAKE_FIELDS} <shot typed> c <shot result> p <shot main>`},
  {name: 'File Save, Open and Delete with a list longer than a page',
   files: {'SAVEFWS.DTA': records(40, 'arrow')},
   keys: '<Space> f <shot list> <PgDn> <shot page> <Down> <shot down> <PgUp> <shot top> ' +
         's Web<Space>set<Space>up <shot typing> <Enter> <shot saved> ' +
         'o 41 <Enter> <shot opened> <Esc> <shot main> f d 2 <Enter> <shot deleted> <Esc>'},
  {name: 'Help scrolled', keys: '<Space> h <shot open> <PgDn> <shot pgdn> <Down> <shot down> ' +
                                '<PgDn> <PgDn> <shot further> <PgUp> <shot pgup> <Up> <shot up> <Esc> <shot closed>'},
  {name: 'About', keys: '<Space> a <shot about> <Esc> <shot closed>'},
  {name: 'the print panels',
   keys: '<Space> P <shot menu> 1 <shot confirm> S <shot ports> <Esc> <shot back> <Esc> <shot menu2> ' +
         '2 <shot graphic> <Esc> <shot closed>'},
  {name: 'Quit', keys: '<Space> q <shot quit>'},
];

const shared = support.sharedSiteAndBrowser();

for (const c of CASES) {
  test(c.name, async () => {
    const headless = support.runHeadless(c.keys, c.files);
    try {
      const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
      try {
        if (c.files && c.files['SAVEFWS.DTA']) {
          // The library goes in through the page's own control; a reload
          // starts the program with it, as the headless run starts.
          const upload = await support.chooseFiles(page, '#load', {'SAVEFWS.DTA': c.files['SAVEFWS.DTA']});
          await page.waitForFunction(() => /Library loaded/.test(document.getElementById('message').textContent));
          upload.done();
          await page.reload();
          await support.settled(page);
        }
        const shots = await support.typeScript(page, c.keys);
        for (const name of Object.keys(shots)) {
          support.assertSamePicture(shots[name], headless.shot(name), `${c.name}, shot ${name}`);
        }
        assert.deepEqual(page.errors, []);
      } finally {
        await context.close();
      }
    } finally {
      headless.remove();
    }
  });
}
