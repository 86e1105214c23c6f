#include "display/instructors_table.h"

#include <algorithm>

#include "data/field_number.h"
#include "data/input_tables.h"
#include "platform/database.h"

namespace kv {

bool readInstructorsTable(const std::filesystem::path& folder, SchoolData& data) {
  Database db;
  if (!db.open(inputTable("inst").path(folder))) return false;
  std::optional<TableRows> rows = db.read(tbl::instructori);
  if (!rows) return false;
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
