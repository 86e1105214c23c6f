/*
 * Compares the saved shift files with L.txt cell by cell, and turns a route number into the rules
 * a phase II result is checked against.
 */
#include "phase2_support.h"

#include "phases/phase2/phase2_route.h"
#include "records/general_files.h"
#include "records/timetable_files.h"
#include "records/working_files.h"

namespace kv::test {

namespace fs = std::filesystem;

std::vector<std::string> shiftFilesDisagree(const fs::path& folder) {
  Program program;
  program.folder = folder;
  WorkingFiles wf(program);
  const SavedSizes sizes = readSavedSizes(wf);
  TimetableMatrix whole = makeTimetableMatrix(), shifts = makeTimetableMatrix();
  readWholeDay(wf, sizes, whole);
  // Both shifts fill one matrix, so a single pass can compare it with L.txt by whole-day row and
  // class.
  readShift(wf, sizes, Shift::Morning, shifts);
  readShift(wf, sizes, Shift::Afternoon, shifts);
  std::vector<std::string> out;
  // Indices start at 1; the scan runs on after five differences but drops the rest, so five texts
  // mean five or more.
  for (int d = 1; d <= sizes.days; ++d)
    for (int h = 1; h <= sizes.rowsPerDay; ++h)
      for (int c = 1; c <= sizes.classes; ++c)
        if (whole(d, h, c) != shifts(d, h, c) && out.size() < 5)
          out.push_back("day " + std::to_string(d) + " row " + std::to_string(h) + " class " + std::to_string(c) +
                        ": L.txt " + std::to_string(whole(d, h, c)) + ", shift file " +
                        std::to_string(shifts(d, h, c)));
  wf.closeAll();
  return out;
}

ResultRules phase2Rules(int route) {
  ResultRules rules;
  rules.optionsStay = false;
  rules.conditions = decodeRoute(route).complying;
  rules.optionDays = false;
  rules.workingCounts = false;
  // A member listed twice counts once per class taught: members {3, 3} with limit 1 give 1 of 1.
  rules.groupMembersOncePerClass = true;
  return rules;
}

}  // namespace kv::test
