#pragma once
// The saved timetable one page at a time: the week of one class (read from V.txt or W.txt) or of
// one instructor (derived from L.txt), on the window or on the printer, each cell by its code or
// by a name. One run is one activation of the individual display window: set-up, the code
// prompt, then page after page until the planner answers other than "C".

#include <optional>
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

namespace individual {
inline constexpr Rgb kBlue = rgb(0, 0, 200);
inline constexpr Rgb kRed = rgb(255, 0, 0);
// Where the input boxes of the pages stand on the screen.
inline constexpr double kBoxX = 13000;
inline constexpr double kBoxY = 8000;
// Slots of a week: 6 days of up to 15 hour rows (a morning of 14 rows with its extension).
inline constexpr int kSlots = 90;
inline constexpr int kLastCode = 501;

inline constexpr const char* kClassPrompt = "INSERT THE CODE CLASS";
inline constexpr const char* kInstructorPrompt = "INSERT THE CODE INSTRUCTOR";
inline constexpr const char* kCodeWarning = "     Pay attention! Re-introduce the option ";
inline constexpr const char* kContinuePrompt =
    " C - for continue to display in chronological order\r\n M - for MENU DISPLAY INDIVIDUALLY";

// The day names of the page heads, day 1..6; "" for any other day.
const char* dayName(int day);
}  // namespace individual

// The eight ways of showing a page, as the individual display menu numbers them.
struct IndividualCase {
  int number = 1;  // 1..8
  bool classPage() const { return number >= 5; }
  bool onPrinter() const { return number % 2 == 0; }
  bool byNames() const { return number == 3 || number == 4 || number == 7 || number == 8; }
  // What tells the printed file of a page by codes from the one by names.
  const char* fileSuffix() const { return byNames() ? "-by-names" : "-by-codes"; }
  // The case of `modindividual`: its numeric value; anything but 1..8 is case 1.
  static IndividualCase of(const std::string& modindividual);
};

class IndividualPages {
 public:
  IndividualPages(Program& program, Screen& screen, Printer& printer);

  // Runs one activation for `modindividual`; returns when the planner leaves the pages.
  void run(const std::string& modindividual);

  // What the last run built and showed, for the checks of the tests.
  const Array2<Variant>& matriceinstructori() const { return matriceinstructori_; }
  const Array2<double>& matriceclase() const { return matriceclase_; }
  const Array1<std::string>& numecupopt() const { return numecupopt_; }
  int nrcolectivedg() const { return nrcolectivedg_; }
  int nrinstructoridg() const { return nrinstructoridg_; }
  int pagesShown() const { return pages_; }
  int codafisat() const { return codafisat_; }

 private:
  enum class Target { Window, Printer };

  // Set-up (individual_pages.cpp).
  bool setUp();
  void buildNamesByCode();
  std::string sizesProblem() const;
  void placeCouplingsAndOptionals();
  template <class Instructors>
  void placeNames(int count, const Array1<Variant>& names, const Array1<Variant>& days, const Array1<Variant>& hours1,
                  const Array1<Variant>& hours2, Instructors instructors);
  // Prints the lines whole with "Press Enter." under them and waits for Enter.
  void endWithMessage(std::vector<std::string> lines);

  // The page loop shared by the two kinds of page.
  bool cerecod(const char* prompt, int count, int highest);
  bool cerecontinuare(int count);
  void printCode(Target t);

  // Class pages (individual_pages.cpp).
  void classPage();
  void readShiftIntoMatrix(bool afternoon);
  void drawClassPage(Target t, bool afternoon, int rows);
  void afisarecelulaclasa(Target t, double v, int column);

  // Instructor pages (instructor_pages.cpp).
  void inversarel();
  void instructorPageOnWindow();
  void instructorPageOnPrinter();
  void instructorRows(Target t, int step, int offset, int ruleBlanks, int ruleLength);
  void afisarecelulainstructor(Target t, const Variant& v, int column);

  void printOn(Target t, std::initializer_list<PrintItem> items);
  void print(Target t, std::initializer_list<PrintItem> items = {});
  void redStar(Target t, int column);

  Program& program_;
  SchoolData& data_;
  Screen& screen_;
  Printer& printer_;
  WorkingFiles files_;
  SavedSizes sizes_;
  IndividualCase case_;

  Array1<std::string> numecupopt_{"numecupopt", {{{0, individual::kLastCode}}}};
  Array2<double> matriceclase_{"matriceclase", {{{0, individual::kSlots}, {0, individual::kLastCode}}}, 0.0};
  Array2<Variant> matriceinstructori_{"matriceinstructori", {{{0, individual::kSlots}, {0, individual::kLastCode}}}};

  int nrcolectivedg_ = 0, nrinstructoridg_ = 0;
  int zile_ = 0, orezi_ = 0, oreprogram_ = 0;
  int oredi_ = 0, oreda_ = 0, colectivedi_ = 0, colectiveda_ = 0;

  int codafisat_ = 0;
  // The code as typed, shown on the first page while it reads exactly as the code.
  std::optional<std::string> typedCode_;
  int pages_ = 0;
};

}  // namespace kv
