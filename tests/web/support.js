// What the web tests share: the site served on 127.0.0.1, Debian's chromium
// driven by puppeteer-core, key scripts typed into the page, the canvas read
// back with getImageData, and the headless build run on the same keys.
'use strict';

const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const puppeteer = require('puppeteer-core');

const ROOT = path.resolve(__dirname, '../..');
const SITE = process.env.FLETCHWISE_WEB_SITE || path.join(ROOT, 'build-web/site');
const BINARY = process.env.FLETCHWISE_BINARY || path.join(ROOT, 'build/fletchwise');
// FLETCHWISE_CHROMIUM, else chromium on PATH, else Debian's.
function findChromium() {
  if (process.env.FLETCHWISE_CHROMIUM) return process.env.FLETCHWISE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir || '.', 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (e) { /* not here */ }
  }
  return '/usr/bin/chromium';
}
const CHROMIUM = findChromium();
// How long the page may take to reach a wait for input after a key.
const STEP_TIMEOUT_MS = 20000;

function scratchDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `fletchwise-web-${name}-`));
}

// --- The site, served as any static file server would.

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.png': 'image/png', '.webmanifest': 'application/manifest+json'};

// root: the folder served (the build's site unless given); port: 0 for any
// free one, or the one a closed server had, to serve the same origin again;
// cacheControl: the header every file gets (browsers keep none by default).
// requests counts the requests for each path.
async function serveSite(root = SITE, port = 0, {cacheControl = 'no-store'} = {}) {
  const requests = {};
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    requests[name] = (requests[name] || 0) + 1;
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                             'Cache-Control': cacheControl});
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    requests,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

// --- The browser: one for a test file, a fresh profile each time.

