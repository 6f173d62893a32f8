// The pointer as the mouse: the left button (a finger too), its drags and releases and the
// wheel, as SGR reports of the cell under it, the way a terminal sends them.
import { COLS, ROWS } from './text_mode.js';

const CSI = '\x1b[';

// The 1-based cell under a point, for the screen drawn in rect {left, top, width, height};
// points outside are taken to the nearest edge cell.
export function cellAt(x, y, rect) {
  const clamp = (v, n) => Math.min(n, Math.max(1, v));
  return {
    col: clamp(Math.floor((x - rect.left) / rect.width * COLS) + 1, COLS),
    row: clamp(Math.floor((y - rect.top) / rect.height * ROWS) + 1, ROWS),
  };
}

// final 'M' for a press, a drag or a wheel notch, 'm' for a release.
export function report(button, cell, final) {
  return CSI + '<' + button + ';' + cell.col + ';' + cell.row + final;
}

// Gathers a wheel's (or a trackpad's many small) steps into notches: 64 up, 65 down.
export class Wheel {
  constructor() { this.pending = 0; }
  // deltaMode 0 pixels, 1 lines, 2 pages; returns the buttons to report.
  turn(deltaY, deltaMode) {
    const step = deltaMode === 0 ? 40 : deltaMode === 1 ? 1 : 3;
    this.pending += deltaY / step;
    const out = [];
    while (Math.abs(this.pending) >= 1) {
      const down = this.pending > 0;
      out.push(down ? 65 : 64);
      this.pending += down ? -1 : 1;
    }
    return out;
  }
}

// The canvas's pointer events as reports sent through send(text); onPress runs first on any
// press (focus, sound unlocking); isEnded says the program has ended.
export function attachPointer(canvas, send, { onPress, isEnded }) {
  let held = null;
  const at = (e) => cellAt(e.clientX, e.clientY, canvas.getBoundingClientRect());
  canvas.addEventListener('pointerdown', (e) => {
    onPress();
    if (!e.isPrimary || held || isEnded()) return;
    e.preventDefault();
    const button = e.button === 1 ? 1 : e.button === 2 ? 2 : 0;
    held = { id: e.pointerId, button, cell: at(e) };
    canvas.setPointerCapture(e.pointerId);
    send(report(button, held.cell, 'M'));
  });
  canvas.addEventListener('pointermove', (e) => {
    if (!held || e.pointerId !== held.id) return;
    const c = at(e);
    if (c.col === held.cell.col && c.row === held.cell.row) return;
    held.cell = c;
    send(report(32 + held.button, c, 'M'));
  });
  const release = (e) => {
    if (!held || e.pointerId !== held.id) return;
    const c = e.type === 'pointercancel' ? held.cell : at(e);
    send(report(held.button, c, 'm'));
    held = null;
  };
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  const wheel = new Wheel();
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    for (const button of wheel.turn(e.deltaY, e.deltaMode)) send(report(button, at(e), 'M'));
  }, { passive: false });
}
