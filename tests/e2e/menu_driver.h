// Driving the real program's main menu from a test, getting past the annoyances that Annoy
// (on at start) puts in the way of about one choice in three. A step that fails says where
// the screen stood.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pty_screen.h"

bool ScreenHas(const PtyScreen& s, const std::string& text);
// Deals with whichever annoyance the AnnoyWare box announces, until the menu is back.
void GetPastAnnoyance(PtyScreen& s);
// Presses Enter on the highlighted menu line until done() holds.
::testing::AssertionResult ChooseLine(PtyScreen& s, const std::function<bool()>& done);
// Past the title window, with the menu drawn.
::testing::AssertionResult ToMenu(PtyScreen& s);
// Turns Annoy off in the options dialog, setting the call duration too when given.
::testing::AssertionResult AnnoyOff(PtyScreen& s, const std::string& duration = "");
// Opens the Select Birds list.
::testing::AssertionResult OpenBirdList(PtyScreen& s);
// Tags the first n names in the Select Birds list and closes it.
::testing::AssertionResult TagFirstBirds(PtyScreen& s, int n);
// Chooses Call 'dem birds! until the calling window is up.
::testing::AssertionResult StartCalling(PtyScreen& s);
