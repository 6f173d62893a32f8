#include "screen/input_parser.h"

#include <vector>

#include "screen/glyphs.h"

namespace screen {
namespace {

constexpr size_t kMaxSequence = 4096;
// The paste's end marker, ESC [ 2 0 1 ~, less its last byte: what may start it.
constexpr size_t kPasteTail = 5;

// BIOS scan codes of the letters a-z, for Alt+letter.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

enum Mod { kPlain, kShift, kCtrl, kAlt };

// Scan codes per key: plain, Shift, Ctrl, Alt.
struct KeyScans {
  uint8_t scan[4];
};
constexpr KeyScans kFunction[12] = {
    {{59, 84, 94, 104}},  {{60, 85, 95, 105}},  {{61, 86, 96, 106}},    {{62, 87, 97, 107}},
    {{63, 88, 98, 108}},  {{64, 89, 99, 109}},  {{65, 90, 100, 110}},   {{66, 91, 101, 111}},
    {{67, 92, 102, 112}}, {{68, 93, 103, 113}}, {{133, 135, 137, 139}}, {{134, 136, 138, 140}}};

enum Nav {
  kNavHome,
  kNavUp,
  kNavPgUp,
  kNavLeft,
  kNavRight,
  kNavEnd,
  kNavDown,
  kNavPgDn,
  kNavIns,
  kNavDel
};
// The PC gives Shift+cursor keys the plain codes.
constexpr KeyScans kNav[10] = {{{71, 71, 119, 151}}, {{72, 72, 141, 152}}, {{73, 73, 132, 153}},
                               {{75, 75, 115, 155}}, {{77, 77, 116, 157}}, {{79, 79, 117, 159}},
                               {{80, 80, 145, 160}}, {{81, 81, 118, 161}}, {{82, 82, 146, 162}},
                               {{83, 83, 147, 163}}};

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
Mod ModFromParam(int p) {
  if (p < 2) return kPlain;
  int bits = p - 1;
  if (bits & 4) return kCtrl;
  if (bits & (2 | 8)) return kAlt;
  if (bits & 1) return kShift;
  return kPlain;
}

uint16_t Ext(uint8_t scan) { return uint16_t(256 + scan); }

// The key of "ESC [ n ~": -1 unknown; otherwise 0-9 navigation, 100 + n function key n, and
// rxvt's Shift+F3..F10 as 200 + n.
int TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return kNavHome;
    case 2:
      return kNavIns;
    case 3:
      return kNavDel;
    case 4:
    case 8:
      return kNavEnd;
    case 5:
      return kNavPgUp;
    case 6:
      return kNavPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return 100 + (n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return 100 + (n - 11);
    case 23:
    case 24:
      return 100 + (n - 12);
    case 25:
    case 26:
      return 200 + (n - 22);
    case 28:
    case 29:
      return 200 + (n - 23);
    case 31:
    case 32:
    case 33:
    case 34:
      return 200 + (n - 24);
    default:
      return -1;
  }
}

bool IsLetterFinal(char c, int& nav) {
  switch (c) {
    case 'A':
      nav = kNavUp;
      return true;
    case 'B':
      nav = kNavDown;
      return true;
    case 'C':
      nav = kNavRight;
      return true;
    case 'D':
      nav = kNavLeft;
      return true;
    case 'H':
      nav = kNavHome;
      return true;
    case 'F':
      nav = kNavEnd;
      return true;
    default:
      return false;
  }
}

}  // namespace

void InputParser::feed(const char* data, size_t len) {
  buf_.append(data, len);
  parse();
}

void InputParser::flush() {
  out_.clear();
  if (inPaste_) {
    // The rest of the paste is dropped as it comes: only a tail that may start its end marker
    // is kept.
    if (buf_.size() > kPasteTail) buf_.erase(0, buf_.size() - kPasteTail);
    return;
  }
  // The rest of a sequence too long to keep is still skipped as it comes.
  buf_.clear();
}

bool InputParser::next(Event& ev) {
  if (out_.empty()) return false;
  ev = out_.front();
  out_.pop_front();
  return true;
}

