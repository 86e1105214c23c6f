#pragma once
// Everything the program keeps for its whole run, owned in one place and passed by reference:
// the school data, the control state, the data folder and the open working files.

#include <filesystem>

#include "data/control_state.h"
#include "data/phase_results.h"
#include "data/school_data.h"
#include "data/tables_as_read.h"
#include "platform/record_file.h"

namespace kv {

class UnificationStep;

struct Program {
  SchoolData data;
  // The tables as the loading passes read them into `data`, since the main menu last started one
  // (chain_loaders.h): what the windows' steps compute from.
  TablesAsRead tablesRead;
  ControlState control;
  PhaseResults results;
  std::filesystem::path folder;
  FileTable files;
  // The unification running now, from its start to its end; none outside one.
  UnificationStep* unification = nullptr;
};

}  // namespace kv