async function launchBrowser() {
  const profile = scratchDir('profile');
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: CHROMIUM, headless: true, args,
                                          userDataDir: profile});
  const pid = browser.process().pid;
  return {
    browser,
    async close() {
      try {
        await browser.close();
      } catch (e) {
        try { process.kill(pid, 'SIGKILL'); } catch (ignored) { /* gone already */ }
      }
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// A page in a browser context of its own (its own IndexedDB), or in the one
// given, so that a reload keeps what the last visit stored; viewport as
// puppeteer's setViewport takes it (PHONE for a phone). byTouch: typeScript
// types on it as a phone's user does (tapKey).
async function openPage(browser, url, context, viewport = DESKTOP, {byTouch = false} = {}) {
  const ctx = context || await browser.createBrowserContext();
  const page = await ctx.newPage();
  page.byTouch = byTouch;
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  page.on('dialog', (d) => d.accept());
  await page.setViewport(viewport);
  await page.goto(url);
  await settled(page);
  return {page, context: ctx};
}

// Until the program waits for input with none queued, or has ended.
async function settled(page) {
  await page.waitForSelector('#screen[data-waiting], #screen[data-ended]', {timeout: STEP_TIMEOUT_MS});
}

async function ended(page) {
  return page.$eval('#screen', (c) => c.hasAttribute('data-ended'));
}

// --- Key scripts, in the FLETCHWISE_KEYS syntax.

const NAMED = {
  esc: 'Escape', enter: 'Enter', kpenter: 'NumpadEnter', tab: 'Tab', space: 'Space',
  bksp: 'Backspace', up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight',
  pgup: 'PageUp', pgdn: 'PageDown', home: 'Home', end: 'End', ins: 'Insert', del: 'Delete',
  lt: '<',
};
for (let n = 1; n <= 12; ++n) NAMED[`f${n}`] = `F${n}`;

// [{key, alt} | {shot: NAME}]
function parseScript(script) {
  const tokens = [];
  for (let i = 0; i < script.length; ++i) {
    const c = script[i];
    if (/\s/.test(c)) continue;
    if (c !== '<') {
      tokens.push({key: c});
      continue;
    }
    const close = script.indexOf('>', i);
    assert.ok(close > i, `unclosed < in ${script}`);
    const body = script.slice(i + 1, close).trim();
    i = close;
    const shot = /^shot\s+(.+)$/i.exec(body);
    const alt = /^alt-([a-z0-9])$/i.exec(body);
    if (shot) tokens.push({shot: shot[1].trim()});
    else if (alt) tokens.push({key: alt[1].toLowerCase(), alt: true});
    else if (body.toLowerCase() === 'shift-tab') tokens.push({key: 'Tab', shift: true});
    else if (NAMED[body.toLowerCase()]) tokens.push({key: NAMED[body.toLowerCase()]});
    else throw new Error(`key <${body}> is not typed by these tests`);
  }
  return tokens;
}

async function pressKey(page, token) {
  if (token.alt) {
    await page.keyboard.down('Alt');
    await page.keyboard.press(/[0-9]/.test(token.key) ? `Digit${token.key}` : `Key${token.key.toUpperCase()}`);
    await page.keyboard.up('Alt');
  } else if (token.shift) {
    await page.keyboard.down('Shift');
    await page.keyboard.press(token.key);
    await page.keyboard.up('Shift');
  } else {
    await page.keyboard.press(token.key);
  }
}

// Types the script one key at a time, each once the program waits for it,
// and reads the canvas at each <shot>; on a page typed on by touch, each key
// as tapKey taps it. Returns {NAME: image}.
async function typeScript(page, script) {
  const shots = {};
  for (const token of parseScript(script)) {
    if (token.shot) {
      shots[token.shot] = await readCanvas(page);
      continue;
    }
    if (await ended(page)) throw new Error(`the program ended before ${token.key}`);
    if (page.byTouch) await tapKey(page, token);
    else await pressKey(page, token);
    await settled(page);
  }
  return shots;
}

// --- A phone's way to type: fingers on the page's buttons only.

// The strip's key for a key of the script, if it has one.
const STRIP_KEYS = new Set(['Escape', 'F1', 'Tab', 'PageUp', 'ArrowUp', 'PageDown', 'ArrowDown', 'Backspace', 'Enter',
                            '-', '.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9']);

// Taps the middle of the command button for the key (as the program names
// it: a letter in either case), first bringing it wholly into view with its
// row's "more" key; false when the screen shows no such command.
async function tapCommand(page, name) {
  for (let turn = 0; turn < 64; ++turn) {
    const found = await page.evaluate((wanted) => {
      const row = document.getElementById('commands');
      const frame = row.getBoundingClientRect();
      const centre = (r) => ({x: (r.left + r.right) / 2, y: (r.top + r.bottom) / 2});
      const button = [...row.querySelectorAll('.command')].find((b) => {
        const key = b.getAttribute('data-command');
        return key === wanted || (wanted.length === 1 && key.toUpperCase() === wanted.toUpperCase());
      });
      if (!button || getComputedStyle(button).display === 'none') return null;
      const r = button.getBoundingClientRect();
      if (r.width === 0) return null;
      if (r.left >= frame.left - 0.5 && r.right <= frame.right + 0.5 && r.top >= frame.top - 0.5 &&
          r.bottom <= frame.bottom + 0.5) return {at: centre(r)};
      const more = row.parentNode.querySelector('.more');
      return {more: more && getComputedStyle(more).display !== 'none' ? centre(more.getBoundingClientRect()) : null};
    }, name);
    if (!found) return false;
    if (found.at) {
      await page.touchscreen.tap(found.at.x, found.at.y);
      return true;
    }
    assert.ok(found.more, `the command for ${name} is out of view with no way to it`);
    await page.touchscreen.tap(found.more.x, found.more.y);
  }
  assert.fail(`the command for ${name} never comes into view`);
}

// A phone shows one tab at a time, and a finger reaches only that one: the
// tab tapped on comes to the front (a tap on a hidden tab never lands).
async function toFront(page) {
  if (!await page.evaluate(() => document.visibilityState === 'visible')) await page.bringToFront();
}

async function phoneKeyboardOpen(page) {
  return page.evaluate(() => document.activeElement && document.activeElement.id === 'type-here');
}

// The phone's keyboard opened or closed by its key on the strip.
async function usePhoneKeyboard(page, open) {
  if ((await phoneKeyboardOpen(page)) === open) return;
  await page.tap('#strip [data-key="keyboard"]');
  assert.equal(await phoneKeyboardOpen(page), open, `the phone's keyboard ${open ? 'opened' : 'closed'}`);
}

// One key as a phone's user gives it: a character through the phone's
// keyboard while it is open; the strip's keys on the strip (the keyboard
// closed first where it hides them); a letter, or a space, by the screen's
// command for it, or "any key" by the screen's command that asks for one;
// any other character through the phone's keyboard. A key the page gives
// no way to tap fails the test.
async function tapKey(page, token) {
  assert.ok(!token.alt && !token.shift, `a phone has no way to type ${JSON.stringify(token)}`);
  await toFront(page);
  const name = token.key === 'Space' ? ' ' : token.key;
  const character = name.length === 1;
  if (character && await phoneKeyboardOpen(page)) {
    await page.keyboard.sendCharacter(name);
    return;
  }
  if (STRIP_KEYS.has(name)) {
    if (!['Escape', 'Enter'].includes(name)) await usePhoneKeyboard(page, false);
    await page.tap(`#strip [data-key="${name}"]`);
    return;
  }
  assert.ok(character, `a phone has no way to type ${name}`);
  const typing = await page.evaluate(() => document.body.classList.contains('text-entry'));
  if (!typing && (await tapCommand(page, name) || await tapCommand(page, ' '))) return;
  await usePhoneKeyboard(page, true);
  await page.keyboard.sendCharacter(name);
}

// A click on a control of the page, a tap on a page typed on by touch.
async function press(page, selector) {
  if (page.byTouch) {
    await toFront(page);
    await page.tap(selector);
  } else {
    await page.click(selector);
  }
}

// --- Pictures: {width, height, rgb} with 3 bytes a pixel.

async function readCanvas(page) {
  const picture = await page.$eval('#screen', (canvas) => {
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    const chunk = [];
    for (let i = 0; i < data.length; i += 4) {
      chunk.push(data[i], data[i + 1], data[i + 2]);
      if (chunk.length >= 3 * 4096 || i + 4 >= data.length) {
        text += String.fromCharCode.apply(null, chunk);
        chunk.length = 0;
      }
    }
    return {width: canvas.width, height: canvas.height, rgb: btoa(text)};
  });
  return {width: picture.width, height: picture.height, rgb: Buffer.from(picture.rgb, 'base64')};
}

function readPng(file) {
  const bytes = fs.readFileSync(file);
  assert.equal(bytes.toString('latin1', 1, 4), 'PNG', `${file} is not a PNG file`);
  let at = 8, width = 0, height = 0;
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      assert.ok(data[8] === 8 && data[9] === 2 && data[12] === 0, `${file}: not 8-bit RGB`);
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * 3;
  const rgb = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= 3 ? rgb[y * stride + x - 3] : 0;
      const b = y > 0 ? rgb[(y - 1) * stride + x] : 0;
      const c = x >= 3 && y > 0 ? rgb[(y - 1) * stride + x - 3] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
      }
      rgb[y * stride + x] = (line[x] + predicted) & 0xFF;
    }
  }
  return {width, height, rgb};
}

