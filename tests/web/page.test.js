// The page around the program: the keys the program uses reach it and not
// the browser, both printouts go to the print dialog, Quit and a fault end
// on a page that says so, and the canvas is scaled by whole multiples.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

async function withPage(run) {
  const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
  try {
    await run(page);
  } finally {
    await context.close();
  }
}

// Each keydown as the page's own later listeners see it.
async function watchKeys(page) {
  await page.evaluate(() => {
    window.seenKeys = [];
    window.addEventListener('keydown', (e) => window.seenKeys.push({key: e.key, prevented: e.defaultPrevented}));
  });
}

test('F1, Backspace, Tab, arrows and PgDn reach the program, not the browser', async () => {
  const keys = '<Space> <Tab> <shot tab> <Down> <shot down> <Up> <shot up> <Right> <Left> <F1> <shot help> ' +
               '<PgDn> <shot pgdn> <Esc> <Enter> 12 <Bksp> <shot bksp> <Esc> <shot main>';
  const headless = support.runHeadless(keys);
  try {
    await withPage(async (page) => {
      // A page to go back to: Backspace must not leave.
      await page.goto(shared.site.url + '?first');
      await support.settled(page);
      await page.goto(shared.site.url);
      await support.settled(page);
      await watchKeys(page);
      const shots = await support.typeScript(page, keys);
      for (const name of Object.keys(shots))
        support.assertSamePicture(shots[name], headless.shot(name), `shot ${name}`);
      const seen = await page.evaluate(() => window.seenKeys);
      for (const key of ['F1', 'Backspace', 'Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageDown']) {
        const events = seen.filter((e) => e.key === key);
        assert.ok(events.length > 0, `${key} was typed`);
        assert.ok(events.every((e) => e.prevented), `${key}: the browser's own action was suppressed`);
      }
      assert.equal(page.url(), shared.site.url);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    });
  } finally {
    headless.remove();
  }
});

test('Alt and Ctrl letters reach the program; keys it does not use stay the browser\'s', async () => {
  await withPage(async (page) => {
    await watchKeys(page);
    await page.keyboard.press('Space');
    await support.settled(page);
    for (const modifier of ['Alt', 'Control']) {
      await page.keyboard.down(modifier);
      await page.keyboard.press('KeyB');
      await page.keyboard.up(modifier);
      await support.settled(page);
    }
    await page.keyboard.press('CapsLock');
    await page.keyboard.press('F12');
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyR');
    await page.keyboard.up('Control');
    const seen = await page.evaluate(() => window.seenKeys);
    const prevented = Object.fromEntries(seen.map((e) => [e.key, e.prevented]));
    assert.equal(prevented.b, true, 'Alt-B and Ctrl-B go to the program');
    assert.equal(prevented.CapsLock, false);
    assert.equal(prevented.F12, false, 'F12 still opens the browser\'s tools');
    assert.equal(prevented.r, false, 'Ctrl-R still reloads');
  });
});

// The PCL print screen of the headless build as ink, 1 a dot.
function pclInk(bytes) {
  const head = Buffer.from('\x1bE\x1b*t100R\x1b*r1A', 'latin1');
  assert.ok(bytes.subarray(0, head.length).equals(head), 'a PCL print screen');
  const ink = new Uint8Array(640 * 480);
  let at = head.length;
  for (let y = 0; y < 480; ++y) {
    assert.equal(bytes.toString('latin1', at, at + 6), '\x1b*b80W');
    at += 6;
    for (let x = 0; x < 640; ++x) ink[y * 640 + x] = (bytes[at + (x >> 3)] >> (7 - (x & 7))) & 1;
    at += 80;
  }
  return ink;
}

