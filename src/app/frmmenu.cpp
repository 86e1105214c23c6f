/*
 * Lays out the main menu and wires each button to what it starts. The data editors, the guide
 * pages and the direct changes open their window at once; the options, phase, improving and
 * display buttons set the state code and run a pass of the loading chain, which reads the tables
 * and opens the window that fits the state. The state changes in a callback that
 * frmalgoritmd::start runs once pending grid edits are stored, so an edit that cannot be stored
 * leaves the control state alone. The unification button makes the same check itself, and leaving
 * the program asks the grids first.
 */
#include "app/frmmenu.h"

#include <QCoreApplication>

#include "app/coperta.h"
#include "app/frmalgoritmd.h"
#include "data/ways_back.h"
#include "display/frmmodif.h"
#include "guide/frmafisareschema.h"
#include "guide/frmguidepage.h"
#include "guide/frmh30.h"
#include "input/frmafisarec.h"
#include "input/frmafisaredg.h"
#include "input/frmafisarei.h"
#include "input/frmafisarer.h"
#include "input/frmconditii.h"
#include "options/frmfaza0.h"
#include "phases/phase1/frmcomasare.h"
#include "phases/frmgolire.h"
#include "platform/qt/bound_table.h"
#include "platform/qt/wrapped_caption.h"

