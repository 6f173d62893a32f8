#include "tui/look.h"

namespace tui {

Look& SharedLook() {
  static Look look;
  return look;
}

}  // namespace tui
