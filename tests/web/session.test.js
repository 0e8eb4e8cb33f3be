// The session in the hand: the set-up in use (values, description, marked
// field) comes back after a reload, and after the tab went elsewhere and
// came back; a link opened in the tab takes its place. The browser's back
// is Esc while a screen other than the main one is up; from the main screen
// it leaves the page, asking first while the set-up is work the library
// has not; on the Quit panel it goes on rather than end the program. On a
// desktop and on a phone tapped through the key strip and the command
// buttons.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Until done() holds, for at most a few seconds (a way back runs on after
// the browser's own step).
async function until(done, what) {
  for (let i = 0; i < 100 && !done(); ++i) await sleep(50);
  assert.ok(done(), what);
}

// An edited, unsaved set-up: field 1 at 9.5, the marker on field 3. The
// main screen drawn afresh (after Help) shows what a start with it shows.
const EDITED = '<Space> <Enter> 9.5 <Enter> h <Esc> <Down> <Down>';

// A page on the device whose dialogs (beforeunload) are recorded and
// answered as answer().
async function openTab(device, context, url, answer = () => true) {
  const page = await context.newPage();
  page.byTouch = device.byTouch;
  page.errors = [];
  page.dialogs = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('dialog', (d) => {
    page.dialogs.push(d.type());
    (answer(d) ? d.accept() : d.dismiss()).catch(() => { /* gone with the page */ });
  });
  await page.setViewport(device.viewport);
  await page.goto(url);
  if (url !== 'about:blank') await support.settled(page);
  return page;
}

