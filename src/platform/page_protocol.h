// What the web page's side and the program say to each other in numbers: the answers of the
// page's wait and what a sound call asks for. The page gets them from the program's own table
// (warbalon-page-tables, run at build time), never from a copy.
#pragma once

namespace platform {

enum PageWait : int { kPageInput = 0, kPageResize = 1, kPageTimeout = 2 };
enum PageSound : int {
  kPageToneStart = 0,
  kPageToneStop = 1,
  kPageRunBegins = 2,
  kPageRunEnds = 3
};

}  // namespace platform
