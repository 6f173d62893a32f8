// The page around Warbalon: it starts the program, draws its frames, gives it the keyboard,
// the pointer and the key bar, sizes the screen, plays its sound, offers a new release, and
// says in plain words what happened when it ends or cannot start.
import { keyBar, digitKeys, keyBytes } from './keys.js';
import { chooseLayout, pixelStep, placeScreen } from './layout.js';
import { attachPointer } from './pointer.js';
import { InputQueue } from './input.js';
import { Speaker } from './sound.js';
import { TABLES } from './tables.js';
import { TextMode, WIDTH, HEIGHT, CELL_H } from './text_mode.js';

const $ = (id) => document.getElementById(id);
const stage = $('stage'), screen = $('screen'), canvas = $('pc'), progress = $('progress');
const hint = $('hint'), said = $('said'), keysElement = $('keys'), pad = $('pad');
const panel = $('panel');
const files = document.currentScript.dataset;
const wasmBytes = Number(files.wasmBytes) || 0;
// A download that brings nothing for this long has stalled.
const STALL_MS = 20000;
// The PC font: 256 characters of 16 rows, a byte a row.
const FONT_BYTES = 256 * 16;
let ended = false, busy = false, shownOnce = false, failed = false;

// What the page says when the program cannot go on: what happened, what may help, and a way to
// try again.
function fail(what, advice, { retry = true } = {}) {
  if (failed) return;
  failed = ended = true;
  const box = document.createElement('div');
  box.id = 'failed';
  box.setAttribute('role', 'alert');
  for (const words of [what, advice]) {
    const p = document.createElement('p');
    p.textContent = words;
    box.appendChild(p);
  }
  if (retry) {
    const again = document.createElement('button');
    again.type = 'button';
    again.textContent = 'Try again';
    again.addEventListener('click', () => location.reload());
    box.appendChild(again);
    queueMicrotask(() => again.focus());
  }
  stage.replaceChildren(box);
  // The keys and buttons have nothing left to do: the message gets the whole window.
  $('panel').hidden = true;
  document.body.dataset.layout = 'failed';
}

// A failed download in plain words, and what may help; part names what it was for the reader.
const CONNECTION = 'Check the connection, then try again.';
const SERVER = 'The site may be in the middle of an update: try again in a moment.';
const DAMAGED = 'Try again: a second download usually arrives whole.';
class LoadFault extends Error {
  constructor(what, advice) {
    super(what);
    this.advice = advice;
  }
}
function statusFault(status, part) {
  if (status === 404) return new LoadFault(`A part of Warbalon (${part}) is missing on the server.`, SERVER);
  if (status >= 500) return new LoadFault(`The server failed to send a part of Warbalon (${part}).`, SERVER);
  return new LoadFault(`The server refused to send a part of Warbalon (${part}); it answered ${status}.`, SERVER);
}
function brokenFault(part) {
  return new LoadFault(navigator.onLine === false
    ? 'This device is offline, and Warbalon is not kept on it yet: it is kept after a first visit online.'
    : `The connection broke while ${part} was loading.`, CONNECTION);
}
async function fetchPart(name, part) {
  let r;
  try {
    r = await fetch(name, { credentials: 'same-origin' });
  } catch (e) {
    throw brokenFault(part);
  }
  if (!r.ok) throw statusFault(r.status, part);
  return r;
}
function failLoad(e, part) {
  if (typeof WebAssembly !== 'undefined' &&
      (e instanceof WebAssembly.CompileError || e instanceof WebAssembly.LinkError))
    e = new LoadFault('The program arrived damaged (cut short or changed on the way), so it cannot start.', DAMAGED);
  if (!(e instanceof LoadFault)) e = brokenFault(part);
  fail(e.message, e.advice);
}

