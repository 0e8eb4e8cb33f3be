// An older build of the page beside a newer one never writes over what the
// newer stored: storage holds the highest format of the pages that opened
// it, and a page of a lower one (or one whose database a newer page moved
// on) stops writing at once, says "A newer version of this page is open:
// reload" with a Reload button, and the program says it could not write.
// A newer service worker taking over asks the pages an older one served to
// reload into the new build. On a desktop and on a phone, whose Reload is
// a tap.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

const OUTDATED = 'A newer version of this page is open: reload';
const CANNOT_WRITE = '*** Cannot write file ***';

function copySite(into) {
  fs.mkdirSync(into, {recursive: true});
  for (const name of fs.readdirSync(support.SITE)) fs.copyFileSync(path.join(support.SITE, name), path.join(into, name));
}

// This build at /, and at /newer/ the same build with a higher storage
// format: one origin, one storage.
function twoBuilds() {
  const root = support.scratchDir('builds');
  copySite(root);
  copySite(path.join(root, 'newer'));
  const script = path.join(root, 'newer', 'index.js');
  const text = fs.readFileSync(script, 'utf8');
  const format = /var FORMAT=(\d+);/.exec(text);
  assert.ok(format, 'the page names its storage format');
  fs.writeFileSync(script, text.replace(format[0], `var FORMAT=${Number(format[1]) + 1};`));
  return root;
}

async function open(context, url, device) {
  const {page} = await support.openPage(shared.chromium.browser, url, context, device.viewport, device);
  page.said = [];
  page.on('console', (message) => page.said.push(message.text()));
  return page;
}

async function outdatedShown(page) {
  await page.waitForFunction((text) => document.getElementById('message').textContent.includes(text),
                             {timeout: 10000}, OUTDATED);
  if (page.byTouch) {
    for (const size of await page.$$eval('#message button', (b) => b.map((x) => [x.offsetWidth, x.offsetHeight])))
      assert.ok(size[0] >= 44 && size[1] >= 44, `the message's button is ${size.join('x')}`);
  }
  return page.$eval('#message', (m) => ({error: m.className, buttons: [...m.querySelectorAll('button')].map((b) => b.textContent)}));
}

// The descriptions of the library the tab's program has (null: none).
async function programHas(page) {
  const text = await page.evaluate(() => {
    if (!FS.readdir('/fletchwise').includes('SAVEFWS.DTA')) return null;
    return Array.from(FS.readFile('/fletchwise/SAVEFWS.DTA'), (b) => String.fromCharCode(b)).join('');
  });
  return text === null ? null : support.descriptionsOf(Buffer.from(text, 'latin1'));
}

// A Save the page must refuse: the program says it could not write, keeps
// the library it had and storage keeps what it had.
async function saveRefused(page, description, storedBefore) {
  const had = await programHas(page);
  const said = page.said.length;
  await support.typeScript(page, `s ${description} <Enter>`);
  assert.ok(page.said.slice(said).some((line) => line.includes(CANNOT_WRITE)), page.said.join('\n'));
  assert.deepEqual(support.descriptionsOf((await support.storedFiles(page))['SAVEFWS.DTA']), storedBefore);
  assert.deepEqual(await programHas(page), had, 'the program keeps the library it had');
}

