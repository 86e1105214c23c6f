#pragma once
// The save at the end of a benchmark run of phase I, answered yes as the planner would.

#include <filesystem>

#include "data/school_data.h"
#include "phases/phase1/phase1_run.h"

// Writes the working files of the run into the data folder through the save question of the
// phase I window; false (the reason on stderr) when the save could not write.
bool savePhase1Run(const std::filesystem::path& folder, const kv::SchoolData& data, const kv::Phase1Run& run);
