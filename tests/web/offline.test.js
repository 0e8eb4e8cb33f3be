// Offline and installable: after one visit the service worker keeps the
// site's files under the build's version, so with the server gone a reload
// still starts the program; a new build (its files changed, so its version)
// replaces what is kept, but not while the server still has an old file of
// it. The manifest and its icons make the page installable, and the icon is
// the page's favicon. On a desktop and on a phone, where the page started
// offline is tapped on.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

function copySite() {
  const root = support.scratchDir('site');
  for (const name of fs.readdirSync(support.SITE)) fs.copyFileSync(path.join(support.SITE, name), path.join(root, name));
  return root;
}

// What the site's service worker says of itself.
function workerOf(root) {
  const text = fs.readFileSync(path.join(root, 'sw.js'), 'utf8');
  const version = /var VERSION = '([^']+)';/.exec(text)[1];
  const files = JSON.parse(/var FILES = (\[[^\]]*\]);/.exec(text)[1].replace(/'/g, '"'));
  return {version, files};
}

// The build's own step that names the service worker after the site's files.
function republish(root) {
  const {version, files} = workerOf(root);
  const run = childProcess.spawnSync('cmake', [
    `-DSITE=${root}`, `-DTEMPLATE=${path.join(support.ROOT, 'src/platform/host/backends/web/sw.js')}`,
    `-DVERSION=${version.replace(/-.*$/, '')}`, `-DFILES=${files.join(',')}`,
    '-P', path.join(support.ROOT, 'cmake/web_offline.cmake')], {encoding: 'utf8'});
  assert.equal(run.status, 0, run.stderr);
}

async function kept(page) {
  return page.evaluate(async () => {
    const names = await caches.keys();
    const files = {};
    for (const name of names) {
      const cache = await caches.open(name);
      files[name] = (await cache.keys()).map((r) => new URL(r.url).pathname.replace(/^\//, '')).sort();
    }
    return {names, files};
  });
}

// Asks the browser to look for a new service worker now, and waits until
// one it found is installed or given up.
async function lookForUpdate(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const worker = registration.installing;
    if (!worker) return 'none';
    return new Promise((resolve) => {
      const settledState = () => ['installed', 'activating', 'activated', 'redundant'].includes(worker.state);
      if (settledState()) resolve(worker.state);
      worker.addEventListener('statechange', () => { if (settledState()) resolve(worker.state); });
    });
  });
}

async function controlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 20000});
}

for (const device of support.DEVICES) {
  test(`after one visit the page starts without the network, and a new build replaces the kept one (${device.name})`,
       async () => {
    const root = copySite();
    const title = support.runHeadless('<shot title> <Space> <shot main>');
    let site = await support.serveSite(root);
    const context = await shared.chromium.browser.createBrowserContext();
    try {
      const {page} = await support.openPage(shared.chromium.browser, site.url, context, device.viewport, device);
      await controlled(page);
      const first = workerOf(root);
      assert.deepEqual([...first.files].sort(), ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'index.html',
                                                 'index.js', 'index.wasm', 'manifest.webmanifest']);
      assert.deepEqual(await kept(page), {names: [`fletchwise-${first.version}`],
                                          files: {[`fletchwise-${first.version}`]: [...first.files].sort()}});

      // The server gone: a reload, and a new tab, start the program.
      await site.close();
      await page.reload();
      await support.settled(page);
      support.assertSamePicture(await support.readCanvas(page), title.shot('title'), 'the title panel offline');
      const other = (await support.openPage(shared.chromium.browser, site.url, context, device.viewport, device)).page;
      support.assertSamePicture(await support.readCanvas(other), title.shot('title'), 'a new tab offline');
      const begun = await support.typeScript(other, '<Space> <shot main>');
      support.assertSamePicture(begun.main, title.shot('main'), 'a new tab offline, begun');
      await other.close();

      // A new build half published (its service worker, an old page): not
      // kept, and the old build still starts offline.
      const html = fs.readFileSync(path.join(root, 'index.html'), 'utf8');
      fs.writeFileSync(path.join(root, 'index.html'), html.replace('<title>', '<meta name="build" content="next"><title>'));
      republish(root);
      const next = workerOf(root);
      assert.notEqual(next.version, first.version);
      fs.writeFileSync(path.join(root, 'index.html'), html);
      site = await support.serveSite(root, site.port);
      assert.equal(await lookForUpdate(page), 'redundant');
      assert.deepEqual((await kept(page)).names, [`fletchwise-${first.version}`]);
      await site.close();
      await page.reload();
      await support.settled(page);
      assert.equal(await page.$('meta[name="build"]'), null);
      support.assertSamePicture(await support.readCanvas(page), title.shot('title'), 'the old build, offline');

      // Published whole: the next visit fetches it in the background; the one
      // after starts it, offline again.
      fs.writeFileSync(path.join(root, 'index.html'), html.replace('<title>', '<meta name="build" content="next"><title>'));
      site = await support.serveSite(root, site.port);
      await page.reload();
      await support.settled(page);
      await page.waitForFunction(async (name) => {
        const names = await caches.keys();
        return names.length === 1 && names[0] === name;
      }, {timeout: 20000}, `fletchwise-${next.version}`);
      await site.close();
      await page.reload();
      await support.settled(page);
      assert.equal(await page.$eval('meta[name="build"]', (m) => m.content), 'next');
      support.assertSamePicture(await support.readCanvas(page), title.shot('title'), 'the new build offline');
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
      await site.close().catch(() => { /* closed already */ });
      title.remove();
      fs.rmSync(root, {recursive: true, force: true});
    }
  });

  test(`the page is installable: a manifest, icons of 192 and 512 pixels, and the icon as favicon (${device.name})`,
       async () => {
    // Not in a context of its own: browsers install nothing from incognito.
    const {page} = await support.openPage(shared.chromium.browser, shared.site.url,
                                          shared.chromium.browser.defaultBrowserContext(), device.viewport, device);
    try {
      await controlled(page);
      const session = await page.createCDPSession();
      const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const found = await page.evaluate(async () => {
        const manifest = await (await fetch(document.querySelector('link[rel="manifest"]').href)).json();
        const sizes = [];
        for (const icon of manifest.icons) {
          const image = new Image();
          image.src = new URL(icon.src, document.baseURI).href;
          await image.decode();
          sizes.push([icon.sizes, image.naturalWidth, image.naturalHeight]);
        }
        return {name: manifest.name, display: manifest.display, theme: manifest.theme_color, sizes,
                favicon: document.querySelector('link[rel="icon"]').getAttribute('href')};
      });
      assert.deepEqual(found, {name: 'FLETCHWISE PLUS', display: 'standalone', theme: '#0000aa',
                               sizes: [['192x192', 192, 192], ['512x512', 512, 512], ['512x512', 512, 512]],
                               favicon: 'icon-192.png'});
    } finally {
      await page.close();
    }
  });
}