// Fails unless the two pictures are the same size and equal pixel for pixel.
function assertSamePicture(actual, expected, what) {
  assert.ok(actual && expected, `${what}: a picture is missing`);
  assert.deepEqual([actual.width, actual.height], [expected.width, expected.height], `${what}: size`);
  let different = 0, first = null;
  for (let i = 0; i < expected.rgb.length; i += 3) {
    if (actual.rgb[i] !== expected.rgb[i] || actual.rgb[i + 1] !== expected.rgb[i + 1] ||
        actual.rgb[i + 2] !== expected.rgb[i + 2]) {
      if (!first) first = {x: (i / 3) % expected.width, y: Math.floor(i / 3 / expected.width)};
      ++different;
    }
  }
  assert.equal(different, 0, `${what}: ${different} pixels differ, the first at (${first && first.x}, ` +
                             `${first && first.y})`);
}

// --- The headless build on the same keys.

// Runs build/fletchwise headless in a scratch folder holding the help text
// and files ({name: contents}); returns the run with its folder.
function runHeadless(script, files = {}, env = {}) {
  const dir = scratchDir('headless');
  fs.copyFileSync(path.join(ROOT, 'data/fws.hlp'), path.join(dir, 'fws.hlp'));
  for (const [name, contents] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), contents);
  fs.writeFileSync(path.join(dir, 'keys.txt'), script);
  const run = childProcess.spawnSync(BINARY, [], {
    cwd: dir,
    timeout: 60000,
    encoding: 'latin1',
    env: {...process.env, FLETCHWISE_VIDEO: 'headless', FLETCHWISE_KEYS: path.join(dir, 'keys.txt'),
          FLETCHWISE_SHOTS: dir, FLETCHWISE_LPT1: path.join(dir, 'lpt1.out'), ...env},
  });
  return {
    status: run.status,
    out: run.stdout,
    err: run.stderr,
    dir,
    shot: (name) => readPng(path.join(dir, `${name}.png`)),
    file: (name) => fs.readFileSync(path.join(dir, name)),
    remove: () => fs.rmSync(dir, {recursive: true, force: true}),
  };
}

