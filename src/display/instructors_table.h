#pragma once
// The instructors read again from their table when a display starts: names, surnames, subjects
// and weekly hours by code, and the record count.

#include <filesystem>
#include <string>

#include "data/school_data.h"

namespace kv {

// False when the table cannot be opened or read; the arrays are then left as they were. When
// another program's lock on the file kept it from being read, `locked` (when given) tells so in the
// planner's words, naming the file; else it is left empty.
bool readInstructorsTable(const std::filesystem::path& folder, SchoolData& data, std::string* locked = nullptr);

}  // namespace kv
