// What the page holds for the program's waits: the bytes of keys and pointer reports, queued
// in order (nothing is dropped), and the one wait the program may have pending.

export class InputQueue {
  // codes: what a wait answers with ({ input, timeout }); timers: setTimeout/clearTimeout.
  constructor(codes, timers = globalThis) {
    this.codes = codes;
    this.timers = timers;
    this.chunks = [];
    this.queued = 0;
    this.waiter = null;
    this.encoder = new TextEncoder();
  }

  settle(code) {
    const w = this.waiter;
    this.waiter = null;
    if (w.timer !== null) this.timers.clearTimeout(w.timer);
    w.resolve(code);
  }

  // Queues the text as UTF-8 and wakes a wait for input.
  push(text) {
    if (!text) return;
    const bytes = this.encoder.encode(text);
    this.chunks.push(bytes);
    this.queued += bytes.length;
    if (this.waiter && this.waiter.wantInput) this.settle(this.codes.input);
  }

  // Resolves with the input code as soon as there is input (when wanted), or with the timeout
  // code after timeoutMs (never when negative).
  wait(wantInput, timeoutMs) {
    if (wantInput && this.queued > 0) return Promise.resolve(this.codes.input);
    return new Promise((resolve) => {
      this.waiter = { resolve, wantInput, timer: null };
      if (timeoutMs >= 0)
        this.waiter.timer = this.timers.setTimeout(() => this.settle(this.codes.timeout), timeoutMs);
    });
  }

  // Up to len bytes of what is queued, oldest first.
  take(len) {
    const out = new Uint8Array(Math.min(len, this.queued));
    let n = 0;
    while (n < out.length) {
      const head = this.chunks[0];
      const part = Math.min(out.length - n, head.length);
      out.set(head.subarray(0, part), n);
      n += part;
      if (part === head.length) this.chunks.shift(); else this.chunks[0] = head.subarray(part);
    }
    this.queued -= n;
    return out;
  }
}
