#include "records/saved_set_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "data/school_data.h"
#include "data/table_reader.h"
#include "platform/folder_names.h"
#include "records/cell_codes.h"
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

std::string str(long long v) { return std::to_string(v); }

// A field as the program writes it: blanks, or the decimal text of a whole number (a minus sign
// when negative, no leading zero) at the left of the field with blanks after it. A flipped byte
// that still reads as a number ("1\x17" reads 1) is not.
bool asWritten(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  if (n == 0) return true;
  const std::size_t first = text[0] == '-' ? 1 : 0;
  if (first == n || (text[first] == '0' && (first == 1 || n > 1))) return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(first), text.begin() + static_cast<std::ptrdiff_t>(n),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The bytes of a field as a message can show them: printable characters as they are, the others
// by their code.
std::string quoted(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += ch;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      out += code;
    }
  }
  return out + "\"";
}

struct File {
  WorkingFile which;
  int recordLength;
  std::string bytes;
  std::string missingFrom;  // the folder, when nothing stands at the file's name

  const char* name() const { return workingFileInfo(which).name; }
  // Of a file that holds nothing: whether it is there, as the steps say it.
  std::string empty() const {
    return std::string(name()) +
           (missingFrom.empty() ? " is empty" : " is missing from the data folder " + missingFrom);
  }
  long size() const { return static_cast<long>(bytes.size()); }
  // Whole records the file holds.
  long records() const { return size() / recordLength; }
  // The bytes of a field of record r (from 1); the file must hold the record.
  template <class Record>
  std::string_view raw(long r, int field) const {
    return std::string_view(bytes).substr(static_cast<std::size_t>((r - 1) * recordLength + Record::offset(field)),
                                          static_cast<std::size_t>(Record::width(field)));
  }
  std::string cell(long r, int c) const { return std::string(name()) + " record " + str(r) + " cell " + str(c); }
};

// The whole file; a missing file is an empty one, as its first opening makes it.
File readFile(const std::filesystem::path& folder, WorkingFile f) {
  File file{f, workingFileInfo(f).recordLength, {}, {}};
  const std::filesystem::path path = workingFilePath(folder, f);
  // The name itself: a link there is refused as the steps refuse it, in their words.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) throw Damage{std::string(file.name()) + " cannot be read: " + std::strerror(errno)};
    file.missingFrom = folder.string();
    return file;
  }
  bool notRegular = !S_ISREG(st.st_mode);
  const int fd = notRegular ? -1 : openRegular(path, O_RDONLY, notRegular);
  if (notRegular)
    throw Damage{std::string(file.name()) + " in " + folder.string() + kNotRegularWorkingFile +
                 ": move it out of the data folder and try again"};
  const bool read = fd >= 0 && readAll(fd, file.bytes);
  const std::string why = std::strerror(errno);
  if (fd >= 0) ::close(fd);
  if (!read) throw Damage{std::string(file.name()) + " cannot be read: " + why};
  return file;
}

// The number in a field, which must be as the program writes it; `where()` names the field, and
// is called only to say what is wrong.
template <class Where>
double writtenNumber(std::string_view text, const Where& where) {
  if (!asWritten(text)) throw Damage{where() + " holds " + quoted(text) + ", not a number as the program writes one"};
  return fieldValue(text);
}

std::string outside(const std::string& where, double v, double lo, double hi) {
  return where + " holds " + fieldNumberText(v) + ", outside " + fieldNumberText(lo) + ".." + fieldNumberText(hi);
}

// How much a file must hold, and the fields of DI.txt and B.txt that say so.
struct Need {
  const File* file;
  long records;
  std::string by;  // "DI.txt record 1 field 2 (27 instructors)": what calls for the records
  bool oneField = false;

  long bytes() const { return records * file->recordLength; }
  bool unmet() const { return file->size() < bytes(); }
  std::string problem() const {
    const std::string calls = by + (oneField ? " calls for " : " call for ") + str(bytes());
    if (file->size() == 0) return file->empty() + ", but " + calls + " bytes";
    return std::string(file->name()) + " holds " + str(file->size()) + " bytes, but " + calls +
           ": the file is cut short";
  }
};

