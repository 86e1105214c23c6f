// The individual display window's set-up (names by code, class names, sizes, the couplings and
// optional subjects in the instructors' matrix), its code prompt and navigation question, and the
// class pages.

#include "display/individual_pages.h"

#include <algorithm>

#include "data/field_number.h"
#include "display/answer_numbers.h"
#include "platform/file_journal.h"
#include "records/saved_set_check.h"
#include "records/timetable_files.h"

namespace kv {

using namespace individual;

namespace individual {
const char* dayName(int day) {
  static const char* const names[] = {"", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
  return day >= 1 && day <= 6 ? names[day] : "";
}
}  // namespace individual

namespace {

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string rule(int blankCount, int underscores) {
  return blanks(blankCount) + std::string(static_cast<std::size_t>(underscores), '_');
}

// A record count of the school data, held within the arrays it counts.
int countOf(const Variant& count, int capacity) { return std::clamp(clampedWhole(count.toDouble()), 0, capacity); }

bool isAfternoon(const std::string& shift) { return shift == "DA" || shift == "da"; }

// The class arrays run one past the school's 80 classes.
constexpr int kHighestClass = capacity::classes + 1;

}  // namespace

IndividualCase IndividualCase::of(const std::string& modindividual) {
  const double v = numericValue(modindividual);
  const int n = clampedWhole(v);
  return {v == n && n >= 1 && n <= 8 ? n : 1};
}

IndividualPages::IndividualPages(Program& program, Screen& screen, Printer& printer)
    : program_(program), data_(program.data), screen_(screen), printer_(printer), files_(program) {}

void IndividualPages::run(const std::string& modindividual) {
  case_ = IndividualCase::of(modindividual);
  pages_ = 0;
  typedCode_.reset();
  try {
    if (!setUp()) return;
    if (case_.classPage()) {
      if (!cerecod(kClassPrompt, nrcolectivedg_, kHighestClass)) return;
      do classPage();
      while (cerecontinuare(nrcolectivedg_));
    } else {
      inversarel();
      if (!cerecod(kInstructorPrompt, nrinstructoridg_, capacity::instructors)) return;
      do {
        if (case_.onPrinter())
          instructorPageOnPrinter();
        else
          instructorPageOnWindow();
      } while (cerecontinuare(nrinstructoridg_));
    }
  } catch (const RecordsError& e) {
    screen_.cls();
    endWithMessage({std::string("   ") + e.what()});
  }
}

bool IndividualPages::setUp() {
  screen_.setForeColor(kBlue);
  // The whole set is read under the folder's lock, taken for reading, and the pages read that
  // same set from memory: never half of a save another window or program makes meanwhile. The lock
  // is let go before the planner is asked anything.
  const auto reading = startReading(program_.folder, [&](const std::string& undone) {
    // What a playback undid is read before anything else is said or drawn over it.
    endWithMessage({"   " + undone});
    screen_.cls();
  });
  const SavedSetCheck& check = reading->check();
  if (check.damaged()) {
    reading->release();
    std::vector<std::string> told;
    if (!check.undone.empty()) told.push_back("   " + check.undone);
    // A reading refused while another step runs says so as a sentence of its own.
    const std::string problem = check.busy ? capitalised(check.problem) : check.problem;
    told.insert(told.end(), {"   " + problem, "   The saved timetable cannot be shown."});
    endWithMessage(told);
    return false;
  }
  files_.readAsOf(reading->snapshot());
  buildNamesByCode();

  files_.open(WorkingFile::B);
  files_.open(WorkingFile::DI);
  files_.open(WorkingFile::N);
  readClassNames(files_, capacity::classes, data_);
  sizes_ = readSavedSizes(files_);
  if (const std::string problem = sizesProblem(); !problem.empty()) {
    reading->release();
    endWithMessage({"   " + problem, "   The saved timetable cannot be shown."});
    return false;
  }
  nrcolectivedg_ = sizes_.classes;
  nrinstructoridg_ = sizes_.instructors;
  zile_ = sizes_.days;
  oreprogram_ = sizes_.rowsPerDay;
  orezi_ = sizes_.morningHours + sizes_.afternoonHours;
  oredi_ = sizes_.morningHours + sizes_.extendedMorning;
  oreda_ = sizes_.afternoonHours + sizes_.extendedAfternoon;
  colectivedi_ = sizes_.morningClasses;
  colectiveda_ = sizes_.otherClasses;

  matriceclase_.fill(0.0);
  matriceinstructori_.fill(Variant());
  for (int s = 1; s <= zile_ * orezi_; ++s)
    for (int i = 1; i <= nrinstructoridg_; ++i) matriceinstructori_(s, i) = Variant::fromNumber(0);
  placeCouplingsAndOptionals();

  files_.open(WorkingFile::L);
  files_.open(WorkingFile::V);
  files_.open(WorkingFile::W);
  return true;
}

// Sizes that would put a page or a matrix index outside what the program holds.
std::string IndividualPages::sizesProblem() const {
  if (std::string p = sizes_.capacityProblem(); !p.empty()) return p;
  const int hours = sizes_.morningHours + sizes_.afternoonHours;
  if (hours > capacity::hourRows)
    return "DI.txt record 1 fields 8 and 9 (hours of the day) hold " + std::to_string(hours) + ", more than " +
           std::to_string(capacity::hourRows);
  return {};
}

void IndividualPages::buildNamesByCode() {
  numecupopt_.fill(std::string());
  // The names are also stored by code in the shared arrays, but never over a loaded record.
  auto byCode = [&](int count, Array1<Variant>& names, const Array1<Variant>& codes) {
    for (int i = 1; i <= count; ++i) {
      const int k = clampedWhole(codes(i).toDouble());
      if (k == 0 || !numecupopt_.inBounds(k)) continue;
      numecupopt_(k) = names(i).toText();
      if (k > count) names(k) = names(i);
    }
  };
  byCode(countOf(data_.nrcuplaje, capacity::couplings), data_.cuplajnume, data_.cuplajcod);
  byCode(countOf(data_.nroptionale, capacity::optionals), data_.optionalnume, data_.optionalcod);
}

void IndividualPages::placeCouplingsAndOptionals() {
  placeNames(countOf(data_.nrcuplaje, capacity::couplings), data_.cuplajnume, data_.cuplajzi, data_.cuplajora1,
             data_.cuplajora2, [&](int r, auto put) {
               put(data_.cuplajinstr1(r));
               put(data_.cuplajinstr2(r));
             });
  placeNames(countOf(data_.nroptionale, capacity::optionals), data_.optionalnume, data_.optionalzi, data_.optionalora1,
             data_.optionalora2, [&](int r, auto put) {
               for (int j = 1; j <= 7; ++j) put(data_.optionalinstr(j)(r));
             });
}

// Each hour of a record goes to the slot of its day for each of its instructors. An hour whose
// slot falls before the first day (no day given) is left out; the records after it are still
// placed, so one incomplete record does not hide the others.
template <class Instructors>
void IndividualPages::placeNames(int count, const Array1<Variant>& names, const Array1<Variant>& days,
                                 const Array1<Variant>& hours1, const Array1<Variant>& hours2,
                                 Instructors instructors) {
  for (int r = 1; r <= count; ++r) {
    for (const Array1<Variant>* hours : {&hours1, &hours2}) {
      const double hour = (*hours)(r).toDouble();
      if (hour == 0) continue;
      const double slot = hour + orezi_ * (days(r).toDouble() - 1);
      if (slot < 1) continue;
      const int s = clampedWhole(slot);
      if (s > kSlots) continue;
      instructors(r, [&](const Variant& instructor) {
        const int i = clampedWhole(instructor.toDouble());
        if (matriceinstructori_.inBounds(s, i)) matriceinstructori_(s, i) = Variant::fromText(names(r).toText());
      });
    }
  }
}

void IndividualPages::endWithMessage(std::vector<std::string> lines) {
  screen_.print();
  lines.push_back("   Press Enter.");
  screen_.printWhole(lines);
  screen_.inputBox("Press Enter", "", "", kBoxX, kBoxY);
}

// The code of the first page. A code above the saved timetable's count but within the tables
// draws its page (empty, under the name stored there), and the next "C" wraps to the first;
// only 0, a negative code and a code past the tables get the warning and the question again.
bool IndividualPages::cerecod(const char* prompt, int count, int highest) {
  if (count < 1) {
    endWithMessage({"   No basic data were introduced",
                    "    or the sub program was not performed  - execution timetable phase I - ."});
    return false;
  }
  for (;;) {
    const std::string answer = screen_.inputBox(prompt, "", "1", kBoxX, kBoxY);
    const double v = numericValue(answer);
    const int code = clampedWhole(v);
    if (v != 0 && code >= 1 && code <= highest) {
      codafisat_ = code;
      if (answer == std::to_string(code))
        typedCode_ = answer;
      else
        typedCode_.reset();
      return true;
    }
    screen_.print();
    screen_.print();
    screen_.print({kCodeWarning});
  }
}

bool IndividualPages::cerecontinuare(int count) {
  const std::string answer = screen_.inputBox(kContinuePrompt, "", "C", kBoxX, kBoxY);
  if (answer != "C" && answer != "c") return false;
  if (++codafisat_ > count) codafisat_ = 1;
  typedCode_.reset();
  return true;
}

void IndividualPages::printCode(Target t) {
  if (typedCode_)
    printOn(t, {*typedCode_});
  else
    printOn(t, {codafisat_});
}

void IndividualPages::printOn(Target t, std::initializer_list<PrintItem> items) {
  if (t == Target::Window)
    screen_.printOn(items);
  else
    printer_.printOn(items);
}

void IndividualPages::print(Target t, std::initializer_list<PrintItem> items) {
  if (t == Target::Window)
    screen_.print(items);
  else
    printer_.print(items);
}

// An empty cell: red on the window, plain on paper.
void IndividualPages::redStar(Target t, int column) {
  if (t == Target::Printer) {
    printer_.printOn({tab(column), "*"});
    return;
  }
  screen_.setForeColor(kRed);
  screen_.printOn({tab(column), "*"});
  screen_.setForeColor(kBlue);
}

void IndividualPages::classPage() {
  ++pages_;
  screen_.cls();
  const Target t = case_.onPrinter() ? Target::Printer : Target::Window;
  if (t == Target::Printer) {
    for (int i = 0; i < 3; ++i) screen_.print();
    screen_.printOn({"          DISPLAY  TIMETABLE  FOR  CLASS -- "});
    printCode(Target::Window);
    screen_.print({" --  TO  PRINTER"});
  }
  const bool afternoon = isAfternoon(data_.programcolective(codafisat_));
  const int rows = afternoon ? oreda_ : oredi_;
  readShiftIntoMatrix(afternoon);
  drawClassPage(t, afternoon, rows);
  if (t == Target::Printer) {
    printer_.setDocName("timetable-class-" + std::to_string(codafisat_) + case_.fileSuffix());
    printer_.endDoc();
  }
}

// Every page reads its whole shift: each class keeps its own column, the afternoon classes
// numbered after the morning ones.
void IndividualPages::readShiftIntoMatrix(bool afternoon) {
  const int rows = afternoon ? oreda_ : oredi_;
  const GridShape shape{zile_, rows, afternoon ? colectiveda_ : colectivedi_};
  forEachGridCell(files_, afternoon ? WorkingFile::W : WorkingFile::V, shape,
                  [&](int day, int row, int column, double v) {
                    if (v == 0) return;
                    matriceclase_((day - 1) * rows + row, afternoon ? colectivedi_ + column : column) = v;
                  });
}

void IndividualPages::drawClassPage(Target t, bool afternoon, int rows) {
  const bool paper = t == Target::Printer;
  const std::string hourRule = paper ? rule(14, 94) : rule(14, 101);
  for (int i = 0; i < 4; ++i) print(t);
  print(t, {blanks(54) + "CLASS  TYMETABLE   ", "  -  ", data_.numecolective(codafisat_), "  -",
            afternoon ? "   afternoon program" : "   morning program"});
  print(t, {rule(53, 54)});
  print(t);
  print(t);
  for (int d = 1; d <= zile_; ++d) printOn(t, {tab(18 * d + 10 + (paper && d == 4 ? 1 : 0)), dayName(d)});
  print(t);
  print(t, {paper ? rule(39, 81) : rule(39, 87)});
  print(t);
  print(t, {hourRule});
  print(t);
  for (int h = 1; h <= rows; ++h) {
    printOn(t, {"              HOUR ", h, "  "});
    for (int d = 1; d <= zile_; ++d) afisarecelulaclasa(t, matriceclase_((d - 1) * rows + h, codafisat_), 18 * d + 10);
    print(t);
    print(t, {hourRule});
    print(t);
  }
  if (paper) print(t);
}

void IndividualPages::afisarecelulaclasa(Target t, double v, int column) {
  if (v == 0) {
    redStar(t, column);
    return;
  }
  if (!case_.byNames()) {
    printOn(t, {tab(column), v});
    return;
  }
  if (v == 500) {
    printOn(t, {tab(column), "---"});
  } else if (v >= 1 && v <= 200) {
    printOn(t, {tab(column), data_.disciplineinstructori(clampedWhole(v))});
  } else if (v >= 201 && v <= 499) {
    printOn(t, {tab(column), numecupopt_(clampedWhole(v))});
  }
}

}  // namespace kv
