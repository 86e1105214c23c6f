#include "display/instructors_table.h"

#include <algorithm>

#include "data/field_number.h"
#include "data/input_tables.h"
#include "platform/database.h"

namespace kv {

bool readInstructorsTable(const std::filesystem::path& folder, SchoolData& data, std::string* locked) {
  const InputTable& table = inputTable("inst");
  Database db;
  std::optional<TableRows> rows;
  if (db.open(table.path(folder))) rows = db.read(tbl::instructori);
  if (!rows) {
    // Locked is not missing: the planner only has to let the other program finish.
    if (locked && db.locked()) *locked = table.fileName() + ": " + db.problem() + ".";
    return false;
  }
  // The name arrays hold the capacity; records past it are not read.
  const int count = static_cast<int>(std::min<std::size_t>(rows->count(), capacity::instructors));
  data.nrinregistrari = static_cast<Integer>(count);
  for (int i = 1; i <= count; ++i) {
    const std::size_t r = static_cast<std::size_t>(i - 1);
    data.numeinstructori(i) = rows->text(r, fld::numele);
    data.prenumeinstructori(i) = rows->text(r, fld::prenumele);
    data.disciplineinstructori(i) = rows->text(r, fld::disciplina);
    data.oreinstructori(i) = valoarecampInteger(rows->text(r, fld::weeklyHours)).value_or(0);
  }
  return true;
}

}  // namespace kv
