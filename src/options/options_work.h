#pragma once
// What the options steps share: the working table of the cells they build, read from the options
// grids as they stand and written back through them, the morning and afternoon class counts, and
// the couplings and optional subjects as checked entries.

#include <filesystem>
#include <string>
#include <vector>

#include "data/school_data.h"
#include "data/tables_as_read.h"
#include "platform/bounded_array.h"
#include "platform/folder_lock.h"
#include "platform/options_cells.h"
#include "platform/screen.h"

namespace kv {

// The highest class an entry may name: the working table keeps classes up to it, the grids only
// up to `nrcolective`.
inline constexpr int kEntryClassLimit = 83;

// The hour rows of a day, from the general data as the options tables' loaders work them out
// (the route of the options menu reads no options table, so the loaded count may be stale).
int optionsRowsPerDay(const SchoolData& data);

// Records and cells a step left out, each with the reason, for the step's window to list.
using Skipped = std::vector<std::string>;

// The first line of what a step or a run says when it could not store its cells.
inline constexpr const char* kOptionsUnchanged = "NOTHING WAS CHANGED in the options tables:";

// A step of a window on the options tables holds the data folder from before it computes to its
// store, and computes only from the tables as its window read them: a step of another program on
// the folder, or another program's change to the tables since they were read, refuses it at once.
// A journal that a killed run left (its options run, its import, its step on the working files) is
// played back first, under the same lock, so that the step computes from the tables as they stand
// once it is undone, and no later playback undoes the step's store with it.
class OptionsStepHold {
 public:
  // `wayBack` ends a refusal for tables changed (ways_back.h).
  OptionsStepHold(const std::filesystem::path& folder, const TablesAsRead& read, const std::string& wayBack);
  // Why the step may not run, as the lines of its notice (what the playback undid among them);
  // empty when it may.
  const Skipped& refusal() const { return refusal_; }
  // What the playback before the step undid, for its window to tell; empty when nothing was left.
  const std::string& undone() const { return undone_; }
  // The lines of a notice that the step changed nothing, and why: what the playback undid first.
  Skipped notChanged(const std::string& why) const;
  // The notes a step lists under its mark, what the playback undid first.
  Skipped withUndone(const Skipped& notes) const;

 private:
  FolderLock lock_;
  Skipped refusal_;
  std::string undone_;
};

// The way back to the main menu from an options window whose button `menuButton` leads to the
// options menu: the options menu keeps what the main menu's "6 - options" read.
std::string optionsWayBack(const char* menuButton);

// A coupling or an optional subject with a day, its values checked.
struct OptionsEntry {
  bool coupling = true;
  int record = 0;  // 1.. in table order
  int day = 0, hour1 = 0, hour2 = 0, code = 0;
  std::vector<int> classes;      // in column order, no-class columns left out
  std::vector<int> instructors;  // Instr1, Instr2 or i1..i7 in order, zeros kept
};

struct OptionsEntries {
  std::vector<OptionsEntry> couplings;
  std::vector<OptionsEntry> optionals;
};

// The couplings and optional subjects whose Day is set, in table order. A record whose values
// would fall outside the grids or the tables (day, hour rows up to `lastRow`, class, code, and
// the instructors when `withInstructors`) is left out and named in `skipped`.
OptionsEntries readOptionsEntries(const SchoolData& data, int lastRow, bool withInstructors, Skipped& skipped);

// Counts the classes whose shift is exactly "di"/"DI" into nrcolectivedi and "da"/"DA" into
// nrcolectiveda.
void countShifts(SchoolData& data);

class OptionsWork {
 public:
  OptionsWork(SchoolData& data, OptionsCells& cells) : data_(data), cells_(cells) {}

  // The copy pass: the cells of days 1..nrzile, rows 1..nrorezi, classes 1..nrcolective as the
  // grids hold them now go into the working table, and each code of 1 or more lowers the hours
  // left of that code in that class. A number beyond the cell codes keeps its cell taken but is
  // not counted, and is named in `skipped`.
  void copyPresentCells(Skipped& skipped);

  // Stores the code into the working cell and sends its text to the grid of the day (classes
  // beyond nrcolective stay in the working table only).
  void put(int day, int row, int cls, int code);

  Integer cell(int day, int row, int cls) const { return table_(day, row, cls); }
  // Writes the couplings (step 6-4 and the first stage of 6-6) or the optional subjects.
  void putCouplings(const OptionsEntries& entries);
  void putOptionals(const OptionsEntries& entries);

  SchoolData& data() { return data_; }

 private:
  SchoolData& data_;
  OptionsCells& cells_;
  Array3<Integer> table_{"lucru", {{{1, 6}, {0, 15}, {0, kEntryClassLimit}}}};
};

// Lists under the step's end mark what the step left out, each from a line of its own and whole
// (a window breaks a long one at its edge).
void listSkipped(Screen& screen, const Skipped& skipped);

// The text an options grid receives for a code: its decimal digits.
std::string cellText(int code);
// The number of a grid text by the leading-number rule, clamped to the 16-bit range.
int cellValue(const std::string& text);

}  // namespace kv