test('both printouts go to the print dialog; LPT1 is always ready', async () => {
  const keys = '<Space> P 1 <shot confirm> P <shot printed> P 2 d P <shot after>';
  const headless = support.runHeadless(keys);
  try {
    const report = headless.file('lpt1.out');
    // The report comes first on LPT1, then the PCL print screen.
    const split = report.indexOf(Buffer.from('\x1bE', 'latin1'));
    const text = report.subarray(0, split).toString('latin1').replace(/\r\n/g, '\n');
    const ink = pclInk(report.subarray(split));
    await withPage(async (page) => {
      const shots = await support.typeScript(page, keys);
      for (const name of Object.keys(shots))
        support.assertSamePicture(shots[name], headless.shot(name), `shot ${name}`);
      await page.waitForFunction(() => fwPage.printed().length === 2);
      const printed = await page.evaluate(() => fwPage.printed());
      assert.equal(printed[0].sheets.join('\f'), text.replace(/\f$/, ''));
      // The print screen in its greys: dark where the printer's dots are.
      const picture = await page.evaluate(async (url) => {
        const image = new Image();
        image.src = url;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const c = canvas.getContext('2d');
        c.drawImage(image, 0, 0);
        const data = c.getImageData(0, 0, image.width, image.height).data;
        const dots = [];
        const greys = {};
        for (let i = 0; i < data.length; i += 4) {
          dots.push(data[i] < 128 ? 1 : 0);
          const grey = data[i] === data[i + 1] && data[i] === data[i + 2] ? data[i] : -1;
          greys[grey] = (greys[grey] || 0) + 1;
        }
        return {width: image.width, height: image.height, dots, greys};
      }, printed[1].image);
      assert.deepEqual([picture.width, picture.height], [640, 480]);
      let wrong = 0;
      for (let i = 0; i < ink.length; ++i) wrong += picture.dots[i] !== ink[i];
      assert.equal(wrong, 0, 'the printed picture is the print screen');
      // Black, dark grey, light grey (the vanes, a marker) and white paper.
      assert.deepEqual(Object.keys(picture.greys).map(Number).sort((a, b) => a - b), [0, 85, 170, 255]);
      assert.ok(ink.some((dot) => dot) && ink.some((dot) => !dot));
      // The program goes on.
      assert.equal(await support.ended(page), false);
      assert.deepEqual(page.errors, []);
    });
  } finally {
    headless.remove();
  }
});

test('a browser that cannot print leaves the program running', async () => {
  const keys = '<Space> P 1 P <shot printed> c <shot calc>';
  const headless = support.runHeadless(keys);
  try {
    await withPage(async (page) => {
      await page.evaluate(() => {
        const frameWindow = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, 'contentWindow').get;
        Object.defineProperty(HTMLIFrameElement.prototype, 'contentWindow', {
          get() {
            const w = frameWindow.call(this);
            if (w) w.print = () => { throw new Error('printing is switched off'); };
            return w;
          },
        });
      });
      const shots = await support.typeScript(page, keys);
      for (const name of Object.keys(shots))
        support.assertSamePicture(shots[name], headless.shot(name), `shot ${name}`);
      await page.waitForFunction(() => /cannot print/.test(document.getElementById('message').textContent));
      assert.equal(await support.ended(page), false);
    });
  } finally {
    headless.remove();
  }
});

test('clicks on the canvas reach the program as the headless build\'s <click> does', async () => {
  // The corners and the middle of the screen, and the menu bar's Help.
  const points = [[0, 0], [639, 479], [320, 240], [36, 474]];
  const clicks = points.map(([x, y]) => `<click ${x} ${y}>`).join(' ');
  const headless = support.runHeadless(`<Space> ${clicks} <shot clicked> <Esc> c <shot calc> x <shot back>`);
  try {
    await withPage(async (page) => {
      await support.typeScript(page, '<Space>');
      const box = await page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
      // The middle of each screen pixel, whatever the canvas's size.
      for (const [x, y] of points) {
        await page.mouse.click(box[0] + (x + 0.5) * box[2] / 640, box[1] + (y + 0.5) * box[3] / 480);
        await support.settled(page);
      }
      const shots = await support.typeScript(page, '<shot clicked> <Esc> c <shot calc> x <shot back>');
      for (const name of Object.keys(shots))
        support.assertSamePicture(shots[name], headless.shot(name), `shot ${name}`);
      assert.deepEqual(page.errors, []);
    });
  } finally {
    headless.remove();
  }
});

