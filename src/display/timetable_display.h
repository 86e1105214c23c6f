#pragma once
// The display of the saved timetable: the class timetables of either shift and the instructors'
// timetables, on the window or on the printer, by codes or by names, and the table of the hours
// left unplaced. One run is one activation of the display window: set-up, the chosen case, end.

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/program.h"
#include "data/variant.h"
#include "platform/bounded_array.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "records/general_files.h"
#include "records/working_files.h"

namespace kv {

// Colours and texts the display cases share.
namespace display {
inline constexpr Rgb kBlue = rgb(0, 0, 200);
inline constexpr Rgb kRedCodes = rgb(250, 0, 0);  // empty cell of a class page by codes
inline constexpr Rgb kRed = rgb(255, 0, 0);
inline constexpr double kBoxX = 9000;
inline constexpr double kBoxY = 8300;
inline constexpr int kScreenWidth = 90;   // characters of a line on the window
inline constexpr int kMaxSlots = 90;      // 6 days of 15 hour rows
inline constexpr int kNameRecords = 200;  // N.txt records the display can address

// The spaced day name that heads a day's page ("   M O N D A Y").
const std::string& dayHead(int day);
}  // namespace display

// The display cases, as the display menu numbers its buttons.
enum class DisplayCase {
  InstructorsScreenCodes = 1,
  InstructorsScreenNames,
  InstructorsPrinterCodes,
  InstructorsPrinterNames,
  MorningScreenCodes,
  AfternoonScreenCodes,
  MorningScreenNames,
  AfternoonScreenNames,
  MorningPrinterCodes,
  AfternoonPrinterCodes,
  MorningPrinterNames,
  AfternoonPrinterNames,
};

// One N.txt record as the display shows it, texts with their filling blanks.
struct SavedNames {
  std::string instructorName, className, instructorSurname, subject;
};

class TimetableDisplay {
 public:
  TimetableDisplay(Program& program, Screen& screen, Printer& printer);

  // Runs one whole display for the case 1..12 (`modafisare`); returns when the display ends,
  // with `nrinstructori` as it was loaded.
  void run(int modafisare);

  // What the last run built, for the checks of the tests.
  const Array2<Variant>& matriceinstructori() const { return matrix_; }
  const Array1<std::string>& numecupopt() const { return numecupopt_; }
  int zilepagina() const { return zilepagina_; }
  double latimeimprimanta() const { return latimeimprimanta_; }

 private:
  enum class Target { Window, Printer };
  enum class Next { End, TableOnWindow, AskForPrint };

  // Set-up (display_setup.cpp).
  bool setUp();
  void namesByCode();
  void readNames();
  void readSizes();
  // Prints the lines whole with "Press Enter." under them and waits for Enter.
  void endWithMessage(std::vector<std::string> lines);
  void buildMatrix();
  template <class Instructors>
  void placeInMatrix(int count, const Array1<Variant>& names, const Array1<Variant>& days,
                     const Array1<Variant>& hours1, const Array1<Variant>& hours2, Instructors instructors);
  void putName(double slot, const Variant& instructor, const Variant& name);

  // Shared drawing rules (display_setup.cpp).
  void printOn(Target t, std::initializer_list<PrintItem> items);
  void print(Target t, std::initializer_list<PrintItem> items = {});
  void printDayHead(Target t, int day);
  // The printer page questions; false when the planner ends the display. `columnsFit` tells
  // whether a line width leaves room for at least one column.
  bool printerPageDialogue(const std::string& widthPrompt, int rowsPerDay,
                           const std::function<bool(double)>& columnsFit);
  void newSheetCheck();
  void afisarecelula(double code, int column, Target t, bool names, bool codesOnScreen);
  bool pageDoneOnScreen();
  std::string answer(const std::string& prompt, const std::string& defaultAnswer = "", double x = display::kBoxX);
  const SavedNames& nameRecord(double record) const;
  // Record r of a grid or hours file, read into the file's buffer.
  const tipcelule& cellRecord(WorkingFile f, long r);

  // The cases (class_timetables.cpp, instructor_timetables.cpp, unplaced_hours.cpp).
  Next classTimetable(DisplayCase c);
  Next instructorTimetable(DisplayCase c);
  void turnAroundClassTimetable();
  void unplacedHoursTable(Next entry);

  Program& program_;
  SchoolData& data_;
  Screen& screen_;
  Printer& printer_;

  Array1<std::string> numecupopt_{"numecupopt", {{{0, 501}}}};
  Array2<Variant> matrix_{"matriceinstructori", {{{0, display::kMaxSlots}, {0, 501}}}};
  WorkingFiles wf_;
  SavedSizes sizes_;
  std::vector<SavedNames> names_;  // N.txt records 0..200 (0 unused)
  bool instructorsTableMissing_ = false;

  int zile_ = 0, orezi_ = 0, oredibaza_ = 0;
  int extinderedi_ = 0, extindereda_ = 0, oredi_ = 0, oreda_ = 0;
  int colectivedi_ = 0, colectiveda_ = 0, oreprogram_ = 0;
  int nrinstructoridg_ = 0, nrcolectivedg_ = 0;
  double latimepagina_ = display::kScreenWidth;
  double latimeimprimanta_ = 0;
  double randuripagina_ = 0;
  int zilepagina_ = 0;
  int latimecoloana_ = 0;
  std::string programafisat_;
  int pageDays_ = 0;
};

}  // namespace kv
