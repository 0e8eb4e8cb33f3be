// Input on the page beyond plain keys: the browser keeps its shortcuts for
// every key the program does not use; letters outside ASCII go to the
// program as their code page 437 codes (the rest ring the bell); text pasted
// while a number or description field is open is typed into it, elsewhere
// ignored; the mouse wheel scrolls Help and the File list; and the bell's
// audio sleeps between beeps.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const support = require('./support');

const shared = support.sharedSiteAndBrowser();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function withPage(run, context) {
  const opened = await support.openPage(shared.chromium.browser, shared.site.url, context);
  try {
    await run(opened.page, opened.context);
  } finally {
    await opened.context.close();
  }
}

// [modifiers..., key] as puppeteer names them.
async function chord(page, keys) {
  for (const k of keys.slice(0, -1)) await page.keyboard.down(k);
  await page.keyboard.press(keys[keys.length - 1]);
  for (const k of keys.slice(0, -1).reverse()) await page.keyboard.up(k);
}

// A key a keyboard layout types that puppeteer's US one has not: the
// keydown and the character a browser gets for it.
async function layoutKey(page, character, code) {
  const session = await page.createCDPSession();
  await session.send('Input.dispatchKeyEvent', {type: 'keyDown', key: character, code, text: character,
                                               unmodifiedText: character});
  await session.send('Input.dispatchKeyEvent', {type: 'keyUp', key: character, code});
  await session.detach();
}

// Every keydown as the page's own later listeners see it, kept outside the
// page so that a browser action (a reload) loses none.
async function watchKeys(page) {
  const seen = [];
  await page.exposeFunction('fwSawKey', (key, prevented) => seen.push({key, prevented}));
  await page.evaluate(() => window.addEventListener('keydown', (e) => window.fwSawKey(e.key, e.defaultPrevented)));
  return seen;
}

async function countBeeps(page) {
  await page.evaluate(() => {
    window.beeps = 0;
    const create = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function () { ++window.beeps; return create.call(this); };
  });
}

// Keys the program uses, pressed in a description field (none of them ends
// it): the browser's action is cancelled and the field takes what it takes.
const PROGRAM_KEYS = [
  ['Tab'], ['Backspace'], ['Space'], ['ArrowUp'], ['ArrowDown'], ['ArrowLeft'], ['ArrowRight'], ['PageUp'],
  ['PageDown'], ['Home'], ['End'], ['F1'], ['F2'], ['F9'], ['KeyA'], ['Shift', 'KeyZ'], ['Digit7'], ['Period'],
  ['Minus'], ['Slash'], ['Quote'], ['Alt', 'KeyB'], ['Alt', 'KeyC'], ['Alt', 'KeyM'], ['Alt', 'KeyN'], ['Alt', 'KeyX'],
  ['Control', 'KeyB'], ['Control', 'KeyI'],
];
const PROGRAM_SCRIPT = '<Tab> <Bksp> <Space> <Up> <Down> <Left> <Right> <PgUp> <PgDn> <Home> <End> <F1> <F2> <F9> ' +
                       // Ctrl+B as its control character; Ctrl+I is Tab.
                       'a Z 7 . - / \' <Alt-B> <Alt-C> <Alt-M> <Alt-N> <Alt-X> \x02 <Tab>';
// Browser shortcuts the program has no use for: the browser keeps them and
// the program never hears of them.
const BROWSER_KEYS = [
  ['Control', 'KeyL'], ['Control', 'KeyF'], ['Control', 'KeyD'], ['F5'], ['F3'], ['F6'], ['F7'], ['F10'],
  ['Control', 'KeyH'], ['Control', 'KeyJ'], ['Control', 'KeyU'], ['Control', 'KeyK'], ['Control', 'KeyE'],
  ['Control', 'KeyO'], ['Control', 'KeyS'], ['Control', 'KeyA'], ['Control', 'KeyC'], ['Alt', 'KeyD'],
  ['Alt', 'KeyF'], ['Alt', 'KeyE'], ['Control', 'Shift', 'KeyB'],
];

