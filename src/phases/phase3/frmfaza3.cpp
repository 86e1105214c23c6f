#include "phases/phase3/frmfaza3.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "data/ways_back.h"
#include "phases/phase1/frmcomasare.h"
#include "phases/phase1/unification_step.h"
#include "phases/phase3/frmfaza3menu.h"
#include "phases/phase3/phase3_report.h"

namespace kv {

namespace {

constexpr Rgb kBackground{128, 255, 128};
constexpr Rgb kLabel{128, 255, 255};

// The column numbers 1 to 10 of the inventory, each where its column starts.
QString columnNumbers() {
  std::string s(155, ' ');
  const int starts[] = {3, 20, 38, 55, 72, 89, 106, 123, 139, 154};
  for (int i = 0; i < 10; ++i) {
    const std::string number = std::to_string(i + 1);
    std::copy(number.begin(), number.end(), s.begin() + (starts[i] - 1));
  }
  return QString::fromStdString(s);
}

}  // namespace

void frmfaza3::load() {
  setCaption("execution timetable  phase - III -");
  setClientTwips(18210, 12165);
  setBackColor(kBackground);
  moveToTopLeft();
  canvas().setFont({"Arial", 9.75, true});

  Font bold;
  bold.bold = true;
  QPushButton* menu =
      addButton("Command1", back::kPhaseThreeWindow, {14280, 8520, 2415, 495}, {Rgb{255, 192, 128}, {}, bold, true});
  // The heads of the inventory of variants, shown only by the report of a unification.
  const ControlStyle head{kLabel, {}, {}, false};
  addLabel("Label8", "THE VERSION OF EXECUTION", {1680, 1560, 1575, 495}, head);
  addLabel("Label4", "   HOURS NO        PROGRAMING    MO             AN", {3480, 1560, 1575, 735}, head);
  addLabel("Label10", "  TOTAL     2 + 3", {5400, 1560, 855, 495}, head);
  addLabel("Label5", "INDIVIDUAL     HOURS", {6360, 1560, 1095, 495}, head);
  addLabel("Label7", " TOTAL   4 + 5", {7560, 1560, 735, 495}, head);
  addLabel("Label6", " BREAKS", {8520, 1680, 975, 255}, head);
  addLabel("Label20", "TOTAL  6 + 7", {9840, 1560, 615, 495}, head);
  addLabel("Label1", "NO. INSTRUCTOR      HOURS/DAY       IN PHASE I   MAX", {10680, 1440, 1815, 735}, head);
  addLabel("Label9", columnNumbers(), {2400, 2400, 10095, 255}, head);
  label("Label9")->setWordWrap(false);
  addLabel("Label2", "VARIANTA 12  =  VARIANTA  - COMASARE - FARA - FAZA I -", {1560, 9360, 6735, 255}, head);
  addLine("Line2", 1680, 2280, 12480, 2280, {0, 0, 0});
  addLine("Line1", 1680, 2760, 12480, 2760, {0, 0, 0});
  setLineVisible("Line2", false);
  setLineVisible("Line1", false);
  // The frame of the progress bar.
  addLine("Line5", 2640, 10320, 9120, 10320, {0, 0, 0});
  addLine("Line6", 9120, 10320, 9120, 10680, {0, 0, 0});
  addLine("Line7", 2640, 10680, 9120, 10680, {0, 0, 0});
  addLine("Line8", 2640, 10320, 2640, 10680, {0, 0, 0});

  connect(menu, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmfaza3::activate() {
  // Input boxes wait in a local event loop; a re-activation meanwhile must not start a second
  // pass inside the first.
  if (running_) return;
  running_ = true;
  last_ = runPhase3(program(), canvas());
  running_ = false;
  if (last_.failed && program().unification) {
    // The pass told why it stopped; the unification stops with it, as the window shows.
    std::vector<std::string> lines;
    tellSavedBeforeStop(program(), lines);
    if (!lines.empty()) canvas().printWhole(lines);
    return;
  }
  Phase3Next next = Phase3Next::Stay;
  try {
    next = phase3EndOfPass(program(), canvas(), last_, shortDateToday());
  } catch (const std::exception& e) {
    canvas().setForeColor({250, 0, 0});
    std::vector<std::string> lines = {std::string("   The variant was NOT filed in the inventory: ") + e.what()};
    tellSavedBeforeStop(program(), lines);
    canvas().printWhole(lines);
    return;
  }
  if (next == Phase3Next::Sequencer) {
    // Inside the sequencer's loop this only asks it for the next run.
    forms().show<frmcomasare>();
    unload();
  } else if (next == Phase3Next::Report) {
    // The unification ends here; the report and the inventory stay until the planner leaves,
    // and a pass started from the menu afterwards is an ordinary one.
    program().control.comasarefaze = 0;
    if (program().unification) program().unification->told();
    for (const char* line : {"Line5", "Line6", "Line7", "Line8"}) setLineVisible(line, false);
    for (const char* line : {"Line1", "Line2"}) setLineVisible(line, true);
    for (const char* head :
         {"Label1", "Label9", "Label4", "Label10", "Label5", "Label7", "Label8", "Label6", "Label20"})
      label(head)->setVisible(true);
  }
}

void frmfaza3::Command1_Click() {
  if (running_) return;
  unload();
  forms().show<frmfaza3menu>();
}

}  // namespace kv
