// The page's tests, in headless Chromium: the screens read back through window.warbalon with
// their colours, keys, clicks and taps, help from the embedded file, a calling run's sound
// against what it drew, the DOS Shell's error box, Quit and starting again, phones and the key
// bar within reach at every size, sizes and the PC's pixels on whole device pixels, focus,
// offline use and whole releases, the screen reader's words, timers that wake late, and loads
// that fail.
//
//   WARBALON_SITE=SITE_FOLDER node --test web/test/page_test.mjs
// (scripts/web test builds the site and runs them with the unit tests of the page's modules.)
import { test as nodeTest, after } from 'node:test';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {
  serve, launch, row, cell, waitForRow, screenHas, waitFor, cellCentre, screenText, pixels, PC,
} from './page.mjs';
import { writeWorker } from '../release.mjs';

const site = process.env.WARBALON_SITE || 'build-web/site';
const { server, url } = await serve(site);
const browser = await launch();

function check(ok, what) {
  if (!ok) throw new Error(what);
}

// WARBALON_PAGE_TEST=words runs only the tests whose names hold the words.
const only = process.env.WARBALON_PAGE_TEST || '';
let ran = 0;

function test(name, body, { context = false } = {}) {
  return nodeTest(name, { skip: !name.includes(only) }, async () => {
    ++ran;
    // A test of offline use or of the page's storage gets a profile of its own.
    const ctx = context ? await browser.createBrowserContext() : null;
    const page = await (ctx || browser).newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    try {
      await body(page);
      check(errors.length === 0, 'page errors: ' + errors.join('; '));
    } finally {
      await page.close();
      if (ctx) await ctx.close();
    }
  });
}

after(async () => {
  await browser.close();
  server.close();
  // A filter that matched no test ran nothing: that is no pass.
  if (ran === 0) throw new Error(`no test's name holds "${only}"`);
});

const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));

// The key bar's names for the keyboard's keys.
const BAR = { Escape: 'Esc', Enter: 'Enter', Tab: 'Tab', Space: 'Space', ' ': 'Space',
  ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right', Home: 'Home',
  End: 'End', PageUp: 'PgUp', PageDown: 'PgDn', F1: 'F1', F10: 'F10' };

