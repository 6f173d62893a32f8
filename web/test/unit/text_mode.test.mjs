import { test } from 'node:test';
import assert from 'node:assert/strict';
import { TextMode, pixelOf, COLS, WIDTH, CELL_W, CELL_H } from '../../page/text_mode.js';

// The PC's colours written here, not taken from the program's table.
const PALETTE = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500',
  '#aaaaaa', '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];

// A font whose every row of every character is the character's own bits pattern: 0xC4 (a
// line-drawing character) and 0x41 both end in a lit dot on the right for this test.
function font(rows) {
  const f = new Uint8Array(256 * CELL_H);
  for (const [ch, bits] of Object.entries(rows)) f.fill(bits, ch * CELL_H, (Number(ch) + 1) * CELL_H);
  return f;
}

// The 9 dots of row r of cell (col, row), 1 for the foreground, 0 for the background.
function dots(mode, col, row, r, fg, bg) {
  let out = '';
  const start = ((row - 1) * CELL_H + r) * WIDTH + (col - 1) * CELL_W;
  for (let x = 0; x < CELL_W; ++x) {
    const p = mode.pixels[start + x];
    out += p === fg ? '1' : p === bg ? '0' : '?';
  }
  return out;
}

function frame(cells) {
  const video = new Uint8Array(COLS * 25 * 2);
  for (const [col, row, ch, attr] of cells) {
    video[((row - 1) * COLS + col - 1) * 2] = ch;
    video[((row - 1) * COLS + col - 1) * 2 + 1] = attr;
  }
  return video;
}

test('a colour as a canvas pixel', () => {
  assert.equal(pixelOf('#aa5500'), 0xff0055aa);
  assert.equal(pixelOf('#ffffff'), 0xffffffff);
});

test('the ninth column, the blink bit and the cursor', () => {
  const mode = new TextMode(PALETTE);
  mode.setFont(font({ 0xc4: 0b10000001, 0x41: 0b10000001 }));
  const white = pixelOf('#ffffff'), blue = pixelOf('#0000aa'), yellow = pixelOf('#ffff55');
  const black = pixelOf('#000000');
  // 0x9F: blink on a blue background, drawn as plain blue.
  mode.show(frame([[1, 1, 0xc4, 0x9f], [2, 1, 0x41, 0x1f], [5, 3, 0x41, 0x0e]]), 5, 3);
  assert.deepEqual(mode.update(true), { top: 0, bottom: 24 });
  assert.equal(dots(mode, 1, 1, 0, white, blue), '100000011', 'line characters reach the ninth dot');
  assert.equal(dots(mode, 2, 1, 0, white, blue), '100000010', 'letters do not');
  assert.equal(dots(mode, 5, 3, 13, yellow, black), '100000010');
  assert.equal(dots(mode, 5, 3, 14, yellow, black), '111111111', 'the cursor underlines its cell');
  assert.equal(dots(mode, 5, 3, 15, yellow, black), '111111111');
});

test('only the rows that changed are drawn again', () => {
  const mode = new TextMode(PALETTE);
  assert.equal(mode.update(true), null, 'nothing drawn without a font');
  mode.setFont(font({}));
  mode.show(frame([]), 0, 0);
  assert.deepEqual(mode.update(), { top: 0, bottom: 24 });
  assert.equal(mode.update(), null);
  mode.show(frame([[10, 4, 0x41, 7], [1, 9, 0x42, 7]]), 0, 0);
  assert.deepEqual(mode.update(), { top: 3, bottom: 8 });
  mode.show(frame([[10, 4, 0x41, 7], [1, 9, 0x42, 7]]), 3, 12);  // the cursor moves alone
  assert.deepEqual(mode.update(), { top: 11, bottom: 11 });
});

test('the screen read back as text', () => {
  const mode = new TextMode(PALETTE);
  const codePage = Array.from({ length: 256 }, (_, i) => (i === 0xc4 ? '─' : String.fromCharCode(i)));
  mode.show(frame([[1, 2, 0x48, 0x1f], [2, 2, 0xc4, 0x1f]]), 0, 0);
  const rows = mode.rows(codePage);
  assert.equal(rows.length, 25);
  assert.equal(rows[1].slice(0, 2), 'H─');
  assert.equal(mode.attr(2, 2), 0x1f);
});
