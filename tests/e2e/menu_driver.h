// Driving the real program's main menu from a test, getting past the annoyances that Annoy
// (on at start) puts in the way of about one choice in three.
#pragma once

#include <functional>
#include <string>

#include "pty_screen.h"

bool ScreenHas(const PtyScreen& s, const std::string& text);
// Deals with whichever annoyance the AnnoyWare box announces, until the menu is back.
void GetPastAnnoyance(PtyScreen& s);
// Presses Enter on the highlighted menu line until done() holds.
bool ChooseLine(PtyScreen& s, const std::function<bool()>& done);
// Past the title window, with the menu drawn.
bool ToMenu(PtyScreen& s);
// Turns Annoy off in the options dialog, setting the call duration too when given.
bool AnnoyOff(PtyScreen& s, const std::string& duration = "");
// Opens the Select Birds list.
bool OpenBirdList(PtyScreen& s);
// Tags the first n names in the Select Birds list and closes it.
bool TagFirstBirds(PtyScreen& s, int n);
// Chooses Call 'dem birds! until the calling window is up.
bool StartCalling(PtyScreen& s);
