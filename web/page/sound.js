// The PC speaker on WebAudio: a square-wave oscillator for each tone, started and stopped on the
// audio clock at the program's own time stamps; the audio runs only while something sounds.

export class Speaker {
  // Kind: the browser's AudioContext (none: silence); codes: what a sound call asks for
  // ({ toneStart, toneStop, runBegins, runEnds }); timers: setTimeout/clearTimeout.
  constructor(Kind, codes, timers = globalThis) {
    this.Kind = Kind;
    this.codes = codes;
    this.timers = timers;
    this.ctx = null;
    this.gain = null;
    this.base = null;  // the audio clock's time of the program's 0 ms
    this.osc = null;
    this.inRun = false;
    this.unlocked = false;
    this.lastEnd = 0;
    this.idleTimer = null;
  }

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
  }

  busy() { return this.inRun || this.osc !== null; }

  wakeUp() {
    const c = this.context();
    if (c && this.unlocked && c.state !== 'running') c.resume();
  }

  // The first key or touch: browsers allow sound only after one.
  unlock() {
    if (this.unlocked) return;
    this.unlocked = true;
    if (this.busy()) this.wakeUp();
  }

  at(ms) {
    if (this.base === null) this.base = this.ctx.currentTime + 0.05 - ms / 1000;
    return this.base + ms / 1000;
  }

  restLater() {
    this.timers.clearTimeout(this.idleTimer);
    if (!this.ctx) return;
    const wait = Math.max(0, (this.lastEnd - this.ctx.currentTime) * 1000) + 250;
    this.idleTimer = this.timers.setTimeout(() => {
      if (this.busy()) return;
      this.base = null;
      if (this.ctx.state === 'running') this.ctx.suspend();
    }, wait);
  }

  // One of the program's sound calls: what (a code), the tone's pitch, the program's time.
  sound(what, hz, ms) {
    const c = this.context();
    if (!c) return;
    this.timers.clearTimeout(this.idleTimer);
    if (what === this.codes.runBegins) {
      this.inRun = true;
      this.wakeUp();
    } else if (what === this.codes.toneStart) {
      this.wakeUp();
      const osc = c.createOscillator();
      osc.type = 'square';
      osc.frequency.value = hz;
      osc.connect(this.gain);
      osc.start(this.at(ms));
      this.osc = osc;
    } else if (what === this.codes.toneStop) {
      if (this.osc) {
        this.lastEnd = this.at(ms);
        this.osc.stop(this.lastEnd);
        this.osc = null;
      }
      if (!this.inRun) this.restLater();
    } else if (what === this.codes.runEnds) {
      this.inRun = false;
      this.restLater();
    }
  }
}