for (const device of support.DEVICES) {
  test(`the set-up in use comes back after a reload and after the tab came back from elsewhere (${device.name})`,
       async () => {
    const headless = support.runHeadless(`${EDITED} <shot edited> f s Kept <Enter> <Esc> <Enter> 7 <Enter> ` +
                                         'h <Esc> <shot named>');
    const context = await shared.chromium.browser.createBrowserContext();
    try {
      const page = await openTab(device, context, shared.site.url);
      await support.typeScript(page, EDITED);
      await page.reload();
      await support.settled(page);
      let shots = await support.typeScript(page, '<Space> <shot edited>');
      support.assertSamePicture(shots.edited, headless.shot('edited'), 'the edited set-up after a reload');
      assert.equal(await page.title(), 'FLETCHWISE PLUS');

      // Saved, then edited again: the name goes, the values come back.
      await support.typeScript(page, 'f s Kept <Enter> <Esc>');
      assert.equal(await page.title(), 'FLETCHWISE PLUS - Kept');
      await support.typeScript(page, '<Enter> 7 <Enter> h <Esc>');
      await page.goto('about:blank');
      await page.goBack();
      await support.settled(page);
      if (await page.$eval('#screen', (c) => c.hasAttribute('data-waiting'))) {
        // Started anew (not from the browser's page cache): the title panel first.
        const title = await page.evaluate(() => document.title);
        if (title === 'FLETCHWISE PLUS') await support.typeScript(page, '<Space>');
      }
      shots = await support.typeScript(page, '<shot named>');
      support.assertSamePicture(shots.named, headless.shot('named'), 'the set-up after the way back');

      // A saved set-up comes back with its name.
      await support.typeScript(page, 'f o 1 <Enter> x');
      await page.reload();
      await support.settled(page);
      await support.typeScript(page, '<Space>');
      assert.equal(await page.title(), 'FLETCHWISE PLUS - Kept');
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
      headless.remove();
    }
  });

  test(`a link opened in the tab takes the place of the kept set-up (${device.name})`, async () => {
    const context = await shared.chromium.browser.createBrowserContext();
    try {
      const page = await openTab(device, context, shared.site.url);
      await support.typeScript(page, EDITED);
      const link = await page.evaluate(() => UTF8ToString(Module['_fletchwiseSetupLink']()));
      const other = link.replace('~9.5~', '~12~');
      assert.notEqual(other, link);
      await page.goto('about:blank');
      await page.goto(`${shared.site.url}#${other}`);
      await support.settled(page);
      await support.typeScript(page, '<Space>');
      assert.equal(await page.evaluate(() => UTF8ToString(Module['_fletchwiseSetupLink']())), other);
      // Its set-up edited and the page reloaded: the edit stays.
      await support.typeScript(page, '<Enter> 13 <Enter>');
      await page.reload();
      await support.settled(page);
      await support.typeScript(page, '<Space>');
      assert.equal(await page.evaluate(() => UTF8ToString(Module['_fletchwiseSetupLink']())),
                   other.replace('~12~', '~13~'));
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });
}

// From the main screen: the keys that open each screen, and the key back
// is there: Esc, but on the Quit panel (where Esc ends the program) the
// key that goes on.
const SCREENS = [['Help', 'h', '<Esc>'], ['File', 'f', '<Esc>'], ['Make', 'm', '<Esc>'],
                 ['the bow card', 'b', '<Esc>'], ['About', 'a', '<Esc>'], ['Edit\'s entry', '<Enter> 12', '<Esc>'],
                 ['Calculate', 'c', '<Esc>'], ['the Quit panel', 'q', '<Space>']];

for (const device of support.DEVICES) {
  test(`back is Esc while another screen is up (on the Quit panel: go on); the page stays (${device.name})`,
       async () => {
    const context = await shared.chromium.browser.createBrowserContext();
    try {
      const page = await openTab(device, context, shared.site.url);
      const url = page.url();
      await support.typeScript(page, '<Space>');
      for (const [name, keys, back] of SCREENS) {
        const headless = support.runHeadless(`<Space> ${keys} ${back} <shot back>`);
        try {
          await support.typeScript(page, keys);
          await page.goBack();
          await support.settled(page);
          assert.equal(page.url(), url, `${name}: still on the page`);
          assert.equal(await support.ended(page), false, name);
          support.assertSamePicture(await support.readCanvas(page), headless.shot('back'), `${name}: back as Esc`);
          // The main screen drawn afresh before the next.
          await support.typeScript(page, 'h <Esc>');
        } finally {
          headless.remove();
        }
      }
      assert.deepEqual(page.dialogs, []);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  });

  test(`back from the main screen leaves the page, asking first while the set-up is unsaved work (${device.name})`,
       async () => {
    const context = await shared.chromium.browser.createBrowserContext();
    try {
      // Unsaved: asked; staying keeps the page, leaving leaves.
      let answer = false;
      const page = await openTab(device, context, 'about:blank', () => answer);
      await page.goto(shared.site.url);
      await support.settled(page);
      await support.typeScript(page, '<Space> <Enter> 9.5 <Enter>');
      await page.goBack().catch(() => { /* the way back was refused */ });
      await until(() => page.dialogs.length === 1, 'asked');
      assert.deepEqual(page.dialogs, ['beforeunload']);
      await sleep(200);
      assert.equal(page.url(), shared.site.url, 'staying');
      answer = true;
      await support.typeScript(page, 'h <Esc>');
      await page.goBack().catch(() => { /* leaving */ });
      await until(() => page.url() === 'about:blank', 'left');
      assert.deepEqual(page.dialogs, ['beforeunload', 'beforeunload']);

      // Saved: back leaves without asking.
      const saved = await openTab(device, context, 'about:blank');
      await saved.goto(shared.site.url);
      await support.settled(saved);
      await support.typeScript(saved, '<Space> <Enter> 9.5 <Enter> f s Safe <Enter> <Esc>');
      await saved.goBack().catch(() => { /* leaving */ });
      await until(() => saved.url() === 'about:blank', 'left');
      assert.deepEqual(saved.dialogs, []);
    } finally {
      await context.close();
    }
  });

  test(`once the archer asks to quit, or the program ends, a reload starts anew (${device.name})`, async () => {
    const headless = support.runHeadless('<Space> <shot fresh>');
    const context = await shared.chromium.browser.createBrowserContext();
    try {
      const page = await openTab(device, context, shared.site.url);
      for (const leave of ['q', 'q <Esc>']) {
        await support.typeScript(page, `${EDITED} ${leave}`);
        if (await support.ended(page)) {
          await Promise.all([page.waitForNavigation(), support.press(page, '#restart')]);
        } else {
          await page.reload();
        }
        await support.settled(page);
        const shots = await support.typeScript(page, '<Space> <shot fresh>');
        support.assertSamePicture(shots.fresh, headless.shot('fresh'), `after ${leave}`);
        await page.reload();
        await support.settled(page);
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
      headless.remove();
    }
  });
}
