#include "display/direct_changes.h"

#include <algorithm>
#include <optional>

#include "display/answer_numbers.h"
#include "records/saved_set_check.h"
#include "records/timetable_files.h"
#include "records/working_files_step.h"

namespace kv {

using namespace direct;

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string range(int first, int last) { return std::to_string(first) + " to " + std::to_string(last); }

// The typed code as it is stored: "" for an empty answer, else the decimal digits of a code
// 0..500; nothing for any other answer.
std::optional<std::string> cellCode(const std::string& answer) {
  std::string t = trimmed(answer);
  if (t.empty()) return t;
  if (!std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  t.erase(0, std::min(t.find_first_not_of('0'), t.size() - 1));
  if (t.size() > 3 || std::stoi(t) > kFreeHourCode) return std::nullopt;
  return t;
}

}  // namespace

DirectChanges::DirectChanges(Program& program, Screen& screen) : program_(program), screen_(screen), files_(program) {}

void DirectChanges::run() {
  saved_ = false;
  changes_.clear();
  tabelmodificari_.fill(Variant());
  read_ = {};
  showTitle();
  // The cells are read under the folder's lock, taken for reading, so that they are one whole
  // set; it is let go before the planner is asked anything, and the save writes only over the
  // timetable read here.
  const auto reading = startReading(program_.folder, [&](const std::string& undone) {
    // What a playback undid is read before anything else is said over it.
    say(std::vector<std::string>{undone});
    screen_.inputBox("Press Enter", "", "", kBoxX, kBoxY);
    showTitle();
  });
  const SavedSetCheck& check = reading->check();
  if (check.damaged()) {
    reading->release();
    std::vector<std::string> told;
    if (!check.undone.empty()) told.push_back(check.undone);
    told.insert(told.end(), {"The saved timetable cannot be changed:", check.problem});
    say(told);
    screen_.inputBox("Press Enter", "", "", kBoxX, kBoxY);
    return;
  }
  std::optional<std::string> refused;
  try {
    for (WorkingFile f : {WorkingFile::B, WorkingFile::DI, WorkingFile::V, WorkingFile::W}) files_.open(f);
    sizes_ = readSavedSizes(files_);
    if (const std::string problem = sizes_.capacityProblem(); !problem.empty()) {
      files_.closeOwn();
      reading->release();
      say("The saved timetable cannot be changed:", problem);
      screen_.inputBox("Press Enter", "", "", kBoxX, kBoxY);
      return;
    }
    loadShift(Shift::Morning);
    loadShift(Shift::Afternoon);
    read_ = reading->snapshot();
  } catch (const RecordsError& e) {
    refused = e.what();
  }
  // No file stays open while the planner answers: the save opens the files at their names again.
  files_.closeOwn();
  reading->release();
  if (refused) {
    say("The saved timetable cannot be read:", *refused);
    screen_.inputBox("Press Enter", "", "", kBoxX, kBoxY);
    return;
  }

  while (oneChange()) {
  }
  if (!askSave()) return;
  // V.txt, W.txt and L.txt change together: a failure part-way puts back what was written.
  std::optional<WorkingFilesStep> step;
  std::vector<std::string> told;
  try {
    step.emplace(program_.folder);
    // Before anything is written: the cells were read from the timetable as this window read it.
    step->requireAsRead(read_);
    save();
    files_.closeOwn();
    step->commit();
  } catch (const RecordsError& e) {
    files_.closeOwn();
    saved_ = false;
    const bool restored = !step || step->rollback();
    told = {"The changes were NOT saved: " + std::string(e.what()),
            restored ? "The timetable files are as they were before the save."
                     : "These working files could not be put back as they were: " + step->restoreProblem() + "."};
  }
  // What the step's playback undid before the save, said first.
  if (step && !step->undone().empty()) {
    told.insert(told.begin(), step->undone());
    if (saved_) told.push_back("The changes were saved.");
  }
  if (!told.empty()) {
    say(told);
    screen_.inputBox("Press Enter", "", "", kBoxX, kBoxY);
  }
}

void DirectChanges::showTitle() {
  screen_.cls();
  screen_.setForeColor(kTitleColor);
  screen_.pset(2800, 2250);
  screen_.print({kTitle});
}

void DirectChanges::say(const std::string& line1, const std::string& line2) {
  if (line2.empty())
    say(std::vector<std::string>{line1});
  else
    say(std::vector<std::string>{line1, line2});
}

void DirectChanges::say(const std::vector<std::string>& lines) {
  showTitle();
  screen_.setCurrentX(kMessageX);
  screen_.setCurrentY(kMessageY);
  screen_.printWhole(lines);
}

// Cells of a shift file go to the class's number in the whole list and the row's hour of the day.
void DirectChanges::loadShift(Shift shift) {
  const WorkingFile f = shift == Shift::Morning ? WorkingFile::V : WorkingFile::W;
  forEachGridCell(files_, f, sizes_.grid(shift), [&](int day, int row, int column, double v) {
    tabelmodificari_(sizes_.wholeDayClass(shift, column), sizes_.wholeDayRow(shift, row), day) = Variant::fromNumber(v);
  });
}

int DirectChanges::lastHour() const { return std::max(morningRows(), sizes_.morningHours + sizes_.afternoonHours); }

bool DirectChanges::oneChange() {
  auto ask = [&](const std::string& prompt) { return screen_.inputBox(prompt, "", "", kBoxX, kBoxY); };

  const std::string dayAnswer = ask(kDayPrompt);
  const std::optional<double> day = numberAnswer(dayAnswer);
  if (trimmed(dayAnswer).empty() || (day && *day == 0)) return false;
  // The four questions come in the same order every time, so that a planner typing in rhythm
  // never answers the wrong one; a change is refused only once all four are answered.
  const std::optional<double> hour =
      numberAnswer(ask(std::string(kHourPrompt) + "\r\nDe la 1 la " + std::to_string(sizes_.rowsPerDay)));
  const std::optional<double> cls = numberAnswer(ask(kClassPrompt));
  const std::optional<std::string> code = cellCode(ask(kInstructorPrompt));

  const int d = day ? clampedWhole(*day) : 0;
  const int h = hour ? clampedWhole(*hour) : 0;
  const int c = cls ? clampedWhole(*cls) : 0;
  if (sizes_.days < 1 || classCount() < 1) {
    say("No timetable has been saved yet: there is no cell to change.", "Type 0 for the day to end the changes.");
    return true;
  }
  if (d < 1 || d > sizes_.days) {
    say("The day must be a number from " + range(1, sizes_.days) + " (1 = Monday).");
    return true;
  }
  if (h < 1 || h > lastHour()) {
    say("The hour must be a number from " + range(1, lastHour()) + ".");
    return true;
  }
  if (c < 1 || c > classCount()) {
    say("The class must be a number from " + range(1, classCount()) + ".");
    return true;
  }
  if (const std::string problem = hourProblem(c, h); !problem.empty()) {
    say(problem);
    return true;
  }
  // The codes of the timetable's own instructors only: the saved timetable is refused by every
  // later step when a cell names an instructor the school does not have.
  const std::string codes = "1-" + std::to_string(sizes_.instructors) +
                            " instructor, 201-400 coupling, 401-499 optional subject, 500 free hour.";
  if (!code) {
    say("The code must be empty or a whole number from 0 to 500:", codes);
    return true;
  }
  if (!code->empty() && namesNoInstructor(std::stoi(*code), sizes_.instructors)) {
    say("The school has " + std::to_string(sizes_.instructors) + " instructors: no instructor has the code " + *code +
            ".",
        codes);
    return true;
  }

  const Variant v = code->empty() ? Variant::fromText("") : Variant::fromNumber(std::stoi(*code));
  tabelmodificari_(c, h, d) = v;
  changes_[{c, h, d}] = v;
  showTitle();
  return true;
}

std::string DirectChanges::hourProblem(int cls, int hour) const {
  const bool morning = cls <= sizes_.morningClasses;
  const int rows = morning ? morningRows() : afternoonRows();
  const int first = morning ? 1 : firstAfternoonHour();
  const std::string which =
      "Class " + std::to_string(cls) + (morning ? " is a morning class" : " is an afternoon class");
  if (rows < 1) return which + ": the saved timetable holds no hour of its shift.";
  if (hour < first || hour > first + rows - 1) return which + ": its hours are " + range(first, first + rows - 1) + ".";
  return {};
}

bool DirectChanges::askSave() {
  const std::string a = screen_.inputBox(kSavePrompt, "", "N", kBoxX, kBoxY);
  return a == "Y" || a == "y" || a == "D" || a == "d";
}

void DirectChanges::save() {
  saveShift(Shift::Morning);
  saveShift(Shift::Afternoon);
  // The same cells into the whole-day file, which the instructor pages and the phases read.
  for (const auto& [cell, v] : changes_) {
    const Shift shift = cell.cls <= sizes_.morningClasses ? Shift::Morning : Shift::Afternoon;
    const GridShape shape = sizes_.grid(shift);
    const int row = shift == Shift::Morning ? cell.hour : cell.hour - firstAfternoonHour() + 1;
    const int column = shift == Shift::Morning ? cell.cls : cell.cls - sizes_.morningClasses;
    const int position = shape.position(cell.day, row);
    if (v.isText())
      updateTimetableCell(files_, sizes_, shift, position, column, v.toText());
    else
      updateTimetableCell(files_, sizes_, shift, position, column, v.toDouble());
  }
  saved_ = true;
}

// Every record of the shift is written again from the cells, changed or not; columns beyond the
// shift's classes hold "0".
void DirectChanges::saveShift(Shift shift) {
  const WorkingFile f = shift == Shift::Morning ? WorkingFile::V : WorkingFile::W;
  const GridShape shape = sizes_.grid(shift);
  const int nb = shape.blocks();
  long r = 0;
  for (int day = 1; day <= shape.days; ++day)
    for (int row = 1; row <= shape.rowsPerDay; ++row)
      for (int b = 0; b < nb; ++b) {
        for (int j = 1; j <= kCellsPerRecord; ++j) {
          const int column = b * kCellsPerRecord + j;
          auto write = [&](const auto& value) {
            if (shift == Shift::Morning)
              files_.scrierev(column, value);
            else
              files_.scrierew(column, value);
          };
          if (column > shape.columns) {
            write(std::string_view("0"));
            continue;
          }
          const Variant& v = tabelmodificari_(sizes_.wholeDayClass(shift, column), sizes_.wholeDayRow(shift, row), day);
          if (v.isText())
            write(std::string_view(v.toText()));
          else
            write(v.toDouble());
        }
        files_.put(f, ++r);
      }
}

}  // namespace kv
