/*
 * Turns the coupling and optional subject records of the school data into range-checked entries,
 * and moves cell codes between the day grids and a working table. OptionsStepHold goes first in a
 * step: it takes the folder lock, plays back an unfinished step and compares the tables with what
 * was read. OptionsWork then copies the grids into its table, lowering the hours left, and the put
 * methods write entries into table and grid together. Records and cells that fail a check are left
 * out with a line of text instead of stopping the step.
 */
#include "options/options_work.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "data/field_number.h"
#include "data/loaders.h"
#include "data/ways_back.h"
#include "records/working_files_step.h"

namespace kv {

namespace {

// A stored count is forced into 0..capacity, so the loops over k stay inside the record arrays: -3
// reads 0, and a count above the capacity reads the capacity.
int recordCount(const Variant& count, int capacity) {
  return static_cast<int>(std::clamp<long long>(count.toWhole(), 0, capacity));
}

std::string recordName(bool coupling, int k) {
  return std::string(coupling ? "Tabel cuplaje" : "Tabel optionale") + ", record " + std::to_string(k);
}

// Checks one numeric value of a record; false, with the reason added, when it is outside lo..hi.
struct RecordCheck {
  std::string name;
  Skipped& skipped;
  bool ok = true;

  // Only the first bad field of a record is reported, because `ok` stays false afterwards. The
  // value is returned even when it is out of range, so the caller must look at `ok` before keeping
  // the entry.
  long long take(const Variant& v, const char* field, long long lo, long long hi) {
    const long long x = v.toWhole();
    if (ok && (x < lo || x > hi)) {
      skipped.push_back(name + ": " + field + " " + std::to_string(x) + " is outside " + std::to_string(lo) + " to " +
                        std::to_string(hi) + "; the record is skipped");
      ok = false;
    }
    return x;
  }
};

void takeHours(RecordCheck& check, OptionsEntry& e, const Variant& h1, const Variant& h2, int lastRow) {
  // Hour1 is required while Hour2 may be 0 for no second hour. With lastRow 0 no Hour1 can pass,
  // so every record with a day is skipped.
  e.hour1 = static_cast<int>(check.take(h1, "Hour1", 1, lastRow));
  e.hour2 = static_cast<int>(check.take(h2, "Hour2", 0, lastRow));
}

}  // namespace

OptionsEntries readOptionsEntries(const SchoolData& d, int lastRow, bool withInstructors, Skipped& skipped) {
  OptionsEntries out;
  const int couplings = recordCount(d.nrcuplaje, capacity::couplings);
  for (int k = 1; k <= couplings; ++k) {
    if (d.cuplajzi(k).toWhole() == 0) continue;  // not placed
    OptionsEntry e;
    e.coupling = true;
    e.record = k;
    RecordCheck check{recordName(true, k), skipped};
    e.day = static_cast<int>(check.take(d.cuplajzi(k), "Day", 1, capacity::days));
    takeHours(check, e, d.cuplajora1(k), d.cuplajora2(k), lastRow);
    e.code = static_cast<int>(check.take(d.cuplajcod(k), "Code", 0, capacity::maxCode));
    // A coupling must name a class, hence the lower limit 1: putCouplings takes classes.front()
    // without looking whether the list is empty.
    e.classes.push_back(static_cast<int>(check.take(d.cuplajcolectiv(k), "Class", 1, kEntryClassLimit)));
    if (withInstructors) {
      e.instructors.push_back(static_cast<int>(check.take(d.cuplajinstr1(k), "Instr1", 0, capacity::instructors)));
      e.instructors.push_back(static_cast<int>(check.take(d.cuplajinstr2(k), "Instr2", 0, capacity::instructors)));
    }
    if (check.ok) out.couplings.push_back(std::move(e));
  }
  const int optionals = recordCount(d.nroptionale, capacity::optionals);
  for (int k = 1; k <= optionals; ++k) {
    if (d.optionalzi(k).toWhole() == 0) continue;
    OptionsEntry e;
    e.coupling = false;
    e.record = k;
    RecordCheck check{recordName(false, k), skipped};
    e.day = static_cast<int>(check.take(d.optionalzi(k), "Day", 1, capacity::days));
    takeHours(check, e, d.optionalora1(k), d.optionalora2(k), lastRow);
    e.code = static_cast<int>(check.take(d.optionalcod(k), "Code", 0, capacity::maxCode));
    static const char* const kClassFields[7] = {"c1", "c2", "c3", "c4", "c5", "c6", "c7"};
    static const char* const kInstrFields[7] = {"i1", "i2", "i3", "i4", "i5", "i6", "i7"};
    for (int j = 1; j <= 7; ++j) {
      const int c = static_cast<int>(check.take(d.optionalcolectiv(j)(k), kClassFields[j - 1], 0, kEntryClassLimit));
      // Zero columns are dropped here but kept among the instructors, so positions in the two
      // lists need not match: c1=5, c2=0, c3=7 gives classes {5, 7}, where 7 belongs to i3. With
      // all seven at 0 the entry stays, and putOptionals writes nothing for it.
      if (c != 0) e.classes.push_back(c);
    }
    if (withInstructors)
      for (int j = 1; j <= 7; ++j)
        e.instructors.push_back(
            static_cast<int>(check.take(d.optionalinstr(j)(k), kInstrFields[j - 1], 0, capacity::instructors)));
    if (check.ok) out.optionals.push_back(std::move(e));
  }
  return out;
}

OptionsStepHold::OptionsStepHold(const std::filesystem::path& folder, const TablesAsRead& read,
                                 const std::string& wayBack)
    : lock_(folder) {
  if (!lock_.held()) {
    refusal_ = {kOptionsUnchanged, lock_.refusal()};
    return;
  }
  // The playback comes after the lock and before the comparison below, which must see the tables
  // as they stand once the unfinished step is undone.
  const Playback left = playBackUnfinishedStep(folder);
  if (const std::optional<std::string> refused = left.refusal()) {
    refusal_ = {kOptionsUnchanged, capitalised(*refused)};
    return;
  }
  // Stored before notChanged is called, since that reads undone_ to tell what was put back.
  undone_ = left.told();
  if (const std::optional<std::string> refused = read.refusal(Withheld::ComputedOrSaved, wayBack))
    refusal_ = notChanged(*refused);
}

// The lines come out in a fixed order: the heading, what the playback undid if anything, then the
// reason.
Skipped OptionsStepHold::notChanged(const std::string& why) const {
  Skipped lines = withUndone({why});
  lines.insert(lines.begin(), kOptionsUnchanged);
  return lines;
}

Skipped OptionsStepHold::withUndone(const Skipped& notes) const {
  Skipped lines;
  if (!undone_.empty()) lines.push_back(undone_);
  lines.insert(lines.end(), notes.begin(), notes.end());
  return lines;
}

std::string optionsWayBack(const char* menuButton) { return wayBack({menuButton, back::kOptionsMenu}, menu::kOptions); }

int optionsRowsPerDay(const SchoolData& d) {
  const int rows = hourRowsPerDay(d);
  // A row count outside 0..hourRows becomes 0, so loops over the rows do nothing instead of
  // leaving the table.
  return rows >= 0 && rows <= capacity::hourRows ? rows : 0;
}

void countShifts(SchoolData& d) {
  Integer morning = 0, afternoon = 0;
  const int classes = std::clamp<int>(d.nrcolective, 0, capacity::classes);
  for (int c = 1; c <= classes; ++c) {
    const std::string& s = d.programcolective(c);
    // Only these two spellings count; "Di" adds to neither shift. The totals are built from zero
    // and then stored, so repeated calls do not add up.
    if (s == "di" || s == "DI") ++morning;
    if (s == "da" || s == "DA") ++afternoon;
  }
  d.nrcolectivedi = morning;
  d.nrcolectiveda = afternoon;
}

void listSkipped(Screen& screen, const Skipped& skipped) { screen.printWhole(skipped); }

std::string cellText(int code) { return std::to_string(code); }

int cellValue(const std::string& text) {
  const double v = valoarecamp(text);
  // Written as a negated comparison so that a value that is not a number is caught too. Anything
  // below the range reads 0, not the lowest value.
  if (!(v >= std::numeric_limits<Integer>::min())) return v > 0 ? std::numeric_limits<Integer>::max() : 0;
  // The upper limit is applied before the cast, which drops the fraction: 12.7 gives 12 and 40000
  // gives 32767.
  return static_cast<int>(std::min<double>(v, std::numeric_limits<Integer>::max()));
}

// Call it once for each loading of the hours left: a second pass over the same grids would
// subtract the same cells again.
void OptionsWork::copyPresentCells(Skipped& skipped) {
  const int days = std::clamp<int>(data_.nrzile, 0, capacity::days);
  const int rows = optionsRowsPerDay(data_);
  const int classes = std::clamp<int>(data_.nrcolective, 0, capacity::classes);
  for (int d = 1; d <= days; ++d)
    for (int h = 1; h <= rows; ++h)
      for (int c = 1; c <= classes; ++c) {
        // Grid rows count from 0 and table rows from 1, so table row 1 is grid row 0; put makes
        // the same shift.
        const int x = cellValue(cells_.text(d, h - 1, c));
        if (x < 1) continue;
        table_(d, h, c) = static_cast<Integer>(x);
        // The code is also the first index of repartizareore, so a larger number must not reach
        // the subtraction. The table already holds it by now, which keeps the cell taken.
        if (x > capacity::maxCode) {
          skipped.push_back("options table of day " + std::to_string(d) + ", hour row " + std::to_string(h) +
                            ", class " + std::to_string(c) + ": " + std::to_string(x) +
                            " is no cell code; the cell is not counted");
          continue;
        }
        // Each cell is one hour: code 12 in three rows of class 4 lowers repartizareore(12, 4) by
        // 3.
        --data_.repartizareore(x, c);
      }
}

void OptionsWork::put(int day, int row, int cls, int code) {
  table_(day, row, cls) = static_cast<Integer>(code);
  if (cls > std::clamp<int>(data_.nrcolective, 0, capacity::classes)) return;
  // The text is made from the stored table value, so grid and table agree after the narrowing to
  // Integer. The hours left are not touched here.
  cells_.setText(day, row - 1, cls, cellText(table_(day, row, cls)));
}

// Entries are written in table order without looking at what a cell holds, so the later of two
// entries for one cell wins.
void OptionsWork::putCouplings(const OptionsEntries& entries) {
  for (const OptionsEntry& e : entries.couplings) {
    put(e.day, e.hour1, e.classes.front(), e.code);
    if (e.hour2 != 0) put(e.day, e.hour2, e.classes.front(), e.code);
  }
}

void OptionsWork::putOptionals(const OptionsEntries& entries) {
  for (const OptionsEntry& e : entries.optionals)
    for (int c : e.classes) {
      put(e.day, e.hour1, c, e.code);
      if (e.hour2 != 0) put(e.day, e.hour2, c, e.code);
    }
}

}  // namespace kv
