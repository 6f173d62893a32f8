// The terminal's private modes that the program changes, and what it takes to give each back
// as the user had it. Terminals differ: xterm puts a mode back by XTRESTORE only once, VTE
// saves only a single mode per XTSAVE, konsole, st, tmux and screen have no XTSAVE at all, and
// a program run from the DOS shell may overwrite what was saved. So the user's modes are asked
// for (DECRQM) at the start and, where the terminal answers, set back explicitly; XTSAVE and
// XTRESTORE, one mode each, serve the terminals that keep them but do not answer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The modes, by DEC private mode number. 66 is the keypad's application mode (DECKPAM).
inline constexpr int kTerminalModes[] = {7, 25, 66, 1000, 1002, 1006, 1036, 2004};
inline constexpr size_t kTerminalModeCount = std::size(kTerminalModes);

enum class ModeState : signed char { Unknown, Set, Reset };

struct UserModes {
  ModeState state[kTerminalModeCount] = {};
  ModeState of(int mode) const;
};

// The questions: DECRQM for each mode, then a device attributes request, which every terminal
// answers, so that its answer tells that no more answers are coming.
std::string ModeQueries();

// Reads the terminal's answers out of its input, keeping whatever else came (keys typed
// meanwhile) for the program.
class ModeReplies {
 public:
  // Takes the next bytes; the user's own input among them is added to `keys`.
  void feed(std::string_view bytes, std::string& keys);
  // The device attributes answer came: nothing more is to be waited for.
  bool done() const { return done_; }
  const UserModes& modes() const { return modes_; }
  // No more bytes come: a fragment held back is the user's.
  void finish(std::string& keys);

 private:
  bool take(std::string_view reply);
  std::string held_;
  UserModes modes_;
  bool done_ = false;
};

// Everything the program sets on entering and on taking the terminal back; mouse reporting
// only when wanted.
std::string TakeModes(bool mouse);
// Everything the program changed, put back as the user had it: the known modes explicitly,
// the others by XTRESTORE over the usual defaults; and saved again, since xterm's slot is
// empty once restored.
std::string GiveBackModes(const UserModes& user);
// The one-mode-each XTSAVE of every mode, sent before the program changes any.
std::string SaveModes();

}  // namespace platform
