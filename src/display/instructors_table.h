#pragma once
// The instructors read again from their table when a display starts: names, surnames, subjects
// and weekly hours by code, and the record count.

#include <filesystem>

#include "data/school_data.h"

namespace kv {

// False when the table cannot be opened or read; the arrays are then left as they were.
bool readInstructorsTable(const std::filesystem::path& folder, SchoolData& data);

}  // namespace kv