// A tap on the key bar's button of that name.
async function tapKey(page, name) {
  const box = await page.evaluate((name) => {
    const b = [...document.querySelectorAll('#panel .keys button')].find((e) => e.getAttribute('aria-label') === name);
    if (!b || b.offsetParent === null) return null;
    // Brought into view in the panel as a finger would scroll it.
    const more = document.getElementById('more');
    if (more.contains(b)) {
      const r = b.getBoundingClientRect(), m = more.getBoundingClientRect();
      if (r.top < m.top || r.bottom > m.bottom) more.scrollTop += r.top - m.top - (m.height - r.height) / 2;
    }
    const r = b.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, name);
  check(box, 'no key ' + name + ' on the bar');
  await page.touchscreen.tap(box.x, box.y);
}

// A key from the keyboard, or on a touch page from the key bar. A lone Esc counts as the Esc
// key only after a short silence (otherwise it starts a sequence with what follows), as from a
// person's keyboard.
async function key(page, k) {
  if (page.byTouch) await tapKey(page, BAR[k] || k);
  else await page.keyboard.press(k);
  if (k === 'Escape') await pause(80);
}

async function type(page, text) {
  if (!page.byTouch) return page.keyboard.type(text);
  await tapKey(page, 'Digits');
  for (const d of text) await tapKey(page, d);
  await tapKey(page, 'Digits');
}

async function altT(page) {
  if (page.byTouch) return tapKey(page, 'Alt-T');
  await page.keyboard.down('Alt');
  await page.keyboard.press('t');
  await page.keyboard.up('Alt');
}

// A click on a cell, or on a touch page a tap.
async function clickCell(page, col, r) {
  const p = await cellCentre(page, col, r);
  if (page.byTouch) await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
}

// Records every oscillator the page starts and stops, on the audio clock.
function recordOscillators(page) {
  return page.evaluateOnNewDocument(() => {
    window.oscillators = [];
    const start = OscillatorNode.prototype.start, stop = OscillatorNode.prototype.stop;
    OscillatorNode.prototype.start = function (t) {
      window.oscillators.push({ type: this.type, hz: this.frequency.value, start: t, stop: null });
      this.record = window.oscillators[window.oscillators.length - 1];
      return start.call(this, t);
    };
    OscillatorNode.prototype.stop = function (t) {
      if (this.record) this.record.stop = t;
      return stop.call(this, t);
    };
  });
}

async function open(page) {
  await page.goto(url);
  check(await waitForRow(page, 6, 'Warbalon'), 'no title window');
}

async function toMenu(page) {
  await open(page);
  await key(page, 'Enter');
  check(await waitForRow(page, 5, 'Main Menu'), 'no main menu');
}

// Whichever annoyance the AnnoyWare box announced, dealt with until the menu is back.
async function getPastAnnoyance(page) {
  await key(page, 'Enter');
  const names = ['Annoying File List', 'Find the Magic Pope', 'Annoying Walrus', 'Annoying Poetry',
    'Shameless Plug', 'Super Long Delay', 'Annoying CPU Rest'];
  let which = null;
  await waitFor(page, async () => {
    for (const n of names) if (await screenHas(page, n)) { which = n; return true; }
    return false;
  }, 3000);
  if (which === 'Annoying File List') {
    await key(page, 'Enter');
    await waitFor(page, () => screenHas(page, '*.*'), 2000);
    await key(page, 'Escape');
  } else if (which === 'Find the Magic Pope') {
    await key(page, 'Escape');
    await waitFor(page, () => screenHas(page, ' Sorry '), 2000);
    await key(page, 'Enter');
  } else if (which === 'Super Long Delay') {
    await key(page, 'Enter');
    await waitFor(page, () => screenHas(page, 'Chicken Out'), 2000);
    await key(page, 'Tab');
    await key(page, 'Enter');
  } else if (which === 'Annoying CPU Rest') {
    await waitFor(page, async () => !(await screenHas(page, 'Annoying CPU Rest')), 20000);
  } else {
    await key(page, 'Enter');
  }
  await waitFor(page, async () => !(await screenHas(page, 'Annoy')) &&
    !(await screenHas(page, 'Super Long')) && !(await screenHas(page, ' Sorry ')), 3000);
}

// Enter on the highlighted menu line until done holds, getting past annoyances.
async function chooseLine(page, done) {
  for (let i = 0; i < 20; ++i) {
    await key(page, 'Enter');
    let annoyed = false;
    await waitFor(page, async () => (annoyed = await screenHas(page, 'AnnoyWare!!!')) || done(), 2000);
    if (annoyed) {
      await getPastAnnoyance(page);
      continue;
    }
    if (await done()) return true;
  }
  return false;
}

async function annoyOff(page, duration = '') {
  await key(page, 'Home');
  check(await chooseLine(page, async () => (await row(page, 3)).includes('Set Options')),
    'no options on a screen of\n' + (await screenText(page)));
  if (duration) await type(page, duration);
  await key(page, 'Tab');
  await key(page, 'ArrowDown');
  await key(page, 'Space');
  await key(page, 'F10');
  check(await waitFor(page, async () => !(await row(page, 3)).includes('Set Options')), 'options stayed');
}

// From the main menu: Annoy off and a call duration, the first name tagged, and the calling
// run started; returns the moment it was started.
async function startRun(page, duration) {
  await annoyOff(page, duration);
  await key(page, 'Home');
  await key(page, 'ArrowDown');
  check(await chooseLine(page, async () => (await row(page, 6)).includes('Select Birds/')), 'list');
  await key(page, 'Space');
  await key(page, 'F10');
  await waitFor(page, async () => !(await row(page, 6)).includes('Select Birds/'));
  await key(page, 'ArrowDown');
  const from = new Date();
  await key(page, 'Enter');
  check(await waitForRow(page, 7, 'Now Calling the'), 'no calling window');
  return from;
}

const LIGHT_GREY = '#aaaaaa';

test('the title window and the main menu, in the PC colours', async (page) => {
  await open(page);
  const title = await cell(page, 37, 6);
  check(title.ch === 'W' && title.fg === '#ffff55' && title.bg === '#000000', 'title ' + JSON.stringify(title));
  const desk = await cell(page, 1, 1);
  check(desk.ch === '░' && desk.fg === '#ff55ff' && desk.bg === '#0000aa', 'desktop ' + JSON.stringify(desk));
  check((await row(page, 25)).includes('Quillorax'), 'status bar');
  await key(page, 'Enter');
  check(await waitForRow(page, 5, 'Main Menu'), 'no menu');
  check((await cell(page, 8, 7)).bg === LIGHT_GREY, 'Configure Warbalon highlighted');
  check((await row(page, 25)).includes("Set Warbalon's Parameters"), 'its description');
});

// What the canvas shows, dot by dot, against the PC's palette as written here (not as the
// page or the helpers hold it): each cell's dots are its background and, where the glyph has
// any, its foreground, nothing else.
test('the canvas shows the PC palette itself', async (page) => {
  await page.setViewport({ width: 1440, height: 900 });
  const cases = [
    { col: 1, row: 1, fg: 0xff55ff, bg: 0x0000aa, what: 'the desktop: light magenta on blue' },
    { col: 2, row: 25, fg: 0xaa0000, bg: 0xaaaaaa, what: 'WARBALON: red on light grey' },
    { col: 37, row: 6, fg: 0xffff55, bg: 0x000000, what: 'the title: yellow on black' },
  ];
  const menu = [
    { col: 8, row: 7, fg: 0x000000, bg: 0xaaaaaa, what: 'the highlighted line: black on grey' },
    { col: 8, row: 9, fg: 0x5555ff, bg: 0x000000, what: 'a menu line: light blue on black' },
    { col: 5, row: 8, fg: 0x55ffff, bg: 0x000000, what: 'the menu frame: light cyan on black' },
  ];
  const look = async (c) => {
    const centre = await cellCentre(page, c.col, c.row);
    const { width, height } = await layout(page);
    const w = width / 80, h = height / 25;
    const shot = await pixels(page, { x: centre.x - w / 2 + 1, y: centre.y - h / 2 + 1, width: w - 2, height: h - 2 });
    const seen = new Set();
    for (let y = 0; y < shot.height; ++y) for (let x = 0; x < shot.width; ++x) seen.add(shot.at(x, y));
    check(seen.has(c.bg) && [...seen].every((v) => v === c.fg || v === c.bg),
      c.what + ': ' + [...seen].map((v) => v.toString(16).padStart(6, '0')).join(' '));
  };
  await open(page);
  for (const c of cases) await look(c);
  await key(page, 'Enter');
  check(await waitForRow(page, 5, 'Main Menu'), 'no menu');
  for (const c of menu) await look(c);
});

test('arrows, Home, End, Enter, Esc and Alt-T', async (page) => {
  await toMenu(page);
  await key(page, 'ArrowDown');
  check(await waitFor(page, async () => (await cell(page, 8, 9)).bg === LIGHT_GREY), 'Down');
  await key(page, 'End');
  check(await waitFor(page, async () => (await cell(page, 8, 15)).bg === LIGHT_GREY), 'End: Quit');
  await key(page, 'Escape');  // does nothing in the menu
  await key(page, 'Home');
  check(await waitFor(page, async () => (await cell(page, 8, 7)).bg === LIGHT_GREY), 'Home');
  await annoyOff(page);
  await key(page, 'Enter');
  check(await waitForRow(page, 3, 'Set Options'), 'options again');
  await page.keyboard.down('Alt');
  await key(page, 't');
  await page.keyboard.up('Alt');
  check(await waitFor(page, () => screenHas(page, 'QuilloraxTime')), 'Alt-T: the time box');
  await key(page, 'Escape');
  check(await waitFor(page, async () => !(await screenHas(page, 'QuilloraxTime'))), 'Esc closes it');
  await key(page, 'Escape');
  check(await waitFor(page, async () => !(await row(page, 3)).includes('Set Options')), 'Esc leaves');
});

test('a click on a menu line chooses it', async (page) => {
  await toMenu(page);
  await annoyOff(page);
  const p = await cellCentre(page, 10, 9);  // Select Bird(s)
  await page.mouse.click(p.x, p.y);
  check(await waitForRow(page, 6, 'Select Birds/'), 'the bird list did not open');
  const q = await cellCentre(page, 14, 7);  // a name: tagged by a click
  await page.mouse.click(q.x, q.y);
  check(await waitFor(page, async () => (await row(page, 7)).includes('√')), 'not tagged');
  await key(page, 'F10');
  check(await waitFor(page, async () => !(await row(page, 6)).includes('Select Birds/')), 'F10');
});

test('the mouse wheel scrolls the bird list', async (page) => {
  await toMenu(page);
  await annoyOff(page);
  await key(page, 'ArrowDown');
  check(await chooseLine(page, async () => (await row(page, 6)).includes('Select Birds/')), 'list');
  const p = await cellCentre(page, 20, 9);
  await page.mouse.move(p.x, p.y);
  await page.mouse.wheel({ deltaY: 120 });
  check(await waitFor(page, async () => (await cell(page, 14, 10)).bg !== (await cell(page, 14, 7)).bg),
    'the bar did not move down three names:\n' + (await screenText(page)));
});

test('help from the embedded help file', async (page) => {
  await toMenu(page);
  await key(page, 'F1');
  check(await waitForRow(page, 3, 'HELP FROM THE DEUS EX MACHINA'), 'no help dialog');
  check((await row(page, 8)).includes('Welcome'), 'no topics');
  await key(page, 'Enter');
  await key(page, 'Enter');
  check(await waitForRow(page, 10, 'Welcome'), 'no topic page');
  check((await row(page, 11)).includes('Warbalon is the Bird and Butterfly'), 'the page text');
  await key(page, 'Escape');
  await key(page, 'F10');
  check(await waitFor(page, async () => !(await row(page, 3)).includes('HELP FROM')), 'help stayed');
});

// What the run drew: the shared generator reseeded from the time of day, as the program does.
function drawn(hour, minute, second, hundredths, count) {
  let seed = (((second << 8) | hundredths) << 16 | ((hour << 8) | minute)) >>> 0;
  const below = (n) => {
    seed = (Math.imul(seed, 134775813) + 1) >>> 0;
    return (seed >>> 16) % n;
  };
  const tones = [];
  for (let i = 0; i < count; ++i) {
    const hz = below(1000);
    tones.push({ hz, ms: 800 + below(400) });
  }
  return tones;
}

test('a calling run sounds, tone for tone, what it drew, at the PC timer\'s frequencies', async (page) => {
  await recordOscillators(page);
  await toMenu(page);
  const from = await startRun(page, '5');
  check(await waitFor(page, async () => !(await row(page, 7)).includes('Now Calling'), 15000), 'run too long');
  const tones = await page.evaluate(() => window.oscillators);
  // Find the reseed among the hundredths around the start.
  let match = null;
  for (let ms = -2000; ms <= 2000 && !match; ms += 10) {
    const t = new Date(from.getTime() + ms);
    const want = drawn(t.getHours(), t.getMinutes(), t.getSeconds(), Math.floor(t.getMilliseconds() / 10), 5);
    const sounding = want.filter((w) => w.hz > 18);
    // Each at the PC timer's frequency for its drawn one.
    if (sounding.length === tones.length &&
        sounding.every((w, i) => Math.abs(1193182 / Math.floor(1193181 / w.hz) - tones[i].hz) < 0.01)) match = want;
  }
  check(match, 'the tones match no seed: ' + JSON.stringify(tones.map((t) => t.hz)));
  let at = null, k = 0;
  for (const w of match) {
    if (w.hz <= 18) {  // a silence of its length
      if (at !== null) at += w.ms / 1000;
      continue;
    }
    const t = tones[k++];
    check(t.type === 'square', 'type ' + t.type);
    if (at !== null) check(Math.abs(t.start - at) < 1e-6, 'not back to back: ' + (t.start - at));
    check(Math.abs(t.stop - t.start - w.ms / 1000) < 1e-6, 'length ' + (t.stop - t.start) + ' for ' + w.ms);
    at = t.stop;
  }
  check(await waitFor(page, () => page.evaluate(() => window.warbalon.audio.ctx.state === 'suspended'), 3000),
    'the audio is still running after the run');
});

test('the DOS Shell says there is no command interpreter', async (page) => {
  await toMenu(page);
  await annoyOff(page);
  await key(page, 'End');
  await key(page, 'ArrowUp');
  await key(page, 'Enter');
  check(await waitFor(page, () => screenHas(page, ' DOS Error ')), 'no error box');
  check(await screenHas(page, 'Error #2'), 'Error #2');
  check(await screenHas(page, 'COMMAND.COM must be present'), 'the hint');
  await key(page, 'Enter');
  check(await waitFor(page, async () => !(await screenHas(page, ' DOS Error '))), 'box stayed');
  check((await cell(page, 8, 13)).bg === LIGHT_GREY, 'DOS Shell still highlighted');
});

test('Quit shows the farewell and a way to start again', async (page) => {
  await toMenu(page);
  await key(page, 'End');
  check(await chooseLine(page, () => page.evaluate(() => window.warbalon.exitCode !== null)), 'no exit');
  check(await page.evaluate(() => window.warbalon.exitCode) === 0, 'exit code');
  check(await waitFor(page, () => screenHas(page, "Hey, thanks for using Quillorax's Warbalon")), 'farewell');
  check(await page.evaluate(() => document.getElementById('hint').textContent.includes('Start again')),
    'no start again link');
});

test('a storm of keys loses nothing and hangs nothing', async (page) => {
  await toMenu(page);
  await annoyOff(page);
  await key(page, 'Home');
  await key(page, 'ArrowDown');
  await key(page, 'Enter');
  check(await waitForRow(page, 6, 'Select Birds/'), 'list');
  // 18 names: 17 Downs and a Space tag the last; a storm of them at once.
  await page.evaluate(() => {
    const screen = document.getElementById('screen');
    const press = (key, code) => screen.dispatchEvent(new KeyboardEvent('keydown',
      { key, code, bubbles: true, cancelable: true }));
    for (let i = 0; i < 500; ++i) press('ArrowUp', 'ArrowUp');
    for (let i = 0; i < 17; ++i) press('ArrowDown', 'ArrowDown');
    press(' ', 'Space');
  });
  check(await waitFor(page, () => screenHas(page, '√'), 5000), 'the tag never came');
  await key(page, 'F10');
  check(await waitFor(page, async () => !(await row(page, 6)).includes('Select Birds/')), 'F10 after the storm');
});

test('a reload in the middle of a run starts clean', async (page) => {
  await toMenu(page);
  await startRun(page, '30');
  page.on('dialog', (d) => d.accept());  // leaving in the middle of a run asks first
  await page.reload();
  check(await waitForRow(page, 6, 'Warbalon'), 'no title window after the reload');
  check(!(await screenHas(page, 'Now Calling')), 'the old run shows');
});

test('without WebAudio the run is silent and keeps its time', async (page) => {
  await page.evaluateOnNewDocument(() => { delete window.AudioContext; delete window.webkitAudioContext; });
  await toMenu(page);
  await startRun(page, '5');
  const t0 = Date.now();
  check(await waitFor(page, async () => !(await row(page, 7)).includes('Now Calling'), 15000), 'never ended');
  const s = (Date.now() - t0) / 1000;
  check(s >= 3.5 && s <= 6.5, 'five tones of 0.8 to 1.2 s took ' + s + ' s');
});

// ---- Loads that fail, each told in plain words with a way to try again.

// The page's own timers shortened: its 20 s watch on a stalled download runs out at once.
function shortStallWatch(page) {
  return page.evaluateOnNewDocument(() => {
    const later = window.setTimeout;
    window.setTimeout = (f, ms, ...rest) => later(f, ms === 20000 ? 300 : ms, ...rest);
  });
}

async function failure(page) {
  let words = null;
  await waitFor(page, async () => (words = await page.evaluate(() => {
    const f = document.getElementById('failed');
    return f && { text: f.textContent, retry: !!f.querySelector('button'),
      focused: document.activeElement === f.querySelector('button') };
  })), 8000);
  return words;
}

const FAULTS = [
  { name: 'the loader cut off', file: /warbalon\.[0-9a-f]+\.js$/, answer: (r) => r.abort(),
    says: 'A part of Warbalon (the program\'s loader) could not be downloaded.' },
  { name: 'the program missing', file: /\.wasm$/, answer: (r) => r.respond({ status: 404, body: '' }),
    says: 'A part of Warbalon (the program) is missing on the server.' },
  { name: 'the server failing', file: /\.wasm$/, answer: (r) => r.respond({ status: 503, body: '' }),
    says: 'The server failed to send a part of Warbalon (the program).' },
  { name: 'the program cut short', file: /\.wasm$/,
    answer: (r) => r.respond({ status: 200, contentType: 'application/wasm', body: Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 9]) }),
    says: 'The program arrived damaged (cut short or changed on the way), so it cannot start.' },
  { name: 'a font of the wrong size', file: /\.font$/,
    answer: (r) => r.respond({ status: 200, contentType: 'application/octet-stream', body: Buffer.alloc(1000) }),
    says: 'The PC font arrived damaged: it is 1000 bytes long instead of 4096, so the screen cannot be drawn.' },
  { name: 'a download that never answers', file: /\.wasm$/, answer: () => {}, stall: true,
    says: 'Warbalon\'s download has stopped: nothing has arrived for 20 seconds.' },
];
for (const fault of FAULTS) {
  test(`a load that fails says what happened, with a way to try again: ${fault.name}`, async (page) => {
    if (fault.stall) await shortStallWatch(page);
    await page.setRequestInterception(true);
    let broken = true;
    page.on('request', (r) => (broken && fault.file.test(r.url()) ? fault.answer(r) : r.continue()));
    await page.goto(url);
    const f = await failure(page);
    check(f && f.text.includes(fault.says), 'the page says: ' + (f && f.text));
    check(!/error|undefined|\[object|failed to fetch/i.test(f.text), 'not plain words: ' + f.text);
    check(f.retry && f.focused, 'no Try again button in reach of the keys');
    // Once the fault is gone, Try again starts Warbalon.
    broken = false;
    await Promise.all([page.waitForNavigation(), page.click('#failed button')]);
    check(await waitForRow(page, 6, 'Warbalon'), 'Try again did not start it');
  }, { context: true });  // a first visit: nothing kept offline yet
}

// A download that stops part of the way: the progress line stops, and after a while the page
// says so rather than wait for ever.
test('a download that stalls half-way ends in a message, not a progress line for ever', async (page) => {
  await shortStallWatch(page);
  const wasm = fs.readdirSync(site).find((f) => f.endsWith('.wasm'));
  const stalled = http.createServer((req, res) => {
    const name = new URL(req.url, 'http://x').pathname.slice(1) || 'index.html';
    const file = path.join(site, name);
    if (!fs.existsSync(file)) return res.writeHead(404).end();
    const body = fs.readFileSync(file);
    const type = name.endsWith('.wasm') ? 'application/wasm' : name.endsWith('.js') ? 'text/javascript'
      : name.endsWith('.html') ? 'text/html' : 'application/octet-stream';
    res.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length, 'Cache-Control': 'no-store' });
    if (name === wasm) res.write(body.subarray(0, body.length >> 2));  // and nothing more
    else res.end(body);
  });
  await new Promise((ok) => stalled.listen(0, '127.0.0.1', ok));
  try {
    await page.goto(`http://127.0.0.1:${stalled.address().port}/`);
    const seen = new Set();
    const f = await waitFor(page, async () => {
      const p = await page.evaluate(() => document.getElementById('progress')?.textContent);
      if (p) seen.add(p);
      return page.evaluate(() => !!document.getElementById('failed'));
    }, 8000);
    check(f, 'no message for a stalled download');
    check([...seen].some((t) => /Loading Warbalon… [1-9]\d?%/.test(t)), 'no progress first: ' + [...seen].join(' | '));
    check((await failure(page)).text.includes('nothing has arrived for 20 seconds'), 'the message');
  } finally {
    stalled.closeAllConnections();
    stalled.close();
  }
}, { context: true });

