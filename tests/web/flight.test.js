// The bow card's flight pages on the page: in flight and the sight tape
// equal the headless build's shots of the same keys, page 3's printout goes
// to the print dialog as the bytes LPT1 gets, and the tape's picture goes
// there at its own size, its lines as far apart as the marks say; a slow
// arrow's page 3 and its printouts, in yards and metres, the same as the
// headless build's.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();

// Field n of a page typed, the marker back on the first field.
function typeInto(field, value) {
  const down = '<Down> '.repeat(field - 1), up = '<Up> '.repeat(field - 1);
  return `${down}E ${value} <Enter> ${up}`;
}

// A 382.6 gr arrow read at 277 ft/s 20 yd out and 255 ft/s at 40 yd, marks
// shot in at 20 and 60 yd; both pages shot, page 3 printed, the tape drawn.
const KEYS = '<Space> <Down> <Down> <Down> E 282.6 <Enter> b ' + typeInto(1, '100') + typeInto(6, '277') +
             '<PgDn> <PgDn> ' + typeInto(2, '20') + typeInto(3, '255') + typeInto(4, '40') + '<shot flight> ' +
             '<PgDn> ' + typeInto(2, '20') + typeInto(3, '10') + typeInto(4, '60') + typeInto(5, '29.15') +
             '<shot tape> <PgUp> P P <shot printed> <PgDn> T <shot pictured> <Esc> <shot main>';

// A later visit: the card's pages 3 and 4 as bow.cfg left them. The page
// brings the set-up in use back after a reload; the headless run types it.
const AFTER_RELOAD = '<Space> b <PgDn> <PgDn> <shot flight> <PgDn> <shot tape> <Esc>';
const AGAIN = '<Space> <Down> <Down> <Down> E 282.6 <Enter> b <PgDn> <PgDn> <shot flight> <PgDn> <shot tape> <Esc>';

// The rows of a picture's data URL with ink (dark) on column x, as runs'
// centres, between rows from and to.
async function inkRuns(page, url, x, from, to) {
  return page.evaluate(async ({url, x, from, to}) => {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const c = canvas.getContext('2d');
    c.drawImage(image, 0, 0);
    const column = c.getImageData(x, 0, 1, canvas.height).data;
    const runs = [];
    let start = -1;
    for (let y = from; y <= to; ++y) {
      const dark = y < to && column[y * 4] < 128;
      if (dark && start < 0) start = y;
      if (!dark && start >= 0) {
        runs.push((start + y - 1) / 2);
        start = -1;
      }
    }
    return {runs, width: image.naturalWidth, height: image.naturalHeight};
  }, {url, x, from, to});
}

test('the flight pages equal the headless shots, and the tape prints at its size', async () => {
  // The headless build prints the tape in a printer's language: it needs the type.
  const headless = support.runHeadless(KEYS, {'fws.cfg': 'graphics laserjet /r'});
  const again = support.runHeadless(AGAIN, {'bow.cfg': headless.file('bow.cfg')});
  try {
    // LPT1 got the text printout, then the tape in PCL (from ESC E on).
    const bytes = headless.file('lpt1.out').toString('latin1');
    const report = bytes.slice(0, bytes.indexOf('\x1bE')).replace(/\r\n/g, '\n');
    assert.ok(bytes.indexOf('\x1bE\x1b*t300R') > 0, 'the tape in PCL after the report');
    assert.match(report, /^FLETCHWISE PLUS bow card: in flight\n/);
    const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
    try {
      const shots = await support.typeScript(page, KEYS);
      for (const name of Object.keys(shots)) {
        support.assertSamePicture(shots[name], headless.shot(name), `shot ${name}`);
      }
      await page.waitForFunction(() => fwPage.printed().length === 2);
      const printed = await page.evaluate(() => fwPage.printed());
      assert.equal(printed[0].sheets.join('\f'), report);

      // The picture at 300 of its dots an inch, not fitted to the sheet.
      const picture = printed[1];
      const dpi = 300;
      const found = await inkRuns(page, picture.image, Math.round((0.25 + 0.68) * dpi), Math.round(0.6 * dpi),
                                  Math.round(1.7 * dpi));
      assert.equal(picture.width, `${found.width / dpi}in`);
      assert.equal(picture.height, `${found.height / dpi}in`);
      // Only the marks shot in reach across the strip, (29.15 - 10) / 25.4 in apart.
      assert.equal(found.runs.length, 2, JSON.stringify(found.runs));
      const apart = (found.runs[1] - found.runs[0]) / dpi;
      assert.ok(Math.abs(apart - (29.15 - 10) / 25.4) <= 1 / dpi, `${apart} in apart`);

      // The flight's values stay in the browser's folder, in bow.cfg.
      await page.reload();
      await support.settled(page);
      const kept = await support.typeScript(page, AFTER_RELOAD);
      support.assertSamePicture(kept.flight, again.shot('flight'), 'page 3 after a reload');
      support.assertSamePicture(kept.tape, again.shot('tape'), 'page 4 after a reload');
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  } finally {
    headless.remove();
    again.remove();
  }
});

// A slow arrow, 120 ft/s at the bow: page 3 in yards and in metres, each
// printed. The page shows and prints the figures of the shot aimed at each
// distance as the headless build does, every one slower than at the bow.
const SLOW = '<Space> b ' + typeInto(6, '120') + '<PgDn> <PgDn> <shot yards> P P E <shot metres> P P <Esc>';

test('a slow arrow\'s page 3 and its printouts equal the headless build\'s', async () => {
  const headless = support.runHeadless(SLOW);
  try {
    const reports = headless.file('lpt1.out').toString('latin1').replace(/\r\n/g, '\n')
                        .split(/(?=FLETCHWISE PLUS bow card: in flight\n)/);
    assert.equal(reports.length, 2);
    for (const report of reports) {
      // Every row of both tables below the bow's speed: 120 ft/s, 36.576 m/s.
      const rows = report.split('\n').filter((line) => /^ +\d+ (yd|m) /.test(line));
      assert.equal(rows.length, 20, report);
      rows.forEach((line, i) => {
        const speed = Number(line.trim().split(/ +/)[2]);
        assert.ok(speed > 0 && speed < (i < 10 ? 120 : 36.576), line);
      });
    }
    const {page, context} = await support.openPage(shared.chromium.browser, shared.site.url);
    try {
      const shots = await support.typeScript(page, SLOW);
      for (const name of ['yards', 'metres']) {
        support.assertSamePicture(shots[name], headless.shot(name), `shot ${name}`);
      }
      await page.waitForFunction(() => fwPage.printed().length === 2);
      const printed = await page.evaluate(() => fwPage.printed());
      assert.deepEqual(printed.map((p) => p.sheets.join('\f')), reports);
      assert.deepEqual(page.errors, []);
    } finally {
      await context.close();
    }
  } finally {
    headless.remove();
  }
});
