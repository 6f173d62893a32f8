// The page around Warbalon: it starts the program, draws its frames, gives it the keyboard,
// the pointer and the key bar, sizes the screen, plays its sound and shows what happens when it
// ends or cannot start.
import { keyBar, digitKeys, keyBytes } from './keys.js';
import { attachPointer } from './pointer.js';
import { InputQueue } from './input.js';
import { Speaker } from './sound.js';
import { TABLES } from './tables.js';
import { TextMode, WIDTH, HEIGHT, CELL_H } from './text_mode.js';

const $ = (id) => document.getElementById(id);
const stage = $('stage'), screen = $('screen'), canvas = $('pc'), progress = $('progress');
const hint = $('hint'), said = $('said'), keyBarElement = $('keys');
const wasmBytes = Number(document.currentScript.dataset.wasmBytes) || 0;
let ended = false, busy = false, shownOnce = false;

function fail(message) {
  const box = document.createElement('pre');
  box.id = 'failed';
  box.textContent = message;
  stage.replaceChildren(box);
  hint.textContent = '';
}

function start() {
  if (typeof WebAssembly === 'undefined' || !canvas.getContext) {
    fail('Warbalon could not start: this browser has no WebAssembly or canvas.');
    return;
  }

  // ---- The text mode on the canvas.
  const paint = canvas.getContext('2d', { alpha: false });
  const image = paint.createImageData(WIDTH, HEIGHT);
  const text = new TextMode(TABLES.palette, new Uint32Array(image.data.buffer));
  function redraw(all) {
    const rows = text.update(all);
    if (rows)
      paint.putImageData(image, 0, 0, 0, rows.top * CELL_H, WIDTH, (rows.bottom - rows.top + 1) * CELL_H);
  }

  // ---- Size: the screen as large as the stage allows, centred, at 4:3 as on a PC monitor or
  // with square pixels; the canvas scales without smoothing, so every dot stays a solid block.
  let square = localStorage.getItem('warbalon-square') === '1';
  function fit() {
    const aspect = square ? WIDTH / HEIGHT : 4 / 3;
    const box = stage.getBoundingClientRect(), w = box.width, h = box.height;
    if (!w || !h) return;
    const dpr = window.devicePixelRatio || 1;
    // Whole device pixels, so that no row of dots is split between two.
    const width = Math.floor(Math.min(w, h * aspect) * dpr) / dpr;
    canvas.style.width = width + 'px';
    canvas.style.height = Math.floor(width / aspect * dpr) / dpr + 'px';
  }
  new ResizeObserver(fit).observe(stage);
  window.addEventListener('resize', fit);
  const squareButton = $('square');
  squareButton.setAttribute('aria-pressed', String(square));
  squareButton.addEventListener('click', () => {
    square = !square;
    localStorage.setItem('warbalon-square', square ? '1' : '0');
    squareButton.setAttribute('aria-pressed', String(square));
    fit();
  });
  fit();

  const audio = new Speaker(window.AudioContext || window.webkitAudioContext, TABLES.sound);

  // ---- Input: keys and pointer as the bytes a terminal sends, queued for the program's waits.
  const input = new InputQueue(TABLES.wait);
  function send(bytes) {
    if (!bytes || ended) return;
    input.push(bytes);
    audio.unlock();
  }
  function focusScreen() {
    if (document.activeElement !== screen) screen.focus({ preventScroll: true });
  }

  screen.addEventListener('keydown', (e) => {
    if (e.isComposing) return;
    if (ended) {
      // Enter starts it again; Tab and everything else is the browser's.
      if (e.key === 'Enter') {
        e.preventDefault();
        restart();
      }
      return;
    }
    // F6 (Shift-F6 backwards) leaves the screen for the page's buttons, as a browser's F6 moves
    // between its panes: the keyboard is never trapped (Warbalon has no use for F6).
    if (e.key === 'F6' && !e.altKey && !e.ctrlKey && !e.metaKey) {
      const controls = [...document.querySelectorAll('#keys button, #bar button')]
        .filter((b) => b.offsetParent !== null);
      if (controls.length) {
        e.preventDefault();
        controls[e.shiftKey ? controls.length - 1 : 0].focus();
      }
      return;
    }
    const bytes = keyBytes(e, { fullscreen: !!document.fullscreenElement });
    if (bytes === null) return;
    e.preventDefault();
    send(bytes);
  });

  attachPointer(canvas, send, {
    onPress() {
      focusScreen();
      audio.unlock();
    },
    isEnded: () => ended,
  });
  // A click or tap anywhere but on a control gives the keys back to the screen (and the
  // browser's own focus move to the page's body does not happen).
  document.addEventListener('pointerdown', () => audio.unlock());
  document.addEventListener('mousedown', (e) => {
    if (e.target.closest('button, a')) return;
    e.preventDefault();
    focusScreen();
  });

  // ---- The key bar, for touch: every key Warbalon uses, as real buttons.
  function keyButton({ name, label, bytes }, parent) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.setAttribute('aria-label', name);
    // The screen keeps the keyboard focus; the button only sends its key, when the finger
    // lifts (a browser may swallow the click of a tap that comes right after a drag), or when
    // the keyboard or a screen reader presses it.
    const press = () => {
      send(bytes);
      focusScreen();
      if (b.onpress) b.onpress();
    };
    let down = null;
    b.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      down = e.pointerId;
    });
    b.addEventListener('pointerup', (e) => {
      if (e.pointerId === down) press();
      down = null;
    });
    b.addEventListener('pointerleave', () => { down = null; });
    b.addEventListener('click', (e) => { if (e.detail === 0) press(); });
    parent.appendChild(b);
    return b;
  }
  for (const k of keyBar()) keyButton(k, keyBarElement);
  const digits = document.createElement('div');
  digits.id = 'digits';
  digits.hidden = true;
  for (const k of digitKeys()) keyButton(k, digits);
  const digitsButton = keyButton({ name: 'Digits', label: '0-9', bytes: '' }, keyBarElement);
  digitsButton.setAttribute('aria-expanded', 'false');
  digitsButton.onpress = () => {
    digits.hidden = !digits.hidden;
    digitsButton.setAttribute('aria-expanded', String(!digits.hidden));
    fit();
  };
  keyBarElement.appendChild(digits);
  const keysButton = $('showkeys');
  function showKeys(on) {
    keyBarElement.hidden = !on;
    keysButton.setAttribute('aria-pressed', String(on));
    fit();
  }
  keysButton.addEventListener('click', () => showKeys(keyBarElement.hidden));
  const touch = window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  showKeys(touch);
  if (touch) hint.textContent = 'Tap to click, drag a top border to move · F1 help · ' +
    'F10 or Esc closes · the menu\'s Quit leaves';

  // ---- Full screen, with the keyboard locked so that Ctrl-PgUp, Ctrl-PgDn, Ctrl-W and Esc
  // reach Warbalon rather than the browser.
  const fullButton = $('full');
  const root = document.documentElement;
  if (!root.requestFullscreen) fullButton.hidden = true;
  fullButton.addEventListener('click', async () => {
    if (document.fullscreenElement) {
      await document.exitFullscreen();
      return;
    }
    try {
      await root.requestFullscreen({ navigationUI: 'hide' });
      if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
    } catch (e) {
      // Refused: the page stays as it was.
    }
    focusScreen();
  });
  document.addEventListener('fullscreenchange', () => {
    fullButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock)
      navigator.keyboard.unlock();
  });

  // Leaving in the middle of a run or a dialog asks first.
  window.addEventListener('beforeunload', (e) => {
    if (ended || !(busy || audio.inRun)) return;
    e.preventDefault();
    e.returnValue = '';
  });

  const restartButton = $('restart');
  function restart() { location.reload(); }
  restartButton.addEventListener('click', restart);

  // ---- What the live region says, kept for the page's tests in the order it was said.
  const announcements = [];
  function speak(words) {
    announcements.push(words);
    said.textContent = words;
  }

  // ---- The program's side.
  let focus = { col: 0, row: 0 };
  const host = {
    // Resolves with the program's answer for input, or for the time up (no resizes here).
    wait: (wantInput, timeoutMs) => input.wait(wantInput, timeoutMs),
    take: (len) => input.take(len),
    // The frame, and where its focus is: the cursor, drawn only when visible.
    show(video, col, row, visible) {
      focus = { col, row };
      text.show(video, visible ? col : 0, row);
      redraw(false);
      if (!shownOnce) {
        shownOnce = true;
        progress.remove();
        focusScreen();
      }
    },
    announce(words) { speak(words); },
    busy(on) { busy = !!on; },
    sound: (what, hz, ms) => audio.sound(what, hz, ms),
    ended(code) {
      ended = true;
      window.warbalon.exitCode = code;
      hint.textContent = 'Warbalon has ended. Press Enter or choose Start again.';
      restartButton.hidden = false;
      speak('Warbalon has ended. Press Enter to start it again.');
    },
  };

  // ---- The interface the page's tests read the screen through.
  window.warbalon = {
    element: canvas,
    exitCode: null,
    audio,
    rows: () => text.rows(TABLES.codePage),
    attr: (col, row) => text.attr(col, row),
    // The cell of the focus (the hidden cursor's), 1-based; column 0 for none.
    cursor: () => ({ ...focus }),
    // Every text the live region has said since the page loaded, oldest first.
    announcements: () => announcements.slice(),
  };

  // ---- Loading: everything was asked for at once by the page's preloads; the program's
  // WebAssembly is compiled as it streams in, with a progress line until the first frame.
  function say(words) { if (!shownOnce) progress.textContent = words; }
  fetch('pc.font').then((r) => {
    if (!r.ok) throw new Error(r.status);
    return r.arrayBuffer();
  }).then((b) => {
    text.setFont(new Uint8Array(b));
    redraw(true);
  }).catch(() => fail('Warbalon could not be loaded (pc.font).'));

  function counted(response) {
    if (!response.body || !wasmBytes) return response;
    let got = 0;
    const reader = response.body.getReader();
    const body = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          say('Starting Warbalon…');
          controller.close();
          return;
        }
        got += value.length;
        say('Loading Warbalon… ' + Math.min(99, Math.floor(got * 100 / wasmBytes)) + '%');
        controller.enqueue(value);
      },
    });
    return new Response(body, { headers: { 'Content-Type': 'application/wasm' } });
  }

  window.Module = {
    warbalonHost: host,
    print() {},
    printErr(words) { console.warn(words); },
    onAbort(what) { fail('Warbalon stopped: ' + what); },
    instantiateWasm(imports, done) {
      fetch('warbalon.wasm', { credentials: 'same-origin' }).then((r) => {
        if (!r.ok) throw new Error('warbalon.wasm: ' + r.status);
        const body = counted(r);
        return WebAssembly.instantiateStreaming
          ? WebAssembly.instantiateStreaming(body, imports)
          : body.arrayBuffer().then((b) => WebAssembly.instantiate(b, imports));
      }).then((result) => done(result.instance, result.module))
        .catch((e) => fail('Warbalon could not be loaded (' + e.message + ').'));
      return {};
    },
  };
  const program = document.createElement('script');
  program.src = 'warbalon.js';
  program.onerror = () => fail('Warbalon could not be loaded (warbalon.js).');
  document.body.appendChild(program);

  // After one visit the page loads and runs with no network.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol))
    navigator.serviceWorker.register('sw.js').catch(() => {});
}

start();
