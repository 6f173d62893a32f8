#include "tui/look.h"

namespace tui {

const Look& DefaultLook() {
  static const Look look;
  return look;
}

}  // namespace tui
