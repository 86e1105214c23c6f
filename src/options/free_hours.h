#pragma once
// Step 6-5: the free hours of each class in a week, their table on the window and on paper, and
// their placement as the free-hour code in the options tables.

#include <string>

#include "data/school_data.h"
#include "options/options_work.h"
#include "platform/bounded_array.h"
#include "platform/options_cells.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "records/cell_codes.h"

namespace kv {

struct FreeHours {
  // By class: the hours of its shift's week left after its weekly hours, couplings and optional
  // subjects; may be negative.
  Array1<Integer> orelibere{"orelibere", {{{0, 81}}}};
  // By class: 1 when its shift text is neither morning nor afternoon; such a class gets no free
  // hours, and the table names it.
  Array1<Integer> unknownShift{"unknownShift", {{{0, 81}}}};
};

// Whether a general-data extension flag says the shift is extended.
bool isExtendedShift(const std::string& flag);

// The free hours of classes 1..nrcolective. A coupling counts an hour for each of its hours
// whatever its day; an optional subject the same for each of its class columns naming the class.
FreeHours computeFreeHours(const SchoolData& data);

// The table on the window, 20 classes a page: after the lines of classes 20, 40 and 60 an input
// box waits, and the window is cleared for the next page.
void showFreeHoursTable(Screen& screen, const SchoolData& data, const FreeHours& free);
// The table on the printer, in one document.
void printFreeHoursTable(Printer& printer, const SchoolData& data, const FreeHours& free);

// Writes the free-hour code into each class's empty cells from the end of its shift (the
// extended hour first when the shift is extended), the last working day first, until the class
// has as many free-hour cells as free hours; cells holding the code count, occupied ones are
// passed over. Returns the classes whose column ran out of rows, with how many were left.
Skipped placeFreeHours(const SchoolData& data, const FreeHours& free, OptionsCells& cells);

}  // namespace kv