test('the keys the program uses are cancelled, the browser\'s shortcuts are not', async () => {
  const keys = `<Space> f s x ${PROGRAM_SCRIPT} y <Enter> <Esc> <shot main>`;
  const headless = support.runHeadless(keys);
  try {
    await withPage(async (page) => {
      const seen = await watchKeys(page);
      await support.typeScript(page, '<Space> f s x');
      for (const k of PROGRAM_KEYS) {
        seen.length = 0;
        await chord(page, k);
        await support.settled(page);
        const down = seen.filter((e) => !['Shift', 'Alt', 'Control'].includes(e.key));
        assert.ok(down.length === 1 && down[0].prevented, `${k.join('+')} is the program's: ${JSON.stringify(seen)}`);
      }
      seen.length = 0;
      await support.typeScript(page, 'y <Enter> <Esc>');
      assert.deepEqual(seen, [{key: 'y', prevented: true}, {key: 'Enter', prevented: true},
                              {key: 'Escape', prevented: true}]);
      await countBeeps(page);
      const before = await support.readCanvas(page);
      for (const k of BROWSER_KEYS) {
        seen.length = 0;
        await chord(page, k);
        await sleep(20);
        const down = seen.filter((e) => !['Shift', 'Alt', 'Control'].includes(e.key));
        assert.ok(down.length === 1 && !down[0].prevented, `${k.join('+')} stays the browser's: ${JSON.stringify(seen)}`);
      }
      await support.settled(page);
      // The program heard none of them: no bell, the screen as it was.
      assert.equal(await page.evaluate(() => window.beeps), 0);
      support.assertSamePicture(await support.readCanvas(page), before, 'after the browser\'s keys');
      support.assertSamePicture(before, headless.shot('main'), 'the main screen');
      const stored = await support.storedFiles(page);
      assert.deepEqual(stored['SAVEFWS.DTA'], headless.file('SAVEFWS.DTA'), 'the description the keys typed');
    });
  } finally {
    headless.remove();
  }
});

test('letters outside ASCII are typed as their code page 437 codes; others ring the bell', async () => {
  await withPage(async (page) => {
    await countBeeps(page);
    await support.typeScript(page, '<Space> f s');
    for (const [c, code] of [['\u00dc', 'BracketLeft'], ['b', 'KeyB'], ['\u00e9', 'Digit2'], ['\u20ac', 'KeyE'],
                             ['\u00df', 'Minus'], ['\u2713', 'KeyQ'], ['\u00f1', 'Semicolon']]) {
      await layoutKey(page, c, code);
      await support.settled(page);
    }
    // The phone's keyboard and a paste type the same way.
    await page.evaluate(() => { fwInput.typeText('\u00c7\ud83c\udff9'); });
    await support.settled(page);
    assert.equal(await page.evaluate(() => window.beeps), 3, 'the euro sign, the tick and the bow and arrow ring');
    await support.typeScript(page, '<Enter>');
    const stored = await support.storedFiles(page);
    assert.deepEqual(support.descriptionsOf(stored['SAVEFWS.DTA']), ['\x9ab\x82\xe1\xa4\x80']);
    const headless = support.runHeadless('<Space> f <shot list>', {'SAVEFWS.DTA': stored['SAVEFWS.DTA']});
    try {
      const shots = await support.typeScript(page, '<Esc> f <shot list>');
      support.assertSamePicture(shots.list, headless.shot('list'), 'the list draws the code page\'s letters');
    } finally {
      headless.remove();
    }
  });
});

const PASTES = [
  {name: 'a number field takes the digits of a pasted number', open: '<Space> <Enter>', text: '1.250\r\n',
   typed: '1.250', then: '<Enter>'},
  {name: 'a description takes pasted text, line ends and untypable characters dropped', open: '<Space> f s',
   text: 'Fl\u00fcgel\r\nrot\t\u20ac\n', typed: 'Fl\x81gelrot', then: '<Enter>'},
  {name: 'pasted text goes nowhere while no field is open', open: '<Space>', text: 'cq', typed: '', then: ''},
];

