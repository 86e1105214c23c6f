#pragma once
// A data folder holding a sample school whose phase I timetable has been built and saved, and
// the school data as the display route of the loading chain leaves it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/program.h"

namespace kv::test {

// Runs one pass of the loading chain for `stare` into the program's school data and returns the
// name of the window it opens. Throws std::runtime_error when a loader refuses its table. With
// `keepReads`, the tables read are kept in the program's tablesRead, as the main menu's passes
// keep them, for its steps to check.
std::string loadTablesForRoute(Program& program, std::int16_t stare, bool keepReads = false);

// Imports sample school `name` into `folder`, reads it along the route of phase I, runs phase I
// (execution variant 1, the general data's hours a day) and saves the working files. Throws
// std::runtime_error when any step does not get through.
void makeSavedTimetable(std::string_view name, const std::filesystem::path& folder);
// The same with the version and the hours a day answered as given.
void makeSavedTimetable(std::string_view name, const std::filesystem::path& folder, const std::string& version,
                        const std::string& hours);
// Runs phase I on the school whose input tables are in `folder` (execution variant `version`,
// the general data's hours a day) and saves the working files; for schools derived from a sample.
void saveTimetableOf(const std::filesystem::path& folder, const std::string& version = "1");

// Reads the tables of the display route (general data, couplings, optional subjects, classes,
// instructors) into the program's school data; the program's folder must be set. Throws
// std::runtime_error when the route does not reach the display menu.
void loadDisplayRoute(Program& program);

}  // namespace kv::test
