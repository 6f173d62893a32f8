// Every colour the program gives its screens, by what it is for: the toolkit's defaults are in
// its look and its windows, these are Warbalon's own.
#pragma once

#include "screen/colour.h"
#include "tui/look.h"
#include "tui/window.h"

namespace ui::colours {

using enum screen::Colour;
using screen::Attr;

// The desktop of shade characters and the status bar under it.
constexpr uint8_t kDesktop = Attr(LightMagenta, Blue);
constexpr uint8_t kStatusBar = Attr(Black, LightGrey);
constexpr uint8_t kStatusName = Attr(Red, LightGrey);  // "WARBALON"

// The menu colour scheme, set once at start-up: the toolkit's own.
constexpr tui::MenuColours kMenu = tui::kDefaultMenuColours;

// The title window.
constexpr tui::WindowColours kTitleWindow = {.border = Attr(White, Black),
                                             .body = Attr(LightBlue, Black),
                                             .title = Attr(LightGreen, Black),
                                             .icon = Attr(LightGreen, Black)};
constexpr uint8_t kTitleName = Attr(Yellow, Black);
constexpr uint8_t kTitleSubtitle = Attr(White, Black);
constexpr uint8_t kTitleVersion = Attr(LightGrey, Black);  // and the copyright
constexpr uint8_t kTitleEmblem = Attr(LightGreen, Black);
constexpr uint8_t kTitleBoard = Attr(LightBlue, Black);  // the bulletin board's three lines

// The DOS shell's blank screen and its reminder.
constexpr tui::WindowColours kShell = {.border = Attr(LightGrey, Black),
                                       .body = Attr(LightGrey, Black),
                                       .title = Attr(LightGrey, Black),
                                       .icon = Attr(LightGrey, Black)};
constexpr uint8_t kShellReminder = Attr(LightGrey, Black);

// The options dialog, and the form colours it sets each time it opens (the fields keep their
// focused shades).
constexpr tui::WindowColours kOptionsWindow = {.border = Attr(White, Blue),
                                               .body = Attr(LightGrey, Blue),
                                               .title = Attr(LightGreen, Blue),
                                               .icon = Attr(LightGreen, Blue)};
constexpr tui::FormColours kOptionsLabels = {.unfocused = Attr(White, Blue),
                                             .unfocusedHotkey = Attr(White, Blue),
                                             .focused = Attr(White, Blue),
                                             .focusedHotkey = Attr(White, Blue)};
constexpr uint8_t kOptionsField = Attr(Black, LightGrey);  // focused or not
constexpr tui::FormColours kOptionsChoices = {.unfocused = Attr(White, Blue),
                                              .unfocusedHotkey = Attr(White, Blue),
                                              .focused = Attr(LightGreen, Blue),
                                              .focusedHotkey = Attr(LightGreen, Blue)};

// The Select Birds list.
constexpr tui::WindowColours kBirdList = {.border = Attr(White, Blue),
                                          .body = Attr(LightGrey, Blue),
                                          .title = Attr(LightCyan, Blue),
                                          .icon = Attr(LightGreen, Blue)};
constexpr uint8_t kBirdEntry = Attr(LightGrey, Blue);
constexpr uint8_t kBirdBar = Attr(Blue, LightGrey);

// The calling window and its status lines.
constexpr tui::WindowColours kCallingWindow = {.border = Attr(White, Blue),
                                               .body = Attr(White, Blue),
                                               .title = Attr(LightCyan, Blue),
                                               .icon = Attr(LightGreen, Blue)};
constexpr uint8_t kCallingHeading = Attr(White, Blue);  // " Now Calling the "
constexpr uint8_t kCallingName = Attr(Yellow, Blue);
constexpr uint8_t kCallingCount = Attr(LightGreen, Blue);  // "(1 out of 3)"
constexpr uint8_t kCallingWarning = Attr(LightRed, Blue);
constexpr uint8_t kCallingWarningText = Attr(LightRed, Blue);  // "Running this program ..."
constexpr uint8_t kCallingPause = Attr(White, Blue);           // "...please wait..."
static_assert(kCallingWarningText == 28 && kCallingPause == 31);

// The farewell, written as plain console output once the screen is left.
constexpr uint8_t kFarewellThanks = Attr(Yellow, Black);
constexpr uint8_t kFarewellBook = Attr(LightCyan, Black);
constexpr uint8_t kFarewellAfter = Attr(LightGrey, Black);  // what the shell writes next
static_assert(kFarewellThanks == 14 && kFarewellBook == 11 && kFarewellAfter == 7);

// The help viewer: its dialog, the form colours it sets, a topic's page and the About box;
// the portrait of Hrodmar takes its own four shades.
constexpr tui::WindowColours kHelpWindow = {.border = Attr(White, Brown),
                                            .body = Attr(LightGrey, Brown),
                                            .title = Attr(White, Brown),
                                            .icon = Attr(LightGreen, Brown)};
constexpr tui::FormColours kHelpLabels = {.unfocused = Attr(White, Brown),
                                          .unfocusedHotkey = Attr(White, Brown),
                                          .focused = Attr(White, Brown),
                                          .focusedHotkey = Attr(White, Brown)};
constexpr tui::FormColours kHelpTopics = {.unfocused = Attr(White, Black),
                                          .unfocusedHotkey = Attr(Yellow, Black),
                                          .focused = Attr(LightGreen, Black),
                                          .focusedHotkey = Attr(Magenta, Black)};
constexpr tui::WindowColours kHelpPage = kCallingWindow;
constexpr tui::WindowColours kHelpAbout = {.border = Attr(Black, LightGrey),
                                           .body = Attr(Black, LightGrey),
                                           .title = Attr(Black, LightGrey),
                                           .icon = Attr(LightGreen, LightGrey)};
constexpr uint8_t kPortraitHair = Attr(White, Black);
constexpr uint8_t kPortraitFace = Attr(LightCyan, Black);
constexpr uint8_t kPortraitShadow = Attr(White, LightGrey);
constexpr uint8_t kPortraitName = Attr(White, Brown);

// The annoyances' windows and boxes, and the text of their own windows.
constexpr tui::WindowColours kAnnoy = {.border = Attr(White, Magenta),
                                       .body = Attr(LightGreen, Magenta),
                                       .title = Attr(LightCyan, Magenta),
                                       .icon = Attr(LightGreen, Magenta)};
constexpr uint8_t kAnnoyText = Attr(LightGreen, Magenta);

}  // namespace ui::colours
