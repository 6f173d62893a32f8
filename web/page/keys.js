// Keys as the bytes a terminal sends (xterm's encoding), from a key event and the page's state
// alone, so that the keyboard, the key bar and the tests all go through the one table.

const CSI = '\x1b[';
// The modifier parameter is 1 + Shift 1 + Alt 2 + Ctrl 4.
const TILDE = { Insert: 2, Delete: 3, PageUp: 5, PageDown: 6, F5: 15, F6: 17, F7: 18, F8: 19,
  F9: 20, F10: 21, F11: 23, F12: 24 };
const LETTER = { ArrowUp: 'A', ArrowDown: 'B', ArrowRight: 'C', ArrowLeft: 'D', Home: 'H',
  End: 'F', F1: 'P', F2: 'Q', F3: 'R', F4: 'S' };

// The bytes for a keydown ({key, code, shiftKey, altKey, ctrlKey, metaKey}), or null when the
// key is the browser's. state.fullscreen: the keyboard is locked to the page.
export function keyBytes(e, state = {}) {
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
  // Alt letters by the layout's letter (Alt-T on Dvorak is the key that types t), by the key's
  // place only where Option or AltGr made something else of it (Option-T on a Mac makes a
  // dagger); digits by their place. Ctrl and Alt letters make nothing printable.
  const m = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(e.code || '');
  const letter = /^[a-zA-Z]$/.test(k) ? k.toUpperCase() : m && m[1];
  const base = letter ? (e.shiftKey ? letter : letter.toLowerCase()) : m ? m[2] : null;
  // Ctrl letters are the browser's (Warbalon takes none), but in full screen, where the
  // keyboard is locked, Ctrl-W and the rest stay with the page.
  if (e.ctrlKey && !e.altKey && m && m[1])
    return state.fullscreen ? String.fromCharCode(m[1].charCodeAt(0) - 64) : null;
  if (e.altKey && !e.ctrlKey && base) return '\x1b' + base;
  if (e.metaKey || e.ctrlKey || e.altKey) return null;
  if (k.length === 1 || (k.length === 2 && k.codePointAt(0) > 0xffff)) return k;
  return null;
}

// The key bar, for touch: every key Warbalon uses, each as the key event it stands for. The
// first group is always in view (a dialog needs them all); the rest are laid out as the PC's
// keypad, the arrows as a cross with Home, End and the pages in its corners.
const ALWAYS = [
  ['Esc', { key: 'Escape' }], ['F1', { key: 'F1' }], ['F10', { key: 'F10' }],
  ['Tab', { key: 'Tab' }], ['Space', { key: ' ', code: 'Space' }], ['Enter', { key: 'Enter' }],
];
const PAD = [
  ['Home', { key: 'Home' }, 'Home', 'home'], ['Up', { key: 'ArrowUp' }, '↑', 'up'],
  ['PgUp', { key: 'PageUp' }, 'PgUp', 'pgup'], ['Left', { key: 'ArrowLeft' }, '←', 'left'],
  ['Right', { key: 'ArrowRight' }, '→', 'right'], ['End', { key: 'End' }, 'End', 'end'],
  ['Down', { key: 'ArrowDown' }, '↓', 'down'], ['PgDn', { key: 'PageDown' }, 'PgDn', 'pgdn'],
  ['Shift-Tab', { key: 'Tab', shiftKey: true }, 'Shift Tab'],
  ['Backspace', { key: 'Backspace' }, '⌫'], ['Delete', { key: 'Delete' }, 'Del'],
  ['Alt-T', { key: 't', code: 'KeyT', altKey: true }, 'Alt T'],
  ['Alt-U', { key: 'u', code: 'KeyU', altKey: true }, 'Alt U'],
  ['Ctrl-F5', { key: 'F5', ctrlKey: true }, 'Ctrl F5'],
  ['Ctrl-PgUp', { key: 'PageUp', ctrlKey: true }, 'Ctrl PgUp'],
  ['Ctrl-PgDn', { key: 'PageDown', ctrlKey: true }, 'Ctrl PgDn'],
];

// [{name, label, bytes, group: 'always' | 'pad', area}] for the bar's buttons; area names a
// key's place in the keypad's cross. The digits come separately.
export function keyBar() {
  const one = (group) => ([name, event, label, area]) =>
    ({ name, label: label || name, bytes: keyBytes(event), group, area: area || null });
  return [...ALWAYS.map(one('always')), ...PAD.map(one('pad'))];
}

export function digitKeys() {
  const out = [];
  for (let d = 0; d <= 9; ++d) {
    const name = String(d);
    out.push({ name, label: name, bytes: keyBytes({ key: name, code: 'Digit' + name }) });
  }
  return out;
}
