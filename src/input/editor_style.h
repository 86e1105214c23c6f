#pragma once
// The look shared by the table editor windows and the options-table windows.

#include "platform/screen.h"

namespace kv::editor {

inline constexpr Rgb windowBack{255, 224, 192};
inline constexpr Rgb gridBack{192, 255, 192};
inline constexpr Rgb freeHoursGridBack{192, 255, 255};
inline constexpr Rgb buttonBack{255, 192, 128};
inline constexpr Rgb ruleInk{0, 0, 128};
inline constexpr Rgb headingInk{128, 0, 0};

inline const Font buttonFont{"MS Sans Serif", 8.25, true};
inline const Font ruleFont{"Arial", 8.25, true};
inline const Font headingFont{"Arial", 12, true};

}  // namespace kv::editor
