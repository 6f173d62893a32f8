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
  // Letters and digits by the key's place, not the character it makes: Option-T on a Mac
  // makes a dagger, Ctrl and Alt letters make nothing printable.
  const m = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(e.code || '');
  const base = m ? (m[1] ? (e.shiftKey ? m[1] : m[1].toLowerCase()) : m[2]) : null;
  // Ctrl letters are the browser's (Warbalon takes none), but in full screen, where the
  // keyboard is locked, Ctrl-W and the rest stay with the page.
  if (e.ctrlKey && !e.altKey && m && m[1])
    return state.fullscreen ? String.fromCharCode(m[1].charCodeAt(0) - 64) : null;
  if (e.altKey && !e.ctrlKey && base) return '\x1b' + base;
  if (e.metaKey || e.ctrlKey || e.altKey) return null;
  if (k.length === 1 || (k.length === 2 && k.codePointAt(0) > 0xffff)) return k;
  return null;
}

// The key bar, for touch: every key Warbalon uses, each as the key event it stands for.
const BAR = [
  ['Esc', { key: 'Escape' }], ['Enter', { key: 'Enter' }], ['Tab', { key: 'Tab' }],
  ['Shift-Tab', { key: 'Tab', shiftKey: true }], ['Space', { key: ' ', code: 'Space' }],
  ['Up', { key: 'ArrowUp' }, '↑'], ['Down', { key: 'ArrowDown' }, '↓'],
  ['Left', { key: 'ArrowLeft' }, '←'], ['Right', { key: 'ArrowRight' }, '→'],
  ['Home', { key: 'Home' }], ['End', { key: 'End' }], ['PgUp', { key: 'PageUp' }],
  ['PgDn', { key: 'PageDown' }], ['Ctrl-PgUp', { key: 'PageUp', ctrlKey: true }],
  ['Ctrl-PgDn', { key: 'PageDown', ctrlKey: true }], ['F1', { key: 'F1' }],
  ['F10', { key: 'F10' }], ['Alt-T', { key: 't', code: 'KeyT', altKey: true }],
  ['Alt-U', { key: 'u', code: 'KeyU', altKey: true }], ['Ctrl-F5', { key: 'F5', ctrlKey: true }],
];

// [{name, label, bytes}] for the bar's buttons; the digits come separately.
export function keyBar() {
  return BAR.map(([name, event, label]) => ({ name, label: label || name, bytes: keyBytes(event) }));
}

export function digitKeys() {
  const out = [];
  for (let d = 0; d <= 9; ++d) {
    const name = String(d);
    out.push({ name, label: name, bytes: keyBytes({ key: name, code: 'Digit' + name }) });
  }
  return out;
}