test('a first visit fetches the program once: the worker keeps what the browser has just fetched', async () => {
  const site = await support.serveSite(support.SITE, 0, {cacheControl: 'max-age=3600'});
  const context = await shared.chromium.browser.createBrowserContext();
  try {
    const {page} = await support.openPage(shared.chromium.browser, site.url, context);
    await controlled(page);
    const {version, files} = workerOf(support.SITE);
    assert.deepEqual(await kept(page), {names: [`fletchwise-${version}`],
                                        files: {[`fletchwise-${version}`]: [...files].sort()}});
    assert.deepEqual({js: site.requests['/index.js'], wasm: site.requests['/index.wasm']}, {js: 1, wasm: 1},
                     JSON.stringify(site.requests));
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    await site.close();
  }
});

test('the manifest gives an id, a maskable icon that keeps its picture inside the safe circle, and install-sheet ' +
     'pictures of the sizes it names', async () => {
  const {page} = await support.openPage(shared.chromium.browser, shared.site.url,
                                        shared.chromium.browser.defaultBrowserContext());
  try {
    const session = await page.createCDPSession();
    const {errors} = await session.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    // The id the browser installs it under, whatever its start address.
    const {appId} = await session.send('Page.getAppId');
    assert.equal(appId, new URL('fletchwise-plus', shared.site.url).href);
    const found = await page.evaluate(async () => {
      const url = document.querySelector('link[rel="manifest"]').href;
      const manifest = await (await fetch(url)).json();
      const load = async (src) => {
        const image = new Image();
        image.src = new URL(src, url).href;
        await image.decode();
        return image;
      };
      // Every pixel outside the middle circle of 80 % of the side is the
      // background's.
      const outside = async (src) => {
        const image = await load(src);
        const n = image.naturalWidth;
        const canvas = document.createElement('canvas');
        canvas.width = canvas.height = n;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const data = context.getImageData(0, 0, n, n).data;
        const colours = new Set();
        for (let y = 0; y < n; ++y)
          for (let x = 0; x < n; ++x)
            if (Math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2) > 0.4 * n) {
              const i = 4 * (y * n + x);
              colours.add(`${data[i]},${data[i + 1]},${data[i + 2]},${data[i + 3]}`);
            }
        return [...colours];
      };
      const maskable = manifest.icons.filter((icon) => icon.purpose.split(' ').includes('maskable'));
      // A corner of each icon: the plain ones' rounded square leaves it clear.
      const corners = [];
      for (const icon of manifest.icons) {
        const image = await load(icon.src);
        const canvas = document.createElement('canvas');
        canvas.width = canvas.height = 1;
        canvas.getContext('2d').drawImage(image, 0, 0, 1, 1, 0, 0, 1, 1);
        corners.push([icon.purpose, [...canvas.getContext('2d').getImageData(0, 0, 1, 1).data].join(',')]);
      }
      const screenshots = [];
      for (const shot of manifest.screenshots) {
        const image = await load(shot.src);
        screenshots.push({sizes: shot.sizes, form: shot.form_factor, label: !!shot.label,
                          actual: `${image.naturalWidth}x${image.naturalHeight}`});
      }
      return {id: manifest.id, maskable: await Promise.all(maskable.map(async (icon) => ({sizes: icon.sizes,
                                                                                          outside: await outside(icon.src)}))),
              screenshots, description: manifest.description.length, corners};
    });
    assert.equal(found.id, 'fletchwise-plus');
    assert.deepEqual(found.maskable, [{sizes: '512x512', outside: ['0,0,170,255']}]);
    // One purpose an icon, as installers advise: the plain icons are not
    // the maskable one cropped.
    assert.deepEqual(found.corners, [['any', '0,0,0,0'], ['any', '0,0,0,0'], ['maskable', '0,0,170,255']]);
    assert.deepEqual(found.screenshots.map((s) => s.form).sort(), ['narrow', 'wide']);
    for (const shot of found.screenshots) {
      assert.equal(shot.actual, shot.sizes);
      assert.ok(shot.label);
      const [w, h] = shot.sizes.split('x').map(Number);
      assert.ok(Math.min(w, h) >= 320 && Math.max(w, h) <= 3840 && Math.max(w, h) / Math.min(w, h) <= 2.3, shot.sizes);
      assert.equal(h > w, shot.form === 'narrow', `${shot.form} ${shot.sizes}`);
    }
    assert.ok(found.description > 20);
  } finally {
    await page.close();
  }
});
