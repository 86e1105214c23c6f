#include "records/saved_set_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <type_traits>
#include <utility>

#include "data/school_data.h"
#include "data/table_reader.h"
#include "platform/file_journal.h"
#include "records/cell_procedures.h"
#include "records/general_files.h"
#include "records/grid_layout.h"
#include "records/record_types.h"
#include "records/working_files.h"
#include "records/working_files_step.h"

namespace kv {

namespace {

// The first thing found wrong; it ends the check.
struct Damage {
  std::string what;
};

struct File {
  WorkingFile which;
  int recordLength;
  std::string bytes;

  const char* name() const { return workingFileInfo(which).name; }
  long size() const { return static_cast<long>(bytes.size()); }
  // The number in a field of record r (from 1), read as every reader reads it; the file must
  // hold the record.
  template <class Record>
  double number(long r, int field) const {
    return fieldValue(
        std::string_view(bytes).substr(static_cast<std::size_t>((r - 1) * recordLength + Record::offset(field)),
                                       static_cast<std::size_t>(Record::width(field))));
  }
};

// The whole file; a missing file is an empty one, as its first opening makes it.
File readFile(const std::filesystem::path& folder, WorkingFile f) {
  File file{f, workingFileInfo(f).recordLength, {}};
  const std::filesystem::path path = workingFilePath(folder, f);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return file;
    throw Damage{std::string(file.name()) + " cannot be read: " + std::strerror(errno)};
  }
  if (!S_ISREG(st.st_mode)) throw Damage{std::string(file.name()) + " cannot be read: it is not a file"};
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Damage{std::string(file.name()) + " cannot be read: " + std::strerror(errno)};
  file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return file;
}

class Checker {
 public:
  explicit Checker(const std::filesystem::path& folder)
      : di_(readFile(folder, WorkingFile::DI)),
        b_(readFile(folder, WorkingFile::B)),
        n_(readFile(folder, WorkingFile::N)),
        l_(readFile(folder, WorkingFile::L)),
        v_(readFile(folder, WorkingFile::V)),
        w_(readFile(folder, WorkingFile::W)),
        x_(readFile(folder, WorkingFile::X)),
        y_(readFile(folder, WorkingFile::Y)) {}

  // True when nothing is saved yet; throws Damage.
  bool nothingSaved() {
    // DI.txt gives no instructors or no hour rows: the readers' own sign of no saved timetable.
    if (di_.size() >= tipdi::length) return di_.number<tipdi>(1, 2) == 0 || di_.number<tipdi>(1, 4) == 0;
    // No record in DI.txt: nothing saved only when no other file of the set holds anything.
    for (const File* f : {&b_, &n_, &l_, &v_, &w_, &x_, &y_}) {
      if (f->size() == 0) continue;
      const std::string holds = std::string(" while ") + f->name() + " holds " + std::to_string(f->size()) + " bytes";
      if (di_.size() == 0) throw Damage{"DI.txt is empty" + holds};
      throw Damage{"DI.txt holds " + std::to_string(di_.size()) + " bytes, less than its first record" + holds};
    }
    return true;
  }

  void check() {
    // The sizes everything else is measured by: DI.txt record 1, B.txt records 2 to 5.
    size(b_, 5L * tipb::length);
    const SavedSizes s = sizes();
    if (const std::string problem = s.capacityProblem(); !problem.empty()) throw Damage{problem};
    if (s.morningHours + s.afternoonHours != s.rowsPerDay)
      throw Damage{"DI.txt record 1: field 4 (hour rows a day) holds " + std::to_string(s.rowsPerDay) +
                   ", but fields 8 and 9 (morning and afternoon hours) add up to " +
                   std::to_string(s.morningHours + s.afternoonHours)};
    if (s.morningClasses + s.otherClasses != s.classes)
      throw Damage{"DI.txt record 1: field 1 (classes) holds " + std::to_string(s.classes) +
                   ", but fields 10 and 11 (morning and afternoon classes) add up to " +
                   std::to_string(s.morningClasses + s.otherClasses)};
    if (s.morningClassCount != s.morningClasses)
      throw Damage{"B.txt record 4 field 2 (morning classes) holds " + std::to_string(s.morningClassCount) +
                   ", but DI.txt record 1 field 10 holds " + std::to_string(s.morningClasses)};
    if (s.afternoonClassCount > s.otherClasses)
      throw Damage{"B.txt record 5 field 2 (afternoon classes) holds " + std::to_string(s.afternoonClassCount) +
                   ", more than the " + std::to_string(s.otherClasses) + " of DI.txt record 1 field 11"};

    // B.txt: a fixed-options flag for each instructor.
    const long instructors = s.instructors;
    size(b_, std::max(5L, instructors) * tipb::length);
    for (long i = 1; i <= instructors; ++i) field<tipb>(b_, i, 1, "fixed options", 0, 1);

    // DI.txt: the groups of instructors, then the free days of each instructor after record 50.
    size(di_, (50 + instructors) * tipdi::length);
    for (int g = 1; g <= s.groups; ++g) {
      for (int m = 1; m <= capacity::groupMembers; ++m)
        field<tipdi>(di_, 1 + g, 1 + m, "group member", 0, capacity::instructors);
      field<tipdi>(di_, 1 + g, 12, "group limit", integerMin, integerMax);
    }
    // A day is free when any of the six fields names it; a save writes day d into field 6 + d,
    // but the readers take the fields as a list.
    for (long i = 1; i <= instructors; ++i)
      for (int f = 7; f <= 12; ++f) field<tipdi>(di_, 50 + i, f, "free day", 0, capacity::days);

    // N.txt pairs instructor i with class i, as far as either list goes.
    size(n_, static_cast<long>(std::max(s.instructorRecords, s.classes)) * tipn::length);

    // The timetables hold cell codes; the hours files counts, as far as a cell holds them.
    constexpr double lastCode = capacity::maxCode - 1;
    cells(l_, s.grid(WorkingFile::L), 0, lastCode);
    cells(v_, s.grid(WorkingFile::V), 0, lastCode);
    cells(w_, s.grid(WorkingFile::W), 0, lastCode);
    cells(x_, s.hours(Shift::Morning), 0, 9999);
    cells(y_, s.hours(Shift::Afternoon), 0, 9999);
  }

