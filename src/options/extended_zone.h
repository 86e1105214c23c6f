#pragma once
// Step 6-5-1: the extended hour row of an extended shift filled with instructors who accept it,
// so that each class of the shift has a lesson there on the days its free hours do not cover.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/extended_zone_acceptance.h"
#include "data/school_data.h"
#include "options/free_hours.h"
#include "options/options_work.h"
#include "platform/options_cells.h"
#include "platform/screen.h"

namespace kv {

// The hours assignment as the table holds it; nothing, with the loader's message, when it
// cannot be read.
std::optional<Array2<Integer>> readHoursAssignment(SchoolData& data, const std::filesystem::path& folder,
                                                   std::string& message);

// The hours left of every instructor in every class: the assignment less the cells holding his
// code in the options tables of the working days as they stand.
void hoursLeftAfterOptions(SchoolData& data, const Array2<Integer>& assignment, OptionsCells& cells);

struct ExtendedZoneRun {
  Integer totalzonextdi = 0, totalzonextda = 0;
  bool noDays = false;  // nrzile 0: nothing read or written
  Skipped notes;        // shifts whose extended row lies outside the tables, rows beyond 200
};

// Takes the answers into acceptzonext (rows 1..200; nrinregistrari the row count), works out each
// class's need of lessons in its extended cells, and fills the empty extended cells of each
// extended shift day by day, class by class, with the first instructor who may teach there:
// not free that day or hour, within his group's limit, not in another class of the shift that
// day nor anywhere else at that hour row, not busy with a coupling or optional subject that day,
// accepting the zone and with hours left in the class; the lessons a day and a class receive
// stop at the shift's daily quota and at the class's need. Each placement lowers his hours left.
ExtendedZoneRun fillExtendedZone(SchoolData& data, const FreeHours& free, const std::vector<std::string>& answers,
                                 OptionsCells& cells);

// What the window prints when a run found no working days.
void showNoWorkingDays(Screen& screen);

}  // namespace kv
