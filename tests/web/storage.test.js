// The program's folder kept in the browser: records saved on the page come
// back after a reload, a Delete lasts, the downloaded library is the
// headless build's file byte for byte, a damaged library loaded through the
// page gives the headless build's screens, and a save the browser refuses
// says so on the page without losing what was kept before; the program
// then says it could not write, as on a full disk, and goes on with the
// files storage kept.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const support = require('./support');

// Field 1 changed, then saved under a description.
const SAVE = '<Space> <Enter> 9.5 <Enter> <Down> <Enter> 15 <Enter> f s Saved<Space>one <Enter> <Esc> <Esc>';
const SAVE_SECOND = '<Space> f s Second <Enter> <Esc> <Esc>';
const OPEN = '<Space> <shot start> f <shot list> o 1 <Enter> <shot opened> <Esc> <shot main> c <shot calc> x';
const DELETE = '<Space> f d 1 <Enter> <Esc> <Esc>';
const LIST = '<Space> f <shot list> <Esc>';

const shared = support.sharedSiteAndBrowser();

// Headless runs in one folder, one after another; returns each run's shots
// and the folder's library after the last.
function headlessVisits(scripts) {
  const runs = [];
  let files = {};
  for (const script of scripts) {
    const run = support.runHeadless(script, files);
    files = {};
    for (const name of fs.readdirSync(run.dir)) {
      if (!/\.png$|^keys\.txt$|^fws\.hlp$|^lpt1\.out$/.test(name))
        files[name] = fs.readFileSync(path.join(run.dir, name));
    }
    runs.push(run);
  }
  return {runs, files};
}

// The same scripts on the page, a reload before each but the first.
async function pageVisits(page, scripts, headless) {
  for (const [index, script] of scripts.entries()) {
    if (index > 0) {
      await page.reload();
      await support.settled(page);
    }
    const shots = await support.typeScript(page, script);
    for (const name of Object.keys(shots))
      support.assertSamePicture(shots[name], headless.runs[index].shot(name), `visit ${index + 1}, shot ${name}`);
  }
}

async function download(page, context) {
  const dir = support.scratchDir('download');
  const session = await page.browser().target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: dir,
                                                     browserContextId: context.id, eventsEnabled: true});
  const done = new Promise((resolve) => session.on('Browser.downloadProgress', (e) => {
    if (e.state === 'completed' || e.state === 'canceled') resolve(e.state);
  }));
  await page.click('#download');
  assert.equal(await done, 'completed');
  const names = fs.readdirSync(dir);
  assert.deepEqual(names, ['SAVEFWS.DTA']);
  const bytes = fs.readFileSync(path.join(dir, names[0]));
  fs.rmSync(dir, {recursive: true, force: true});
  await session.detach();
  return bytes;
}

test('a saved record comes back after a reload, and a Delete lasts', async () => {
  const scripts = [SAVE, SAVE_SECOND, OPEN, DELETE, LIST];
  const headless = headlessVisits(scripts);
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
  try {
    await pageVisits(page, scripts, headless);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    // The library a visitor downloads is the headless build's file.
    assert.deepEqual(await download(page, context), headless.files['SAVEFWS.DTA']);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    for (const run of headless.runs) run.remove();
  }
});

test('without a library, Download library says so and downloads nothing', async () => {
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
  try {
    await page.click('#download');
    const message = await page.$eval('#message', (m) => m.textContent);
    assert.match(message, /no library yet/i);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  } finally {
    await context.close();
  }
});

const DAMAGED = [
  {name: 'a record cut short', bytes: support.libraryRecord('whole') + 'cut\r\n8\r\n14.5'},
  {name: 'binary junk', bytes: Buffer.from([0, 1, 2, 0xff, 0xfe, 13, 10, 0, 0x80, 0x1a, 13, 10, 65])},
  {name: 'an empty file', bytes: ''},
  {name: 'letters where numbers go',
   bytes: support.libraryRecord('letters', Array(21).fill('abc')) + support.libraryRecord('fine')},
];
const DAMAGED_KEYS = '<Space> f <shot list> o 1 <Enter> <shot opened> <Esc> <shot back> <Esc> <shot main> ' +
                     'c <shot calc> x <shot after>';

for (const c of DAMAGED) {
  test(`a damaged library loaded on the page (${c.name}) gives the headless build's screens`, async () => {
    const headless = support.runHeadless(DAMAGED_KEYS, {'SAVEFWS.DTA': c.bytes});
    const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
    try {
      const upload = await support.chooseFiles(page, '#load', {'picked.dta': c.bytes});
      await page.waitForFunction(() => /Library loaded/.test(document.getElementById('message').textContent));
      upload.done();
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
      const shots = await support.typeScript(page, DAMAGED_KEYS);
      for (const name of Object.keys(shots))
        support.assertSamePicture(shots[name], headless.shot(name), `${c.name}, shot ${name}`);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
      headless.remove();
    }
  });
}