 private:
  SavedSizes sizes() const {
    auto whole = [](double v) { return static_cast<int>(roundHalfEven(v)); };
    SavedSizes s;
    s.classes = whole(di_.number<tipdi>(1, 1));
    s.instructors = whole(di_.number<tipdi>(1, 2));
    s.days = whole(di_.number<tipdi>(1, 3));
    s.rowsPerDay = whole(di_.number<tipdi>(1, 4));
    s.listLength = whole(di_.number<tipdi>(1, 5));
    s.groups = whole(di_.number<tipdi>(1, 6));
    s.morningHours = whole(di_.number<tipdi>(1, 8));
    s.afternoonHours = whole(di_.number<tipdi>(1, 9));
    s.morningClasses = whole(di_.number<tipdi>(1, 10));
    s.otherClasses = whole(di_.number<tipdi>(1, 11));
    s.instructorRecords = whole(di_.number<tipdi>(1, 12));
    s.extendedMorning = whole(b_.number<tipb>(2, 2));
    s.extendedAfternoon = whole(b_.number<tipb>(3, 2));
    s.morningClassCount = whole(b_.number<tipb>(4, 2));
    s.afternoonClassCount = whole(b_.number<tipb>(5, 2));
    return s;
  }

  static void size(const File& f, long needed) {
    if (f.size() >= needed) return;
    const std::string calls = "the sizes in DI.txt and B.txt call for " + std::to_string(needed);
    if (f.size() == 0) throw Damage{std::string(f.name()) + " is empty, but " + calls + " bytes"};
    throw Damage{std::string(f.name()) + " holds " + std::to_string(f.size()) + " bytes, but " + calls +
                 ": the file is cut short"};
  }

  static void outside(const File& f, long r, const std::string& where, double v, double lo, double hi) {
    throw Damage{std::string(f.name()) + " record " + std::to_string(r) + " " + where + " holds " + fieldNumberText(v) +
                 ", outside " + fieldNumberText(lo) + ".." + fieldNumberText(hi)};
  }

  template <class Record>
  static double field(const File& f, long r, int field, const char* what, double lo, double hi) {
    const double v = f.number<Record>(r, field);
    if (v < lo || v > hi) outside(f, r, "field " + std::to_string(field) + " (" + what + ")", v, lo, hi);
    return v;
  }

  // A file of rows of `columns` cells, 20 a record: its size, and every cell of a column within
  // the count in lo..hi. A timetable file of no class has no record.
  template <class Shape>
  static void cells(const File& f, const Shape& shape, double lo, double hi) {
    if constexpr (std::is_same_v<Shape, GridShape>)
      if (shape.columns == 0) return;
    const int nb = shape.blocks();
    const long records = shape.recordCount();
    size(f, records * tipcelule::length);
    for (long r = 1; r <= records; ++r) {
      const int first = static_cast<int>((r - 1) % nb) * kCellsPerRecord + 1;
      for (int c = first; c <= std::min(shape.columns, first + kCellsPerRecord - 1); ++c) {
        const int cell = c - first + 1;
        const double v = f.number<tipcelule>(r, cell);
        if (v < lo || v > hi) outside(f, r, "cell " + std::to_string(cell), v, lo, hi);
      }
    }
  }

  File di_, b_, n_, l_, v_, w_, x_, y_;
};

}  // namespace

SavedSetCheck checkSavedSet(const std::filesystem::path& folder) {
  SavedSetCheck out;
  try {
    Checker checker(folder);
    if (checker.nothingSaved()) {
      out.state = SavedSetCheck::State::NothingSaved;
      return out;
    }
    checker.check();
  } catch (const Damage& d) {
    out.state = SavedSetCheck::State::Damaged;
    out.problem = d.what;
  }
  return out;
}

SavedSetCheck checkSavedSetBeforeReading(const std::filesystem::path& folder) {
  if (auto refused = playBackUnfinishedStep(folder).refusal(
          "a step on the working files that did not end cannot be undone: ", "")) {
    SavedSetCheck out;
    out.state = SavedSetCheck::State::Damaged;
    out.problem = std::move(*refused);
    return out;
  }
  return checkSavedSet(folder);
}

std::string savedSetRefusal(const SavedSetCheck& check) {
  const bool ended = !check.problem.empty() && check.problem.back() == '.';
  return "The saved timetable cannot be used: " + check.problem + (ended ? "" : ".");
}

void requireSoundSavedSet(const std::filesystem::path& folder) {
  const SavedSetCheck check = checkSavedSetBeforeReading(folder);
  if (check.damaged()) throw WorkingFileError(savedSetRefusal(check));
}

}  // namespace kv
