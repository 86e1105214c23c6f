#pragma once
// The first loading window. Showing it runs a whole pass of the loading chain for the current
// `stare`: the tables of the route are read and the processing window is opened before the
// show returns. It shows nothing itself.

#include "platform/qt/form.h"

namespace kv::frmalgoritmd {

void show(Forms& forms);

}  // namespace kv::frmalgoritmd
