// The web page measured in the real browser (headless chromium, the site on
// 127.0.0.1): the site's size gzipped, page load to the title panel, and a
// key's time to the canvas for each command (a Delete in a large library
// apart); File with and without another tab's change since; and the same on
// a phone (390x844, touch) with the CPU slowed 4x. Prints the figures;
// asserts nothing.
//
// Usage: node bench/web/bench_web.js [--only=PARTS] [--site=FOLDER]
//   (after ./scripts/web.sh). PARTS, comma-separated: size, loads, keys,
//   phone-loads, phone-keys (all by default); FOLDER: another build's site.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const support = require('../../tests/web/support');

const LOADS = 15;
const option = (name) => {
  const given = process.argv.find((a) => a.startsWith(`--${name}=`));
  return given ? given.slice(name.length + 3) : null;
};
const ONLY = option('only') ? option('only').split(',') : null;
const part = (name) => ONLY === null || ONLY.includes(name);
const SITE = option('site') ? path.resolve(option('site')) : support.SITE;
const KEY_ROUNDS = 15;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function summary(values) {
  return `median ${median(values).toFixed(1)} ms, min ${Math.min(...values).toFixed(1)}, ` +
         `max ${Math.max(...values).toFixed(1)} (${values.length} runs)`;
}

// Times on the page, from navigation start: the first wait for a key, each
// keydown and each picture put on the canvas.
function instrument() {
  window.fwTimes = {waiting: null, keys: [], handled: [], paints: []};
  const setAttribute = Element.prototype.setAttribute;
  Element.prototype.setAttribute = function (name, value) {
    if (name === 'data-waiting' && window.fwTimes.waiting === null) window.fwTimes.waiting = performance.now();
    return setAttribute.call(this, name, value);
  };
  window.addEventListener('keydown', (e) => {
    window.fwTimes.keys.push(e.timeStamp);
    window.fwTimes.handled.push(performance.now());
  }, true);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const result = put.apply(this, args);
    window.fwTimes.paints.push(performance.now());
    return result;
  };
}

function siteSize() {
  let raw = 0, gzipped = 0;
  const lines = [];
  for (const name of fs.readdirSync(SITE).sort()) {
    const bytes = fs.readFileSync(path.join(SITE, name));
    const packed = zlib.gzipSync(bytes, {level: 9}).length;
    raw += bytes.length;
    gzipped += packed;
    lines.push(`  ${name}: ${bytes.length} bytes, ${packed} gzipped`);
  }
  console.log(`site: ${raw} bytes, ${gzipped} gzipped (${(gzipped / 1024).toFixed(1)} KiB; target 400 KB)`);
  for (const line of lines) console.log(line);
  // What the service worker keeps for offline use.
  const worker = path.join(SITE, 'sw.js');
  if (fs.existsSync(worker)) {
    const text = fs.readFileSync(worker, 'utf8');
    const version = /var VERSION = '([^']+)'/.exec(text);
    const files = /var FILES = \[([^\]]*)\]/.exec(text);
    const names = files ? files[1].split(',').map((n) => n.trim().replace(/'/g, '')) : [];
    const bytes = names.reduce((sum, n) => sum + fs.statSync(path.join(SITE, n)).size, 0);
    console.log(`offline cache fletchwise-${version ? version[1] : '?'}: ${names.join(', ')} (${bytes} bytes)`);
  }
}

// ms from a key's keydown to the first picture put on the canvas after it.
async function keyToCanvas(page, key) {
  await page.evaluate(() => { window.fwTimes.keys = []; window.fwTimes.paints = []; });
  await support.pressKey(page, support.parseScript(key)[0]);
  await support.settled(page);
  const times = await page.evaluate(() => window.fwTimes);
  const down = times.keys[0];
  const paint = times.paints.find((t) => t >= down);
  return paint === undefined ? NaN : paint - down;
}

const PHONE_SLOWDOWN = 4;

// A page in a context of its own, instrumented; on the phone, with the CPU
// slowed.
async function instrumentedPage(context, url, phone) {
  const page = await context.newPage();
  page.on('dialog', (d) => d.accept());
  if (phone) await page.setViewport(support.PHONE);
  await page.evaluateOnNewDocument(instrument);
  if (phone) {
    const session = await page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', {rate: PHONE_SLOWDOWN});
  }
  await page.goto(url);
  await support.settled(page);
  return page;
}

async function loadLibrary(page, records) {
  let library = '';
  for (let k = 1; k <= records; ++k) library += support.libraryRecord(`arrow ${k}`);
  const upload = await support.chooseFiles(page, '#load', {'SAVEFWS.DTA': library});
  await page.waitForFunction(() => /Library loaded/.test(document.getElementById('message').textContent));
  upload.done();
}

async function timedKeys(page, name, key, back, rounds = KEY_ROUNDS, target = '(target one frame, 16.7 ms)') {
  const times = [];
  for (let i = 0; i < rounds; ++i) {
    times.push(await keyToCanvas(page, key));
    await support.typeScript(page, back);
  }
  console.log(`key to canvas, ${name}: ${summary(times)} ${target}`.trimEnd());
}

// Navigation to the title panel, a first visit and the next.
async function loads(chromium, url, phone, label) {
  const first = [], again = [];
  for (let i = 0; i < LOADS; ++i) {
    const context = await chromium.browser.createBrowserContext();
    const page = await instrumentedPage(context, url, phone);
    first.push(await page.evaluate(() => window.fwTimes.waiting));
    // Again, once the service worker (where the site has one) keeps it.
    if (fs.existsSync(path.join(SITE, 'sw.js')))
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
    await page.reload();
    await support.settled(page);
    again.push(await page.evaluate(() => window.fwTimes.waiting));
    await context.close();
  }
  console.log(`navigation to the title panel${label}: ${summary(first)} (target 300 ms)`);
  console.log(`navigation to the title panel${label}, visited before: ${summary(again)}`);
}

