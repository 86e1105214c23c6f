#pragma once
// A small school whose timetable is saved through the construction's save, and what a display
// of it leaves on the window and on the printer.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/program.h"
#include "display/timetable_display.h"
#include "platform/printer.h"
#include "platform/scripted_screen.h"
#include "records/construction_save.h"
#include "support/temp_folder.h"

namespace kv::test {

struct SchoolShape {
  int days = 2;
  int morningHours = 3;
  int afternoonHours = 2;
  int morningClasses = 3;
  int afternoonClasses = 2;
  int instructors = 4;
  bool extendedMorning = false;
  bool extendedAfternoon = false;
};

// A line with texts at print columns (counted from 1), blanks between them.
std::string at(std::initializer_list<std::pair<int, std::string>> items);

// What the window showed each time an input box was asked: the texts printed since the last
// clear, laid out by print row and column (rows from the top, blank rows kept, trailing blanks cut).
std::vector<std::vector<std::string>> screensAtBoxes(const ScriptedScreen& screen);
// The same for what stands on the window now.
std::vector<std::string> screenNow(const ScriptedScreen& screen);

// Printed pages of the ended documents, trailing blanks cut.
std::vector<std::vector<std::string>> printedPages(const RecordingPrinter& printer);

class DisplayTest : public ::testing::Test {
 public:
  // Fills the school data as the display route loads it, writes the instructors table and
  // clears the timetable.
  void makeSchool(const SchoolShape& shape);
  // A cell of the whole-day timetable (day, whole-day hour row, class).
  void cell(int day, int row, int cls, int code) { timetable(day, row, cls) = static_cast<Integer>(code); }
  void addCoupling(int code, const std::string& name, int instr1, int instr2, int day, int hour1, int hour2);
  void addOptional(int code, const std::string& name, std::initializer_list<int> instructors, int day, int hour1,
                   int hour2);
  // The save of a construction: the grid, hours and general files.
  void save();
  // One display of the case with the planner's answers queued.
  TimetableDisplay& display(int modafisare, std::initializer_list<std::string> answers);

  TempFolder temp;
  Program program = [this] {
    Program p;
    p.folder = temp.path();
    return p;
  }();
  SchoolShape shape;
  TimetableMatrix timetable = makeTimetableMatrix();
  ScriptedScreen screen;
  RecordingPrinter printer;
  std::unique_ptr<TimetableDisplay> engine;
};

}  // namespace kv::test
