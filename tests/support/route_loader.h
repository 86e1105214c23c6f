#pragma once
// The school data as the loading chain reads it along a route: the route of phase I from a data
// folder, the sample schools read that way once per process, and a program on a data folder
// with the tables of a route read.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "data/program.h"

namespace kv::test {

// The school data of a data folder, read by the loading chain with stare = 1. Throws
// std::runtime_error when a loader complains or the route does not reach the phase I window.
std::unique_ptr<SchoolData> loadPhase1Route(const std::filesystem::path& folder);
// Sample school "small", "medium" or "large", imported once per process and loaded as above:
// the school data before any phase, as the result checker takes it.
const SchoolData& sampleSchool(const std::string& name);

// A program on `folder` with the tables of the route of `stare` read. Throws std::runtime_error
// when the route does not open `window`. With `keepReads`, the program keeps the tables as read
// (loadTablesForRoute).
std::unique_ptr<Program> loadRoute(const std::filesystem::path& folder, std::int16_t stare, const std::string& window,
                                   bool keepReads = false);
// The route of the phase II menu.
std::unique_ptr<Program> loadPhase2Route(const std::filesystem::path& folder);

}  // namespace kv::test
