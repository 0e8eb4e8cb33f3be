// The web page on a phone, for the README: the site of ./scripts/web.sh in
// headless Chromium as a phone in portrait, the library given loaded, the
// keys typed, then the whole page's picture.
//   node scripts/readme_phone.js OUT.png LIBRARY KEYS
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const support = require(path.join(__dirname, '..', 'tests', 'web', 'support.js'));

async function main() {
  const [out, library, keys] = process.argv.slice(2);
  if (!out || !library || keys === undefined) throw new Error('usage: readme_phone.js OUT.png LIBRARY KEYS');
  const site = await support.serveSite();
  const chromium = await support.launchBrowser();
  try {
    const {page} = await support.openPage(chromium.browser, site.url, undefined, support.PHONE);
    const picked = await support.chooseFiles(page, '#load', {'SAVEFWS.DTA': fs.readFileSync(library)});
    await page.waitForFunction(() => /Library loaded/.test(document.getElementById('message').textContent));
    picked.done();
    await page.evaluate(() => fwBase.note('', false));
    await support.typeScript(page, keys);
    await page.screenshot({path: out});
  } finally {
    await chromium.close();
    await site.close();
  }
}

main().catch((error) => {
  console.error(`readme_phone: ${error.message}`);
  process.exit(1);
});