// ---- The page for every visitor.

// The screen's box on the page, and whether all of it is in the window, clear of the key bar.
function layout(page) {
  return page.evaluate(() => {
    const s = window.warbalon.element.getBoundingClientRect();
    const bar = document.getElementById('keys');
    const k = bar.hidden ? null : bar.getBoundingClientRect();
    return {
      left: s.left, top: s.top, width: s.width, height: s.height,
      visible: s.left >= 0 && s.top >= 0 && s.right <= innerWidth + 0.01 && s.bottom <= innerHeight + 0.01,
      clearOfKeys: !k || k.top >= s.bottom - 0.01 || k.left >= s.right - 0.01,
      keysVisible: !!k && k.bottom <= innerHeight + 0.01,
      centred: (() => {
        const st = document.getElementById('stage').getBoundingClientRect();
        return Math.abs(s.left + s.width / 2 - (st.left + st.width / 2)) < 1 &&
          Math.abs(s.top + s.height / 2 - (st.top + st.height / 2)) < 1;
      })(),
    };
  });
}

const PHONES = [
  { name: '320 x 640', width: 320, height: 640 },
  { name: '390 x 844', width: 390, height: 844 },
  { name: '844 x 390 (on its side)', width: 844, height: 390 },
];
for (const phone of PHONES) {
  test(`a phone of ${phone.name}: the whole screen and the key bar, a tap on a menu line`, async (page) => {
    await page.setViewport({ width: phone.width, height: phone.height, deviceScaleFactor: 3,
      isMobile: true, hasTouch: true });
    page.byTouch = true;
    await toMenu(page);
    const l = await layout(page);
    check(l.visible && l.clearOfKeys && l.keysVisible, 'layout ' + JSON.stringify(l));
    check(l.width >= phone.width * 0.6 || l.width >= phone.width - 1, 'the screen is small: ' + l.width);
    check(Math.abs(l.width / l.height - 4 / 3) < 0.02, 'not 4:3: ' + l.width + ' x ' + l.height);
    const names = await page.evaluate(() => [...document.querySelectorAll('#panel .keys button')]
      .map((b) => b.getAttribute('aria-label')));
    for (const n of ['Esc', 'Enter', 'Tab', 'Shift-Tab', 'Space', 'Up', 'Down', 'Left', 'Right',
      'Home', 'End', 'PgUp', 'PgDn', 'Ctrl-PgUp', 'Ctrl-PgDn', 'F1', 'F10', 'Alt-T', 'Alt-U',
      'Ctrl-F5', 'Backspace', 'Delete', 'Digits', '0', '9'])
      check(names.includes(n), 'no key named ' + n);
    await clickCell(page, 8, 15);  // Quit, highlighted by a tap (and chosen, or annoyed)
    check(await waitFor(page, async () => (await cell(page, 8, 15)).bg === LIGHT_GREY ||
      (await screenHas(page, 'AnnoyWare')) || (await page.evaluate(() => window.warbalon.exitCode !== null))),
    'the tap did not reach the menu');
  });
}