namespace kv {

namespace {
const Font kButtonFont{"MS Sans Serif", 8.25};
const Font kBoxTitleFont{"MS Sans Serif", 9.75, true};
constexpr Rgb kBack{200, 216, 236};
constexpr Rgb kInk{0, 0, 0};

// A thin line drawn by a label one twips-pixel wide, as the two boxes are.
constexpr int kThin = 15;
}  // namespace

// The button is created with an empty caption because setWrappedCaption supplies the text, whose
// runs of blanks serve to break it into lines.
QPushButton* frmmenu::addMenuButton(const char* name, const char* caption, TwipsRect r, bool visible) {
  QPushButton* b = addButton(name, "", r, {{}, {}, kButtonFont, visible});
  setWrappedCaption(b, QString::fromUtf8(caption));
  return b;
}

void frmmenu::load() {
  setCaption(" ");
  setClientTwips(11025, 7800);
  setBackColor(kBack);
  moveToTopLeft();

  addLabel("Label1", "M E N U", {0, 120, 11025, 600}, {{}, kInk, Font{"Arial", 18, true}, true})
      ->setAlignment(Qt::AlignCenter);

  // The data-entry box (Label2 to Label5) and the improving box (Label6 to Label9).
  const ControlStyle line{kInk, {}, {}, true};
  // The sides meet at the corners because each far line is placed one thickness inside the box:
  // the right one at 6585 + 15 = 300 + 6300, the lower one at 3750 + 15 = 900 + 2865. Moving or
  // resizing the box means changing all four labels together.
  addLabel("Label2", "", {300, 900, 6300, kThin}, line);
  addLabel("Label3", "", {300, 3750, 6300, kThin}, line);
  addLabel("Label4", "", {300, 900, kThin, 2865}, line);
  addLabel("Label5", "", {6585, 900, kThin, 2865}, line);
  // The same rule gives the second box its height of 2040: from 4125 to 6150 + 15 = 6165.
  addLabel("Label6", "", {300, 4125, 6300, kThin}, line);
  addLabel("Label7", "", {300, 6150, 6300, kThin}, line);
  addLabel("Label8", "", {300, 4125, kThin, 2040}, line);
  addLabel("Label9", "", {6585, 4125, kThin, 2040}, line);
  addLabel("Label10", "DATA  ENTRY", {450, 990, 6000, 300}, {{}, kInk, kBoxTitleFont, true})
      ->setAlignment(Qt::AlignCenter);
  addLabel("Label11", "IMPROVING  TIMETABLE", {450, 4215, 6000, 300}, {{}, kInk, kBoxTitleFont, true})
      ->setAlignment(Qt::AlignCenter);

  // Passing this as the context object ends the connections together with the window, so a handler
  // cannot run on a menu that is gone.
  auto onClick = [this](QPushButton* b, auto handler) { connect(b, &QPushButton::clicked, this, handler); };

  // Data entry: the editors open at once.
  onClick(addMenuButton("cmddate", "1 - general data", {450, 1425, 1875, 900}),
          [this] { forms().show<frmafisaredg>(); });
  onClick(addMenuButton("cmdinstructori", "2 - instructor's table", {2505, 1425, 1875, 900}),
          [this] { forms().show<frmafisarei>(); });
  onClick(addMenuButton("cmdcolective", "3 - the table of classes", {4560, 1425, 1875, 900}),
          [this] { forms().show<frmafisarec>(); });
  onClick(addMenuButton("cmdrepartizare", "4 - hours assignment", {450, 2550, 1875, 900}),
          [this] { forms().show<frmafisarer>(); });
  onClick(addMenuButton("cmdconditii", "5 - conditions", {2505, 2550, 1875, 900}),
          [this] { forms().show<frmconditii>(); });
  // Unlike the other buttons of this box, this one goes through the loading chain, so the tables
  // are read before the options window opens. The unification flag stays as it is.
  onClick(addMenuButton("cmdoptiuni", menu::kOptions, {4560, 2550, 1875, 900}), [this] { startPass(stareoptiuni); });

  // The three phases, bracketed to the unification, and the inventory below it.
  onClick(addMenuButton("cmdrealizare", menu::kPhaseOne, {7050, 1050, 1800, 750}), [this] {
    // The changes sit in the callback rather than before the call: if a grid edit cannot be
    // stored, start() returns without running it, and both the flag and the state code keep their
    // old values.
    frmalgoritmd::start(
        forms(),
        [](ControlState& control) {
          control.comasarefaze = 0;
          control.stare = starefaza1;
          applyContinuationRule(control);
        },
        frmalgoritmd::Reading::Anew);
  });
  // Phases II and III run alone, outside the unification.
  onClick(addMenuButton("cmdneprogramari", menu::kPhaseTwo, {7050, 2025, 1800, 750}),
          [this] { startPass(starefaza2, Unification::Left); });
  onClick(addMenuButton("cmdfaza3", menu::kPhaseThree, {7050, 3000, 1800, 750}),
          [this] { startPass(starefaza3, Unification::Left); });
  onClick(addMenuButton("cmdcomasare", menu::kUnification,
                        {9300, 1875, 1350, 1050}),
          [this] {
            // No loading pass runs here, so the check that start() makes for the other steps is
            // made by hand. It must come before startUnification, which changes the control state.
            if (!pendingEditsStoredForStep(forms())) return;
            startUnification(program().control);
            forms().show<frmcomasare>();
          });
  onClick(addMenuButton("cmdgolire", "   empty inventory    of variants", {9180, 3300, 1575, 750}),
          [this] { forms().show<frmgolire>(); });
  // The connectors follow the buttons' geometry. Each phase button ends at 7050 + 1800 = 8850 and
  // has its middle 375 below its top: 1425, 2400 and 3375. Line4 joins the three at 9075, Line2
  // runs on to the unification button at 9300, and Line5 drops from that button's lower edge, 1875
  // + 1050 = 2925, to the inventory button at 3300. A button that moves needs its lines moved too.
  addLine("Line1", 8850, 1425, 9075, 1425, kInk);
  addLine("Line2", 8850, 2400, 9300, 2400, kInk);
  addLine("Line3", 8850, 3375, 9075, 3375, kInk);
  addLine("Line4", 9075, 1425, 9075, 3375, kInk);
  addLine("Line5", 9975, 2925, 9975, 3300, kInk);

  // Improving the timetable.
  onClick(addMenuButton("cmdreznep", menu::kResolve, {690, 4650, 1500, 1200}),
          [this] { startPass(stareneprogramari); });
  onClick(addMenuButton("cmdschimbari", menu::kReduce,
                        {2640, 4650, 1560, 1200}),
          [this] { startPass(stareferestre); });
  onClick(addMenuButton("cmdmodificari", "10 - direct changes   in the timetable", {4650, 4650, 1560, 1200}),
          [this] { forms().show<frmmodif>(); });

  // The bottom row.
  onClick(addMenuButton("Command1", "recommended working path", {300, 6600, 1575, 750}),
          [this] { forms().show<frmh30>(); });
  onClick(addMenuButton("Command2", "        diagram          the program", {2175, 6600, 1575, 750}),
          [this] { forms().show<frmafisareschema>(); });
  onClick(addMenuButton("cmdafisare", "11 - display timetable", {4050, 6600, 1575, 750}),
          [this] { startPass(stareafisare); });
  onClick(addMenuButton("cmdexit", "exit", {9180, 6600, 1575, 750}), [this] { exitProgram(); });

  // Created hidden; nothing shows them.
  onClick(addMenuButton("cmdfaza4", menu::kPhaseFour, {7050, 4125, 1800, 750}, false), [this] {
    frmalgoritmd::start(
        forms(),
        [](ControlState& control) {
          control.stare = starefaza4;
          applyContinuationRule(control);
        },
        frmalgoritmd::Reading::Anew);
  });
  onClick(addMenuButton("cmdfza0", "faza - 0 -", {7050, 5025, 1200, 600}, false), [this] { forms().show<frmfaza0>(); });
  onClick(addMenuButton("cmdhelp", "ghid", {8400, 5025, 900, 600}, false), [this] { forms().show<frmh1>(); });
  onClick(addMenuButton("cmdprezentare", "     o prezentare       a programului", {7050, 5775, 1500, 675}, false),
          [this] { forms().show<frmh25>(); });
  addLabel("Label13", "         INCEPETI  CU", {300, 7425, 3000, 300}, {{}, kInk, kButtonFont, false});
  addLabel("Label12", "               In ghid la pagina 18 :              O VARIANTA POSIBILA DE LUCRU ",
           {3450, 7425, 7200, 300}, {{}, kInk, kButtonFont, false});
}

void frmmenu::activate() {
  // The cover may not be open, in which case find gives null and there is nothing to hide.
  if (coperta* cover = forms().find<coperta>()) cover->hide();
  program().files.closeAll();
}

void frmmenu::startPass(std::int16_t stare, Unification unification) {
  // Reading::Anew makes the tables of this pass replace the program's earlier note of what was
  // read, instead of adding to it.
  frmalgoritmd::start(
      forms(),
      [stare, unification](ControlState& control) {
        control.stare = stare;
        // The chain's final dispatch chooses between two windows on this flag for some states. A
        // value of 1 left from a unification would open the window meant for the unification, so a
        // phase run alone clears it; with Kept the flag is not touched.
        if (unification == Unification::Left) control.comasarefaze = 0;
      },
      frmalgoritmd::Reading::Anew);
}

// The qualifier is needed: inside the class the plain name finds this member, which takes no
// argument, and hides the free function.
void frmmenu::exitProgram() { kv::exitProgram(forms()); }

void exitProgram(Forms& forms) {
  // A grid whose edit could not be stored keeps the program open, unless the planner lets it go.
  if (!gridsLetGo(forms)) return;
  // Files are closed and windows hidden only after the grids have let go, so a refusal above
  // leaves the program just as it was.
  forms.program().files.closeAll();
  for (Form* f : forms.openForms()) f->hide();
  QCoreApplication::exit(0);
}

}  // namespace kv
