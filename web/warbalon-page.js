// The page around Warbalon: the PC's colour text mode drawn on a canvas from a bitmap font,
// keys and pointer turned into the bytes a terminal sends, a key bar for touch, the queue the
// program's waits take from, the sound on WebAudio, and what the page shows when it ends.
(function () {
  'use strict';
  const COLS = 80, ROWS = 25, CELL_W = 9, CELL_H = 16;
  const WIDTH = COLS * CELL_W, HEIGHT = ROWS * CELL_H;
  // The program's own tables (the page's build puts them here): the 16 PC colours, code page
  // 437 as Unicode for reading the screen back as text, and what a wait answers with.
  const TABLES = /* @PAGE_TABLES@ */ null;
  const PC = TABLES.palette;
  const CP437 = TABLES.codePage;
  const WAIT = TABLES.wait;

  const $ = (id) => document.getElementById(id);
  const stage = $('stage'), screen = $('screen'), canvas = $('pc'), progress = $('progress');
  const hint = $('hint'), said = $('said'), keyBar = $('keys');
  const wasmBytes = Number(document.currentScript.dataset.wasmBytes) || 0;
  let ended = false, busy = false, shownOnce = false;

  function fail(message) {
    const box = document.createElement('pre');
    box.id = 'failed';
    box.textContent = message;
    stage.replaceChildren(box);
    hint.textContent = '';
  }

  if (typeof WebAssembly === 'undefined' || !canvas.getContext) {
    fail('Warbalon could not start: this browser has no WebAssembly or canvas.');
    return;
  }

  // ---- The text mode: 9 x 16 cells from the 8 x 16 font, the line-drawing characters
  // C0-DF carried into the ninth column as the PC's display adapter did.
  const paint = canvas.getContext('2d', { alpha: false });
  const image = paint.createImageData(WIDTH, HEIGHT);
  const pixels = new Uint32Array(image.data.buffer);
  const colours = PC.map((hex) => {
    const v = parseInt(hex.slice(1), 16);
    return (0xff000000 | ((v & 0xff) << 16) | (v & 0xff00) | (v >>> 16)) >>> 0;
  });
  const cells = new Uint8Array(COLS * ROWS * 2);
  const drawn = new Int32Array(COLS * ROWS).fill(-1);  // what each cell shows: ch | attr << 8
  let font = null;
  let cursor = { col: 0, row: 0 };

  function drawCell(i, underline) {
    const ch = cells[i * 2], at = cells[i * 2 + 1];
    const fg = colours[at & 15], bg = colours[(at >> 4) & 7];
    const x0 = (i % COLS) * CELL_W, y0 = Math.floor(i / COLS) * CELL_H;
    const ninth = ch >= 0xc0 && ch <= 0xdf;
    for (let r = 0; r < CELL_H; ++r) {
      const bits = underline && r >= 14 ? 0xff : font[ch * CELL_H + r];
      let p = (y0 + r) * WIDTH + x0;
      for (let b = 0x80; b; b >>= 1) pixels[p++] = bits & b ? fg : bg;
      pixels[p] = (ninth || (underline && r >= 14)) && bits & 1 ? fg : bg;
    }
  }

  function redraw(all) {
    if (!font) return;
    let top = ROWS, bottom = -1;
    const at = cursor.col ? (cursor.row - 1) * COLS + cursor.col - 1 : -1;
    for (let i = 0; i < COLS * ROWS; ++i) {
      const v = cells[i * 2] | (cells[i * 2 + 1] << 8) | (i === at ? 0x10000 : 0);
      if (!all && drawn[i] === v) continue;
      drawn[i] = v;
      drawCell(i, i === at);
      const row = Math.floor(i / COLS);
      if (row < top) top = row;
      bottom = row;
    }
    if (bottom >= 0)
      paint.putImageData(image, 0, 0, 0, top * CELL_H, WIDTH, (bottom - top + 1) * CELL_H);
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

  // ---- Sound: a square-wave oscillator for each tone, started and stopped on the audio clock
  // at the program's own time stamps; the audio runs only while something sounds.
  const audio = {
    ctx: null, gain: null, base: null, osc: null, inRun: false, unlocked: false,
    lastEnd: 0, idleTimer: null,
    Kind: window.AudioContext || window.webkitAudioContext,
    context() {
      if (!this.Kind) return null;
      if (!this.ctx) {
        this.ctx = new this.Kind();
        this.gain = this.ctx.createGain();
        this.gain.gain.value = 0.08;
        this.gain.connect(this.ctx.destination);
        if (this.ctx.state === 'running') this.ctx.suspend();
      }
      return this.ctx;
    },
    busy() { return this.inRun || this.osc !== null; },
    wakeUp() {
      const c = this.context();
      if (c && this.unlocked && c.state !== 'running') c.resume();
    },
    // The first key or touch: browsers allow sound only after one.
    unlock() {
      if (this.unlocked) return;
      this.unlocked = true;
      if (this.busy()) this.wakeUp();
    },
    at(ms) {
      if (this.base === null) this.base = this.ctx.currentTime + 0.05 - ms / 1000;
      return this.base + ms / 1000;
    },
    restLater() {
      clearTimeout(this.idleTimer);
      if (!this.ctx) return;
      const wait = Math.max(0, (this.lastEnd - this.ctx.currentTime) * 1000) + 250;
      this.idleTimer = setTimeout(() => {
        if (this.busy()) return;
        this.base = null;
        if (this.ctx.state === 'running') this.ctx.suspend();
      }, wait);
    },
    sound(what, hz, ms) {
      const c = this.context();
      if (!c) return;
      clearTimeout(this.idleTimer);
      if (what === 2) {  // a run begins
        this.inRun = true;
        this.wakeUp();
      } else if (what === 0) {  // a tone starts
        this.wakeUp();
        const osc = c.createOscillator();
        osc.type = 'square';
        osc.frequency.value = hz;
        osc.connect(this.gain);
        osc.start(this.at(ms));
        this.osc = osc;
      } else if (what === 1) {  // it stops
        if (this.osc) {
          this.lastEnd = this.at(ms);
          this.osc.stop(this.lastEnd);
          this.osc = null;
        }
        if (!this.inRun) this.restLater();
      } else if (what === 3) {  // the run ends
        this.inRun = false;
        this.restLater();
      }
    },
  };

  // ---- Input: the bytes a terminal sends, queued for the program's waits; nothing is dropped.
  const queue = [];
  let queued = 0;
  let waiter = null;
  const encoder = new TextEncoder();
  function settle(code) {
    const w = waiter;
    waiter = null;
    if (w.timer !== null) clearTimeout(w.timer);
    w.resolve(code);
  }
  function send(text) {
    if (!text || ended) return;
    const bytes = encoder.encode(text);
    queue.push(bytes);
    queued += bytes.length;
    audio.unlock();
    if (waiter && waiter.wantInput) settle(WAIT['input']);
  }

  // xterm's encoding: the modifier parameter is 1 + Shift 1 + Alt 2 + Ctrl 4.
  const CSI = '\x1b[';
  const TILDE = { Insert: 2, Delete: 3, PageUp: 5, PageDown: 6, F5: 15, F6: 17, F7: 18, F8: 19,
    F9: 20, F10: 21, F11: 23, F12: 24 };
  const LETTER = { ArrowUp: 'A', ArrowDown: 'B', ArrowRight: 'C', ArrowLeft: 'D', Home: 'H',
    End: 'F', F1: 'P', F2: 'Q', F3: 'R', F4: 'S' };
  function keyBytes(e) {
    const mod = 1 + (e.shiftKey ? 1 : 0) + (e.altKey ? 2 : 0) + (e.ctrlKey ? 4 : 0);
    const k = e.key;
    if (k in TILDE) return CSI + TILDE[k] + (mod > 1 ? ';' + mod : '') + '~';
    if (k in LETTER) {
      const f = LETTER[k];
      if (mod > 1) return CSI + '1;' + mod + f;
      return (/^F/.test(k) ? '\x1bO' : CSI) + f;
    }
    switch (k) {
      case 'Enter': return '\r';
      case 'Tab': return e.shiftKey ? CSI + 'Z' : '\t';
      case 'Backspace': return '\x7f';
      case 'Escape': return '\x1b';
    }
    // Letters and digits by the key's place, not the character it makes: Option-T on a Mac
    // makes a dagger, Ctrl and Alt letters make nothing printable.
    const m = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(e.code || '');
    const base = m ? (m[1] ? (e.shiftKey ? m[1] : m[1].toLowerCase()) : m[2]) : null;
    // Ctrl letters are the browser's (Warbalon takes none), but in full screen, where the
    // keyboard is locked, Ctrl-W and the rest stay with the page.
    if (e.ctrlKey && !e.altKey && m && m[1])
      return document.fullscreenElement ? String.fromCharCode(m[1].charCodeAt(0) - 64) : null;
    if (e.altKey && !e.ctrlKey && base) return '\x1b' + base;
    if (e.metaKey || e.ctrlKey || e.altKey) return null;
    if (k.length === 1 || (k.length === 2 && k.codePointAt(0) > 0xffff)) return k;
    return null;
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
    const bytes = keyBytes(e);
    if (bytes === null) return;
    e.preventDefault();
    send(bytes);
  });

  // The pointer as the mouse: the left button (a finger too), its drags and releases, as
  // SGR reports of the cell under it.
  let held = null;
  function cellAt(e) {
    const r = canvas.getBoundingClientRect();
    const clamp = (v, n) => Math.min(n, Math.max(1, v));
    return {
      col: clamp(Math.floor((e.clientX - r.left) / r.width * COLS) + 1, COLS),
      row: clamp(Math.floor((e.clientY - r.top) / r.height * ROWS) + 1, ROWS),
    };
  }
  function report(button, c, final) {
    send(CSI + '<' + button + ';' + c.col + ';' + c.row + final);
  }
  canvas.addEventListener('pointerdown', (e) => {
    focusScreen();
    audio.unlock();
    if (!e.isPrimary || held || ended) return;
    e.preventDefault();
    const button = e.button === 1 ? 1 : e.button === 2 ? 2 : 0;
    held = { id: e.pointerId, button, cell: cellAt(e) };
    canvas.setPointerCapture(e.pointerId);
    report(button, held.cell, 'M');
  });
  canvas.addEventListener('pointermove', (e) => {
    if (!held || e.pointerId !== held.id) return;
    const c = cellAt(e);
    if (c.col === held.cell.col && c.row === held.cell.row) return;
    held.cell = c;
    report(32 + held.button, c, 'M');
  });
  function release(e) {
    if (!held || e.pointerId !== held.id) return;
    const c = e.type === 'pointercancel' ? held.cell : cellAt(e);
    report(held.button, c, 'm');
    held = null;
  }
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // The wheel, a report a notch (a trackpad's many small steps gathered into notches).
  let wheelPending = 0;
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    const step = e.deltaMode === 0 ? 40 : e.deltaMode === 1 ? 1 : 3;
    wheelPending += e.deltaY / step;
    while (Math.abs(wheelPending) >= 1) {
      const down = wheelPending > 0;
      report(down ? 65 : 64, cellAt(e), 'M');
      wheelPending += down ? -1 : 1;
    }
  }, { passive: false });
  // A click or tap anywhere but on a control gives the keys back to the screen (and the
  // browser's own focus move to the page's body does not happen).
  document.addEventListener('pointerdown', () => audio.unlock());
  document.addEventListener('mousedown', (e) => {
    if (e.target.closest('button, a')) return;
    e.preventDefault();
    focusScreen();
  });

  // ---- The key bar, for touch: every key Warbalon uses, as real buttons.
  const KEYS = [
    ['Esc', '\x1b'], ['Enter', '\r'], ['Tab', '\t'], ['Shift-Tab', CSI + 'Z'], ['Space', ' '],
    ['Up', CSI + 'A', '↑'], ['Down', CSI + 'B', '↓'], ['Left', CSI + 'D', '←'],
    ['Right', CSI + 'C', '→'], ['Home', CSI + 'H'], ['End', CSI + 'F'], ['PgUp', CSI + '5~'],
    ['PgDn', CSI + '6~'], ['Ctrl-PgUp', CSI + '5;5~'], ['Ctrl-PgDn', CSI + '6;5~'],
    ['F1', '\x1bOP'], ['F10', CSI + '21~'], ['Alt-T', '\x1bt'], ['Alt-U', '\x1bu'],
    ['Ctrl-F5', CSI + '15;5~'],
  ];
  function keyButton(name, bytes, label, parent) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label || name;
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
  for (const [name, bytes, label] of KEYS) keyButton(name, bytes, label, keyBar);
  const digits = document.createElement('div');
  digits.id = 'digits';
  digits.hidden = true;
  for (let d = 0; d <= 9; ++d) keyButton(String(d), String(d), null, digits);
  const digitsButton = keyButton('Digits', '', '0-9', keyBar);
  digitsButton.setAttribute('aria-expanded', 'false');
  digitsButton.onpress = () => {
    digits.hidden = !digits.hidden;
    digitsButton.setAttribute('aria-expanded', String(!digits.hidden));
    fit();
  };
  keyBar.appendChild(digits);
  const keysButton = $('showkeys');
  function showKeys(on) {
    keyBar.hidden = !on;
    keysButton.setAttribute('aria-pressed', String(on));
    fit();
  }
  keysButton.addEventListener('click', () => showKeys(keyBar.hidden));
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

  // ---- The program's side.
  const host = {
    // Resolves with the program's answer for input, or for the time up (no resizes here).
    wait(wantInput, timeoutMs) {
      if (wantInput && queued > 0) return Promise.resolve(WAIT['input']);
      return new Promise((resolve) => {
        waiter = { resolve, wantInput, timer: null };
        if (timeoutMs >= 0) waiter.timer = setTimeout(() => settle(WAIT['timeout']), timeoutMs);
      });
    },
    // Up to len bytes of what is queued.
    take(len) {
      const out = new Uint8Array(Math.min(len, queued));
      let n = 0;
      while (n < out.length) {
        const head = queue[0];
        const part = Math.min(out.length - n, head.length);
        out.set(head.subarray(0, part), n);
        n += part;
        if (part === head.length) queue.shift(); else queue[0] = head.subarray(part);
      }
      queued -= n;
      return out;
    },
    show(video, col, row) {
      cells.set(video);
      cursor = { col, row };
      redraw(false);
      if (!shownOnce) {
        shownOnce = true;
        progress.remove();
        focusScreen();
      }
    },
    announce(words) {
      said.textContent = words;
    },
    busy(on) { busy = !!on; },
    sound(what, hz, ms) { audio.sound(what, hz, ms); },
    ended(code) {
      ended = true;
      window.warbalon.exitCode = code;
      hint.textContent = 'Warbalon has ended. Press Enter or choose Start again.';
      restartButton.hidden = false;
      said.textContent = 'Warbalon has ended. Press Enter to start it again.';
    },
  };

  // ---- The interface the page's tests read the screen through.
  window.warbalon = {
    element: canvas,
    exitCode: null,
    audio,
    rows() {
      const out = [];
      for (let r = 0; r < ROWS; ++r) {
        let line = '';
        for (let c = 0; c < COLS; ++c) line += CP437[cells[(r * COLS + c) * 2]];
        out.push(line);
      }
      return out;
    },
    attr(col, row) { return cells[((row - 1) * COLS + col - 1) * 2 + 1]; },
  };

  // ---- Loading: everything was asked for at once by the page's preloads; the program's
  // WebAssembly is compiled as it streams in, with a progress line until the first frame.
  function say(text) { if (!shownOnce) progress.textContent = text; }
  fetch('pc.font').then((r) => {
    if (!r.ok) throw new Error(r.status);
    return r.arrayBuffer();
  }).then((b) => {
    font = new Uint8Array(b);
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
    printErr(text) { console.warn(text); },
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
})();