// Every key and button of the panel in reach of a finger at the size: brought into view by
// scrolling the panel as a finger would, the point at its middle is the button itself, inside
// the window and clear of the screen, at least 44 x 44; the keys a dialog always needs are in
// view without any scrolling. Returns what is wrong.
function outOfReach(page) {
  return page.evaluate(() => {
    const wrong = [];
    const screenBox = window.warbalon.element.getBoundingClientRect();
    const more = document.getElementById('more');
    const name = (b) => b.getAttribute('aria-label') || b.textContent.trim();
    const look = (b, how) => {
      const r = b.getBoundingClientRect();
      const x = r.left + r.width / 2, y = r.top + r.height / 2;
      const hit = document.elementFromPoint(x, y);
      if (!(hit === b || b.contains(hit))) wrong.push(`${name(b)} ${how}: covered or out of view`);
      if (r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5)
        wrong.push(`${name(b)} ${how}: past the window`);
      if (r.left < screenBox.right && r.right > screenBox.left && r.top < screenBox.bottom && r.bottom > screenBox.top)
        wrong.push(`${name(b)}: over the screen`);
      if (r.width < 44 - 0.01 || r.height < 44 - 0.01) wrong.push(`${name(b)}: ${r.width} x ${r.height}`);
    };
    more.scrollTop = 1e6;  // wherever the panel was scrolled to
    for (const b of document.querySelectorAll('#keys button')) look(b, 'always');
    for (const b of document.querySelectorAll('#panel button')) {
      if (b.offsetParent === null) continue;
      if (more.contains(b)) {
        const r = b.getBoundingClientRect(), m = more.getBoundingClientRect();
        more.scrollTop += r.top - m.top - (m.height - r.height) / 2;
      }
      look(b, 'scrolled to');
    }
    for (const e of [document.scrollingElement, document.body])
      if (e.scrollTop || e.scrollLeft) wrong.push('the page itself scrolled');
    more.scrollTop = 0;
    return wrong;
  });
}

const REACH = [[320, 320], [568, 320], [640, 360], [667, 375], [740, 360], [800, 360], [844, 390],
  [320, 568], [360, 740], [390, 844], [768, 1024], [1024, 768], [1280, 800]];
test('every key and button in reach at every size, phones on their side too, digits open or not', async (page) => {
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await open(page);
  const digits = () => page.evaluate(() => [...document.querySelectorAll('#pad button')]
    .find((b) => b.getAttribute('aria-label') === 'Digits').click());
  const wrong = [];
  for (const open of [false, true]) {
    if (open) await digits();
    for (const [width, height] of REACH) {
      await page.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      await pause(50);
      for (const w of await outOfReach(page)) wrong.push(`${width} x ${height}${open ? ', digits open' : ''}: ${w}`);
    }
  }
  check(wrong.length === 0, wrong.join('\n'));
});