async function main() {
  if (part('size')) siteSize();
  const site = await support.serveSite(SITE);
  const chromium = await support.launchBrowser();
  try {
    if (part('loads')) await loads(chromium, site.url, false, '');
    if (part('keys')) await keys(chromium, site);
    const slowed = `on a phone, CPU slowed ${PHONE_SLOWDOWN}x`;
    if (part('phone-loads')) await loads(chromium, site.url, true, `, ${slowed}`);
    if (part('phone-keys')) await phoneKeys(chromium, site, slowed);
  } finally {
    await chromium.close();
    await site.close();
  }
}

async function keys(chromium, site) {
  // Each command from the main screen, and the key that leaves it.
  const commands = [
    ['Calculate', 'c', 'x'], ['Edit', '<Enter>', '<Esc>'], ['Weight', 'w', '<Esc>'], ['Make', 'm', '<Esc>'],
    ['File', 'f', '<Esc>'], ['Help', 'h', '<Esc>'], ['About', 'a', '<Esc>'], ['Print', 'P', '<Esc>'],
    ['Quit panel', 'q', 'x'], ['field marker', '<Down>', '<Up>'],
  ];
  const context = await chromium.browser.createBrowserContext();
  const page = await instrumentedPage(context, site.url, false);
  await support.typeScript(page, '<Space>');
  for (const [name, key, back] of commands) await timedKeys(page, name, key, back);

  // Delete in a large library: the file is rewritten and kept in IndexedDB.
  await loadLibrary(page, 2000);
  const deletes = [];
  for (let i = 0; i < 5; ++i) {
    await support.typeScript(page, 'f d 1');
    deletes.push(await keyToCanvas(page, '<Enter>'));
    await support.typeScript(page, '<Esc>');
  }
  console.log(`key to canvas, Delete in a 2000-record library: ${summary(deletes)}`);

  // File in that library, alone and with another tab saving before each
  // (the archer switching tabs): the change counter spares the read of
  // storage only when nothing changed.
  await timedKeys(page, 'File, 1995 records, no other tab changed them', 'f', '<Esc>');
  const other = await instrumentedPage(context, site.url, false);
  await support.typeScript(other, '<Space> f');
  const afterOther = [];
  for (let i = 0; i < KEY_ROUNDS; ++i) {
    await other.bringToFront();
    await support.typeScript(other, `s other${i} <Enter>`);
    await page.bringToFront();
    afterOther.push(await keyToCanvas(page, 'f'));
    await support.typeScript(page, '<Esc>');
  }
  console.log(`key to canvas, File, another tab saved a record since: ${summary(afterOther)}`);

  // And in a 100,000-record library: the time, and what the page's memory
  // grew by over the Deletes (the program's memory, and the renderers'
  // resident memory after a garbage collection), against the file's size.
  // The other tab goes first, so the renderers hold this tab's files alone.
  await other.close();
  const parts = [];
  for (let k = 1; k <= 100000; ++k) parts.push(support.libraryRecord(`arrow ${k}`));
  const library = parts.join('');
  const large = await support.chooseFiles(page, '#load', {'SAVEFWS.DTA': library});
  await page.waitForFunction(() => /Library loaded/.test(document.getElementById('message').textContent),
                             {timeout: 60000});
  large.done();
  const pageSession = await page.target().createCDPSession();
  const browserSession = await chromium.browser.target().createCDPSession();
  const memory = async () => {
    await pageSession.send('HeapProfiler.collectGarbage');
    const {processInfo} = await browserSession.send('SystemInfo.getProcessInfo');
    let resident = 0;
    for (const p of processInfo) {
      if (p.type !== 'renderer') continue;
      try {
        resident += Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${p.id}/status`, 'utf8'))[1]) * 1024;
      } catch (e) { /* not this machine's, or gone */ }
    }
    return {program: await page.evaluate(() => HEAPU8.length), resident};
  };
  await support.typeScript(page, 'f');
  const before = await memory();
  const largeDeletes = [];
  for (let i = 0; i < 5; ++i) {
    await support.typeScript(page, 'd 50000');
    largeDeletes.push(await keyToCanvas(page, '<Enter>'));
  }
  const after = await memory();
  await support.typeScript(page, '<Esc>');
  const mib = (bytes) => (bytes / 1048576).toFixed(1);
  console.log(`key to canvas, Delete in a 100,000-record library (${mib(library.length)} MiB): ` +
              `${summary(largeDeletes)} (target 150 ms)`);
  console.log(`memory growth over those Deletes: program ${mib(after.program - before.program)} MiB, ` +
              `renderers' resident ${mib(after.resident - before.resident)} MiB (target within the file's size)`);
  await context.close();
}

// The phone, slowed.
async function phoneKeys(chromium, site, slowed) {
  const phoneContext = await chromium.browser.createBrowserContext();
  const phone = await instrumentedPage(phoneContext, site.url, true);
  await support.typeScript(phone, '<Space>');
  await timedKeys(phone, `Help, ${slowed}`, 'h', '<Esc>');
  await timedKeys(phone, `Bow card, ${slowed}`, 'b', '<Esc>');
  await timedKeys(phone, `field marker, ${slowed}`, '<Down>', '<Up>');
  await loadLibrary(phone, 2000);
  await timedKeys(phone, `File, 2000 records, ${slowed}`, 'f', '<Esc>');
  await support.typeScript(phone, 'f');
  await timedKeys(phone, `File list scrolled, 2000 records, ${slowed}`, '<PgDn>', '<PgUp>');
  await phoneContext.close();
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
