#include "platform/terminal_modes.h"

#include <cstdlib>

namespace platform {
namespace {

constexpr size_t kLongestReply = 64;

size_t IndexOf(int mode) {
  for (size_t i = 0; i < kTerminalModeCount; ++i)
    if (kTerminalModes[i] == mode) return i;
  return kTerminalModeCount;
}

std::string Private(int mode, char final) { return "\x1b[?" + std::to_string(mode) + final; }

// The keypad's modes have a sequence of their own that every terminal knows.
std::string Set(int mode, bool on) {
  if (mode == 66) return on ? "\x1b=" : "\x1b>";
  return Private(mode, on ? 'h' : 'l');
}

}  // namespace

ModeState UserModes::of(int mode) const {
  size_t i = IndexOf(mode);
  return i < kTerminalModeCount ? state[i] : ModeState::Unknown;
}

std::string ModeQueries() {
  std::string out;
  for (int mode : kTerminalModes) out += "\x1b[?" + std::to_string(mode) + "$p";
  return out + "\x1b[c";
}

void ModeReplies::feed(std::string_view bytes, std::string& keys) {
  held_.append(bytes);
  size_t i = 0;
  while (i < held_.size()) {
    if (held_[i] != '\x1b') {
      keys += held_[i++];
      continue;
    }
    // An answer begins ESC [ ?; keep a start of one until it is whole.
    std::string_view rest = std::string_view(held_).substr(i);
    if (rest.size() < 3) {
      if (std::string_view("\x1b[?").substr(0, rest.size()) == rest) break;
    } else if (rest.substr(0, 3) == "\x1b[?") {
      size_t end = 3;
      while (end < rest.size() && end < kLongestReply && !(rest[end] >= 0x40 && rest[end] <= 0x7e))
        ++end;
      if (end < rest.size() && end < kLongestReply) {
        std::string_view reply = rest.substr(0, end + 1);
        if (!take(reply)) keys.append(reply);
        i += reply.size();
        continue;
      }
      if (end >= kLongestReply) {  // no answer of ours: the user's
        keys += held_[i++];
        continue;
      }
      break;
    }
    keys += held_[i++];
  }
  held_.erase(0, i);
}

void ModeReplies::finish(std::string& keys) {
  keys += held_;
  held_.clear();
}

// ESC [ ? mode ; value $ y, or the device attributes ESC [ ? ... c.
bool ModeReplies::take(std::string_view reply) {
  char final = reply.back();
  if (final == 'c') {
    done_ = true;
    return true;
  }
  if (final != 'y' || reply.size() < 6 || reply[reply.size() - 2] != '$') return false;
  std::string body(reply.substr(3, reply.size() - 5));
  size_t semi = body.find(';');
  if (semi == std::string::npos) return false;
  int mode = std::atoi(body.c_str());
  int value = std::atoi(body.c_str() + semi + 1);
  size_t at = IndexOf(mode);
  if (at == kTerminalModeCount) return true;
  // 1 set, 2 reset, 3 and 4 the same for good, 0 a mode the terminal does not know.
  if (value == 1 || value == 3) modes_.state[at] = ModeState::Set;
  if (value == 2 || value == 4) modes_.state[at] = ModeState::Reset;
  return true;
}

std::string TakeModes(bool mouse) {
  std::string out =
      "\x1b[?25l"  // cursor hidden
      "\x1b[?7l"   // no autowrap: the last cell never scrolls
      "\x1b=";     // keypad keys as sequences: st's Delete is then ESC [ 3 ~, not ESC [ P
  if (mouse) out += "\x1b[?1000h\x1b[?1002h\x1b[?1006h";  // presses, drags, SGR coordinates
  out +=
      "\x1b[?1036h"   // Alt sends ESC
      "\x1b[?2004h";  // pastes marked as such
  return out;
}

std::string SaveModes() {
  std::string out;
  for (int mode : kTerminalModes) out += Private(mode, 's');
  return out;
}

std::string GiveBackModes(const UserModes& user) {
  // The usual defaults where the terminal said nothing; Alt's mode has none worth forcing.
  std::string out = "\x1b[0m\x1b(B";
  for (int mode : {2004, 1006, 1002, 1000, 66, 7, 25}) {
    if (user.of(mode) != ModeState::Unknown) continue;
    out += Set(mode, mode == 7 || mode == 25);
  }
  for (int mode : kTerminalModes) out += Private(mode, 'r');
  for (int mode : kTerminalModes) out += Private(mode, 's');
  for (size_t i = 0; i < kTerminalModeCount; ++i)
    if (user.state[i] != ModeState::Unknown)
      out += Set(kTerminalModes[i], user.state[i] == ModeState::Set);
  return out;
}

}  // namespace platform