test('upright: the screen across the whole width at the top, the keys in the height below, a cross of arrows', async (page) => {
  for (const [width, height] of [[320, 568], [360, 740], [390, 844]]) {
    await page.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await open(page);
    const l = await page.evaluate(() => {
      const plain = (r) => ({ left: r.left, top: r.top, width: r.width, height: r.height, bottom: r.bottom });
      const box = (id) => plain(document.getElementById(id).getBoundingClientRect());
      const key = (n) => plain([...document.querySelectorAll('#panel .keys button')]
        .find((b) => b.getAttribute('aria-label') === n).getBoundingClientRect());
      const keys = [...document.querySelectorAll('#panel .keys button')].filter((b) => b.offsetParent)
        .map((b) => b.getBoundingClientRect());
      return { screen: box('pc'), lowest: Math.max(...keys.map((k) => k.bottom)), bar: box('bar'),
        up: key('Up'), down: key('Down'), left: key('Left'), right: key('Right') };
    });
    const at = `${width} x ${height}: `;
    check(l.screen.left === 0 && l.screen.top === 0 && Math.abs(l.screen.width - width) < 1,
      at + 'the screen is ' + JSON.stringify(l.screen));
    // The keys fill the room between the screen and the page's buttons, with no band of black.
    check(l.bar.top - l.lowest < 60, at + `${l.bar.top - l.lowest} px of nothing above the bar`);
    const mid = (r) => ({ x: r.left + r.width / 2, y: r.top + r.height / 2 });
    const [u, d, le, ri] = [l.up, l.down, l.left, l.right].map(mid);
    check(Math.abs(u.x - d.x) < 1 && u.y < le.y && Math.abs(le.y - ri.y) < 1 && le.y < d.y &&
      le.x < u.x && u.x < ri.x, at + 'the arrows are no cross');
  }
});

test('the keys go back to the screen after each of the page\'s buttons', async (page) => {
  await page.setViewport({ width: 1280, height: 800 });
  await toMenu(page);
  for (const id of ['showkeys', 'square', 'full', 'showkeys', 'square']) {
    const before = await page.evaluate(() => document.getElementById('square').getAttribute('aria-pressed'));
    await page.click('#' + id);
    await pause(100);
    check(await page.evaluate(() => document.activeElement.id) === 'screen', id + ' kept the keys');
    // A Space now is Warbalon's, not a second press of the button.
    await page.keyboard.press('Space');
    await pause(50);
    if (id === 'square') {
      check(await page.evaluate(() => document.getElementById('square').getAttribute('aria-pressed')) !== before,
        'Space pressed Square pixels again');
    }
  }
  await page.keyboard.press('ArrowDown');
  check(await waitFor(page, async () => (await cell(page, 8, 9)).bg === LIGHT_GREY), 'Down did not reach the menu');
  if (await page.evaluate(() => !!document.fullscreenElement)) await page.evaluate(() => document.exitFullscreen());
}, { context: true });  // Square pixels is kept for the next visit

test('the title window\'s hint says how to go on, and goes with it', async (page) => {
  await open(page);
  const hint = () => page.evaluate(() => document.getElementById('hint').textContent);
  check((await hint()).includes('To go on: Enter or Esc'), 'the hint: ' + (await hint()));
  await key(page, 'Enter');
  check(await waitForRow(page, 5, 'Main Menu'), 'no main menu');
  check(await waitFor(page, async () => (await hint()).includes('F1 help')), 'the hint stayed: ' + (await hint()));
});

// The canvas on whole device pixels: its corners on device pixels, so that every pixel it
// covers is a PC colour, never a blend at an edge; below one device pixel a dot, smoothed.
const CRISP = [[360, 740, 3], [390, 844, 3], [844, 390, 3], [1111, 777, 1], [412, 915, 2.625]];
for (const [width, height, dpr] of CRISP) {
  test(`crisp at ${width} x ${height} at ${dpr}x: the canvas on whole device pixels, only PC colours`, async (page) => {
    await page.setViewport({ width, height, deviceScaleFactor: dpr, isMobile: dpr > 1, hasTouch: dpr > 1 });
    await toMenu(page);
    const r = await page.evaluate(() => {
      const b = window.warbalon.element.getBoundingClientRect();
      return { left: b.left, top: b.top, width: b.width, height: b.height,
        smooth: getComputedStyle(window.warbalon.element).imageRendering === 'auto' };
    });
    for (const v of ['left', 'top', 'width', 'height'])
      check(Math.abs(r[v] * dpr - Math.round(r[v] * dpr)) < 0.02, `${v} at ${r[v] * dpr} device pixels`);
    check(!r.smooth, 'smoothed though every dot has a device pixel');
    const shot = await pixels(page, { x: r.left, y: r.top, width: r.width, height: r.height });
    const pc = new Set(PC.map((c) => parseInt(c.slice(1), 16)));
    let blends = 0;
    for (const [x0, y0, dx, dy, n] of [[0, 0, 1, 0, shot.width], [0, shot.height - 1, 1, 0, shot.width],
      [0, 0, 0, 1, shot.height], [shot.width - 1, 0, 0, 1, shot.height]])
      for (let i = 0; i < n; ++i) if (!pc.has(shot.at(x0 + dx * i, y0 + dy * i))) ++blends;
    check(blends === 0, blends + ' pixels of the edges are blends');
  });
}

