// The page's tests, in headless Chromium: the screens read back from the terminal widget with
// their colours, keys and mouse clicks, help from the embedded file, a calling run's sound
// against what it drew, the DOS Shell's error box, Quit, and the page under faults.
//
//   node web/test/page_test.mjs SITE_FOLDER
import { serve, launch, row, cell, waitForRow, screenHas, waitFor, cellCentre } from './page.mjs';

const site = process.argv[2] || 'build-web/site';
const { server, url } = await serve(site);
const browser = await launch();
let passed = 0, failed = 0;

function check(ok, what) {
  if (!ok) throw new Error(what);
}

async function test(name, body) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  try {
    await body(page);
    check(errors.length === 0, 'page errors: ' + errors.join('; '));
    console.log('ok   ' + name);
    ++passed;
  } catch (e) {
    console.log('FAIL ' + name + ': ' + e.message);
    ++failed;
  } finally {
    await page.close();
  }
}

// A lone Esc counts as the Esc key only after a short silence (otherwise it starts a sequence
// with what follows), as from a person's keyboard.
async function key(page, k) {
  await page.keyboard.press(k);
  if (k === 'Escape') await new Promise((ok) => setTimeout(ok, 80));
}

async function screenText(page) {
  const rows = [];
  for (let r = 1; r <= 25; ++r) rows.push(await row(page, r));
  return rows.join('\n');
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
  if (duration) await page.keyboard.type(duration);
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

await test('the title window and the main menu, in the PC colours', async (page) => {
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

await test('arrows, Home, End, Enter, Esc and Alt-T', async (page) => {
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

await test('a click on a menu line chooses it', async (page) => {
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

await test('help from the embedded help file', async (page) => {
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

await test('a calling run sounds, tone for tone, what it drew', async (page) => {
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
    if (sounding.length === tones.length && sounding.every((w, i) => w.hz === tones[i].hz)) match = want;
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

await test('the DOS Shell says there is no command interpreter', async (page) => {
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

await test('Quit shows the farewell and a way to start again', async (page) => {
  await toMenu(page);
  await key(page, 'End');
  check(await chooseLine(page, () => page.evaluate(() => window.warbalon.exitCode !== null)), 'no exit');
  check(await page.evaluate(() => window.warbalon.exitCode) === 0, 'exit code');
  check(await waitFor(page, () => screenHas(page, "Hey, thanks for using Quillorax's Warbalon")), 'farewell');
  check(await page.evaluate(() => document.getElementById('hint').textContent.includes('Start again')),
    'no start again link');
});

await test('a storm of keys loses nothing and hangs nothing', async (page) => {
  await toMenu(page);
  await annoyOff(page);
  await key(page, 'Home');
  await key(page, 'ArrowDown');
  await key(page, 'Enter');
  check(await waitForRow(page, 6, 'Select Birds/'), 'list');
  // 18 names: 17 Downs and a Space tag the last; a pasted storm of them at once.
  await page.evaluate(() => {
    for (let i = 0; i < 500; ++i) window.warbalon.term.input('\x1b[A', true);
    for (let i = 0; i < 17; ++i) window.warbalon.term.input('\x1b[B', true);
    window.warbalon.term.input(' ', true);
  });
  check(await waitFor(page, () => page.evaluate(() => {
    const b = window.warbalon.term.buffer.active;
    for (let i = 0; i < 25; ++i) if (b.getLine(i).translateToString().includes('√')) return true;
    return false;
  }), 5000), 'the tag never came');
  await key(page, 'F10');
  check(await waitFor(page, async () => !(await row(page, 6)).includes('Select Birds/')), 'F10 after the storm');
});

await test('a reload in the middle of a run starts clean', async (page) => {
  await toMenu(page);
  await startRun(page, '30');
  await page.reload();
  check(await waitForRow(page, 6, 'Warbalon'), 'no title window after the reload');
  check(!(await screenHas(page, 'Now Calling')), 'the old run shows');
});

await test('without WebAudio the run is silent and keeps its time', async (page) => {
  await page.evaluateOnNewDocument(() => { delete window.AudioContext; delete window.webkitAudioContext; });
  await toMenu(page);
  await startRun(page, '5');
  const t0 = Date.now();
  check(await waitFor(page, async () => !(await row(page, 7)).includes('Now Calling'), 15000), 'never ended');
  const s = (Date.now() - t0) / 1000;
  check(s >= 3.5 && s <= 6.5, 'five tones of 0.8 to 1.2 s took ' + s + ' s');
});

await test('a page that cannot load says so', async (page) => {
  await page.setRequestInterception(true);
  page.on('request', (r) => (r.url().endsWith('warbalon.js') ? r.abort() : r.continue()));
  await page.goto(url);
  check(await waitFor(page, () => page.evaluate(() => {
    const f = document.getElementById('failed');
    return f && f.textContent.includes('could not be loaded');
  })), 'no message for a failed load');
});

await browser.close();
server.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
