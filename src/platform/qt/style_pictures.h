#pragma once
// What Qt's style keeps of the windows.

#include <QPixmapCache>

namespace kv {

// The style draws a control once and keeps the picture in the process's pixmap cache under a key
// made of the control's palette, which each window makes anew: the pictures of a closed window are
// never used again, and would fill the cache up to its limit (megabytes) run after run. Those of
// the windows still open are drawn again at their next paint, a few per window. Called when a
// window closes.
inline void letGoPicturesOfClosedWindows() { QPixmapCache::clear(); }

}  // namespace kv
