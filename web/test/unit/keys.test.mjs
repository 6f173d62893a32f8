import { test } from 'node:test';
import assert from 'node:assert/strict';
import { keyBytes, keyBar, digitKeys } from '../../page/keys.js';

const CSI = '\x1b[';

test('keys as the bytes a terminal sends', () => {
  const cases = [
    [{ key: 'ArrowUp' }, CSI + 'A'],
    [{ key: 'ArrowLeft', shiftKey: true }, CSI + '1;2D'],
    [{ key: 'Home', ctrlKey: true }, CSI + '1;5H'],
    [{ key: 'F1' }, '\x1bOP'],
    [{ key: 'F4', altKey: true }, CSI + '1;3S'],
    [{ key: 'F5', ctrlKey: true }, CSI + '15;5~'],
    [{ key: 'F5', altKey: true }, CSI + '15;3~'],
    [{ key: 'F10' }, CSI + '21~'],
    [{ key: 'Delete' }, CSI + '3~'],
    [{ key: 'PageDown', ctrlKey: true }, CSI + '6;5~'],
    [{ key: 'Enter' }, '\r'],
    [{ key: 'Tab' }, '\t'],
    [{ key: 'Tab', shiftKey: true }, CSI + 'Z'],
    [{ key: 'Backspace' }, '\x7f'],
    [{ key: 'Escape' }, '\x1b'],
    [{ key: 'y', code: 'KeyY' }, 'y'],
    [{ key: 'é', code: 'Quote' }, 'é'],
    [{ key: '🐦', code: '' }, '🐦'],
    // Alt letters by the layout's letter; by the key's place where Option or AltGr made
    // something else: Option-T on a Mac makes a dagger, Option-U starts an accent.
    [{ key: 'k', code: 'KeyT', altKey: true }, '\x1bk'],  // Dvorak: T's place types k
    [{ key: 't', code: 'KeyK', altKey: true }, '\x1bt'],
    [{ key: 'T', code: 'KeyK', altKey: true, shiftKey: true }, '\x1bT'],
    [{ key: '†', code: 'KeyT', altKey: true }, '\x1bt'],
    [{ key: 'Dead', code: 'KeyU', altKey: true }, '\x1bu'],
    [{ key: 'е', code: 'KeyT', altKey: true }, '\x1bt'],  // a Cyrillic layout's letter
    [{ key: 'U', code: 'KeyU', altKey: true, shiftKey: true }, '\x1bU'],
    [{ key: '5', code: 'Digit5', altKey: true }, '\x1b5'],
    // The browser's: Ctrl letters, Cmd, keys that make nothing.
    [{ key: 'w', code: 'KeyW', ctrlKey: true }, null],
    [{ key: 'c', code: 'KeyC', metaKey: true }, null],
    [{ key: 'x', code: 'KeyX', ctrlKey: true, altKey: true }, null],
    [{ key: 'Shift', code: 'ShiftLeft', shiftKey: true }, null],
    [{ key: 'Dead', code: 'BracketLeft' }, null],
  ];
  for (const [event, bytes] of cases)
    assert.equal(keyBytes(event), bytes, JSON.stringify(event));
});

test('in full screen the Ctrl letters are the page\'s', () => {
  assert.equal(keyBytes({ key: 'w', code: 'KeyW', ctrlKey: true }, { fullscreen: true }), '\x17');
  assert.equal(keyBytes({ key: 'a', code: 'KeyA', ctrlKey: true }, { fullscreen: true }), '\x01');
});

test('the key bar sends what the keyboard sends', () => {
  const bar = keyBar();
  const byName = Object.fromEntries(bar.map((k) => [k.name, k.bytes]));
  assert.equal(new Set(bar.map((k) => k.name)).size, bar.length, 'a name twice');
  for (const k of bar) assert.ok(k.bytes, k.name + ' sends nothing');
  assert.deepEqual(
    ['Esc', 'Enter', 'Shift-Tab', 'Space', 'Up', 'PgDn', 'Ctrl-PgUp', 'F1', 'F10', 'Alt-T', 'Ctrl-F5',
      'Backspace', 'Delete'].map((n) => byName[n]),
    ['\x1b', '\r', CSI + 'Z', ' ', CSI + 'A', CSI + '6~', CSI + '5;5~', '\x1bOP', CSI + '21~',
      '\x1bt', CSI + '15;5~', '\x7f', CSI + '3~']);
  assert.equal(bar.find((k) => k.name === 'Up').label, '↑');
  // Always in view: what every dialog needs.
  assert.deepEqual(bar.filter((k) => k.group === 'always').map((k) => k.name).sort(),
    ['Enter', 'Esc', 'F1', 'F10', 'Space', 'Tab']);
  // The cross: each arrow and corner in its own place.
  assert.deepEqual(bar.filter((k) => k.area).map((k) => k.area).sort(),
    ['down', 'end', 'home', 'left', 'pgdn', 'pgup', 'right', 'up']);
  assert.deepEqual(digitKeys().map((k) => k.bytes).join(''), '0123456789');
});
