#include "options/options_runs.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "data/options_tables.h"
#include "options/couplings_step.h"
#include "options/emptying.h"
#include "options/extended_zone.h"
#include "options/free_hours.h"
#include "options/instructors_step.h"

namespace kv {

namespace {

void add(Skipped& notes, const Skipped& more) { notes.insert(notes.end(), more.begin(), more.end()); }

void clearLoadedOptions(SchoolData& d) {
  const int classes = std::clamp<int>(d.nrcolective, 0, capacity::classes);
  for (int day = 1; day <= capacity::days; ++day)
    for (int c = 1; c <= classes; ++c)
      for (int h = 1; h <= 14; ++h) d.optzi(day)(h, c) = 0;
}

// The first half of step 6-5 in the merged run: the free hours and the extended zone.
bool extendedZonePass(SchoolData& d, OptionsRunHost& host, FreeHours& free, Skipped& notes) {
  free = computeFreeHours(d);
  std::string message;
  const auto assignment = readHoursAssignment(d, host.folder(), message);
  if (!assignment) {
    notes.push_back(message);
    return false;
  }
  const auto answers = readExtendedZoneAnswers(host.folder(), message);
  if (!answers) {
    notes.push_back(message);
    return false;
  }
  hoursLeftAfterOptions(d, *assignment, host.cells());
  add(notes, fillExtendedZone(d, free, *answers, host.cells()).notes);
  return true;
}

RunEnd mergedPasses(SchoolData& d, ControlState& control, OptionsRunHost& host, Skipped& notes);
RunEnd chainLinks(SchoolData& d, ControlState& control, OptionsRunHost& host, Skipped& notes);

// A run stores its steps one by one: when it stops half-way, the options tables and the school
// data go back to where the run found them, so that it changes all of them or nothing. The
// tables' files are kept in the data folder's journal meanwhile, for a run that is killed.
RunEnd asOneChange(SchoolData& d, OptionsRunHost& host, Skipped& notes, const std::function<RunEnd()>& run) {
  OptionsRunJournal journal(host.folder());
  if (!journal.refusal().empty()) {
    notes.insert(notes.begin(), {kOptionsUnchanged, journal.refusal()});
    return RunEnd::Failed;
  }
  if (!journal.undone().empty()) notes.insert(notes.begin(), journal.undone());
  // Refused before its first store: said first, then what the playback undid, then why, as the
  // steps of the options windows say it.
  const auto refused = [&](const std::string& why) {
    notes.insert(notes.begin() + (journal.undone().empty() ? 0 : 1), why);
    notes.insert(notes.begin(), kOptionsUnchanged);
    journal.discard();
    return RunEnd::Failed;
  };
  // The run computes from the school data as its window read them: under the lock, before any
  // step, the tables must stand as they were read.
  if (const TablesAsRead* read = host.tablesRead())
    if (const std::optional<std::string> changed = read->refusal(Withheld::ComputedOrSaved, host.wayBack()))
      return refused(*changed);
  const OptionsTablesSnapshot tables(host.folder());
  if (!tables.problem().empty()) return refused(tables.problem());
  const SchoolData before = d;
  const RunEnd end = run();
  std::string why;
  if (end != RunEnd::Failed && journal.commit(why)) return end;
  if (!why.empty()) notes.push_back(why);
  d = before;
  if (tables.putBack(why)) {
    journal.discard();
    notes.insert(notes.begin(), kOptionsUnchanged);
  } else {
    journal.leave(why);
    notes.insert(notes.begin(), "THE OPTIONS TABLES COULD NOT BE PUT BACK as they were before the run: " + why +
                                    ". The journal in the data folder keeps them; they are put back at the next "
                                    "start or step.");
  }
  return RunEnd::Failed;
}

}  // namespace

RunEnd runMergedOptions(SchoolData& d, ControlState& control, OptionsRunHost& host, Skipped& notes) {
  return asOneChange(d, host, notes, [&] { return mergedPasses(d, control, host, notes); });
}

RunEnd runOptionsChain(SchoolData& d, ControlState& control, OptionsRunHost& host, Skipped& notes) {
  return asOneChange(d, host, notes, [&] { return chainLinks(d, control, host, notes); });
}

namespace {

RunEnd mergedPasses(SchoolData& d, ControlState& control, OptionsRunHost& host, Skipped& notes) {
  FreeHours free;  // from the extended-zone pass to the free-hours pass
  for (;;) {
    if (d.nrzile == 0) return RunEnd::GeneralDataMissing;
    bool ok = true;
    switch (control.stare) {
      case starecomasarecupsiop:
        add(notes, addCouplingsAndOptionals(d, host.cells()));
        control.stare = starecomasarezonext;
        break;
      case starecomasarezonext:
        ok = extendedZonePass(d, host, free, notes);
        control.stare = starecomasareorelibere;
        break;
      case starecomasareorelibere:
        add(notes, placeFreeHours(d, free, host.cells()));
        control.stare = starecomasarereincarcare;
        break;
      case starecomasarereincarcare:
        control.stare = starecomasarecodi;
        if (!host.reload(notes)) return RunEnd::Failed;
        continue;
      case starecomasarecodi:
        add(notes, addInstructorsOfCouplings(d, host.cells()));
        control.stare = starecomasaregata;
        break;
      case starecomasaregata:
        return RunEnd::Solved;
      default:
        emptyOptionsTables(d, host.cells());
        clearLoadedOptions(d);
        control.stare = starecomasarecupsiop;
        break;
    }
    if (!ok || !host.commit(notes)) return RunEnd::Failed;
  }
}

RunEnd chainLinks(SchoolData& d, ControlState& control, OptionsRunHost& host, Skipped& notes) {
  for (;;) {
    switch (control.stare) {
      case staregolire35:
        emptyOptionsTables(d, host.cells());
        control.stare = starecupsiop35;
        break;
      case starecupsiop35:
        add(notes, addCouplingsAndOptionals(d, host.cells()));
        control.stare = stareorelibere35;
        break;
      case stareorelibere35:
        add(notes, placeFreeHours(d, computeFreeHours(d), host.cells()));
        control.stare = starecodi35;
        break;
      case starecodi35:
        add(notes, addInstructorsOfCouplings(d, host.cells()));
        return host.commit(notes) ? RunEnd::Solved : RunEnd::Failed;
      default:
        return RunEnd::Failed;
    }
    // Every cell of the link is in the tables before the next link reads them.
    if (!host.commit(notes) || !host.reload(notes)) return RunEnd::Failed;
  }
}

}  // namespace

}  // namespace kv
