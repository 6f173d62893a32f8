/*
 * Steers the program's menus by sending key bytes and reading the emulated screen for the texts
 * that show where it stands. Steps that open a dialog, list or window first move the highlight,
 * then leave the Enter to ChooseLine, which clears an annoyance through GetPastAnnoyance and
 * presses again. They count on the main menu being up, so ToMenu comes first. No state is kept
 * here; it is all in the PtyScreen.
 */
#include "menu_driver.h"

bool ScreenHas(const PtyScreen& s, const std::string& text) {
  // Each row is searched by itself, so a text broken over two rows is not found.
  for (int r = 1; r <= 25; ++r)
    if (s.row(r).find(text) != std::string::npos) return true;
  return false;
}

void GetPastAnnoyance(PtyScreen& s) {
  s.send("\r");  // the AnnoyWare box
  s.waitFor([&] { return !ScreenHas(s, "AnnoyWare!!!"); }, 2000);
  auto has = [&](const char* t) { return ScreenHas(s, t); };
  s.waitFor(
      [&] {
        return has("Annoying File List") || has("Find the Magic Pope") || has("Annoying Walrus") ||
               has("Annoying Poetry") || has("Shameless Plug") || has("Super Long Delay") ||
               has("Annoying CPU Rest");
      },
      2000);
  if (has("Annoying File List")) {
    s.send("\r");
    s.waitFor([&] { return has("*.*"); }, 2000);
    // F10 rather than Esc: wine's terminal holds a lone Esc back until the next key.
    s.send("\x1b[21~");
  } else if (has("Find the Magic Pope")) {
    s.send("\x1b");
    s.waitFor([&] { return has(" Sorry "); }, 2000);
    s.send("\r");
  } else if (has("Super Long Delay")) {
    s.send("\r");
    s.waitFor([&] { return has("Chicken Out"); }, 2000);
    s.send("\t\r");
  } else if (has("Annoying CPU Rest")) {
    // This one ends by itself: no key is sent, only a longer wait.
    s.waitFor([&] { return !has("Annoying CPU Rest"); }, 20000);
  } else {
    // The annoyances that one Enter closes, and also the case where no known title came up in
    // time.
    s.send("\r");
  }
  // "Annoy" matches both the AnnoyWare!!! box and the titles that begin with Annoying.
  s.waitFor([&] { return !has("Annoy") && !has("Super Long") && !has(" Sorry "); }, 3000);
  s.settle(100);
}

::testing::AssertionResult ChooseLine(PtyScreen& s, const std::function<bool()>& done) {
  // A try is used up by an annoyance as well as by an Enter that brings nothing within 1.5
  // seconds.
  for (int i = 0; i < 20; ++i) {
    s.send("\r");
    bool annoyed = false;
    s.waitFor(
        [&] {
          // Noted inside the predicate and looked at before done(), so an annoyance on the screen
          // wins over a done() that already holds.
          annoyed = ScreenHas(s, "AnnoyWare!!!");
          return annoyed || done();
        },
        1500);
    if (annoyed) {
      GetPastAnnoyance(s);
      continue;
    }
    if (done()) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "twenty Enters did not get there; the screen:\n"
                                       << s.screenText();
}

::testing::AssertionResult ToMenu(PtyScreen& s) {
  if (auto ok = s.waitForText(6, "Warbalon"); !ok) return ok;
  s.send("\r");
  return s.waitForText(5, "Main Menu");
}

::testing::AssertionResult AnnoyOff(PtyScreen& s, const std::string& duration) {
  // Row 25 describes the highlighted line, so waiting for it proves that the highlight has arrived
  // before ChooseLine presses Enter.
  s.send("\x1b[H");  // Home: Configure Warbalon
  if (auto ok = s.waitForText(25, "Set Warbalon's Parameters"); !ok) return ok;
  if (auto ok = ChooseLine(s, [&] { return s.row(3).find("Set Options") != std::string::npos; });
      !ok)
    return ok;
  // An empty duration sends nothing and leaves the field as it was.
  s.send(duration);
  s.send("\t\x1b[B \x1b[21~");  // Annoy: Off, F10
  return s.waitFor([&] { return s.row(3).find("Set Options") == std::string::npos; });
}

::testing::AssertionResult OpenBirdList(PtyScreen& s) {
  s.send("\x1b[H\x1b[B");  // Home, Down: Select Birds
  if (auto ok = s.waitForText(25, "Select Birds"); !ok) return ok;
  return ChooseLine(s, [&] { return s.row(6).find("Select Birds/") != std::string::npos; });
}

::testing::AssertionResult TagFirstBirds(PtyScreen& s, int n) {
  if (auto ok = OpenBirdList(s); !ok) return ok;
  // No Down goes between the spaces: this counts on the list moving to the next name after each
  // tag.
  for (int i = 0; i < n; ++i) s.send(" ");
  s.send("\x1b[21~");
  return s.waitFor([&] { return s.row(6).find("Select Birds/") == std::string::npos; });
}

::testing::AssertionResult StartCalling(PtyScreen& s) {
  s.send("\x1b[H\x1b[B\x1b[B");  // Home, Down, Down: Call 'dem birds!
  if (auto ok = s.waitForText(25, "Call 'dem birds!"); !ok) return ok;
  return ChooseLine(s, [&] { return s.row(7).find("Now Calling the") != std::string::npos; });
}