test('Load library asks first: declined, the library stays', async () => {
  const headless = support.runHeadless(LIST, {'SAVEFWS.DTA': support.libraryRecord('kept')});
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
  try {
    let upload = await support.chooseFiles(page, '#load', {'a.dta': support.libraryRecord('kept')});
    await page.waitForFunction(() => /Library loaded/.test(document.getElementById('message').textContent));
    upload.done();
    page.removeAllListeners('dialog');
    const asked = [];
    page.on('dialog', (d) => { asked.push(d.message()); d.dismiss(); });
    upload = await support.chooseFiles(page, '#load', {'b.dta': support.libraryRecord('other')});
    upload.done();
    await page.waitForFunction(() => document.activeElement.id === 'screen');
    assert.equal(asked.length, 1);
    assert.match(asked[0], /Replace the library/);
    const shots = await support.typeScript(page, LIST);
    support.assertSamePicture(shots.list, headless.shot('list'), 'list after a declined load');
  } finally {
    await context.close();
    headless.remove();
  }
});

test('a save the browser refuses is reported, and what was kept before stays', async () => {
  const headless = headlessVisits([SAVE, LIST]);
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
  try {
    // From now on this page's storage is full: every write to IndexedDB fails.
    const failing = await page.evaluateOnNewDocument(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.fwFullStorage) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        return put.apply(this, args);
      };
    });
    await page.reload();
    await support.settled(page);
    await support.typeScript(page, SAVE);
    await page.evaluate(() => { window.fwFullStorage = true; });
    await support.typeScript(page, SAVE_SECOND);
    const message = await page.$eval('#message', (m) => ({text: m.textContent, error: m.className, hidden: m.hidden}));
    assert.equal(message.hidden, false);
    assert.equal(message.error, 'error');
    assert.match(message.text, /would not keep/);
    assert.match(message.text, /quota/i);
    await page.removeScriptToEvaluateOnNewDocument(failing.identifier);
    await page.reload();
    await support.settled(page);
    const shots = await support.typeScript(page, LIST);
    support.assertSamePicture(shots.list, headless.runs[1].shot('list'), 'the list kept before the failed save');
  } finally {
    await context.close();
    for (const run of headless.runs) run.remove();
  }
});

// The program's library as its file system holds it (null: none).
async function programLibrary(page) {
  const text = await page.evaluate(() => {
    const name = FS.readdir('/fletchwise').find((n) => n.toUpperCase() === 'SAVEFWS.DTA');
    if (!name) return null;
    return Array.from(FS.readFile(`/fletchwise/${name}`), (b) => String.fromCharCode(b)).join('');
  });
  return text === null ? null : Buffer.from(text, 'latin1');
}

// Each change the browser refuses, as a full disk refuses a write: the
// first Save (no library yet), a later Save, and a Delete.
const REFUSED = [
  {what: 'a first Save', before: '', keys: '<Space> f s First <Enter>', kept: []},
  {what: 'a Save', before: `${SAVE} <Space>`, keys: 'f s Second <Enter>', kept: ['Saved one']},
  {what: 'a Delete', before: `${SAVE} <Space> f s Second <Enter> <Esc>`, keys: 'f d 1 <Enter>',
   kept: ['Saved one', 'Second']},
];

test('a change the browser refuses is one the program could not write, and it keeps what was kept', async () => {
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
  try {
    await page.evaluateOnNewDocument(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.fwFullStorage) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        return put.apply(this, args);
      };
    });
    const said = [];
    page.on('console', (message) => said.push(message.text()));
    for (const refused of REFUSED) {
      await page.evaluate(() => indexedDB.deleteDatabase('/fletchwise'));
      await page.reload();
      await support.settled(page);
      if (refused.before) await support.typeScript(page, refused.before);
      const stored = (await support.storedFiles(page))['SAVEFWS.DTA'];
      assert.deepEqual(stored ? support.descriptionsOf(stored) : [], refused.kept, refused.what);
      await page.evaluate(() => { window.fwFullStorage = true; });
      said.length = 0;
      await support.typeScript(page, refused.keys);
      assert.ok(said.some((line) => line.includes('*** Cannot write file ***')), `${refused.what}: ${said.join('\n')}`);
      const after = (await support.storedFiles(page))['SAVEFWS.DTA'];
      assert.deepEqual(after, stored, `${refused.what}: storage keeps what it had`);
      assert.deepEqual(await programLibrary(page), stored || null, `${refused.what}: so does the program`);
      // Storage takes changes again: the next one is whole, with nothing of the refused one.
      await page.evaluate(() => { window.fwFullStorage = false; });
      await support.typeScript(page, '<Esc> f s Later <Enter>');
      assert.deepEqual(support.descriptionsOf((await support.storedFiles(page))['SAVEFWS.DTA']),
                       [...refused.kept, 'Later'], refused.what);
      await support.typeScript(page, '<Esc>');
    }
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