test('below a device pixel a dot the screen is smoothed, not robbed of dot columns', async (page) => {
  await page.setViewport({ width: 320, height: 568, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await open(page);
  check(await page.evaluate(() => getComputedStyle(window.warbalon.element).imageRendering) === 'auto',
    'picked dots at 320 device pixels for 720 dots');
});

test('a tour by taps and the key bar alone: help, the time box, a run, Quit, start again', async (page) => {
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  page.byTouch = true;
  await toMenu(page);
  await key(page, 'F1');
  check(await waitForRow(page, 3, 'HELP FROM THE DEUS EX MACHINA'), 'F1: no help');
  await key(page, 'Enter');
  await key(page, 'Enter');
  check(await waitForRow(page, 10, 'Welcome'), 'no topic page');
  await key(page, 'Escape');
  await key(page, 'F10');
  check(await waitFor(page, async () => !(await row(page, 3)).includes('HELP FROM')), 'help stayed');
  await annoyOff(page, '5');
  await key(page, 'Home');
  await key(page, 'Enter');
  check(await waitForRow(page, 3, 'Set Options'), 'no options');
  await altT(page);
  check(await waitFor(page, () => screenHas(page, 'QuilloraxTime')), 'Alt-T: no time box');
  await key(page, 'Enter');
  await key(page, 'Escape');
  check(await waitFor(page, async () => !(await row(page, 3)).includes('Set Options')), 'options stayed');
  // A name tagged by a tap, the run started from the bar.
  await key(page, 'ArrowDown');
  check(await chooseLine(page, async () => (await row(page, 6)).includes('Select Birds/')), 'no list');
  await clickCell(page, 14, 7);
  check(await waitFor(page, () => screenHas(page, '√')), 'the tap did not tag');
  await key(page, 'F10');
  await key(page, 'ArrowDown');
  await key(page, 'Enter');
  check(await waitForRow(page, 7, 'Now Calling the'), 'no calling window');
  check(await waitFor(page, async () => !(await row(page, 7)).includes('Now Calling'), 15000), 'run never ended');
  await key(page, 'End');
  check(await chooseLine(page, () => page.evaluate(() => window.warbalon.exitCode !== null)), 'no exit');
  const again = await page.evaluate(() => {
    const b = document.getElementById('restart');
    const r = b.getBoundingClientRect();
    return b.hidden ? null : { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  check(again, 'no Start again button');
  await Promise.all([page.waitForNavigation(), page.touchscreen.tap(again.x, again.y)]);
  check(await waitForRow(page, 6, 'Warbalon'), 'not started again');
});

test('a drag by a finger moves a window by its top border', async (page) => {
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  page.byTouch = true;
  await toMenu(page);
  await annoyOff(page);
  await key(page, 'ArrowDown');
  check(await chooseLine(page, async () => (await row(page, 6)).includes('Select Birds/')), 'no list');
  const from = await cellCentre(page, 30, 6), to = await cellCentre(page, 30, 10);
  const session = await page.createCDPSession();
  const touch = (type, p) => session.send('Input.dispatchTouchEvent',
    { type, touchPoints: p ? [{ x: p.x, y: p.y }] : [] });
  await touch('touchStart', from);
  for (let i = 1; i <= 8; ++i) await touch('touchMove', { x: from.x, y: from.y + (to.y - from.y) * i / 8 });
  await touch('touchEnd');
  check(await waitForRow(page, 10, 'Select Birds/'), 'the list did not follow the finger:\n' + (await screenText(page)));
  // And a scroll bar: the help topics' thumb dragged to the bottom of its track.
  await key(page, 'F10');
  await key(page, 'F1');
  check(await waitForRow(page, 3, 'HELP FROM THE DEUS EX MACHINA'), 'no help:\n' + (await screenText(page)));
  const rows = await page.evaluate(() => window.warbalon.rows());
  const up = rows.findIndex((r, i) => i > 2 && r.includes('▲')), down = rows.findIndex((r, i) => i > up && r.includes('▼'));
  const col = rows[up].indexOf('▲') + 1;
  const thumb = rows.findIndex((r, i) => i > up && i < down && r[col - 1] === '■');
  check(up > 0 && down > up && thumb > up, 'no scroll bar:\n' + rows.join('\n'));
  const heard = () => page.evaluate(() => document.getElementById('said').textContent);
  const before = await heard();
  const t0 = await cellCentre(page, col, thumb + 1), t1 = await cellCentre(page, col, down);
  await touch('touchStart', t0);
  for (let i = 1; i <= 8; ++i) await touch('touchMove', { x: t0.x, y: t0.y + (t1.y - t0.y) * i / 8 });
  await touch('touchEnd');
  check(await waitFor(page, async () => (await heard()) !== before), 'the topics did not scroll: ' + before);
});

test('after a resize the screen fits as on a fresh load, centred, never clipped', async (page) => {
  await page.setViewport({ width: 360, height: 300 });
  await open(page);
  const small = await layout(page);
  check(small.visible && small.centred, 'small ' + JSON.stringify(small));
  await page.setViewport({ width: 1280, height: 900 });
  await pause(200);
  const resized = await layout(page);
  const fresh = await browser.newPage();
  await fresh.setViewport({ width: 1280, height: 900 });
  await fresh.goto(url);
  await waitForRow(fresh, 6, 'Warbalon');
  const loaded = await layout(fresh);
  await fresh.close();
  check(JSON.stringify(resized) === JSON.stringify(loaded),
    'resized ' + JSON.stringify(resized) + ' fresh ' + JSON.stringify(loaded));
  check(Math.abs(loaded.width / loaded.height - 4 / 3) < 0.01, '4:3 by default');
});

test('square pixels on demand, and kept for the next visit', async (page) => {
  await page.setViewport({ width: 1280, height: 900 });
  await open(page);
  await page.click('#square');
  await pause(100);
  const l = await layout(page);
  check(Math.abs(l.width / l.height - 720 / 400) < 0.01, 'not 9:5: ' + l.width + ' x ' + l.height);
  await page.reload();
  await waitForRow(page, 6, 'Warbalon');
  check(await page.evaluate(() => document.getElementById('square').getAttribute('aria-pressed')) === 'true',
    'not kept');
}, { context: true });

// The PC's dots: a box line without gaps, a light shade of exactly two colours.
for (const [width, height] of [[1000, 640], [1111, 777], [1600, 1000]]) {
  test(`the PC's dots at ${width} x ${height}: lines meet, shades are two colours`, async (page) => {
    await page.setViewport({ width, height });
    await toMenu(page);
    // Row 8 of the menu: ├──────────────────────┤ from column 5 to 28, cyan on black.
    const a = await cellCentre(page, 6, 8), b = await cellCentre(page, 27, 8);
    const cellH = (await layout(page)).height / 25, cellW = (await layout(page)).width / 80;
    const clip = { x: a.x - cellW / 2, y: a.y - cellH / 2, width: b.x - a.x + cellW, height: cellH };
    const shot = await pixels(page, clip);
    let whole = false;
    for (let y = 0; y < shot.height && !whole; ++y) {
      let all = true;
      for (let x = 0; x < shot.width && all; ++x) all = shot.at(x, y) === 0x55ffff;
      whole = all;
    }
    check(whole, 'no unbroken line across the separator');
    const c = await cellCentre(page, 60, 20);
    const shade = await pixels(page, { x: c.x - cellW / 2 + 1, y: c.y - cellH / 2 + 1, width: cellW - 2, height: cellH - 2 });
    const seen = new Set();
    for (let y = 0; y < shade.height; ++y) for (let x = 0; x < shade.width; ++x) seen.add(shade.at(x, y));
    check(seen.size === 2 && seen.has(0x0000aa) && seen.has(0xff55ff),
      'shade colours: ' + [...seen].map((v) => v.toString(16)).join(' '));
  });
}

test('Option-T on a Mac opens the time box', async (page) => {
  await toMenu(page);
  await annoyOff(page);
  await key(page, 'Enter');
  check(await waitForRow(page, 3, 'Set Options'), 'no options');
  // A Mac's Option-T types a dagger; the key's code is still T.
  await page.evaluate(() => document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown',
    { key: '†', code: 'KeyT', altKey: true, bubbles: true, cancelable: true })));
  check(await waitFor(page, () => screenHas(page, 'QuilloraxTime')), 'no time box');
});

test('Alt letters by the layout: Alt-T on Dvorak opens the time box', async (page) => {
  await toMenu(page);
  await annoyOff(page);
  await key(page, 'Enter');
  check(await waitForRow(page, 3, 'Set Options'), 'no options');
  // Dvorak types t with the key in QWERTY's K place.
  await page.evaluate(() => document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown',
    { key: 't', code: 'KeyK', altKey: true, bubbles: true, cancelable: true })));
  check(await waitFor(page, () => screenHas(page, 'QuilloraxTime')), 'no time box');
});

test('a click in the margin gives the keys back to Warbalon', async (page) => {
  await page.setViewport({ width: 1400, height: 700 });
  await toMenu(page);
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('ArrowDown');
  await pause(100);
  check((await cell(page, 8, 7)).bg === LIGHT_GREY, 'a key reached the screen without focus');
  const l = await layout(page);
  await page.mouse.click(l.left / 2, l.top + 100);  // the black margin left of the screen
  await page.keyboard.press('ArrowDown');
  check(await waitFor(page, async () => (await cell(page, 8, 9)).bg === LIGHT_GREY), 'the key after the click was lost');
});

test('after Quit Enter starts it again, and Tab leaves the screen', async (page) => {
  await toMenu(page);
  await key(page, 'End');
  check(await chooseLine(page, () => page.evaluate(() => window.warbalon.exitCode !== null)), 'no exit');
  await page.keyboard.press('Tab');
  check(await page.evaluate(() => document.activeElement.id !== 'screen'), 'Tab stayed on the screen');
  await page.focus('#screen');
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
  check(await waitForRow(page, 6, 'Warbalon'), 'not started again');
});

test('a screen reader hears the menu line and a dialog\'s title; the screen is hidden from it', async (page) => {
  await toMenu(page);
  const said = () => page.evaluate(() => document.getElementById('said').textContent);
  check(await page.evaluate(() => document.getElementById('said').getAttribute('aria-live')) === 'polite', 'no live region');
  check(await page.evaluate(() => window.warbalon.element.getAttribute('aria-hidden')) === 'true', 'the screen is read');
  await key(page, 'ArrowDown');
  check(await waitFor(page, async () => (await said()).includes('Select Bird(s)')), 'heard: ' + (await said()));
  check((await said()).includes('Select Birds to call.'), 'no description: ' + (await said()));
  await key(page, 'F1');
  check(await waitFor(page, async () => (await said()).includes('HELP FROM THE DEUS EX MACHINA')), 'heard: ' + (await said()));
});

// Every kind of window is heard: what the live region said, in order, from the toolkit's own
// texts (never the check mark or the screen's cells read back).
test('a screen reader hears every window: its title, texts, focus and buttons', async (page) => {
  const heard = () => page.evaluate(() => window.warbalon.announcements());
  let seen = 0;
  // Waits until the words since the last step hold each of the texts; returns them.
  async function hears(...texts) {
    let words = [];
    const ok = await waitFor(page, async () => {
      words = (await heard()).slice(seen);
      return texts.every((t) => words.some((w) => w.includes(t)));
    });
    check(ok, 'heard ' + JSON.stringify(words) + ', not all of ' + JSON.stringify(texts));
    seen += words.length;
    return words.join(' | ');
  }
  await open(page);
  await hears('Warbalon', 'The Bird and Butterfly Caller', 'Press Enter to begin');
  await key(page, 'Enter');
  await hears('Configure Warbalon', "Set Warbalon's Parameters");
  await key(page, 'ArrowDown');
  await hears('Select Bird(s)', 'Select Birds to call.');
  // The options: the title, then the focused field with its label and value. A message box:
  // its title, every line, its button.
  await key(page, 'Home');
  check(await chooseLine(page, async () => (await row(page, 3)).includes('Set Options')), 'no options');
  await hears('Set Options', 'Call Duration: 15');
  await type(page, '3');
  await key(page, 'Tab');
  await hears('Invalid Input!', 'The number you entered is out of range.', '5 - 30', 'OK button');
  await key(page, 'Enter');
  await key(page, 'Escape');
  // Back in the menu once the window closes.
  await hears('Configure Warbalon');
  // The option groups and the buttons.
  check(await chooseLine(page, async () => (await row(page, 3)).includes('Set Options')), 'no options');
  await hears('Set Options', 'Call Duration: 15');
  await key(page, 'Tab');
  await hears('Annoy!: On, 1 of 2');
  await key(page, 'ArrowDown');
  await hears('Annoy!: Off, not chosen, 2 of 2');
  await key(page, 'Space');
  await hears('Annoy!: Off, 2 of 2');
  await key(page, 'Tab');
  await key(page, 'Tab');
  await hears('OK button');
  await key(page, 'Enter');
  await hears('Configure Warbalon');
  // A pick list: the entry, and a tagged one in words.
  await key(page, 'ArrowDown');
  await key(page, 'Enter');
  await hears('Select Birds/Butterflies', 'Bluejay');
  await key(page, 'Space');
  await key(page, 'ArrowUp');
  const list = await hears('Bluejay, tagged');
  check(!list.includes('\u221a'), 'the check mark was read: ' + list);
  await key(page, 'F10');
  await hears('Select Bird(s)');
  // The help dialog, a topic's page, and the next page of it.
  await key(page, 'F1');
  await hears('HELP FROM THE DEUS EX MACHINA', 'Welcome');
  await key(page, 'Enter');
  await key(page, 'Enter');
  await hears('Welcome', 'Warbalon is the Bird and Butterfly', 'Caller. Tag the birds');
  await key(page, 'PageDown');
  await hears('Move with Up and Down, choose with');
  await key(page, 'Escape');
  await key(page, 'F10');
  await hears('Select Bird(s)');
  // The DOS Shell's error box.
  await key(page, 'End');
  await key(page, 'ArrowUp');
  await key(page, 'Enter');
  await hears('DOS Error', 'DOS Reported an Error.', 'Error #2', 'COMMAND.COM must be present', 'OK button');
  await key(page, 'Enter');
  await hears('DOS Shell');
  // A calling run: its progress, the warning, the pause between names.
  await key(page, 'Home');
  await key(page, 'ArrowDown');
  await key(page, 'Enter');
  await hears('Bluejay, tagged');
  await key(page, 'ArrowDown');
  await key(page, 'Space');
  await key(page, 'F10');
  await hears('Select Bird(s)');
  await key(page, 'ArrowDown');
  await key(page, 'Enter');
  await hears('Warbalon!', 'Now Calling the Bluejay, 1 out of 2', 'WARNING!!!!');
  check(await waitFor(page, async () => (await heard()).includes('...please wait...'), 25000), 'no pause heard');
});

// The screen never keeps the keyboard: F6 goes to the page's buttons, Shift-F6 to the last.
test('F6 takes the keyboard from the screen to the page\'s buttons', async (page) => {
  await toMenu(page);
  // The program's focus reaches the page too: the highlighted line's first letter.
  const at = await page.evaluate(() => window.warbalon.cursor());
  check(at.col === 8 && at.row === 7, 'the focus at ' + JSON.stringify(at));
  await page.keyboard.press('F6');
  check(await page.evaluate(() => document.activeElement.id) === 'full', 'F6 went to ' +
    (await page.evaluate(() => document.activeElement.id || document.activeElement.tagName)));
  await page.evaluate(() => document.getElementById('screen').focus());
  await page.keyboard.down('Shift');
  await page.keyboard.press('F6');
  await page.keyboard.up('Shift');
  check(await page.evaluate(() => document.activeElement.id) === 'square', 'Shift-F6: the last button');
  check(await page.evaluate(() => [...document.querySelectorAll('button')]
    .every((b) => (b.getAttribute('aria-label') || b.textContent).trim())), 'a button without a name');
  check(await page.evaluate(() => document.getElementById('hint').textContent.includes('F6')), 'the hint');
  check((await row(page, 5)).includes('Main Menu'), 'F6 reached the program');
});

test('leaving in a dialog asks first; leaving from the menu does not', async (page) => {
  await toMenu(page);
  let asked = 0;
  page.on('dialog', async (d) => {
    if (d.type() === 'beforeunload') ++asked;
    await d.accept();
  });
  await page.reload();
  check(await waitForRow(page, 6, 'Warbalon'), 'no reload');
  check(asked === 0, 'asked at the title window');
  await key(page, 'Enter');
  await annoyOff(page);
  await key(page, 'Enter');
  check(await waitForRow(page, 3, 'Set Options'), 'no options');
  await page.reload();
  check(await waitFor(page, async () => asked === 1), 'not asked in the options dialog');
});

test('offline after one visit: the page loads and runs with no network', async (page) => {
  await open(page);
  check(await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return true;
  }), 'no service worker');
  await page.reload();  // now under the worker's control
  check(await waitForRow(page, 6, 'Warbalon'), 'no title window');
  await page.setOfflineMode(true);
  await page.reload();
  check(await waitForRow(page, 6, 'Warbalon'), 'offline: no title window');
  await key(page, 'Enter');
  check(await waitForRow(page, 5, 'Main Menu'), 'offline: no main menu');
  const manifest = await page.evaluate(async () => (await fetch(document.querySelector('link[rel=manifest]').href)).json());
  check(manifest.name && manifest.icons.some((i) => i.sizes === '512x512') && manifest.theme_color, 'manifest');
  await page.setOfflineMode(false);
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, 'not installable: ' + JSON.stringify(installabilityErrors));
}, { context: true });

