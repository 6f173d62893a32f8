#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/posix_terminal.h"

using platform::ColourMode;

TEST(TerminalTraits, ColourModeEraseAndCharacterSet) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* codeset;
    ColourMode colours;
    bool bce;
    bool utf8;
  };
  const Case cases[] = {
      {{{"TERM", "xterm-256color"}}, "UTF-8", ColourMode::Xterm256, true, true},
      {{{"TERM", "tmux-256color"}, {"COLORTERM", ""}}, "UTF-8", ColourMode::Xterm256, true, true},
      // xterm's own default TERM names 8 colours, but xterm makes itself known.
      {{{"TERM", "xterm"}}, "UTF-8", ColourMode::Ansi16, true, true},
      {{{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}},
       "UTF-8",
       ColourMode::Xterm256,
       true,
       true},
      {{{"TERM", "xterm"}, {"VTE_VERSION", "7006"}}, "UTF-8", ColourMode::TrueColour, true, true},
      {{{"TERM", "xterm"}, {"VTE_VERSION", "3405"}}, "UTF-8", ColourMode::Ansi16, true, true},
      {{{"TERM", "xterm-kitty"}, {"KITTY_WINDOW_ID", "1"}},
       "UTF-8",
       ColourMode::TrueColour,
       true,
       true},
      {{{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}},
       "UTF-8",
       ColourMode::TrueColour,
       true,
       true},
      // GNU screen erases to the terminal's own background; tmux under TERM=screen does not.
      {{{"TERM", "screen"}}, "UTF-8", ColourMode::Ansi16, false, true},
      {{{"TERM", "screen.xterm-256color"}}, "UTF-8", ColourMode::Xterm256, false, true},
      {{{"TERM", "screen"}, {"TMUX", "/tmp/tmux-0/default,1,0"}},
       "UTF-8",
       ColourMode::Xterm256,
       true,
       true},
      // A TMUX leaked into GNU screen makes screen neither tmux nor more than TERM says.
      {{{"TERM", "screen"}, {"TMUX", "/tmp/tmux-0/default,1,0"}, {"STY", "12.pts-1"}},
       "UTF-8",
       ColourMode::Ansi16,
       false,
       true},
      // tmux started inside GNU screen sets its own TERM.
      {{{"TERM", "tmux-256color"}, {"TMUX", "/tmp/tmux-0/default,1,0"}, {"STY", "12.pts-1"}},
       "UTF-8",
       ColourMode::Xterm256,
       true,
       true},
      // Inside screen, the outer xterm's variables say nothing of what screen passes on.
      {{{"TERM", "screen"},
        {"STY", "12.pts-1"},
        {"XTERM_VERSION", "XTerm(379)"},
        {"COLORTERM", "truecolor"},
        {"VTE_VERSION", "7006"}},
       "UTF-8",
       ColourMode::Ansi16,
       false,
       true},
      {{{"TERM", "screen.xterm-256color"}, {"STY", "12.pts-1"}, {"XTERM_VERSION", "XTerm(379)"}},
       "UTF-8",
       ColourMode::Xterm256,
       false,
       true},
      // Terminals that have true colour and say so only in their own way.
      {{{"TERM", "mlterm"}, {"MLTERM", "3.9.3"}}, "UTF-8", ColourMode::TrueColour, true, true},
      {{{"TERM", "xterm"}, {"MLTERM", "3.9.3"}}, "UTF-8", ColourMode::TrueColour, true, true},
      {{{"TERM", "alacritty"}}, "UTF-8", ColourMode::TrueColour, true, true},
      {{{"TERM", "foot"}}, "UTF-8", ColourMode::TrueColour, true, true},
      {{{"TERM", "xterm-256color"}, {"TERM_PROGRAM", "WezTerm"}},
       "UTF-8",
       ColourMode::TrueColour,
       true,
       true},
      {{{"TERM", "screen"}, {"COLORTERM", "24bit"}},
       "ANSI_X3.4-1968",
       ColourMode::TrueColour,
       false,
       false},
      // The Linux console's palette is the PC's, whatever leaked into the environment.
      {{{"TERM", "linux"}, {"XTERM_VERSION", "XTerm(379)"}},
       "UTF-8",
       ColourMode::Ansi8,
       true,
       true},
      {{{"TERM", "vt100"}}, "ISO-8859-1", ColourMode::Ansi8, false, false},
      {{}, nullptr, ColourMode::Ansi16, false, false},
  };
  for (const Case& c : cases) {
    platform::TerminalTraits t = platform::DetectTraits(
        [&](const char* name) -> const char* {
          auto it = c.env.find(name);
          return it == c.env.end() ? nullptr : it->second.c_str();
        },
        c.codeset);
    std::string what = c.env.count("TERM") ? c.env.at("TERM") : "(no TERM)";
    for (const auto& [k, v] : c.env)
      if (k != "TERM") what += " " + k + "=" + v;
    EXPECT_EQ(t.colours, c.colours) << what;
    EXPECT_EQ(t.bce, c.bce) << what;
    EXPECT_EQ(t.utf8, c.utf8) << what;
  }
}

// GNU screen holds a lone Esc while mouse reporting is on: there the mouse is off unless the
// user asks for it; anywhere the user can turn it off.
TEST(TerminalTraits, MouseReportingExceptUnderScreen) {
  struct Case {
    std::map<std::string, std::string> env;
    bool mouse;
  };
  const Case cases[] = {
      {{{"TERM", "xterm-256color"}}, true},
      {{{"TERM", "tmux-256color"}, {"TMUX", "/tmp/t,1,0"}}, true},
      {{{"TERM", "screen.xterm-256color"}, {"STY", "12.pts-1"}}, false},
      {{{"TERM", "screen"}, {"STY", "12.pts-1"}, {"WARBALON_MOUSE", "on"}}, true},
      {{{"TERM", "xterm"}, {"WARBALON_MOUSE", "off"}}, false},
      {{{"TERM", "tmux-256color"}, {"STY", "12.pts-1"}}, true},  // tmux inside screen
  };
  for (const Case& c : cases) {
    platform::TerminalTraits t = platform::DetectTraits(
        [&](const char* name) -> const char* {
          auto it = c.env.find(name);
          return it == c.env.end() ? nullptr : it->second.c_str();
        },
        "UTF-8");
    EXPECT_EQ(t.mouse, c.mouse) << c.env.begin()->second << " " << c.env.size();
  }
}
