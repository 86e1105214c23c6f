#pragma once
// The inventory of execution variants: c.txt holds one record per variant (fields of 6: the
// variant, the non-programmed hours of the morning and of the afternoon and their total, the
// individual hours and the running total, the gaps and the running total, the hours a day of
// phase I and the maximum hours a day), and tabelvariante holds it in memory, with the date a
// variant was recorded in column 11 (never stored in the file).

#include <optional>
#include <string>

#include "platform/bounded_array.h"
#include "platform/screen.h"
#include "records/working_files.h"
#include "records/working_files_step.h"

namespace kv {

using VariantTable = Array2<std::string>;
// tabelvariante: rows 0..12 (variant), columns 0..11.
VariantTable makeVariantTable();
inline constexpr int kInventoryVariants = 11;
inline constexpr int kInventoryFields = 10;

// tabelvariante(aaa111, bbb111) becomes the shortest decimal text of the number that field
// bbb111 (1..10) of recc holds ("0" for none); any other field number changes nothing.
void citire(const tipc& recc, VariantTable& tabelvariante, int aaa111, int bbb111);
// Phase III's: field bbb111 (1..10) of recc receives tabelvariante(vrsir, bbb111), cut to 6.
void scrierec(tipc& recc, const VariantTable& tabelvariante, int vrsir, int bbb111);
// The inventory window's: field bbb111 (1..10) of recc receives "0"; vrsir is not used.
void scrierec(tipc& recc, int vrsir, int bbb111);

// Reads records 1..11 of c.txt into rows 1..11, fields firstField..10.
void readInventory(WorkingFiles& wf, VariantTable& tabelvariante, int firstField);
// Sets every field of records 1..11 to "0" in c.txt as `shown` read it, at its name. Throws
// WorkingFileError, naming the inventory and writing nothing, when it is not there any more,
// another file stands in its place or its bytes changed since; and when it cannot be written.
// Returns what the playback of a journal left by a killed step undid before it (empty when
// nothing), for the planner.
[[nodiscard]] std::string emptyInventory(WorkingFiles& wf, const WorkingFileRead& shown);

// What a unification run reached with its variant.
struct VariantOutcome {
  std::string varianta;  // the version of execution, "1".."11"
  long neprogramaridi = 0;
  long neprogramarida = 0;
  std::optional<long> individualHours;  // none when the run did not count them
  std::optional<long> gaps;
  std::string orezifaza1;
  long maxorezi = 0;
  std::string date;  // the day's short date
};
// Fills row v of tabelvariante (v the number of varianta, 1..12; column 1 the variant, columns 4,
// 6 and 8 running totals), writes it as record v of c.txt with the variant number in field 1,
// and reads records 1..11 back into fields 2..10 of the table. Returns v; `undone` receives what
// the playback of a journal left by a killed step undid before the write (empty when nothing), for
// the planner. Throws RecordsError for a variant outside 1..12 and WorkingFileError when c.txt
// cannot be written.
int recordVariant(WorkingFiles& wf, VariantTable& tabelvariante, const VariantOutcome& outcome, std::string& undone);

// The inventory window's work: reads c.txt into the table, draws the eleven rows on the screen,
// asks whether to empty it and empties it on "D" or "d". True when it was emptied. c.txt is read
// under the folder's lock, taken for reading, and not kept open while the planner answers; throws
// RecordsError, naming the inventory, when another step keeps the folder for longer than a reading
// waits, and when the emptying is refused (see emptyInventory).
bool runInventory(WorkingFiles& wf, Screen& screen, VariantTable& tabelvariante);
// Draws rows 1..11, columns 1..10 of the table with the row numbers beside them.
void drawInventory(Screen& screen, const VariantTable& tabelvariante);

}  // namespace kv
