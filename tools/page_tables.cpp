// Prints, as JSON, the tables the web page shares with the program, so that the page and its
// build take them from here rather than from copies: the PC's palette, its character set as
// Unicode, the numbers the page's wait answers with and
// those of its sound calls.
#include <cstdio>

#include "platform/page_protocol.h"
#include "screen/colour.h"
#include "text/pc_charset.h"

int main() {
  std::printf("{\"palette\": [");
  for (int i = 0; i < 16; ++i)
    std::printf("%s\"#%06x\"", i ? ", " : "", unsigned(screen::kPcPalette[i]));
  // The characters in a string, as the page keeps them (shorter than numbers).
  std::printf("],\n \"codePage\": \"");
  for (int c = 0; c < 256; ++c) {
    unsigned u = unsigned(text::PcToUnicode(uint8_t(c)));
    if (u == '"' || u == '\\')
      std::printf("\\%c", char(u));
    else if (u >= 0x20 && u < 0x7f)
      std::printf("%c", char(u));
    else
      std::printf("\\u%04x", u);
  }
  std::printf("\",\n \"wait\": {\"input\": %d, \"resize\": %d, \"timeout\": %d},\n",
              platform::kPageInput, platform::kPageResize, platform::kPageTimeout);
  std::printf(
      " \"sound\": {\"toneStart\": %d, \"toneStop\": %d, \"runBegins\": %d, \"runEnds\": %d}}\n",
      platform::kPageToneStart, platform::kPageToneStop, platform::kPageRunBegins,
      platform::kPageRunEnds);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
