// The page around Warbalon: the terminal widget, the queue of keys and mouse reports the
// program's waits take from, the sound on WebAudio, and what the page shows when it ends.
(async function () {
  'use strict';
  // The 16 PC colours.
  const PC = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500',
    '#aaaaaa', '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55',
    '#ffffff'];
  const hint = document.getElementById('hint');

  function fail(message) {
    const box = document.createElement('pre');
    box.id = 'failed';
    box.textContent = message;
    document.getElementById('stage').replaceChildren(box);
    hint.textContent = '';
  }

  if (typeof Terminal === 'undefined' || typeof WebAssembly === 'undefined') {
    fail('Warbalon could not start: the terminal widget or WebAssembly is missing.');
    return;
  }

  // The terminal measures its cells from the font: it must be there first.
  try {
    await document.fonts.load('16px "Warbalon PC"');
  } catch (e) {
    // Without it the fallback monospace font serves.
  }

  const term = new Terminal({
    cols: 80, rows: 25, scrollback: 0, cursorBlink: false, customGlyphs: true,
    fontFamily: '"Warbalon PC", "DejaVu Sans Mono", monospace', fontSize: 16, lineHeight: 1,
    letterSpacing: 0, drawBoldTextInBrightColors: false,
    theme: {
      background: PC[0], foreground: PC[7], cursor: PC[7],
      black: PC[0], red: PC[4], green: PC[2], yellow: PC[6], blue: PC[1], magenta: PC[5],
      cyan: PC[3], white: PC[7], brightBlack: PC[8], brightRed: PC[12], brightGreen: PC[10],
      brightYellow: PC[14], brightBlue: PC[9], brightMagenta: PC[13], brightCyan: PC[11],
      brightWhite: PC[15],
    },
  });
  const screen = document.getElementById('screen');
  term.open(screen);

  // The 80 x 25 screen as large as the window allows, its aspect kept: a whole font size, so
  // that the cells meet without seams.
  function fit() {
    const stage = document.getElementById('stage');
    const size = term.options.fontSize;
    const w = screen.offsetWidth, h = screen.offsetHeight;
    if (!w || !h) return;
    const best = Math.max(8, Math.floor(size * Math.min(stage.clientWidth / w, stage.clientHeight / h)));
    if (best !== size) term.options.fontSize = best;
  }
  window.addEventListener('resize', fit);
  fit();

  // Keys the browser would take for itself go to the program instead.
  term.attachCustomKeyEventHandler(function (e) {
    if (/^F\d+$/.test(e.key) || e.altKey) e.preventDefault();
    return true;
  });

  // Sound: a square-wave oscillator for each tone, started and stopped on the audio clock at
  // the program's own time stamps; the audio runs only while something sounds.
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
    // The first key or click: browsers allow sound only after one.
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

  // Keys and mouse reports, queued for the program's waits; nothing is dropped.
  const queue = [];
  let queued = 0;
  let waiter = null;
  function settle(code) {
    const w = waiter;
    waiter = null;
    if (w.timer !== null) clearTimeout(w.timer);
    w.resolve(code);
  }
  function push(bytes) {
    if (!bytes.length) return;
    queue.push(bytes);
    queued += bytes.length;
    audio.unlock();
    if (waiter && waiter.wantInput) settle(0);
  }
  const encoder = new TextEncoder();
  term.onData((s) => push(encoder.encode(s)));
  term.onBinary((s) => push(Uint8Array.from(s, (c) => c.charCodeAt(0) & 255)));
  screen.addEventListener('mousedown', () => audio.unlock());

  const host = {
    // Resolves 0 for input, 1 for a resize (none here), 2 when the time is up.
    wait(wantInput, timeoutMs) {
      if (wantInput && queued > 0) return Promise.resolve(0);
      return new Promise((resolve) => {
        waiter = { resolve, wantInput, timer: null };
        if (timeoutMs >= 0) waiter.timer = setTimeout(() => settle(2), timeoutMs);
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
    write(bytes) { term.write(bytes); },
    sound(what, hz, ms) { audio.sound(what, hz, ms); },
    ended(code) {
      window.warbalon.exitCode = code;
      hint.innerHTML = 'Warbalon has ended. <a href="">Start again</a>';
    },
  };

  window.warbalon = { term, exitCode: null, audio };
  window.Module = {
    warbalonHost: host,
    print() {},
    printErr(text) { console.warn(text); },
    onAbort(what) { fail('Warbalon stopped: ' + what); },
  };
  const program = document.createElement('script');
  program.src = 'warbalon.js';
  program.onerror = () => fail('Warbalon could not be loaded (warbalon.js).');
  document.body.appendChild(program);
  term.focus();
})();
