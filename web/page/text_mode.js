// The PC's colour text mode: 80 x 25 cells of a character and an attribute byte, drawn as 9 x 16
// dots from an 8 x 16 font, with the line-drawing characters C0-DF carried into the ninth
// column as the PC's display adapter did, and the cursor as an underline in its cell. It draws
// into 32-bit pixels (ABGR, as canvas image data holds them) and says which rows changed.

export const COLS = 80, ROWS = 25, CELL_W = 9, CELL_H = 16;
export const WIDTH = COLS * CELL_W, HEIGHT = ROWS * CELL_H;

// '#rrggbb' as a little-endian canvas pixel.
export function pixelOf(hex) {
  const v = parseInt(hex.slice(1), 16);
  return (0xff000000 | ((v & 0xff) << 16) | (v & 0xff00) | (v >>> 16)) >>> 0;
}

export class TextMode {
  // palette: the 16 PC colours as '#rrggbb'; pixels: WIDTH x HEIGHT of them.
  constructor(palette, pixels = new Uint32Array(WIDTH * HEIGHT)) {
    this.colours = palette.map(pixelOf);
    this.pixels = pixels;
    this.cells = new Uint8Array(COLS * ROWS * 2);
    this.drawn = new Int32Array(COLS * ROWS).fill(-1);  // what each cell shows: ch | attr << 8
    this.font = null;
    this.cursor = { col: 0, row: 0 };  // 1-based; column 0 hides it
  }

  // The program's frame: the character and attribute bytes and where the cursor is.
  show(video, col, row) {
    this.cells.set(video);
    this.cursor = { col, row };
  }

  setFont(font) {
    this.font = font;
    this.drawn.fill(-1);
  }

  drawCell(i, underline) {
    const ch = this.cells[i * 2], at = this.cells[i * 2 + 1];
    // The high bit of the background is blink on a PC, never a bright background.
    const fg = this.colours[at & 15], bg = this.colours[(at >> 4) & 7];
    const x0 = (i % COLS) * CELL_W, y0 = Math.floor(i / COLS) * CELL_H;
    const ninth = ch >= 0xc0 && ch <= 0xdf;
    const pixels = this.pixels, font = this.font;
    for (let r = 0; r < CELL_H; ++r) {
      const bits = underline && r >= 14 ? 0xff : font[ch * CELL_H + r];
      let p = (y0 + r) * WIDTH + x0;
      for (let b = 0x80; b; b >>= 1) pixels[p++] = bits & b ? fg : bg;
      pixels[p] = (ninth || (underline && r >= 14)) && bits & 1 ? fg : bg;
    }
  }

  // Draws the cells that changed since the last call (every cell when all), and returns the
  // rows drawn as { top, bottom }, or null when nothing changed or there is no font yet.
  update(all = false) {
    if (!this.font) return null;
    let top = ROWS, bottom = -1;
    const { col, row } = this.cursor;
    const at = col ? (row - 1) * COLS + col - 1 : -1;
    for (let i = 0; i < COLS * ROWS; ++i) {
      const v = this.cells[i * 2] | (this.cells[i * 2 + 1] << 8) | (i === at ? 0x10000 : 0);
      if (!all && this.drawn[i] === v) continue;
      this.drawn[i] = v;
      this.drawCell(i, i === at);
      const r = Math.floor(i / COLS);
      if (r < top) top = r;
      bottom = r;
    }
    return bottom >= 0 ? { top, bottom } : null;
  }

  // The screen as text, one string a row, through the code page's characters.
  rows(codePage) {
    const out = [];
    for (let r = 0; r < ROWS; ++r) {
      let line = '';
      for (let c = 0; c < COLS; ++c) line += codePage[this.cells[(r * COLS + c) * 2]];
      out.push(line);
    }
    return out;
  }

  attr(col, row) { return this.cells[((row - 1) * COLS + col - 1) * 2 + 1]; }
}
