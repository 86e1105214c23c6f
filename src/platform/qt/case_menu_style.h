#pragma once
// The look the case menus share (the menus of phases II and III and of the two interactive
// repairs): their background, the face of their buttons and their bold Arial.

#include "platform/screen.h"

namespace kv::case_menu {

inline constexpr Rgb kBackground{128, 255, 255};
inline constexpr Rgb kButton{255, 192, 128};

inline Font arialBold(double size) {
  Font f;
  f.name = "Arial";
  f.size = size;
  f.bold = true;
  return f;
}

}  // namespace kv::case_menu
