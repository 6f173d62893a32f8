// setTimeout and clearTimeout that run only when told, for the modules that take their timers.
export function fakeTimers() {
  const pending = new Map();
  let next = 1;
  return {
    setTimeout(fn, ms) { pending.set(next, { fn, ms }); return next++; },
    clearTimeout(id) { pending.delete(id); },
    // Runs every timer set so far.
    fire() { for (const [id, t] of [...pending]) { pending.delete(id); t.fn(); } },
    pending,
  };
}
