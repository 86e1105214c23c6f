#pragma once
// The loading chain of the benchmark: one pass for a state code, headless, as a menu button
// starts it.

#include <string_view>

#include "data/program.h"

// Stores `stare`, reads the tables of its route from the program's folder into the program and
// checks that the chain reached `window` (not checked when empty). Prints the loaders' messages
// and a line of its own on failure. With `keepReading` the tables read are kept in
// program.tablesRead as the main menu's pass keeps them, for the window's steps to check that
// another program has not changed them since.
bool loadRoute(kv::Program& program, std::int16_t stare, std::string_view window, bool keepReading = false);
