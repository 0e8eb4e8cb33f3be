// Set-ups leaving the page: Share puts the set-up in use into the address
// (and the phone's share sheet), and that link opened in a fresh page shows
// the same main screen pixel for pixel without touching its library; a
// damaged or foreign fragment is left out with a message; Download as CSV
// gives the command line's CSV of the same library.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

// A record with Make values and code page 437 letters in its description.
const RECORD_VALUES = ['11.5', '15.25', '29.125', '412.5', '1.125', '0.375', '8.5', '28.25', '12', '1', '0.5',
                       '0.5', '15.75', '2', '1.5', '1', '3', '9', '0.6', '0.3', '0.2'];
const LIBRARY = Buffer.concat([
  Buffer.from(support.libraryRecord('Plain'), 'latin1'),
  Buffer.from(support.libraryRecord('M\x81ller "X10", 28\'\'', RECORD_VALUES), 'latin1'),
]);
// Record 2 opened, its panel passed, on the main screen.
const OPEN_SECOND = 'f o 2 <Enter> <Space>';

async function loadLibrary(page) {
  const picked = await support.chooseFiles(page, '#load', {'SAVEFWS.DTA': LIBRARY});
  await page.waitForFunction(() => /Library loaded/.test(document.getElementById('message').textContent));
  picked.done();
}

async function message(page) {
  return page.$eval('#message', (m) => ({text: m.textContent, error: m.className === 'error', hidden: m.hidden}));
}

test('a link made on the page opens in a new page with the same main screen', async () => {
  const browser = shared.chromium.browser;
  const {page, context} = await support.openPage(browser, shared.site.url);
  const opened = [];
  try {
    await context.overridePermissions(shared.site.url.replace(/\/$/, ''), ['clipboard-read', 'clipboard-write',
                                                                          'clipboard-sanitized-write']);
    await support.typeScript(page, '<Space>');
    await loadLibrary(page);
    const made = await support.typeScript(page, OPEN_SECOND + ' <shot main>');
    await page.click('#share');
    await page.waitForFunction(() => /fw1~/.test(location.hash));
    const url = page.url();
    assert.match(url, /^http:\/\/127\.0\.0\.1:\d+\/#fw1~M%C3%BCller%20%22X10%22%2C%2028%27%27~11\.5~15\.25~/);
    assert.match(url, /~0\.2$/);
    await page.waitForFunction(() => /Link copied|address now holds/.test(document.getElementById('message').textContent));
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), url);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'keys go to the canvas again');
    // The set-up is still the program's after the call: its screen unchanged.
    const after = await support.typeScript(page, '<Esc> <Enter> <shot again>');
    support.assertSamePicture(after.again, made.main, 'the main screen after Share');

    // A fresh visitor: the same main screen, and a library left alone.
    for (const link of [url, shared.site.url + '#' + url.split('#')[1]]) {
      const visitor = await support.openPage(browser, link);
      opened.push(visitor.context);
      assert.equal((await message(visitor.page)).hidden, true);
      const shots = await support.typeScript(visitor.page, '<Space> <shot main>');
      support.assertSamePicture(shots.main, made.main, `the main screen of ${link}`);
      assert.equal((await support.storedFiles(visitor.page))['SAVEFWS.DTA'], undefined, 'nothing saved');
      assert.deepEqual(visitor.page.errors, []);
    }
    // The headless build opens the same link to the same screen.
    const headless = support.runHeadless('<Space> <shot main> <Esc> <Esc>');
    const linked = childProcess.spawnSync(support.BINARY, [url], {
      cwd: headless.dir, timeout: 60000,
      env: {...process.env, FLETCHWISE_VIDEO: 'headless', FLETCHWISE_KEYS: path.join(headless.dir, 'keys.txt'),
            FLETCHWISE_SHOTS: headless.dir},
    });
    assert.equal(linked.status, 1, String(linked.stderr));
    support.assertSamePicture(headless.shot('main'), made.main, 'the headless build given the link');
    headless.remove();
    assert.deepEqual(page.errors, []);
  } finally {
    for (const other of opened) await other.close();
    await context.close();
  }
});