// A cell of a shift's timetable file that holds another code than its cell in L.txt.
struct Mismatch {
  long record = 0, wholeRecord = 0;
  int cell = 0, wholeCell = 0;
  double code = 0, wholeCode = 0;
  int day = 0, row = 0, cls = 0;  // the cell's day, whole-day hour row and class
};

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
    if (di_.size() >= tipdi::length) {
      // No instructors or no hour rows: the readers' own sign of no saved timetable. No save
      // writes it, so with lessons in L.txt it is a damaged DI.txt.
      const double instructors = sizeField(1, 2, "instructors");
      const double rows = sizeField(1, 4, "hour rows a day");
      if (instructors != 0 && rows != 0) return false;
      zeroWithLessons(instructors == 0 ? 2 : 4, instructors == 0 ? "instructors" : "hour rows a day");
      return true;
    }
    // No record in DI.txt: nothing saved only when no other file of the set holds anything.
    for (const File* f : {&b_, &n_, &l_, &v_, &w_, &x_, &y_}) {
      if (f->size() == 0) continue;
      const std::string holds = std::string(" while ") + f->name() + " holds " + str(f->size()) + " bytes";
      if (di_.size() == 0) throw Damage{di_.empty() + holds};
      throw Damage{"DI.txt holds " + str(di_.size()) + " bytes, less than its first record" + holds};
    }
    return true;
  }

  void check() {
    // B.txt records 2 to 5 hold sizes too: they must be there before anything is measured by them.
    const Need shifts{&b_, 5, "its records 2 to 5 (the extension flags and class counts of the shifts)"};
    if (shifts.unmet()) throw Damage{shifts.problem()};
    s_ = sizes();
    // A count of 0 first: it would otherwise narrow the range of the counts measured by it.
    if (s_.classes == 0) zeroWithLessons(1, "classes");
    if (s_.days == 0) zeroWithLessons(3, "days");
    if (const std::string problem = s_.capacityProblem(); !problem.empty()) throw Damage{problem};
    countsAgree();
    filesHoldTheSizes();
    conditions();
    codes(l_, WorkingFile::L);
    codes(v_, WorkingFile::V);
    codes(w_, WorkingFile::W);
    counts(x_, s_.hours(Shift::Morning));
    counts(y_, s_.hours(Shift::Afternoon));
    shiftAgreesWithL(Shift::Morning);
    shiftAgreesWithL(Shift::Afternoon);
  }

 private:
  // Field of DI.txt record 1 or of B.txt (record 2 to 5, field 2), as written.
  double sizeField(long r, int field, const char* what) const {
    return writtenNumber(di_.raw<tipdi>(r, field), [&] {
      return "DI.txt record " + str(r) + " field " + str(field) + " (" + what + ")";
    });
  }
  double shiftField(long r, const char* what) const {
    return writtenNumber(b_.raw<tipb>(r, 2), [&] { return "B.txt record " + str(r) + " field 2 (" + what + ")"; });
  }

  SavedSizes sizes() const {
    // A number as written is whole, of six digits at most.
    auto whole = [](double v) { return static_cast<int>(v); };
    SavedSizes s;
    s.classes = whole(sizeField(1, 1, "classes"));
    s.instructors = whole(sizeField(1, 2, "instructors"));
    s.days = whole(sizeField(1, 3, "days"));
    s.rowsPerDay = whole(sizeField(1, 4, "hour rows a day"));
    s.listLength = whole(fieldValue(di_.raw<tipdi>(1, 5)));  // read by no step
    s.groups = whole(sizeField(1, 6, "groups"));
    s.morningHours = whole(sizeField(1, 8, "morning hours"));
    s.afternoonHours = whole(sizeField(1, 9, "afternoon hours"));
    s.morningClasses = whole(sizeField(1, 10, "morning classes"));
    s.otherClasses = whole(sizeField(1, 11, "afternoon classes"));
    s.instructorRecords = whole(sizeField(1, 12, "records of the instructors table"));
    s.extendedMorning = whole(shiftField(2, "morning extension"));
    s.extendedAfternoon = whole(shiftField(3, "afternoon extension"));
    s.morningClassCount = whole(shiftField(4, "morning classes"));
    s.afternoonClassCount = whole(shiftField(5, "afternoon classes"));
    return s;
  }

  // The first cell of the whole of L.txt that holds a lesson (an instructor's code).
  std::optional<std::pair<long, int>> firstLesson() const {
    for (long r = 1; r <= l_.records(); ++r)
      for (int c = 1; c <= kCellsPerRecord; ++c)
        if (const double v = fieldValue(l_.raw<tipcelule>(r, c)); v >= 1 && v <= capacity::instructors)
          return std::pair{r, c};
    return std::nullopt;
  }

  // A count of DI.txt record 1 that no save writes as 0 holds 0: damage when L.txt holds lessons.
  void zeroWithLessons(int field, const char* what) const {
    if (const auto lesson = firstLesson())
      throw Damage{"DI.txt record 1 field " + str(field) + " (" + what + ") holds 0, but L.txt holds a timetable: " +
                   l_.cell(lesson->first, lesson->second) + " holds " +
                   fieldNumberText(fieldValue(l_.raw<tipcelule>(lesson->first, lesson->second)))};
  }

  // The counts of DI.txt and B.txt as every save writes them.
  void countsAgree() const {
    const SavedSizes& s = s_;
    if (s.morningHours + s.afternoonHours != s.rowsPerDay)
      throw Damage{"DI.txt record 1: field 4 (hour rows a day) holds " + str(s.rowsPerDay) +
                   ", but fields 8 and 9 (morning and afternoon hours) add up to " +
                   str(s.morningHours + s.afternoonHours)};
    if (s.morningClasses + s.otherClasses != s.classes)
      throw Damage{"DI.txt record 1: field 1 (classes) holds " + str(s.classes) +
                   ", but fields 10 and 11 (morning and afternoon classes) add up to " +
                   str(s.morningClasses + s.otherClasses)};
    if (s.morningClassCount != s.morningClasses)
      throw Damage{"B.txt record 4 field 2 (morning classes) holds " + str(s.morningClassCount) +
                   ", but DI.txt record 1 field 10 holds " + str(s.morningClasses)};
    // A class of neither shift counts in DI.txt's afternoon classes and not in B.txt's, so B.txt
    // may count fewer; but a save with afternoon hours has at least one afternoon class.
    if (s.afternoonClassCount > s.otherClasses)
      throw Damage{"B.txt record 5 field 2 (afternoon classes) holds " + str(s.afternoonClassCount) + ", more than the " +
                   str(s.otherClasses) + " of DI.txt record 1 field 11"};
    if (s.afternoonClassCount == 0 && s.afternoonHours > 0)
      throw Damage{"B.txt record 5 field 2 (afternoon classes) holds 0, but DI.txt record 1 field 9 gives the afternoon " +
                   str(s.afternoonHours) + " hours"};
  }

  static std::string daysOfRows(const GridShape& g) {
    return str(g.days) + " days of " + str(g.rowsPerDay) + " hour rows, " + str(g.columns) + " classes";
  }

  // Every file as long as the sizes call for. Where files disagree with a size together, the
  // size is named; else the file.
  void filesHoldTheSizes() const {
    const SavedSizes& s = s_;
    const long instructors = s.instructors;
    const std::string teachers = str(instructors) + " instructors";
    const GridShape l = s.grid(WorkingFile::L), v = s.grid(WorkingFile::V), w = s.grid(WorkingFile::W);
    const HoursShape x = s.hours(Shift::Morning), y = s.hours(Shift::Afternoon);
    const Need di{&di_, 50 + instructors, "its record 1 field 2 (" + teachers + ", whose free days follow record 50)",
                  true};
    const Need b{&b_, std::max(5L, instructors), "DI.txt record 1 field 2 (" + teachers + ", each with fixed options)",
                 true};
    const Need n{&n_, std::max(s.instructorRecords, s.classes),
                 "DI.txt record 1 fields 12 and 1 (" + str(s.instructorRecords) + " records of instructors, " +
                     str(s.classes) + " classes)"};
    const Need lNeed{&l_, l.recordCount(), "DI.txt record 1 fields 3, 4 and 1 (" + daysOfRows(l) + ")"};
    // A timetable file of no class has no record.
    const Need vNeed{&v_, v.columns > 0 ? v.recordCount() : 0,
                     "DI.txt record 1 fields 3, 8 and 10 and B.txt record 2 field 2 (" + daysOfRows(v) + ")"};
    const Need wNeed{&w_, w.columns > 0 ? w.recordCount() : 0,
                     "DI.txt record 1 fields 3, 9 and 11 and B.txt record 3 field 2 (" + daysOfRows(w) + ")"};
    const Need xNeed{&x_, x.recordCount(),
                     "DI.txt record 1 field 2 and B.txt record 4 field 2 (" + teachers + ", " + str(x.columns) +
                         " classes)"};
    const Need yNeed{&y_, y.recordCount(),
                     "DI.txt record 1 field 2 and B.txt record 5 field 2 (" + teachers + ", " + str(y.columns) +
                         " classes)"};

    // Both hours files short: they hold a row for each instructor, so the count is the suspect.
    if (instructors > 0 && xNeed.unmet() && yNeed.unmet()) {
      const long held = std::min(x_.records() / x.blocks(), y_.records() / y.blocks());
      throw Damage{"DI.txt record 1 field 2 (instructors) holds " + str(instructors) +
                   ", but X.txt and Y.txt hold the rows of " + str(held) + " instructors"};
    }
    // Every timetable file short: they hold the same days.
    const bool timetablesShort = lNeed.unmet() && (v.columns == 0 || vNeed.unmet()) &&
                                 (w.columns == 0 || wNeed.unmet()) && (v.columns > 0 || w.columns > 0);
    if (timetablesShort && l.rowsPerDay > 0) {
      long held = l_.records() / (static_cast<long>(l.rowsPerDay) * l.blocks());
      std::string files = "L.txt";
      for (const auto& [file, g] : {std::pair{&v_, v}, std::pair{&w_, w}}) {
        if (g.columns == 0 || g.rowsPerDay == 0) continue;
        held = std::min(held, file->records() / (static_cast<long>(g.rowsPerDay) * g.blocks()));
        files += std::string(", ") + file->name();
      }
      throw Damage{"DI.txt record 1 field 3 (days) holds " + str(s.days) + ", but " + files +
                   " hold the timetable of " + str(held) + " days"};
    }
    for (const Need* need : {&di, &b, &n, &lNeed, &vNeed, &wNeed, &xNeed, &yNeed}) {
      if (!need->unmet()) continue;
      if (need == &vNeed && extensionFlagExplains(Shift::Morning)) throw Damage{extensionFlagProblem(Shift::Morning)};
      if (need == &wNeed && extensionFlagExplains(Shift::Afternoon))
        throw Damage{extensionFlagProblem(Shift::Afternoon)};
      throw Damage{need->problem()};
    }
  }

  template <class Record>
  double field(const File& f, long r, int field, const char* what, double lo, double hi) const {
    auto where = [&] { return std::string(f.name()) + " record " + str(r) + " field " + str(field) + " (" + what + ")"; };
    const double v = writtenNumber(f.raw<Record>(r, field), where);
    if (v < lo || v > hi) throw Damage{outside(where(), v, lo, hi)};
    return v;
  }

  // The groups and free days in DI.txt, the fixed options in B.txt.
  void conditions() const {
    for (long i = 1; i <= s_.instructors; ++i) field<tipb>(b_, i, 1, "fixed options", 0, 1);
    for (int g = 1; g <= s_.groups; ++g) {
      for (int m = 1; m <= capacity::groupMembers; ++m)
        field<tipdi>(di_, 1 + g, 1 + m, "group member", 0, capacity::instructors);
      field<tipdi>(di_, 1 + g, 12, "group limit", integerMin, integerMax);
    }
    // A day is free when any of the six fields names it; a save writes day d into field 6 + d,
    // but the readers take the fields as a list.
    for (long i = 1; i <= s_.instructors; ++i)
      for (int f = 7; f <= 12; ++f) field<tipdi>(di_, 50 + i, f, "free day", 0, capacity::days);
  }

  // Calls `cell` with the record, the cell and the column of every cell within a file's columns.
  template <class Shape, class Fn>
  static void forEachCell(const Shape& shape, Fn&& cell) {
    const int nb = shape.blocks();
    for (long r = 1; r <= shape.recordCount(); ++r) {
      const int first = static_cast<int>((r - 1) % nb) * kCellsPerRecord + 1;
      for (int column = first; column <= std::min(shape.columns, first + kCellsPerRecord - 1); ++column)
        cell(r, column - first + 1, column);
    }
  }

  // The cell codes of a timetable file: 0 empty, an instructor of the school, a coupling or an
  // optional subject, the free hour.
  void codes(const File& f, WorkingFile which) const {
    const GridShape shape = s_.grid(which);
    if (shape.columns == 0) return;
    const int instructors = s_.instructors;
    std::optional<std::pair<long, int>> stranger;  // the first cell naming no instructor of the school
    long strangers = 0;
    double strangerCode = 0;
    forEachCell(shape, [&](long r, int c, int) {
      const double v = writtenNumber(f.raw<tipcelule>(r, c), [&] { return f.cell(r, c); });
      if (v < 0 || v > kFreeHourCode) throw Damage{outside(f.cell(r, c), v, 0, kFreeHourCode)};
      if (namesNoInstructor(v, instructors)) {
        if (!stranger) {
          stranger = std::pair{r, c};
          strangerCode = v;
        }
        ++strangers;
      }
    });
    if (!stranger) return;
    // Many cells past the count: the count is the suspect.
    if (strangers > 1)
      throw Damage{"DI.txt record 1 field 2 (instructors) holds " + str(instructors) + ", but " + f.name() + " names " +
                   str(strangers) + " lessons of instructors above it (" + f.cell(stranger->first, stranger->second) +
                   " holds " + fieldNumberText(strangerCode) + ")"};
    throw Damage{f.cell(stranger->first, stranger->second) + " holds " + fieldNumberText(strangerCode) +
                 ", but DI.txt record 1 field 2 gives the school " + str(instructors) +
                 " instructors: no cell code names it"};
  }

  void counts(const File& f, const HoursShape& shape) const {
    forEachCell(shape, [&](long r, int c, int) {
      const double v = writtenNumber(f.raw<tipcelule>(r, c), [&] { return f.cell(r, c); });
      if (v < 0 || v > 9999) throw Damage{outside(f.cell(r, c), v, 0, 9999)};
    });
  }

  // The first cell of the shift's file that differs from its cell in L.txt, with the sizes `z`;
  // the files must be as long as `z` calls for. Hours that L.txt has no row for are not compared.
  std::optional<Mismatch> firstMismatch(Shift shift, const SavedSizes& z) const {
    const File& f = shift == Shift::Morning ? v_ : w_;
    const GridShape g = z.grid(shift), whole = z.grid(WorkingFile::L);
    for (int day = 1; day <= g.days; ++day)
      for (int row = 1; row <= g.rowsPerDay; ++row) {
        const int wholeRow = z.wholeDayRow(shift, row);
        if (wholeRow < 1 || wholeRow > z.rowsPerDay) continue;
        for (int column = 1; column <= g.columns; ++column) {
          const CellPlace here = g.locate(day, row, column);
          const int cls = z.wholeDayClass(shift, column);
          const CellPlace there = whole.locate(day, wholeRow, cls);
          const double code = fieldValue(f.raw<tipcelule>(here.record, here.field));
          const double wholeCode = fieldValue(l_.raw<tipcelule>(there.record, there.field));
          if (code != wholeCode)
            return Mismatch{here.record, there.record, here.field, there.field, code, wholeCode, day, wholeRow, cls};
        }
      }
    return std::nullopt;
  }

  SavedSizes withOtherExtension(Shift shift) const {
    SavedSizes z = s_;
    int& flag = shift == Shift::Morning ? z.extendedMorning : z.extendedAfternoon;
    flag = 1 - flag;
    return z;
  }

  // The shift's file agrees with L.txt in full once its extension flag in B.txt is the other
  // value: the flag is what is damaged.
  bool extensionFlagExplains(Shift shift) const {
    const SavedSizes z = withOtherExtension(shift);
    const GridShape g = z.grid(shift);
    const File& f = shift == Shift::Morning ? v_ : w_;
    if (g.columns == 0 || g.rowsPerDay == 0 || f.size() < g.recordCount() * tipcelule::length) return false;
    if (l_.size() < s_.grid(WorkingFile::L).recordCount() * tipcelule::length) return false;
    return !firstMismatch(shift, z);
  }

  std::string extensionFlagProblem(Shift shift) const {
    const bool morning = shift == Shift::Morning;
    const int flag = morning ? s_.extendedMorning : s_.extendedAfternoon;
    return std::string("B.txt record ") + (morning ? "2" : "3") + " field 2 (" + (morning ? "morning" : "afternoon") +
           " extension) holds " + str(flag) + ", but " + (morning ? "V.txt" : "W.txt") + " agrees with L.txt as the " +
           (morning ? "morning" : "afternoon") + (flag == 1 ? " without" : " with") + " an extension row";
  }

  void shiftAgreesWithL(Shift shift) const {
    const std::optional<Mismatch> m = firstMismatch(shift, s_);
    if (!m) return;
    if (extensionFlagExplains(shift)) throw Damage{extensionFlagProblem(shift)};
    const File& f = shift == Shift::Morning ? v_ : w_;
    throw Damage{f.cell(m->record, m->cell) + " holds " + fieldNumberText(m->code) + ", but " +
                 l_.cell(m->wholeRecord, m->wholeCell) + ", the same hour (day " + str(m->day) + ", hour row " +
                 str(m->row) + ", class " + str(m->cls) + "), holds " + fieldNumberText(m->wholeCode)};
  }

  File di_, b_, n_, l_, v_, w_, x_, y_;
  SavedSizes s_;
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