// A release put on the server in steps, as an upload does: the offline copy takes a release
// only when every file of it is there and checked, offers it, and starts it whole.
test('a new release is installed whole, offered, and started; one caught half-way is not', async (page) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'warbalon-release-'));
  for (const f of fs.readdirSync(site)) if (!/\.(gz|br)$/.test(f)) fs.copyFileSync(path.join(site, f), path.join(dir, f));
  const { server: host, url: at } = await serve(dir, { compress: false });
  const worker = (what) => page.evaluate(async (what) => {
    const reg = await navigator.serviceWorker.getRegistration();
    if (what === 'update') await reg.update().catch(() => {});
    for (let i = 0; i < 200 && reg.installing; ++i) await new Promise((ok) => setTimeout(ok, 25));
    return { waiting: !!reg.waiting, offered: !document.getElementById('update').hidden };
  }, what);
  try {
    await page.goto(at);
    check(await waitForRow(page, 6, 'Warbalon'), 'no title window');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    check(await waitForRow(page, 6, 'Warbalon'), 'no title window under the worker');
    // Release 2: another program (a custom section more), named by its hash, and an index
    // naming it; the upload has put up the worker and the index but not yet the program.
    const index1 = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
    const wasm1 = fs.readdirSync(dir).find((f) => f.endsWith('.wasm'));
    const section = Buffer.from([0, 10, 9, ...Buffer.from('release 2')]);
    const wasm2body = Buffer.concat([fs.readFileSync(path.join(dir, wasm1)), section]);
    const wasm2 = 'warbalon.' + crypto.createHash('sha256').update(wasm2body).digest('hex').slice(0, 16) + '.wasm';
    const index2 = index1.replaceAll(wasm1, wasm2)
      .replace(/data-wasm-bytes="\d+"/, `data-wasm-bytes="${wasm2body.length}"`)
      .replace('</body>', '<!-- release 2 -->\n</body>');
    fs.writeFileSync(path.join(dir, wasm2), wasm2body);
    fs.writeFileSync(path.join(dir, 'index.html'), index2);
    fs.unlinkSync(path.join(dir, wasm1));
    writeWorker(dir);
    fs.unlinkSync(path.join(dir, wasm2));
    fs.writeFileSync(path.join(dir, wasm1), fs.readFileSync(path.join(site, wasm1)));
    let w = await worker('update');
    check(!w.waiting && !w.offered, 'a release without its program was taken: ' + JSON.stringify(w));
    // The visit goes on with release 1, whole.
    await page.reload();
    check(await waitForRow(page, 6, 'Warbalon'), 'release 1 no longer starts');
    check(!(await page.content()).includes('release 2'), 'the new index runs before its release is there');
    // The program arrives: now the release is taken, offered, and started.
    fs.writeFileSync(path.join(dir, wasm2), wasm2body);
    w = await worker('update');
    check(w.waiting, 'the whole release was not taken');
    check(await waitFor(page, () => page.evaluate(() => !document.getElementById('update').hidden)), 'no notice');
    check((await page.evaluate(() => window.warbalon.announcements())).some((a) => a.includes('new version')),
      'the notice was not said');
    await Promise.all([page.waitForNavigation(), page.click('#update-start')]);
    check(await waitForRow(page, 6, 'Warbalon'), 'release 2 did not start');
    check((await page.content()).includes('release 2'), 'still release 1');
    const loaded = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
    check(loaded.some((n) => n.endsWith(wasm2)) && !loaded.some((n) => n.endsWith(wasm1)),
      'release 2 ran another program: ' + loaded.join(' '));
    check(!(await worker('look')).offered, 'the notice stayed');
  } finally {
    host.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}, { context: true });