test('a damaged or foreign fragment is left out with a message', async () => {
  const plain = support.runHeadless('<Space> <shot main> <Esc> <Esc>');
  try {
    const cases = [
      {fragment: '#fw1~Cut~8~14.5', says: /damaged: it has 2 values where it should have 21/},
      {fragment: '#fw1~Bad%zz~' + '1~'.repeat(20) + '1', says: /broken % escape/},
      {fragment: '#fw5~Later', says: /newer FLETCHWISE PLUS/},
      {fragment: '#chapter-2', says: /not a FLETCHWISE PLUS set-up/},
    ];
    for (const c of cases) {
      const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url + c.fragment);
      try {
        const said = await message(page);
        assert.match(said.text, c.says, c.fragment);
        assert.match(said.text, /The page starts without it\./);
        assert.equal(said.error, true);
        const shots = await support.typeScript(page, '<Space> <shot main>');
        support.assertSamePicture(shots.main, plain.shot('main'), `the main screen after ${c.fragment}`);
        assert.deepEqual(page.errors, [], c.fragment);
      } finally {
        await context.close();
      }
    }
  } finally {
    plain.remove();
  }
});

test('on a phone, Share opens the share sheet with the link', async () => {
  const browser = shared.chromium.browser;
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('dialog', (d) => d.accept());
  // The phone's share sheet, as the browser offers it: what it is handed.
  await page.evaluateOnNewDocument(() => {
    window.sharedData = [];
    navigator.share = (data) => { window.sharedData.push(data); return Promise.resolve(); };
  });
  await page.setViewport(support.PHONE);
  let visitor = null;
  try {
    await page.goto(shared.site.url);
    await support.settled(page);
    await support.typeScript(page, '<Space>');
    await loadLibrary(page);
    const made = await support.typeScript(page, OPEN_SECOND + ' <shot main>');
    await page.tap('#share');
    await page.waitForFunction(() => window.sharedData.length === 1);
    const data = await page.evaluate(() => window.sharedData[0]);
    assert.equal(data.url, page.url());
    assert.match(data.url, /#fw1~M%C3%BCller/);
    assert.match(data.title, /^FLETCHWISE PLUS - M.ller/);

    visitor = await support.openPage(browser, data.url, undefined, support.PHONE);
    const shots = await support.typeScript(visitor.page, '<Space> <shot main>');
    support.assertSamePicture(shots.main, made.main, 'the shared set-up on another phone');
    assert.deepEqual(page.errors, []);
    assert.deepEqual(visitor.page.errors, []);
  } finally {
    if (visitor) await visitor.context.close();
    await context.close();
  }
});

test('Download as CSV is the command line\'s CSV of the same library', async () => {
  const dir = support.scratchDir('csv');
  fs.writeFileSync(path.join(dir, 'SAVEFWS.DTA'), LIBRARY);
  const exported = childProcess.spawnSync(support.BINARY, ['--export', 'csv'], {cwd: dir, timeout: 60000});
  assert.equal(exported.status, 0, String(exported.stderr));
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
  try {
    await page.click('#download-csv');
    assert.match((await message(page)).text, /no library yet/i);

    await support.typeScript(page, '<Space>');
    await loadLibrary(page);
    const downloads = support.scratchDir('download');
    const session = await page.browser().target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads,
                                                       browserContextId: context.id, eventsEnabled: true});
    const done = new Promise((resolve) => session.on('Browser.downloadProgress', (e) => {
      if (e.state === 'completed' || e.state === 'canceled') resolve(e.state);
    }));
    await page.click('#download-csv');
    assert.equal(await done, 'completed');
    assert.deepEqual(fs.readdirSync(downloads), ['fletchwise-library.csv']);
    const csv = fs.readFileSync(path.join(downloads, 'fletchwise-library.csv'));
    assert.deepEqual(csv, exported.stdout);
    assert.match(csv.toString('utf8'), /\r\n2,"M\u00fcller ""X10"", 28''",11\.5,/);
    await session.detach();
    fs.rmSync(downloads, {recursive: true, force: true});
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
});