void InputParser::timeout() {
  // A paste whose end never came: what came of it is dropped, and so is the paste.
  if (inPaste_) {
    inPaste_ = false;
    buf_.clear();
    return;
  }
  skip_ = Skip::None;
  if (buf_ == "\x1b") key(kEsc);
  buf_.clear();
}

void InputParser::mouse(int b, int col, int row, bool release) {
  if (b & 64) {
    // The wheel: a notch is a press (no release comes); sideways notches are dropped.
    if (!release && (b & 3) < 2) out_.push_back({(b & 3) ? kWheelDown : kWheelUp, col, row});
    return;
  }
  if (b & 32) {
    if ((b & 3) == 0) out_.push_back({kMouseDrag, col, row});
    return;
  }
  if (release || (b & 3) == 3) {
    if ((b & 3) == 0 || (b & 3) == 3) out_.push_back({kMouseUp, col, row});
    return;
  }
  out_.push_back({uint16_t((b & 3) == 0 ? kMouseDown : kMouseOther), col, row});
}

// A terminal whose Alt sets the eighth bit (xterm's default, reached through tmux or screen,
// which cannot switch it to ESC) sends Alt-t as 0xF4, which UTF-8 makes ô. Nothing here takes
// accented letters, so those of the Latin-1 letter rows are Alt and the letter.
bool InputParser::metaLetter(uint32_t cp) {
  uint32_t c = cp & 0x7f;
  if (cp < 0xc0 || cp > 0xff || !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  key(Ext(kLetterScan[(c | 0x20) - 'a']));
  return true;
}

void InputParser::parse() {
  size_t pos = 0;
  while (pos < buf_.size()) {
    size_t used;
    if (skip_ != Skip::None) {
      pos += skipOverlong(pos);
      continue;
    }
    if (inPaste_) {
      used = skipPaste(pos);
      if (used == 0) {
        // Keep a tail that may hold the start of the end marker.
        size_t keep = buf_.size() - pos < kPasteTail ? buf_.size() - pos : kPasteTail;
        pos = buf_.size() - keep;
        break;
      }
      pos += used;
      continue;
    }
    unsigned char b = uint8_t(buf_[pos]);
    if (b == 0x1b) {
      used = parseEscape(pos);
    } else if (b >= 0x80) {
      used = parseUtf8(pos);
    } else {
      if (b == 0x7f || b == 0x08) {
        key(kBackspace);
      } else if (b != 0) {
        key(b);
      }
      used = 1;
    }
    if (used == 0) {
      if (buf_.size() - pos > kMaxSequence) {
        char kind = pos + 1 < buf_.size() && buf_[pos] == 0x1b ? buf_[pos + 1] : 0;
        skip_ = kind == '[' ? Skip::Csi : kind == 'O' ? Skip::Ss3 : Skip::String;
        // The rest is skipped to the sequence's end, and what follows it read, as when the
        // same bytes come in pieces.
        pos += kind ? 2 : 1;
        continue;
      }
      break;
    }
    pos += used;
  }
  buf_.erase(0, pos);
}

size_t InputParser::skipPaste(size_t pos) {
  size_t end = buf_.find("\x1b[201~", pos);
  if (end == std::string::npos) return 0;
  inPaste_ = false;
  return end + 6 - pos;
}

size_t InputParser::skipOverlong(size_t pos) {
  for (size_t i = pos; i < buf_.size(); ++i) {
    unsigned char c = uint8_t(buf_[i]);
    size_t used;
    if (skip_ == Skip::String) {
      if (c != '\a' && c != 0x1b) continue;
      used = i - pos + (c == '\a' ? 1 : 0);  // an ESC is left to be read: ESC \ is no key
    } else if (c < 0x20 || c >= 0x7f) {
      used = i - pos;  // a stray control ends it and is read for itself
    } else if (skip_ == Skip::Csi ? c >= 0x40 && c <= 0x7e : !(c >= '0' && c <= '9')) {
      used = i + 1 - pos;
    } else {
      continue;
    }
    skip_ = Skip::None;
    return used;
  }
  return buf_.size() - pos;
}

size_t InputParser::parseEscape(size_t pos) {
  if (pos + 1 >= buf_.size()) return 0;
  unsigned char c = uint8_t(buf_[pos + 1]);
  if (c == '[') return parseCsi(pos);
  if (c == 'O') return parseSs3(pos);
  if (c == 0x1b) {
    key(kEsc);
    return 1;
  }
  if (c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X') {
    // A string sequence (OSC, DCS, APC, PM, SOS), ended by BEL or ESC backslash. ESC P is
    // never taken for Alt-Shift-P: a terminal's reply must not turn into keys.
    for (size_t i = pos + 2; i < buf_.size(); ++i) {
      if (buf_[i] == '\a') return i + 1 - pos;
      if (buf_[i] == '\x1b') {
        if (i + 1 >= buf_.size()) return 0;
        return (buf_[i + 1] == '\\' ? i + 2 : i) - pos;
      }
    }
    return 0;
  }
  // Alt+key sent as ESC and the key.
  if (c >= 'a' && c <= 'z') {
    key(Ext(kLetterScan[c - 'a']));
  } else if (c >= 'A' && c <= 'Z') {
    key(Ext(kLetterScan[c - 'A']));
  } else if (c >= '1' && c <= '9') {
    key(Ext(uint8_t(120 + (c - '1'))));
  } else if (c == '0') {
    key(Ext(129));
  } else if (c == '-') {
    key(Ext(130));
  } else if (c == '=') {
    key(Ext(131));
  } else if (c == 0x7f || c == 0x08) {
    key(Ext(14));
  } else if (c < 0x20) {
    // No sequence goes on with a control: the Esc key, held back until the next key came (as
    // GNU screen does), then that key.
    key(kEsc);
    return 1;
  } else if (c >= 0x80) {
    return 1;  // Alt with a character the PC has no Alt code for: the character alone
  }
  return 2;
}

size_t InputParser::parseSs3(size_t pos) {
  // ESC O [modifier digits] final
  size_t i = pos + 2;
  int mod = 0;
  while (i < buf_.size() && buf_[i] >= '0' && buf_[i] <= '9') {
    if (mod < 1000) mod = mod * 10 + (buf_[i] - '0');
    ++i;
  }
  if (i >= buf_.size()) return 0;
  char f = buf_[i];
  if (uint8_t(f) < 0x20 || uint8_t(f) >= 0x7f) return i - pos;  // malformed: drop up to the stray
  size_t used = i + 1 - pos;
  if (used > kMaxSequence) return used;
  Mod m = ModFromParam(mod);
  int nav;
  if (IsLetterFinal(f, nav)) {
    key(Ext(kNav[nav].scan[m]));
  } else if (f >= 'P' && f <= 'S') {
    key(Ext(kFunction[f - 'P'].scan[m]));
  } else if (f >= 'a' && f <= 'd') {  // rxvt Ctrl+arrows
    const int order[4] = {kNavUp, kNavDown, kNavRight, kNavLeft};
    key(Ext(kNav[order[f - 'a']].scan[kCtrl]));
  } else if (f == 'M') {
    key(kEnter);
  } else if (f >= 'p' && f <= 'y') {
    key(uint16_t('0' + (f - 'p')));
  } else if (f >= 'j' && f <= 'o') {
    const char* keypad = "*+,-./";
    key(uint16_t(keypad[f - 'j']));
  }
  return used;
}

size_t InputParser::parseCsi(size_t pos) {
  size_t i = pos + 2;
  if (i >= buf_.size()) return 0;
  // Linux console F1-F5: ESC [ [ A..E
  if (buf_[i] == '[') {
    if (i + 1 >= buf_.size()) return 0;
    char f = buf_[i + 1];
    if (f >= 'A' && f <= 'E') key(Ext(kFunction[f - 'A'].scan[kPlain]));
    return i + 2 - pos;
  }
  // X10 mouse: ESC [ M b x y
  if (buf_[i] == 'M') {
    if (i + 3 >= buf_.size()) return 0;
    int b = uint8_t(buf_[i + 1]) - 32, x = uint8_t(buf_[i + 2]) - 32, y = uint8_t(buf_[i + 3]) - 32;
    if (b >= 0 && x > 0 && y > 0) mouse(b, x, y, false);
    return i + 4 - pos;
  }
  char priv = 0;
  if (buf_[i] == '<' || buf_[i] == '?' || buf_[i] == '>' || buf_[i] == '=') priv = buf_[i++];
  std::vector<int> params;
  int cur = -1;
  bool intermediate = false;
  for (; i < buf_.size(); ++i) {
    unsigned char c = uint8_t(buf_[i]);
    if (c >= '0' && c <= '9') {
      if (cur < 0) cur = 0;
      if (cur < 1'000'000) cur = cur * 10 + (c - '0');
    } else if (c == ';' || c == ':') {
      params.push_back(cur);
      cur = -1;
    } else if (c >= 0x20 && c <= 0x3f) {
      intermediate = true;  // stray parameter or intermediate bytes: an unknown sequence
    } else {
      break;
    }
  }
  if (i >= buf_.size()) return 0;
  unsigned char f = uint8_t(buf_[i]);
  if (f < 0x40 || f > 0x7e) return i - pos;  // malformed: drop up to the stray byte
  params.push_back(cur);
  size_t used = i + 1 - pos;
  if (intermediate || used > kMaxSequence) return used;
  auto param = [&](size_t n, int dflt) {
    return n < params.size() && params[n] >= 0 ? params[n] : dflt;
  };

  if (priv == '<') {
    if ((f == 'M' || f == 'm') && params.size() >= 3)
      mouse(param(0, 0), param(1, 0), param(2, 0), f == 'm');
    return used;
  }
  if (priv) return used;

  Mod m = ModFromParam(param(1, 1));
  int nav;
  if (f == '~' || f == '^' || f == '$' || f == '@') {
    int n = param(0, 0);
    if (n == 200) {
      inPaste_ = true;
      return used;
    }
    if (f == '^' || f == '@') m = kCtrl;
    if (f == '$') m = kShift;
    int k = TildeKey(n);
    if (k < 0) return used;
    if (k < 100) {
      key(Ext(kNav[k].scan[m]));
    } else if (k < 200) {
      key(Ext(kFunction[k - 101].scan[m]));
    } else {
      key(Ext(kFunction[k - 201].scan[kShift]));
    }
  } else if (IsLetterFinal(char(f), nav)) {
    key(Ext(kNav[nav].scan[m]));
  } else if (f == 'P' && params.size() == 1 && params[0] < 0) {
    key(Ext(kNav[kNavDel].scan[kPlain]));  // st's Delete outside keypad mode: never F1
  } else if (f >= 'P' && f <= 'S') {
    key(Ext(kFunction[f - 'P'].scan[m]));
  } else if (f == 'h' && params.size() == 1 && params[0] == 4) {
    key(Ext(kNav[kNavIns].scan[kPlain]));  // st's Insert outside keypad mode
  } else if (f == 'Z') {
    key(kShiftTab);
  } else if (f >= 'a' && f <= 'd') {  // rxvt Shift+arrows
    const int order[4] = {kNavUp, kNavDown, kNavRight, kNavLeft};
    key(Ext(kNav[order[f - 'a']].scan[kPlain]));
  } else if (f == 'M' && params.size() == 3) {  // urxvt mouse: ESC [ b ; x ; y M
    mouse(param(0, 0) - 32, param(1, 0), param(2, 0), false);
  }
  return used;
}

size_t InputParser::parseUtf8(size_t pos) {
  unsigned char b = uint8_t(buf_[pos]);
  if (!utf8_) {
    if (metaLetter(b)) return 1;
    int pc = text::UnicodeToPc(b);  // Latin-1
    if (pc >= 0) key(uint16_t(pc));
    return 1;
  }
  text::Utf8Char u = text::DecodeUtf8(std::string_view(buf_).substr(pos));
  if (u.status == text::Utf8Char::Incomplete) return 0;
  if (u.status == text::Utf8Char::Invalid) return u.len;  // dropped
  if (metaLetter(u.cp)) return u.len;
  int pc = text::UnicodeToPc(u.cp);
  if (pc >= 128) key(uint16_t(pc));
  return u.len;
}

}  // namespace screen
