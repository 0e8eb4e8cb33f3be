// Takes the pictures the page's manifest shows in an install sheet, from
// the page itself in headless Chromium: the main screen with a set-up on a
// phone (narrow, with the key strip) and in a desktop window (wide). Run
// after ./scripts/web.sh when what they show changes; the pictures are kept
// in packaging/web/.
//
// Usage: node tools/web_screenshots.js
'use strict';

const path = require('node:path');
const support = require('../tests/web/support');

const OUT = path.join(support.ROOT, 'packaging/web');
const SHOTS = [
  {name: 'screenshot-narrow.png', viewport: {width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true}},
  {name: 'screenshot-wide.png', viewport: {width: 1280, height: 1000, deviceScaleFactor: 1}},
];

async function main() {
  const site = await support.serveSite();
  const chromium = await support.launchBrowser();
  try {
    for (const shot of SHOTS) {
      const {page, context} = await support.openPage(chromium.browser, site.url, undefined, shot.viewport);
      if (shot.viewport.hasTouch) await page.evaluate(() => fwStrip.useTouch());
      await support.typeScript(page, '<Space> <Enter> 9.5 <Enter> c');
      await page.screenshot({path: path.join(OUT, shot.name)});
      await context.close();
      const scale = shot.viewport.deviceScaleFactor;
      console.log(`${shot.name}: ${shot.viewport.width * scale}x${shot.viewport.height * scale}`);
    }
  } finally {
    await chromium.close();
    await site.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
