// What the Windows services share: UTF-8 and the UTF-16 that Windows takes (names, console
// text), and a timer to wait on.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace platform {

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
// A waitable timer of high resolution where Windows has them (10 and later), else a plain
// one; null when none can be made.
HANDLE MakeWaitTimer();

}  // namespace platform