SavedSetReading::SavedSetReading(const std::filesystem::path& folder, std::chrono::milliseconds wait)
    : folder_(folder), reading_(folder, wait) {
  if (!reading_.held()) {
    check_.state = SavedSetCheck::State::Damaged;
    check_.busy = reading_.busy();
    check_.problem = reading_.refusal();
    return;
  }
  check_ = checkSavedSet(folder);
  check_.undone = reading_.undone();
}

WorkingFilesSnapshot SavedSetReading::snapshot() const {
  return reading_.held() ? WorkingFilesSnapshot::of(folder_) : WorkingFilesSnapshot();
}

SavedSetCheck checkSavedSetBeforeReading(const std::filesystem::path& folder) {
  return SavedSetReading(folder).check();
}

std::unique_ptr<SavedSetReading> startReading(const std::filesystem::path& folder,
                                              const std::function<void(const std::string& undone)>& tellUndone) {
  for (;;) {
    auto reading = std::make_unique<SavedSetReading>(folder);
    const SavedSetCheck& check = reading->check();
    if (check.undone.empty() || check.damaged()) return reading;
    reading->release();
    tellUndone(check.undone);
  }
}

std::string savedSetRefusal(const SavedSetCheck& check) {
  const bool ended = !check.problem.empty() && check.problem.back() == '.';
  return "The saved timetable cannot be used: " + check.problem + (ended ? "" : ".");
}

std::string requireSoundSavedSet(const std::filesystem::path& folder) {
  SavedSetCheck check = checkSavedSetBeforeReading(folder);
  if (check.damaged()) throw WorkingFileError(savedSetRefusal(check));
  return std::move(check.undone);
}

std::string requireSavedTimetable(const std::filesystem::path& folder) {
  SavedSetCheck check = checkSavedSetBeforeReading(folder);
  if (check.damaged()) throw WorkingFileError(savedSetRefusal(check));
  if (check.nothingSaved()) throw WorkingFileError(kNothingSavedRefusal);
  return std::move(check.undone);
}

}  // namespace kv