for (const c of PASTES) {
  test(`paste: ${c.name}`, async () => {
    const keys = `${c.open} ${c.typed.replace(/\x81/g, '')} <shot pasted> ${c.then} <shot after>`;
    await withPage(async (page, context) => {
      await context.overridePermissions(shared.site.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      await support.typeScript(page, c.open);
      await countBeeps(page);
      await page.evaluate((text) => navigator.clipboard.writeText(text), c.text);
      await chord(page, ['Control', 'KeyV']);
      await sleep(50);
      await support.settled(page);
      assert.equal(await page.evaluate(() => window.beeps), 0, 'a paste rings no bell');
      const pasted = await support.readCanvas(page);
      const after = (await support.typeScript(page, `${c.then} <shot after>`)).after;
      if (c.typed.includes('\x81')) {
        // The key script has no ü: compare the stored description instead.
        const stored = await support.storedFiles(page);
        assert.deepEqual(support.descriptionsOf(stored['SAVEFWS.DTA']), [c.typed]);
        return;
      }
      const headless = support.runHeadless(keys);
      try {
        support.assertSamePicture(pasted, headless.shot('pasted'), 'as pasted');
        support.assertSamePicture(after, headless.shot('after'), 'after');
      } finally {
        headless.remove();
      }
    });
  });
}

// A turn of the wheel over the canvas: deltaY pixels at screen point [x, y].
async function wheel(page, [x, y], deltaY) {
  const box = await page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
  await page.mouse.move(box[0] + (x + 0.5) * box[2] / 640, box[1] + (y + 0.5) * box[3] / 480);
  await page.mouse.wheel({deltaY});
  await sleep(50);
  await support.settled(page);
}

function records(count) {
  let text = '';
  for (let k = 1; k <= count; ++k) text += support.libraryRecord(`arrow ${k}`);
  return text;
}

const WHEELS = [
  {name: 'scrolls Help as Up and Down do, three lines a notch', open: '<Space> h',
   turns: [[[320, 240], 100], [[320, 240], 200], [[320, 240], -100]],
   keys: '<Down> <Down> <Down> <shot 0> <Down> <Down> <Down> <Down> <Down> <Down> <shot 1> <Up> <Up> <Up> <shot 2>'},
  {name: 'scrolls the File list', open: '<Space> f', files: {'SAVEFWS.DTA': records(40)},
   turns: [[[300, 200], 300], [[300, 200], -100]],
   keys: '<Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <shot 0> <Up> <Up> <Up> <shot 1>'},
  {name: 'does nothing outside the list', open: '<Space> f',
   turns: [[[320, 470], 300], [[600, 50], 300]], keys: '<shot 0> <shot 1>'},
  {name: 'does nothing on the main screen', open: '<Space>', turns: [[[320, 240], 300], [[480, 375], -300]],
   keys: '<shot 0> <shot 1>'},
];

for (const c of WHEELS) {
  test(`the mouse wheel ${c.name}`, async () => {
    const headless = support.runHeadless(`${c.open} ${c.keys}`, c.files);
    try {
      await withPage(async (page) => {
        if (c.files) {
          const upload = await support.chooseFiles(page, '#load', c.files);
          await page.waitForFunction(() => /Library loaded/.test(document.getElementById('message').textContent));
          upload.done();
        }
        await support.typeScript(page, c.open);
        await countBeeps(page);
        for (const [index, [point, deltaY]] of c.turns.entries()) {
          await wheel(page, point, deltaY);
          support.assertSamePicture(await support.readCanvas(page), headless.shot(String(index)), `turn ${index + 1}`);
        }
        assert.equal(await page.evaluate(() => window.beeps), 0, 'no bell');
      });
    } finally {
      headless.remove();
    }
  });
}

test('the bell\'s audio sleeps between beeps', async () => {
  await withPage(async (page) => {
    await page.evaluate(() => {
      const Base = window.AudioContext;
      window.AudioContext = class extends Base {
        constructor(...args) { super(...args); window.fwAudio = this; }
      };
    });
    await support.typeScript(page, '<Space>');
    // Made at the first key, it does not run idle.
    await page.waitForFunction(() => window.fwAudio && window.fwAudio.state === 'suspended');
    await sleep(500);
    assert.equal(await page.evaluate(() => window.fwAudio.state), 'suspended');
    for (let i = 0; i < 2; ++i) {
      await page.evaluate(() => {
        window.fwStates = [];
        window.fwAudio.onstatechange = () => window.fwStates.push(window.fwAudio.state);
      });
      await support.typeScript(page, 'z');
      await page.waitForFunction(() => window.fwStates.includes('running') && window.fwAudio.state === 'suspended',
                                 {timeout: 5000});
    }
  });
});
