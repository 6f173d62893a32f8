// What lives for the whole run: the console, the host's files and child process, the settings,
// the toolkit's look, the two name lists, the help file's base name and folders, and the random
// generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/files.h"
#include "screen/console.h"
#include "tui/look.h"
#include "tui/string_list.h"
#include "ui/random.h"

namespace ui {

struct ProgramSettings {
  uint8_t callDuration = 15;  // tones per called name
  uint8_t annoyOn = 1;
  uint8_t invisibleWindowsOn = 1;
};

struct Context {
  Context(screen::Console& c, platform::Files& f, platform::ChildProcess& p)
      : console(c), files(f), child(p) {}

  screen::Console& console;
  platform::Files& files;
  platform::ChildProcess& child;
  ProgramSettings settings;
  std::string HelpBaseName;
  // The menu colour scheme and the form colours, for every menu, list and form of the run.
  tui::Look look;
  // Where the help file is looked for after the current folder, in order.
  std::vector<std::string> helpFolders;
  tui::StringList BirdRoster;
  tui::StringList SelectedBirds;
  Random random;

  void ReseedFromClock() { random.ReseedFromClock(console.clock()); }
  uint16_t RandomBelow(uint16_t n) { return random.RandomBelow(n); }
  // Throws away every keystroke typed ahead, without waiting for one.
  void FlushKeyboard() { console.flushKeyboard(); }
};

}  // namespace ui