function start() {
  if (typeof WebAssembly === 'undefined' || !canvas.getContext) {
    fail('Warbalon cannot run in this browser: it needs WebAssembly and the canvas, and this ' +
      'browser offers neither, or has them turned off.',
    'A current Firefox, Chrome, Safari or Edge runs it.', { retry: false });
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

  // ---- Size: the layout that gives the screen the most room, the screen as large as its box
  // allows at 4:3 as on a PC monitor or with square pixels, on whole device pixels. Scaled up
  // the canvas keeps every dot a solid block; scaled below a device pixel a dot, it blends.
  let square = localStorage.getItem('warbalon-square') === '1';
  const body = document.body;
  function fit() {
    if (failed) return;
    const aspect = square ? WIDTH / HEIGHT : 4 / 3;
    const style = getComputedStyle(body);
    const width = body.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const height = body.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    if (width <= 0 || height <= 0) return;
    // The panel's height under the screen with nothing cut, and the least that keeps the keys
    // a dialog always needs and one row more.
    body.dataset.layout = 'below';
    panel.style.flex = 'none';
    const natural = panel.getBoundingClientRect().height;
    panel.style.flex = '';
    const least = keysElement.hidden ? natural : keysElement.getBoundingClientRect().height + 56;
    const l = chooseLayout({ width, height, aspect, natural, least });
    body.dataset.layout = l.layout;
    // The stage to a whole step, so that a screen of the full width fits it whole.
    const step = pixelStep(window.devicePixelRatio || 1);
    body.style.setProperty('--stage-h', Math.ceil((l.stageHeight || 0) / step - 1e-6) * step + 'px');
    body.style.setProperty('--panel-w', (l.panelWidth || 0) + 'px');
    const box = stage.getBoundingClientRect();
    const at = placeScreen(box, aspect, window.devicePixelRatio || 1, { width: WIDTH, height: HEIGHT });
    screen.style.left = at.left + 'px';
    screen.style.top = at.top + 'px';
    canvas.style.width = at.width + 'px';
    canvas.style.height = at.height + 'px';
    canvas.classList.toggle('smooth', at.smooth);
  }
  new ResizeObserver(fit).observe(body);
  window.addEventListener('resize', fit);

  const audio = new Speaker(window.AudioContext || window.webkitAudioContext, TABLES.sound);

  // ---- Input: keys and pointer as the bytes a terminal sends, queued for the program's waits.
  const input = new InputQueue(TABLES.wait);
  function send(bytes) {
    if (!bytes || ended) return;
    input.push(bytes);
    audio.unlock();
  }
  function focusScreen() {
    if (document.activeElement !== screen && !failed) screen.focus({ preventScroll: true });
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
      const controls = [...panel.querySelectorAll('button')].filter((b) => b.offsetParent !== null);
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
  // The page's own buttons do their work and give the keys back to the screen, so that the
  // next arrow or Space is Warbalon's and not the button's.
  function pageButton(b, action) {
    b.addEventListener('click', async () => {
      await action();
      focusScreen();
    });
  }

  // ---- The key bar, for touch: every key Warbalon uses, as real buttons.
  function keyButton({ name, label, bytes, area }, parent) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.setAttribute('aria-label', name);
    if (area) b.style.gridArea = area;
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
  for (const k of keyBar()) keyButton(k, k.group === 'always' ? keysElement : pad);
  // The keypad's empty middle, so that no key takes its place.
  const hub = document.createElement('span');
  hub.style.gridArea = 'hub';
  hub.setAttribute('aria-hidden', 'true');
  pad.appendChild(hub);
  const digitsButton = keyButton({ name: 'Digits', label: '0-9', bytes: '' }, pad);
  const digits = document.createElement('div');
  digits.id = 'digits';
  digits.className = 'keys';
  digits.hidden = true;
  let digitsOpen = false;
  for (const k of digitKeys()) keyButton(k, digits);
  digitsButton.setAttribute('aria-expanded', 'false');
  digitsButton.setAttribute('aria-controls', 'digits');
  digitsButton.onpress = () => {
    digitsOpen = !digitsOpen;
    digits.hidden = !digitsOpen;
    digitsButton.setAttribute('aria-expanded', String(!digits.hidden));
    fit();
    // The digits brought into view in the panel alone (the page itself never scrolls).
    const more = $('more'), d = digits.getBoundingClientRect(), m = more.getBoundingClientRect();
    if (!digits.hidden && d.bottom > m.bottom) more.scrollTop += Math.min(d.top - m.top, d.bottom - m.bottom);
  };
  pad.after(digits);
  const keysButton = $('showkeys');
  function showKeys(on) {
    keysElement.hidden = pad.hidden = !on;
    digits.hidden = !on || !digitsOpen;
    keysButton.setAttribute('aria-pressed', String(on));
    fit();
  }
  pageButton(keysButton, () => showKeys(keysElement.hidden));
  const touch = window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  const pageHint = touch
    ? 'Tap to click, drag a top border to move · F1 help · F10 or Esc closes · the menu\'s Quit leaves'
    : hint.textContent;
  hint.textContent = pageHint;

  const squareButton = $('square');
  squareButton.setAttribute('aria-pressed', String(square));
  pageButton(squareButton, () => {
    square = !square;
    localStorage.setItem('warbalon-square', square ? '1' : '0');
    squareButton.setAttribute('aria-pressed', String(square));
    fit();
  });
  showKeys(touch);

  // ---- Full screen, with the keyboard locked so that Ctrl-PgUp, Ctrl-PgDn, Ctrl-W and Esc
  // reach Warbalon rather than the browser.
  const fullButton = $('full');
  const root = document.documentElement;
  if (!root.requestFullscreen) fullButton.hidden = true;
  pageButton(fullButton, async () => {
    try {
      if (document.fullscreenElement) {
        await document.exitFullscreen();
        return;
      }
      await root.requestFullscreen({ navigationUI: 'hide' });
      if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
    } catch (e) {
      // Refused: the page stays as it was.
    }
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

  // ---- A new release: the offline worker has it all and checked; the notice offers to start
  // it, and so does starting again after Quit. Nothing of it runs until then.
  let release = null, startingRelease = false, takenOver = false;
  function startRelease() {
    startingRelease = true;
    release.postMessage('start-release');
    // A worker that never takes over leaves the page as it is: start again all the same.
    setTimeout(() => { if (!takenOver) location.reload(); }, 5000);
  }
  function offerRelease(worker) {
    // On a first visit there is no older release running: the new one is the one shown.
    if (!navigator.serviceWorker.controller) return;
    release = worker;
    $('update').hidden = false;
    $('more').scrollTop = 0;
    speak('A new version of Warbalon is ready: the Start it button, below the screen, starts it.');
    fit();
  }
  $('update-start').addEventListener('click', startRelease);

  const restartButton = $('restart');
  function restart() {
    if (release) startRelease();
    else location.reload();
  }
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
        loaded();
        progress.remove();
        focusScreen();
      }
    },
    announce(words) { speak(words); },
    busy(on) { busy = !!on; },
    // How to go on from what the screen shows; none: the page's own words.
    hint(words) {
      if (ended) return;
      hint.textContent = words || pageHint;
      fit();
    },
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
  // WebAssembly is compiled as it streams in, with a progress line until the first frame. A
  // load that brings nothing for STALL_MS has stalled and says so.
  let pending = 3, watchdog = null;
  function progressed() {
    clearTimeout(watchdog);
    if (failed || shownOnce || pending === 0) return;
    watchdog = setTimeout(() => fail('Warbalon\'s download has stopped: nothing has arrived ' +
      'for ' + STALL_MS / 1000 + ' seconds.', 'The connection may have dropped or be very slow. ' +
      'Try again when it is back.'), STALL_MS);
  }
  function arrived() {
    --pending;
    progressed();
  }
  function loaded() {
    pending = 0;
    clearTimeout(watchdog);
  }
  progressed();
  function say(words) { if (!shownOnce && !failed) progress.textContent = words; }

  // The body as it comes, telling each piece and the end.
  function counted(response, type, onPiece, onEnd = () => {}) {
    if (!response.body) {
      onEnd();
      return response;
    }
    const reader = response.body.getReader();
    const body = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          onEnd();
          controller.close();
        } else {
          onPiece(value.length);
          controller.enqueue(value);
        }
      },
    });
    return new Response(body, { headers: { 'Content-Type': type } });
  }

  const fontPart = 'the PC font';
  fetchPart(files.font, fontPart)
    .then((r) => counted(r, 'application/octet-stream', progressed).arrayBuffer())
    .then((b) => {
      if (b.byteLength !== FONT_BYTES) {
        throw new LoadFault('The PC font arrived damaged: it is ' + b.byteLength + ' bytes long ' +
          'instead of ' + FONT_BYTES + ', so the screen cannot be drawn.', DAMAGED);
      }
      arrived();
      text.setFont(new Uint8Array(b));
      redraw(true);
    }).catch((e) => failLoad(e, fontPart));

  const programPart = 'the program';
  let got = 0;
  window.Module = {
    warbalonHost: host,
    print() {},
    printErr(words) { console.warn(words); },
    onAbort(what) {
      console.warn('Warbalon stopped:', what);  // the details, for whoever looks
      fail('Warbalon stopped because of a fault of its own.',
        'Try again; if it happens again, the page may be damaged on the server.');
    },
    instantiateWasm(imports, done) {
      fetchPart(files.wasm, programPart).then((r) => {
        const body = counted(r, 'application/wasm', (n) => {
          got += n;
          progressed();
          if (wasmBytes) say('Loading Warbalon… ' + Math.min(99, Math.floor(got * 100 / wasmBytes)) + '%');
        }, () => {
          arrived();
          say('Starting Warbalon…');
        });
        return WebAssembly.instantiateStreaming
          ? WebAssembly.instantiateStreaming(body, imports)
          : body.arrayBuffer().then((b) => WebAssembly.instantiate(b, imports));
      }).then((result) => done(result.instance, result.module))
        .catch((e) => failLoad(e, programPart));
      return {};
    },
  };
  const loaderPart = 'the program\'s loader';
  const program = document.createElement('script');
  program.src = files.glue;
  program.onload = arrived;
  program.onerror = () => failLoad(navigator.onLine === false ? brokenFault(loaderPart)
    : new LoadFault(`A part of Warbalon (${loaderPart}) could not be downloaded.`, CONNECTION));
  document.body.appendChild(program);

  // After one visit the page loads and runs with no network; a new release is offered once
  // it is all there.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (!startingRelease) return;
      takenOver = true;
      location.reload();
    });
    navigator.serviceWorker.register('sw.js').then((reg) => {
      if (reg.waiting) offerRelease(reg.waiting);
      reg.addEventListener('updatefound', () => {
        const w = reg.installing;
        if (w) w.addEventListener('statechange', () => { if (w.state === 'installed') offerRelease(w); });
      });
    }).catch(() => {});
  }
}

start();
