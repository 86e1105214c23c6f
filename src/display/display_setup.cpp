// The display window's set-up (names by code, the instructors, the sizes of the saved timetable,
// the instructors' matrix with couplings and optional subjects) and the drawing rules that the
// display cases share.

#include <cmath>

#include "data/field_number.h"
#include "display/instructors_table.h"
#include "display/timetable_display.h"
#include "records/saved_set_check.h"

namespace kv {

namespace display {
const std::string& dayHead(int day) {
  static const std::string heads[] = {"",
                                      "   M O N D A Y",
                                      "   T U E S D A Y",
                                      "   W E D N E S D A Y",
                                      "   T H U R S D A Y",
                                      "   F R I D A Y",
                                      "   S A T U R D A Y"};
  static const std::string none;
  return day >= 1 && day <= 6 ? heads[day] : none;
}
}  // namespace display

namespace {
int whole(double v) {
  if (!std::isfinite(v) || v > 1e9 || v < -1e9) return v < 0 ? -1000000000 : 1000000000;
  return static_cast<int>(roundHalfEven(v));
}
}  // namespace

TimetableDisplay::TimetableDisplay(Program& program, Screen& screen, Printer& printer)
    : program_(program), data_(program.data), screen_(screen), printer_(printer), wf_(program) {}

void TimetableDisplay::run(int modafisare) {
  // Every path out of the display puts the loaded instructor count back.
  struct Restore {
    Integer& target;
    Integer saved;
    ~Restore() { target = saved; }
  } restore{data_.nrinstructori, data_.nrinstructori};

  try {
    if (!setUp()) return;

    Next next = Next::End;
    if (modafisare >= 1 && modafisare <= 4) {
      next = instructorTimetable(static_cast<DisplayCase>(modafisare));
    } else if (modafisare >= 5 && modafisare <= 12) {
      programafisat_ = modafisare % 2 == 0 ? "da" : "di";
      next = classTimetable(static_cast<DisplayCase>(modafisare));
    }
    if (next != Next::End) unplacedHoursTable(next);
  } catch (const RecordsError& e) {
    // A working file that cannot be opened or read: say which, then back to the menu.
    screen_.setForeColor(display::kBlue);
    endWithMessage({std::string("   ") + e.what()});
  }
}

bool TimetableDisplay::setUp() {
  numecupopt_.fill(std::string());
  matrix_.fill(Variant());
  programafisat_.clear();
  latimepagina_ = display::kScreenWidth;
  latimeimprimanta_ = randuripagina_ = 0;
  zilepagina_ = latimecoloana_ = pageDays_ = 0;

  const auto title = [&] {
    screen_.cls();
    screen_.setForeColor(display::kBlue);
    screen_.pset(3600, 2250);
    screen_.print({"*** SHOW TIMETABLE ***"});
    screen_.print();
  };
  title();

  // The whole set is read under the folder's lock, taken for reading, and the cases read that
  // same set from memory: never half of a save another window or program makes meanwhile. The lock
  // is let go before the planner is asked anything.
  const auto reading = startReading(program_.folder, [&](const std::string& undone) {
    // What a playback undid is read before anything else is said or drawn over it; read, it gives
    // its place to what the display draws.
    endWithMessage({"   " + undone});
    title();
  });
  const SavedSetCheck& check = reading->check();
  if (check.damaged()) {
    reading->release();
    std::vector<std::string> told;
    if (!check.undone.empty()) told.push_back("   " + check.undone);
    told.insert(told.end(), {"   The saved timetable cannot be shown:", "   " + check.problem});
    endWithMessage(told);
    return false;
  }
  wf_.readAsOf(reading->snapshot());
  // N.txt is read as the playback left it.
  namesByCode();
  std::string instructorsLocked;
  instructorsTableMissing_ = !kv::readInstructorsTable(program_.folder, data_, &instructorsLocked);
  // Only once the check has looked at N.txt's name: read first, a folder or a pipe there would be
  // refused in the words of a failed opening.
  readNames();
  wf_.closeAll();
  readSizes();
  data_.nrinstructori = 200;

  if (!instructorsLocked.empty()) {
    reading->release();
    endWithMessage({"   The timetable cannot be shown:", "   " + instructorsLocked});
    return false;
  }
  if (nrinstructoridg_ == 0 || oreprogram_ == 0 || instructorsTableMissing_) {
    reading->release();
    endWithMessage({"   No basic data were introduced",
                    "    or the sub program was not performed  - execution timetable phase I - ."});
    return false;
  }
  // Sizes beyond what the program holds (a damaged DI.txt or B.txt) are named, not drawn.
  std::string problem = sizes_.capacityProblem();
  if (problem.empty() && zile_ * orezi_ > display::kMaxSlots)
    problem = "DI.txt record 1 fields 3, 8 and 9 give more than " + std::to_string(display::kMaxSlots) +
              " hour rows in the week";
  if (!problem.empty()) {
    reading->release();
    endWithMessage({"   The saved timetable cannot be shown:", "   " + problem});
    return false;
  }
  buildMatrix();
  latimepagina_ = display::kScreenWidth;
  // The files the cases read, opened (and created when missing) before any case runs.
  for (WorkingFile f :
       {WorkingFile::N, WorkingFile::A, WorkingFile::X, WorkingFile::Y, WorkingFile::L, WorkingFile::V, WorkingFile::W})
    wf_.open(f);
  return true;
}

void TimetableDisplay::endWithMessage(std::vector<std::string> lines) {
  screen_.print();
  std::vector<std::string> told(std::move(lines));
  told.push_back("   Press Enter.");
  screen_.printWhole(told);
  answer("Press Enter");
}

void TimetableDisplay::namesByCode() {
  auto name = [&](const Variant& code, const Variant& text) {
    int k = whole(code.toDouble());
    if (k != 0 && numecupopt_.inBounds(k)) numecupopt_(k) = text.toText();
  };
  int couplings = whole(data_.nrcuplaje.toDouble());
  for (int i = 1; i <= couplings && i <= capacity::couplings; ++i) name(data_.cuplajcod(i), data_.cuplajnume(i));
  int optionals = whole(data_.nroptionale.toDouble());
  for (int i = 1; i <= optionals && i <= capacity::optionals; ++i) name(data_.optionalcod(i), data_.optionalnume(i));
}

void TimetableDisplay::readNames() {
  names_.assign(display::kNameRecords + 1, SavedNames{});
  for (long r = 1; r <= display::kNameRecords; ++r) {
    wf_.get(WorkingFile::N, r);
    names_[static_cast<std::size_t>(r)] = {wf_.recn.text(1), wf_.recn.text(2), wf_.recn.text(3), wf_.recn.text(4)};
  }
  for (int i = 1; i <= capacity::classes; ++i) data_.numecolective(i) = names_[static_cast<std::size_t>(i)].className;
}

const SavedNames& TimetableDisplay::nameRecord(double record) const {
  static const SavedNames blank{std::string(12, ' '), std::string(9, ' '), std::string(12, ' '), std::string(15, ' ')};
  int r = whole(record);
  return r >= 1 && r <= display::kNameRecords ? names_[static_cast<std::size_t>(r)] : blank;
}

void TimetableDisplay::readSizes() {
  sizes_ = readSavedSizes(wf_);
  extinderedi_ = sizes_.extendedMorning;
  extindereda_ = sizes_.extendedAfternoon;
  nrcolectivedg_ = sizes_.classes;
  nrinstructoridg_ = sizes_.instructors;
  zile_ = sizes_.days;
  oreprogram_ = sizes_.rowsPerDay;
  oredibaza_ = sizes_.morningHours;
  colectivedi_ = sizes_.morningClasses;
  colectiveda_ = sizes_.otherClasses;
  orezi_ = sizes_.morningHours + sizes_.afternoonHours;
  oredi_ = sizes_.morningHours + extinderedi_;
  oreda_ = sizes_.afternoonHours + extindereda_;
}

const tipcelule& TimetableDisplay::cellRecord(WorkingFile f, long r) {
  wf_.get(f, r);
  switch (f) {
    case WorkingFile::L:
      return wf_.recl;
    case WorkingFile::V:
      return wf_.recv;
    case WorkingFile::W:
      return wf_.recw;
    case WorkingFile::X:
      return wf_.recx;
    default:
      return wf_.recy;
  }
}

void TimetableDisplay::buildMatrix() {
  for (int s = 1; s <= zile_ * orezi_; ++s)
    for (int i = 1; i <= nrinstructoridg_; ++i) matrix_(s, i) = Variant::fromNumber(0);

  int couplings = std::min(whole(data_.nrcuplaje.toDouble()), capacity::couplings);
  placeInMatrix(couplings, data_.cuplajnume, data_.cuplajzi, data_.cuplajora1, data_.cuplajora2, [&](int r, auto put) {
    put(data_.cuplajinstr1(r));
    put(data_.cuplajinstr2(r));
  });
  int optionals = std::min(whole(data_.nroptionale.toDouble()), capacity::optionals);
  placeInMatrix(optionals, data_.optionalnume, data_.optionalzi, data_.optionalora1, data_.optionalora2,
                [&](int r, auto put) {
                  for (int j = 1; j <= 7; ++j) put(data_.optionalinstr(j)(r));
                });
}

// A coupling or optional subject shows its name in the hours it is placed, for each of its
// instructors. A record whose hour falls before the first slot (no day given) is left out; the
// records after it are still placed.
template <class Instructors>
void TimetableDisplay::placeInMatrix(int count, const Array1<Variant>& names, const Array1<Variant>& days,
                                     const Array1<Variant>& hours1, const Array1<Variant>& hours2,
                                     Instructors instructors) {
  for (int r = 1; r <= count; ++r) {
    for (const Array1<Variant>* hours : {&hours1, &hours2}) {
      double hour = (*hours)(r).toDouble();
      if (hour == 0) continue;
      double slot = hour + orezi_ * (days(r).toDouble() - 1);
      if (slot < 1) continue;
      instructors(r, [&](const Variant& instructor) { putName(slot, instructor, names(r)); });
    }
  }
}

void TimetableDisplay::putName(double slot, const Variant& instructor, const Variant& name) {
  int s = whole(slot);
  int i = whole(instructor.toDouble());
  if (matrix_.inBounds(s, i)) matrix_(s, i) = Variant::fromText(name.toText());
}

void TimetableDisplay::printOn(Target t, std::initializer_list<PrintItem> items) {
  if (t == Target::Window)
    screen_.printOn(items);
  else
    printer_.printOn(items);
}

void TimetableDisplay::print(Target t, std::initializer_list<PrintItem> items) {
  if (t == Target::Window)
    screen_.print(items);
  else
    printer_.print(items);
}

void TimetableDisplay::printDayHead(Target t, int day) { print(t, {display::dayHead(day)}); }

std::string TimetableDisplay::answer(const std::string& prompt, const std::string& defaultAnswer, double x) {
  return screen_.inputBox(prompt, "", defaultAnswer, x, display::kBoxY);
}

bool TimetableDisplay::printerPageDialogue(const std::string& widthPrompt, int rowsPerDay,
                                           const std::function<bool(double)>& columnsFit) {
  // The answers are read as every other answer: "1E2" and "&H64" are a hundred.
  for (;;) {
    latimeimprimanta_ = numericValue(answer(widthPrompt, "100")) * 1.5;
    if (latimeimprimanta_ == 0) return false;
    // A line too short for one column would never finish a band: ask again.
    if (columnsFit(latimeimprimanta_)) break;
    screen_.print({"ATTENTION TO THE LINE WIDTH !"});
  }
  randuripagina_ = numericValue(answer("NUMBER OF LINES", "80"));
  if (randuripagina_ == 0) return false;
  // The two answers are the sheet: the printer lays out each sheet the display starts as one page.
  printer_.setSheet(randuripagina_, latimeimprimanta_);
  // Worked out before it is made whole, so that no answer, however large, overflows; a negative
  // count of lines gives no day a sheet, so every day starts a new one.
  const double days = std::floor(randuripagina_ / (rowsPerDay + 7));
  zilepagina_ = days > zile_ ? zile_ : days < 0 ? -1 : static_cast<int>(days);
  pageDays_ = 0;
  return true;
}

void TimetableDisplay::newSheetCheck() {
  ++pageDays_;
  if (pageDays_ > zilepagina_) {
    pageDays_ = 1;
    printer_.newPage();
  }
}

// One cell of a class page at column p. `names` shows subjects and names, `codesOnScreen` is the
// window by codes, whose cells stand six columns to the right.
void TimetableDisplay::afisarecelula(double code, int p, Target t, bool names, bool codesOnScreen) {
  if (code == 0) {
    if (t == Target::Window) {
      screen_.setForeColor(codesOnScreen ? display::kRedCodes : display::kRed);
      screen_.printOn({tab(codesOnScreen ? p + 6 : p), "*"});
      screen_.setForeColor(display::kBlue);
    } else {
      printer_.printOn({tab(p), "*"});
    }
    return;
  }
  int column = codesOnScreen ? p + 6 : p;
  // A cell that holds no known code (negative, above the last code) shows its number.
  bool known = code >= 1 && code <= 501 && code == std::floor(code);
  if (!names || !known) {
    printOn(t, {tab(column), numberText(code)});
  } else if (code == 500) {
    printOn(t, {tab(column), t == Target::Window ? "---" : "FREE"});
  } else if (code > data_.nrinstructori) {
    printOn(t, {tab(column), numecupopt_(static_cast<int>(code))});
  } else {
    printOn(t, {tab(column), nameRecord(code).subject});
  }
}

// The end of a page on the window; false when the planner asks for the display menu.
bool TimetableDisplay::pageDoneOnScreen() {
  std::string a = answer(" Press Enter\n m - for MENU DISPLAY TIETABLE");
  return a != "m" && a != "M";
}

}  // namespace kv