// A phone in portrait: touch only, three device pixels to a CSS pixel.
const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
// The tests' desktop window.
const DESKTOP = {width: 1280, height: 1000};
// The two ways a test runs for both: a desktop's keyboard and mouse, and a
// phone typed on by touch alone ({viewport, byTouch} as openPage takes them).
const DEVICES = [{name: 'desktop', viewport: DESKTOP, byTouch: false},
                 {name: 'phone', viewport: PHONE, byTouch: true}];

// --- The program's folder as the browser's storage holds it.

// {name: Buffer} of every file stored for the page's origin.
async function storedFiles(page) {
  const files = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/fletchwise');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve({}); return; }
      const found = {};
      const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onerror = () => reject(cursor.error);
      cursor.onsuccess = () => {
        try {
          const at = cursor.result;
          if (!at) { db.close(); resolve(found); return; }
          let text = '';
          const bytes = at.value.contents;
          // Files are kept as bytes; any other array is a fault of the page.
          if (!(bytes instanceof Uint8Array)) throw new Error(`${at.primaryKey} is kept as ${Object.prototype.toString.call(bytes)}`);
          for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
          found[String(at.primaryKey).replace(/^\/fletchwise\//, '')] = btoa(text);
          at.continue();
        } catch (e) {
          db.close();
          reject(e);
        }
      };
    };
  }));
  return Object.fromEntries(Object.entries(files).map(([name, b64]) => [name, Buffer.from(b64, 'base64')]));
}

// The descriptions of a library's records, in order.
function descriptionsOf(library) {
  const lines = library.toString('latin1').split('\r\n');
  const found = [];
  for (let i = 0; i + 21 < lines.length; i += 22) found.push(lines[i]);
  return found;
}

// --- Controls beside the canvas.

// Picks files in the page's file input behind the button.
async function chooseFiles(page, button, files) {
  const dir = scratchDir('upload');
  const paths = Object.entries(files).map(([name, contents]) => {
    const file = path.join(dir, name);
    fs.writeFileSync(file, contents);
    return file;
  });
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click(button)]);
  await chooser.accept(paths);
  return {dir, done: () => fs.rmSync(dir, {recursive: true, force: true})};
}

// SAVEFWS.DTA records as the program writes them: a description and 21 values.
const DEFAULT_VALUES = ['8', '14.5625', '27.450001', '394', '0.875', '0.125',
                        ...Array(15).fill('0')];
function libraryRecord(description, values = DEFAULT_VALUES) {
  return [description, ...values].map((line) => line + '\r\n').join('');
}

// The site served and one browser for every test of a file: started before
// the first, closed after the last. The fields fill in once started.
function sharedSiteAndBrowser() {
  const {before, after} = require('node:test');
  const shared = {site: null, chromium: null};
  before(async () => {
    shared.site = await serveSite();
    shared.chromium = await launchBrowser();
  });
  after(async () => {
    if (shared.chromium) await shared.chromium.close();
    if (shared.site) await shared.site.close();
  });
  return shared;
}

module.exports = {
  ROOT, SITE, BINARY, CHROMIUM, scratchDir, serveSite, launchBrowser, sharedSiteAndBrowser, openPage, settled, ended, parseScript,
  pressKey, typeScript, readCanvas, readPng, assertSamePicture, runHeadless, chooseFiles,
  libraryRecord, DEFAULT_VALUES, PHONE, DESKTOP, DEVICES, storedFiles, descriptionsOf, tapKey, press, toFront,
};