test('the bell is a short WebAudio beep, one for each the headless build rings', async () => {
  const keys = '<Space> z 9 <F9> c x';
  const headless = support.runHeadless(keys);
  try {
    const rings = (headless.out.match(/\x07/g) || []).length;
    assert.ok(rings >= 2, 'the keys ring the bell');
    await withPage(async (page) => {
      await page.evaluate(() => {
        window.beeps = [];
        const create = AudioContext.prototype.createOscillator;
        AudioContext.prototype.createOscillator = function () {
          const oscillator = create.call(this);
          const start = oscillator.start, stop = oscillator.stop;
          oscillator.start = function (...a) { window.beeps.push({start: this.context.currentTime}); return start.apply(this, a); };
          oscillator.stop = function (when) { window.beeps[window.beeps.length - 1].stop = when; return stop.call(this, when); };
          return oscillator;
        };
      });
      await support.typeScript(page, keys);
      const beeps = await page.evaluate(() => window.beeps);
      assert.equal(beeps.length, rings);
      for (const beep of beeps) assert.ok(beep.stop - beep.start > 0 && beep.stop - beep.start <= 0.25, 'short');
    });
  } finally {
    headless.remove();
  }
});

test('Full screen shows the screen alone, and the keys still reach the program', async () => {
  const keys = '<Space> h <shot help> <Esc> <shot main>';
  const headless = support.runHeadless(keys);
  try {
    await withPage(async (page) => {
      await page.click('#fullscreen');
      await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'stage');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
      const shots = await support.typeScript(page, keys);
      for (const name of Object.keys(shots))
        support.assertSamePicture(shots[name], headless.shot(name), `shot ${name}`);
    });
  } finally {
    headless.remove();
  }
});

test('Quit ends the program, the page says so, and Start again starts it anew', async () => {
  const headless = support.runHeadless('<shot title>');
  try {
    await withPage(async (page) => {
      await support.typeScript(page, '<Space> q <Esc>');
      assert.equal(await support.ended(page), true);
      const panel = await page.$eval('#ended', (e) => ({hidden: e.hidden, text: e.textContent}));
      assert.equal(panel.hidden, false);
      assert.match(panel.text, /has ended/);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'restart');
      await Promise.all([page.waitForNavigation(), page.click('#restart')]);
      await support.settled(page);
      support.assertSamePicture(await support.readCanvas(page), headless.shot('title'), 'title after Start again');
    });
  } finally {
    headless.remove();
  }
});

test('a fault shows its message on the page instead of a frozen canvas', async () => {
  await withPage(async (page) => {
    // A script of the page's own, so its errors are not hidden as another origin's.
    await page.addScriptTag({content: 'CanvasRenderingContext2D.prototype.putImageData = ' +
                                      'function () { throw new Error("the canvas went away"); };'});
    await page.keyboard.press('Space');
    await page.waitForSelector('#screen[data-ended]');
    const panel = await page.$eval('#ended', (e) => ({hidden: e.hidden, text: e.textContent}));
    assert.equal(panel.hidden, false);
    assert.match(panel.text, /fault/);
    assert.match(panel.text, /the canvas went away/);
  });
});

test('the canvas takes the largest whole multiple that fits, or shrinks with 4:3 kept', async () => {
  await withPage(async (page) => {
    for (const [width, height] of [[1400, 1100], [2000, 1100], [700, 600], [500, 500], [1000, 400]]) {
      await page.setViewport({width, height});
      // The resize is handled before the frame after next.
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const box = await page.$eval('#screen', (c) => {
        const r = c.getBoundingClientRect();
        const stage = document.getElementById('stage').getBoundingClientRect();
        return {w: r.width, h: r.height, left: r.left - stage.left, right: stage.right - r.right,
                top: r.top - stage.top, bottom: stage.bottom - r.bottom, stageW: stage.width, stageH: stage.height,
                rendering: getComputedStyle(c).imageRendering};
      });
      const fits = Math.min(box.stageW / 640, box.stageH / 480);
      const scale = fits >= 1 ? Math.floor(fits) : fits;
      assert.ok(Math.abs(box.w - 640 * scale) <= 1 && Math.abs(box.h - 480 * scale) <= 1,
                `viewport ${width}x${height}: ${box.w}x${box.h} in ${box.stageW}x${box.stageH}`);
      assert.ok(Math.abs(box.left - box.right) <= 1 && Math.abs(box.top - box.bottom) <= 1, 'centred');
      assert.ok(['pixelated', 'crisp-edges'].includes(box.rendering), box.rendering);
    }
  });
});
