// What a test expects of the terminal once the program has let it go.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include "pty_screen.h"

// The normal screen, the cursor, no mouse reporting, and cooked mode with echo.
inline void ExpectTerminalRestored(const PtyScreen& s) {
  EXPECT_FALSE(s.altScreen);
  EXPECT_TRUE(s.cursorVisible);
  EXPECT_EQ(s.mouseMode, 0);
  termios t = s.modes();
  EXPECT_TRUE(t.c_lflag & ICANON);
  EXPECT_TRUE(t.c_lflag & ECHO);
}