test('on a slow link a progress line shows until the first frame', async (page) => {
  const { PredefinedNetworkConditions } = await import('puppeteer-core');
  await page.emulateNetworkConditions(PredefinedNetworkConditions['Slow 3G']);
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 30000 });
  const seen = new Set();
  const progress = () => page.evaluate(() => {
    const p = document.getElementById('progress');
    return p ? p.textContent : null;
  });
  check(await waitFor(page, async () => {
    const t = await progress();
    if (t) seen.add(t);
    return t === null;
  }, 30000), 'the progress line never went');
  check([...seen].some((t) => /Loading Warbalon… [1-9]\d?%/.test(t)), 'no progress: ' + [...seen].join(' | '));
  check(await waitForRow(page, 6, 'Warbalon'), 'no title window');
}, { context: true });

// A background tab wakes timers late; a run of waits keeps its length all the same.
test('timers that wake a second late: the run keeps its time', async (page) => {
  await page.evaluateOnNewDocument(() => {
    const later = window.setTimeout;
    window.lateTimers = false;
    window.setTimeout = (f, ms, ...rest) => later(f, (ms || 0) + (window.lateTimers ? 1000 : 0), ...rest);
  });
  await toMenu(page);
  await startRun(page, '5');
  await page.evaluate(() => { window.lateTimers = true; });
  const t0 = Date.now();
  check(await waitFor(page, async () => !(await row(page, 7)).includes('Now Calling'), 20000), 'never ended');
  const s = (Date.now() - t0) / 1000;
  check(s <= 7.5, 'five tones of 0.8 to 1.2 s, each woken a second late, took ' + s + ' s');
});

// The program suspends at every wait for the page's turn: a long random walk through its
// dialogs meets every kind of wait, and none may fail.
test('a random walk of keys, clicks and drags through every dialog fails nowhere', async (page) => {
  await toMenu(page);
  let seed = 20261224;
  const below = (n) => {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    return (seed >>> 8) % n;
  };
  // After Quit an Enter starts the program again: the page is loaded anew, as often as the
  // walk quits, and a step under way then may lose its page.
  let reloaded = false;
  page.on('framenavigated', (frame) => { if (frame === page.mainFrame()) reloaded = true; });
  page.on('dialog', (d) => d.accept());
  const KEYS = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Enter', 'Enter', 'Escape', 'Tab',
    'F1', 'F10', 'Space', 'Home', 'End', 'PageDown', 'PageUp', '5', '1', 'y', 'n'];
  for (let i = 0; i < 1500; ++i) {
    try {
      if (reloaded) {
        reloaded = false;
        check(await waitForRow(page, 6, 'Warbalon'), 'no title window after a new start');
      }
      if (await page.evaluate(() => window.warbalon.exitCode !== null)) {
        await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
        continue;
      }
      const what = below(20);
      if (what < 15) await page.keyboard.press(KEYS[below(KEYS.length)]);
      else if (what < 17) {
        await page.keyboard.down('Alt');
        await page.keyboard.press(below(2) ? 't' : 'u');
        await page.keyboard.up('Alt');
      } else if (what < 19) await clickCell(page, 1 + below(80), 1 + below(25));
      else {
        const a = await cellCentre(page, 1 + below(80), 1 + below(25));
        await page.mouse.move(a.x, a.y);
        await page.mouse.down();
        await page.mouse.move(a.x + below(200) - 100, a.y + below(100) - 50, { steps: 4 });
        await page.mouse.up();
      }
      if (below(50) === 0) await pause(300);  // now and then a lone Esc or a wait runs its course
    } catch (e) {
      // Only a new start may cut a step short (its event can come after the step's error).
      if (!reloaded && !/context was destroyed|navigat/i.test(e.message)) throw e;
      reloaded = true;
    }
  }
  if (reloaded) check(await waitForRow(page, 6, 'Warbalon'), 'no title window after a new start');
  check(await page.evaluate(() => !document.getElementById('failed')), 'the program stopped');
});

