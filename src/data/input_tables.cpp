/*
 * Keeps the catalogue of input tables and creates their database files. The catalogue is built
 * once, on first use, and the lookups hand out references into it. createInputDatabase walks it,
 * only inspects files that exist, and sends each missing one through blankRecords and
 * writeInputTable. A file is written under a temporary name and renamed when finished, and
 * problems are gathered in a LoadResult instead of being thrown.
 */
#include "data/input_tables.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "data/school_data.h"
#include "platform/database.h"
#include "platform/write_points.h"

namespace kv {

namespace fld {

std::string_view dayColumn(int day) {
  static constexpr std::string_view days[] = {"Monday", "Tuesday", "wednesday", "Thursday", "Friday", "Saturday"};
  // Checked before the array is indexed. The returned view points to static storage, so it stays
  // valid after the call.
  if (day < 1 || day > 6) throw std::out_of_range("day column " + std::to_string(day));
  return days[day - 1];
}
std::string classColumn(int k) { return "c" + std::to_string(k); }
std::string optionalInstructorColumn(int j) { return "i" + std::to_string(j); }
std::string groupMemberColumn(int k) { return "Instr " + std::to_string(k); }
std::string hourColumn(int h) { return "hour" + std::to_string(h); }

}  // namespace fld

namespace {

std::vector<std::string> names(std::initializer_list<std::string_view> list) {
  return std::vector<std::string>(list.begin(), list.end());
}

// Both ends are included: 1 to 7 adds seven columns.
void append(std::vector<std::string>& v, int from, int to, std::string (*column)(int)) {
  for (int k = from; k <= to; ++k) v.push_back(column(k));
}

// Delivered records: the readers count every record of the counted tables, so those hold as
// many as their capacity lets a school use; empty records are inert to every reader (an empty
// coupling has day 0, an empty free-hours record belongs to instructor 0).
std::vector<InputTable> buildTables() {
  // Each entry gives the base name, the table name, the fields, the delivered rows and the label
  // field; a label field of 0 numbers the first column, -1 leaves every column empty.
  std::vector<InputTable> t;
  // The general data loader addresses these fields by position, so a change of order here must be
  // made in its Field enum too.
  t.push_back({"date", std::string(tbl::dateGenerale),
               names({fld::date, fld::institutionName, fld::workingDays, fld::morningHours, fld::afternoonHours,
                      fld::morningExtended, fld::afternoonExtended, fld::totalInstructors, fld::totalClasses,
                      fld::maxHoursPerDay}),
               1, -1});
  t.push_back({"inst", std::string(tbl::instructori),
               names({fld::codInstructor, fld::numele, fld::prenumele, fld::disciplina, fld::weeklyHours}),
               capacity::instructors, 0});
  t.push_back({"col", std::string(tbl::colective),
               names({fld::classCode, fld::className, fld::classWeeklyHours, fld::classTimetable}), capacity::classes,
               0});
  {
    InputTable rep{"rep", std::string(tbl::repartizare), names({fld::instructorCode}), capacity::instructors, 0};
    append(rep.fields, 1, 100, fld::classColumn);
    t.push_back(std::move(rep));
  }
  {
    InputTable c1{"cond1", std::string(tbl::conditii1), names({fld::instructorCode, fld::junctions, fld::fixedOptions}),
                  capacity::conditions1, 0};
    // The days follow three named fields, so day d stands at index d + 2.
    for (int d = 1; d <= 6; ++d) c1.fields.emplace_back(fld::dayColumn(d));
    t.push_back(std::move(c1));
  }
  {
    InputTable c3{"cond3", std::string(tbl::conditii3), names({fld::conditionNo}), capacity::groups, 0};
    append(c3.fields, 1, capacity::groupMembers, fld::groupMemberColumn);
    // The limit comes after the member columns and must be added last to keep that order.
    c3.fields.emplace_back(fld::groupMaximum);
    t.push_back(std::move(c3));
  }
  // The six files hold a table of the same name; only the base name, oz1 to oz6, tells the days
  // apart.
  for (int d = 1; d <= 6; ++d) {
    InputTable oz{"oz" + std::to_string(d), std::string(tbl::tabelorelibere), names({fld::instructor}),
                  capacity::instructors, -1};
    append(oz.fields, 1, capacity::freeHourFields, fld::hourColumn);
    t.push_back(std::move(oz));
  }
  for (int d = 1; d <= 6; ++d) {
    // As with the free hours, the day is in the base name alone. Here the hour code is the label,
    // numbered from 1 to the number of hour rows.
    InputTable opt{"opt" + std::to_string(d), std::string(tbl::optiuni1), names({fld::hourCode}), capacity::hourRows,
                   0};
    append(opt.fields, 1, capacity::classes, fld::classColumn);
    t.push_back(std::move(opt));
  }
  // The code ranges leave room for 200 couplings (201..400) and 99 optional subjects (401..499).
  t.push_back({"tbcup", std::string(tbl::tabelCuplaje),
               names({fld::name, fld::cupClass, fld::instr1, fld::instr2, fld::day, fld::hour1, fld::hour2, fld::code}),
               200, -1});
  {
    InputTable opt{"tbopt", std::string(tbl::tabelOptionale), names({fld::name}), 99, -1};
    // The classes take indexes 1 to 7 and the instructors 8 to 14, so instructor j belongs at
    // index 7 + j, and the day follows at 15.
    append(opt.fields, 1, 7, fld::classColumn);
    append(opt.fields, 1, 7, fld::optionalInstructorColumn);
    for (std::string_view f : {fld::day, fld::hour1, fld::hour2, fld::code}) opt.fields.emplace_back(f);
    t.push_back(std::move(opt));
  }
  t.push_back({"zonext", std::string(tbl::zonaExtinsa), names({fld::zonextInstructorCode, fld::zonextAccepted}),
               capacity::instructors, 0});
  return t;
}

}  // namespace

bool InputTable::hasField(std::string_view name) const {
  // The comparison is exact, case included: "wednesday" is found in "conditii1", "Wednesday" is
  // not.
  for (const std::string& f : fields)
    if (f == name) return true;
  return false;
}

const std::vector<InputTable>& inputTables() {
  // Built on the first call and never changed afterwards, so references to its entries stay valid
  // until the program ends.
  static const std::vector<InputTable> tables = buildTables();
  return tables;
}

const InputTable& inputTable(std::string_view baseName) {
  for (const InputTable& t : inputTables())
    if (t.baseName == baseName) return t;
  throw std::out_of_range("no input table " + std::string(baseName));
}

const InputTable& optionsTable(int day) {
  // Tested here so that the message names the day and not an unknown base name.
  if (day < 1 || day > 6) throw std::out_of_range("options table of day " + std::to_string(day));
  return inputTable("opt" + std::to_string(day));
}

const InputTable& freeHoursTable(int day) {
  if (day < 1 || day > 6) throw std::out_of_range("free-hours table of day " + std::to_string(day));
  return inputTable("oz" + std::to_string(day));
}

std::vector<std::vector<std::string>> blankRecords(const InputTable& table, int first, int count) {
  std::vector<std::vector<std::string>> rows;
  // A negative count would turn into a huge size in the cast; it is taken as 0 and gives no
  // records.
  rows.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    std::vector<std::string> row(table.fields.size());
    // With first 5 and count 3 the labels are 5, 6 and 7.
    if (table.labelField >= 0) row[static_cast<std::size_t>(table.labelField)] = std::to_string(first + i);
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {

bool fillTable(Database& db, const InputTable& table, const std::vector<std::vector<std::string>>& rows) {
  // One transaction for the table and its records: one sync to disk instead of several.
  if (!db.begin()) return false;
  // The records are inserted only if the table was created; a failure of either rolls back both.
  if (!db.createTable(table.table, table.fields) || !db.insertRows(table.table, rows)) {
    db.rollback();
    return false;
  }
  return db.commit();
}

// Flushes a finished file to disk, so that the rename that puts it in place never exposes a
// file whose contents are still only in memory.
bool syncFile(const std::filesystem::path& p) {
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The outcome is kept in a variable so that the descriptor is closed on failure as well.
  bool ok = flushed(fd, p.c_str());
  ::close(fd);
  return ok;
}

}  // namespace

LoadResult writeInputTable(const std::filesystem::path& folder, const InputTable& table,
                           const std::vector<std::vector<std::string>>& rows, bool syncToDisk) {
  LoadResult r;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path target = table.path(folder);
  // The temporary file lies in the same folder as the target, so the rename stays within one file
  // system and replaces the old file in a single step.
  std::filesystem::path temp = target;
  temp += ".new";
  // Removes what an interrupted run may have left, so the new file starts from nothing. A missing
  // file is no error here.
  std::filesystem::remove(temp, ec);
  {
    // The inner block ends the life of the database object before the file is synced and renamed.
    Database db;
    // The steps run in this order and stop at the first that fails. The half-made file is then
    // deleted and the target stays untouched.
    if (!db.open(temp, true) || !db.setBuildMode() || !fillTable(db, table, rows)) {
      r.refuse(table.fileName() + ": the table \"" + table.table + "\" cannot be written: " + db.error());
      db.close();
      std::filesystem::remove(temp, ec);
      return r;
    }
  }
  if (syncToDisk && !syncFile(temp)) {
    r.refuse(table.fileName() + ": cannot be written to disk.");
    std::filesystem::remove(temp, ec);
    return r;
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    // The message is composed before the removal, which overwrites ec.
    r.refuse(table.fileName() + ": cannot be put in place: " + ec.message());
    std::filesystem::remove(temp, ec);
  }
  return r;
}

LoadResult createInputDatabase(const std::filesystem::path& folder) {
  LoadResult r;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The error code is tested and not the return value, which is also false when the folder already
  // exists.
  if (ec) {
    r.refuse("The data folder " + folder.string() + " cannot be created: " + ec.message());
    return r;
  }
  // Tables to add to a folder that cannot be written: the folder is named once.
  std::string missing;
  // This first pass only looks, so an unreadable name or a read-only folder is refused before any
  // file is made.
  for (const InputTable& t : inputTables()) {
    const bool there = std::filesystem::exists(t.path(folder), ec);
    // A name that cannot be looked at is not a missing table: nothing is made in its place.
    if (ec) {
      r.refuse("The file " + t.path(folder).string() + " cannot be looked at: " + ec.message() + ".");
      return r;
    }
    if (!there) missing += (missing.empty() ? "" : ", ") + t.fileName();
  }
  // Asked only when something is missing, so a complete folder that is read-only is still
  // accepted. Adding a file needs both write and search permission on the folder.
  if (!missing.empty() && ::access(folder.c_str(), W_OK | X_OK) != 0) {
    r.refuse("The data folder " + folder.string() + " cannot be written (" + std::strerror(errno) +
             "): the missing tables " + missing + " cannot be created.");
    return r;
  }
  // In this second pass a problem with one table does not stop the others, so one run reports them
  // all.
  for (const InputTable& t : inputTables()) {
    const std::filesystem::path file = t.path(folder);
    const bool there = std::filesystem::exists(file, ec);
    if (ec) {
      r.refuse("The file " + file.string() + " cannot be looked at: " + ec.message() + ".");
      continue;
    }
    if (there) {
      // A file already there is the planner's: it is only looked at, never changed.
      Database db;
      if (!db.open(file, false)) {
        r.refuse(t.fileName() + ": " + db.problem() + ".");
        continue;
      }
      // A false answer can mean that the table is absent or that the question failed; the error
      // text tells the two apart.
      if (db.hasTable(t.table)) continue;
      if (!db.error().empty())
        r.refuse(t.fileName() + ": " + db.problem() + ".");
      else
        r.refuse(t.fileName() + ": the file has no table \"" + t.table +
                 "\". It is left as it is; remove it and start the program again for an empty table.");
      continue;
    }
    // Labels start at 1. A failed write clears ok through the merge, and the loop goes on.
    r.merge(writeInputTable(folder, t, blankRecords(t, 1, t.deliveredRows)));
  }
  return r;
}

}  // namespace kv
