#pragma once
// Direct changes of single cells of the saved class timetable. The planner names a cell by day,
// hour of the school day and class, and types its new code; on "save" the two shift files are
// rewritten from the cells, and every changed cell is written to the whole-day file L.txt too,
// so that the instructor pages and the later phases see the same timetable as the class pages.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/program.h"
#include "data/variant.h"
#include "platform/bounded_array.h"
#include "platform/screen.h"
#include "records/cell_codes.h"
#include "records/general_files.h"
#include "records/working_files.h"
#include "records/working_files_step.h"

namespace kv {

namespace direct {
inline constexpr Rgb kTitleColor = rgb(255, 0, 0);
inline constexpr double kBoxX = 9000;
inline constexpr double kBoxY = 8300;
inline constexpr const char* kTitle = "***   direct changes   in the timetable  ***";
inline constexpr const char* kDayPrompt = "DAY  :";
inline constexpr const char* kHourPrompt = "HOUR  :";
inline constexpr const char* kClassPrompt = "CLASS  :";
inline constexpr const char* kInstructorPrompt = "INSTRUCTOR  :";
inline constexpr const char* kSavePrompt = "SAVE ?  (Y/N)";
// Where the reasons for a refused answer are shown: below the window's labels.
inline constexpr double kMessageX = 480;
inline constexpr double kMessageY = 5640;
}  // namespace direct

class DirectChanges {
 public:
  DirectChanges(Program& program, Screen& screen);

  // One activation of the window: title, sizes, the cells of V.txt and W.txt, the dialogue and,
  // on a yes, the save. Returns when the window is to hand back to the main menu.
  void run();

  // What the last run did, for the checks of the tests.
  int changesMade() const { return static_cast<int>(changes_.size()); }
  bool saved() const { return saved_; }

 private:
  struct Cell {
    int cls = 0, hour = 0, day = 0;
    bool operator<(const Cell& o) const { return std::tie(day, hour, cls) < std::tie(o.day, o.hour, o.cls); }
  };

  void showTitle();
  void say(const std::string& line1, const std::string& line2 = "");
  void say(const std::vector<std::string>& lines);
  void loadShift(Shift shift);
  // The dialogue; true when a cell was named and given a code, false when the planner ended it.
  bool oneChange();
  // The reason an hour cannot be changed for a class, "" when it can.
  std::string hourProblem(int cls, int hour) const;
  bool askSave();
  void save();
  void saveShift(Shift shift);

  int morningRows() const { return sizes_.morningHours + sizes_.extendedMorning; }
  int afternoonRows() const { return sizes_.afternoonHours + sizes_.extendedAfternoon; }
  int firstAfternoonHour() const { return sizes_.morningHours - sizes_.extendedAfternoon + 1; }
  int classCount() const { return sizes_.morningClasses + sizes_.otherClasses; }
  int lastHour() const;

  Program& program_;
  Screen& screen_;
  WorkingFiles files_;
  SavedSizes sizes_;
  // Cell (class 0..160, hour of the day 0..32, day 0..6): a number read from the files, or the
  // code typed (empty text for an empty answer).
  Array3<Variant> tabelmodificari_{"tabelmodificari", {{{0, 160}, {0, 32}, {0, 6}}}};
  std::map<Cell, Variant> changes_;
  // The working files as the window read them: the save writes only over that timetable.
  WorkingFilesSnapshot read_;
  bool saved_ = false;
};

}  // namespace kv
