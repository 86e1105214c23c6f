#pragma once
// The unattended runs of the options steps, as loops over the states of `stare`: the merged run
// (empty, couplings, extended zone, free hours, a reload, instructors) and the step-by-step
// chain (a reload before every step, no extended zone). What stores the grids and reloads the
// school data is the host's.

#include <filesystem>
#include <string>

#include "data/control_state.h"
#include "data/school_data.h"
#include "data/tables_as_read.h"
#include "options/options_work.h"
#include "platform/options_cells.h"

namespace kv {

class OptionsRunHost {
 public:
  virtual ~OptionsRunHost() = default;
  // The options cells as the next step writes and reads them.
  virtual OptionsCells& cells() = 0;
  // Stores what the step wrote into the six tables (the relay between the passes). False, with
  // the reason in `notes`, when they could not be stored.
  virtual bool commit(Skipped& notes) = 0;
  // Reads the school data again along the route of the current `stare` (the loading chain).
  virtual bool reload(Skipped& notes) = 0;
  virtual const std::filesystem::path& folder() const = 0;
  // The tables as the loading pass that opened the run's window read them into the school data,
  // for the run to check before it begins; none when the data were read inside the run's lock.
  virtual const TablesAsRead* tablesRead() const { return nullptr; }
  // What a refusal for tables changed since they were read ends with (ways_back.h).
  virtual std::string wayBack() const { return {}; }
};

enum class RunEnd { Solved, GeneralDataMissing, Failed };

// Both runs first check, under the run's lock, that the tables stand as the host's tablesRead()
// has them: another program's change to them since fails the run before any step.
//
// The merged run from whatever `stare` holds: a value outside 74..79 starts with the emptying.
// Each pass first checks the general data (no working days ends the run, `stare` kept); then
// runs its step, stores the next state and commits (or reloads, after the free hours). Solved
// leaves `stare` at 78, for the start window to print its mark and set it to 0. The emptying
// also clears the loaded options arrays, so that nothing later reads options that are gone.
RunEnd runMergedOptions(SchoolData& data, ControlState& control, OptionsRunHost& host, Skipped& notes);

// The step-by-step chain from the link of `stare` (35 to 38) to its end, on data just loaded for
// that link: each link runs its step, commits, stores the next link's state and reloads. Solved
// leaves `stare` at 38.
RunEnd runOptionsChain(SchoolData& data, ControlState& control, OptionsRunHost& host, Skipped& notes);

}  // namespace kv