for (const device of support.DEVICES) {
test(`a newer page opened beside an older one: the older stops writing, says so, and offers to reload (${device.name})`,
     async () => {
  const root = twoBuilds();
  const site = await support.serveSite(root);
  const context = await shared.chromium.browser.createBrowserContext();
  try {
    const older = await open(context, site.url, device);
    await support.typeScript(older, '<Space> f s Old <Enter>');
    const newer = await open(context, `${site.url}newer/`, device);
    assert.deepEqual(await outdatedShown(older), {error: 'error', buttons: ['Reload']});
    await saveRefused(older, 'Refused', ['Old']);
    await support.typeScript(newer, '<Space> f s New <Enter>');
    assert.deepEqual(support.descriptionsOf((await support.storedFiles(newer))['SAVEFWS.DTA']), ['Old', 'New']);
    assert.equal(await newer.$eval('#message', (m) => m.hidden), true, 'the newer page says nothing');

    // Reloaded into the same older build, it knows at once, and reads
    // nothing of the newer page's folder.
    await older.bringToFront();
    await Promise.all([older.waitForNavigation(), support.press(older, '#message button')]);
    await support.settled(older);
    older.said = [];
    await outdatedShown(older);
    await support.typeScript(older, '<Space> f');
    assert.equal(await programHas(older), null);
    await saveRefused(older, 'Again', ['Old', 'New']);
    for (const page of [older, newer]) assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    await site.close();
    fs.rmSync(root, {recursive: true, force: true});
  }
});

test(`a page whose database a newer page moved to a later version stops writing (${device.name})`, async () => {
  const context = await shared.chromium.browser.createBrowserContext();
  try {
    const page = await open(context, shared.site.url, device);
    await support.typeScript(page, '<Space> f s Kept <Enter>');
    const version = await page.evaluate(() => new Promise((resolve, reject) => {
      const probe = indexedDB.open('/fletchwise');
      probe.onsuccess = () => {
        const next = probe.result.version + 1;
        probe.result.close();
        const request = indexedDB.open('/fletchwise', next);
        request.onsuccess = () => { request.result.close(); resolve(next); };
        request.onerror = () => reject(request.error);
      };
      probe.onerror = () => reject(probe.error);
    }));
    assert.ok(version > 1);
    await outdatedShown(page);
    await saveRefused(page, 'Refused', ['Kept']);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
}

// The build's own step that names the service worker after the site's files.
function republish(root) {
  const text = fs.readFileSync(path.join(root, 'sw.js'), 'utf8');
  const version = /var VERSION = '([^']+)';/.exec(text)[1];
  const files = JSON.parse(/var FILES = (\[[^\]]*\]);/.exec(text)[1].replace(/'/g, '"'));
  const run = childProcess.spawnSync('cmake', [
    `-DSITE=${root}`, `-DTEMPLATE=${path.join(support.ROOT, 'src/platform/host/backends/web/sw.js')}`,
    `-DVERSION=${version.replace(/-.*$/, '')}`, `-DFILES=${files.join(',')}`,
    '-P', path.join(support.ROOT, 'cmake/web_offline.cmake')], {encoding: 'utf8'});
  assert.equal(run.status, 0, run.stderr);
}

for (const device of support.DEVICES) {
test(`a new service worker taking over asks the page an older one served to reload, and Reload starts it (${device.name})`,
     async () => {
  const root = support.scratchDir('site');
  copySite(root);
  const site = await support.serveSite(root);
  const context = await shared.chromium.browser.createBrowserContext();
  try {
    const page = await open(context, site.url, device);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
    // The first worker took over a page the network served: nothing to ask.
    assert.equal(await page.$eval('#message', (m) => m.hidden), true);
    await page.reload();
    await support.settled(page);

    const html = fs.readFileSync(path.join(root, 'index.html'), 'utf8');
    fs.writeFileSync(path.join(root, 'index.html'), html.replace('<title>', '<meta name="build" content="next"><title>'));
    republish(root);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction(() => /new version of this page is ready/.test(document.getElementById('message').textContent),
                               {timeout: 20000});
    assert.deepEqual(await page.$$eval('#message button', (b) => b.map((x) => x.textContent)), ['Reload']);
    await Promise.all([page.waitForNavigation(), support.press(page, '#message button')]);
    await support.settled(page);
    assert.equal(await page.$eval('meta[name="build"]', (m) => m.content), 'next');
    assert.equal(await page.$eval('#message', (m) => m.hidden), true, 'the new build asks nothing');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    await site.close();
    fs.rmSync(root, {recursive: true, force: true});
  }
});
}
