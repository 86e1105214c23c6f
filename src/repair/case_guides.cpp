/*
 * Prints fixed guide texts beside a timetable case and decides whether the case on screen can
 * still be made. Each guide builds its lines as lists of text pieces and numbers and hands them to
 * printLines, which places them in the colour in force and clears nothing first. The guides hold
 * no state, so the numbers they show are just the arguments passed in. The check reads the
 * engine's current case, chosen position and two instructors, and so must run while that case is
 * still the current one. Its result then selects the wording of the question.
 */
#include "repair/case_guides.h"

#include <vector>

namespace kv {

namespace {

using GuideLine = std::vector<PrintItem>;

// The lines of a guide, line i (from 1) placed at (x, first + 200 * i), its items one after the
// other.
void printLines(Screen& c, double x, double first, const std::vector<GuideLine>& lines) {
  // An empty line would print nothing but still take its 200 twips, since the height depends on
  // the index alone.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    c.pset(x, first + 200.0 * static_cast<double>(i + 1));
    // Items go out one at a time without ending the line, so each number follows the text before
    // it, wherever that text stopped.
    for (const PrintItem& item : lines[i]) c.printOn({item});
    // Ends the line only after its last item. The next pset sets its own place, so this matters
    // most after the final line, where it leaves the print position below the guide.
    c.print();
  }
}

}  // namespace

// All four numbers are plain ints, so swapped arguments would compile and print a wrong guide. The
// text also uses them in another order than the parameters: with F4 = 12, k71 = 7, F50 = 30 and
// C2AF = 5, the second line shows class 5 first and then position 7.
void ghid65510(Screen& c, int F4, int k71, int F50, int C2AF) {
  printLines(c, 9500, 700,
             {
                 {"  Solution finding for non-subscription of ", F4, "instructor"},
                 {"to", C2AF, "class, position chosen from timetable:  ", k71},
                 {"  The case presented on the screen suggests an exchange of hours"},
                 {"between the ", F4, "instructor from the analysis and ", F50, "instructor."},
                 {"  It results the changes presented in red in the timetables"},
                 {"of the two instructors."},
                 {"  In the timetable of ", F4, "instructor from the analysis,"},
                 {"-0- in red shall be replaced with  ", C2AF, "in blue."},
                 {"  In the timetable of ", F50, "instructor", C2AF, "in red shall be replaced"},
                 {" with -0- in green, and -0- in red shall be replaced with ", C2AF, "in blue."},
                 {"  Once these changes made, please analyze"},
                 {"the case presented on the screen."},
                 {"See if there are gaps in the timetable, singular hours "},
                 {"or two hours in series at the same class."},
                 {"  If the case presented is agreed, press \u2013A- and Enter.."},
                 {"  If the case is not agreed, press Enter to go to another case "},
                 {"offered by the program. Or you can press \u2013T- and Enter "},
                 {" to analyze other cases involving three instructors."},
                 {"  If there are no cases to be analyzed, go to another instructor "},
                 {"from the analysis. "},
                 {"  Towards the end when solution finding for non-subscriptions requires "},
                 {"compromises, relaunch\u2013 solution finding for non-subscription\u2013 "},
                 {"subprogram by accepting the condition non-compliance route."},
                 {"  Then analyze also cases which impose non-compliance with certain "},
                 {"conditions Accept the cases which impose non-compliance with certain"},
                 {"conditions which may be given up. "},
             });
}

// Pairs each partner with his own table row: B goes with rowOne, found at level I, and C with
// rowTwo, found at level II. Mixing the two rows would send the reader to the wrong entry of the
// tables.
void ghidnivel2(Screen& c, const LevelTwoGuide& g) {
  printLines(c, 9500, 1100,
             {
                 {"  We are still at solution finding stage for non-subscription"},
                 {"of", g.A, "linstructor to ", g.klass, " group, position chosen from r"},
                 {"timetable: ", g.position},
                 {"  The case presented on the screen suggests an exchange "},
                 {"of hours between the  ", g.A, "instructor"},
                 {"from the analysis and ", g.B, "and", g.C, "instructors."},
                 {g.B, "instructor from NC= ", g.rowOne},
                 {"and", g.C, "instructor from NC=", g.rowTwo},
                 {"       from exchange instructor tables"},
                 {"       (search level -I- and search level -II-)."},
                 {"  It results the changed presented in red in the timetables "},
                 {"of the three instructors."},
                 {"  Once these changes made, analyze the case presented on the screen. "},
                 {"See if there are gaps in the timetable, singular hours or two hours"},
                 {"in series at the same class."},
                 {"  If the case presented is agreed, press \u2013A- and Enter."},
                 {"  If the case is not agreed, press Enter "},
                 {"to go to another case offered by the program. "},
                 {"  If there are no cases to be analyzed,"},
                 {" press \u2013R- and Enter to turn back to search level \u2013I-  "},
                 {"(the instructor from analysis and an instructor "},
                 {"for exchange)to find a solution for ", g.A, "instructor."},
             });
}

namespace reduce {

// Shown before a partner exists, so it needs only the one instructor; its ten lines end at 3340.
void ghidpozitie(Screen& c, int A) {
  printLines(c, 9470, 1340,
             {
                 {"    Choose a position from the timetable of instructor ", A},
                 {" here presented."},
                 {"    The group code next to the chosen position shall"},
                 {" be replaced with -0-, and then the instructor shall place "},
                 {" in the analysis the said class in another position. "},
                 {" This replacement must help eliminate gaps or solve "},
                 {" other problems. "},
                 {"    Next, the program shall present a table of instructors "},
                 {" who assure the possibility of an exchange with "},
                 {" the instructor from the analysis for chosen position. "},
             });
}

// Takes neither class nor position, unlike the function of the same name outside this namespace;
// the argument count tells the two apart.
void ghid65510(Screen& c, int F4, int F50) {
  printLines(c, 9470, 1340,
             {
                 {"    To make an exchange of positions in the timetable"},
                 {"between", F4, "instructor and ", F50, "instructor"},
                 {"in order to eliminate a gap or a singular hour, "},
                 {" analyze the case presented on the screen. "},
                 {"    The changes appear in red in the timetables of the "},
                 {" two instructors.  "},
                 {"    If the case is agreed, press \u2013A- and Enter."},
                 {"    If the case is not agreed press Enter to go to "},
                 {" another case offered by the program,"},
                 {"or you can press \u2013T- and Enter to analyze "},
                 {" other cases involving three instructors for exchange."},
             });
}

// Two calls print one continuous guide, because printLines takes a single X per call. The first
// block has four lines, at 1540 to 2140, and the 4 * 200 in the second call puts its first line at
// 2340. Adding or removing a line in the first block means changing that 4 too, or the halves
// overlap or leave a gap.
void ghidnivel2(Screen& c) {
  printLines(c, 9470, 1340,
             {
                 {"    The case presented on the screen suggests an exchange "},
                 {" between three instructors. "},
                 {"    The changes proposed appear in red."},
                 {"    Analyze the effect of these changes."},
             });
  // The second half stands a little further right.
  printLines(c, 9500, 1340 + 4 * 200,
             {
                 {"  If the case presented is agreed, press \u2013A- and Enter."},
                 {"  If the case presented is not agreed, press Enter "},
                 {"to go to another case offered by the program."},
                 {"  If there are no other cases to be analyzed, press \u2013R- "},
                 {"and Enter to turn back to search level \u2013I-"},
                 {"(the instructor from analysis and an instructor for exchange)."},
             });
}

}  // namespace reduce

// Tests the exchange crosswise: the instructor under analysis would move to the case's position
// and the partner to the chosen one, so each is looked for where he would arrive, not where he
// teaches now.
Compatibility verificarecompatibilitate(const RepairEngine& e, int classes) {
  const RepairState& s = e.state();
  // Both positions are split with the same hours per day, so their day and hour pairs refer to the
  // same grid.
  const int rows = e.geometry().hours();
  const DayHour atCase = ExchangeGeometry::dayHour(s.cazpz, rows);
  const DayHour atChosen = ExchangeGeometry::dayHour(s.pozitiealeasa, rows);
  // Classes count from 1, and the second bound keeps k within kExchangeClasses even if the caller
  // passes more. With `classes` at 0 nothing is tested and the case counts as compatible.
  for (int k = 1; k <= classes && k <= kExchangeClasses; ++k) {
    // The class order outranks the kind of clash: if the partner is found in class 3 and the
    // instructor under analysis only in class 5, the result is PartnerBusy. This test comes first
    // only within one class.
    if (e.grilacolective(atCase.day, atCase.hour, k) == s.instructoranaliza) return Compatibility::AnalysedBusy;
    if (e.grilacolective(atChosen.day, atChosen.hour, k) == s.cazci) return Compatibility::PartnerBusy;
  }
  return Compatibility::Compatible;
}

// Call it only after a failed check: every value other than AnalysedBusy, Compatible included,
// gets the second form.
std::string incompatibilityQuestion(Compatibility c) {
  if (c == Compatibility::AnalysedBusy)
    return "- The changes proposed are incompatible\r\n- Tastati Enter\r\n\r\n"
           "- Tastati R si Enter pentru renuntare la instructorul\r\n  in analiza";
  return "- The changes proposed are incompatible \r\n- Press Enter\r\n\r\n"
         "-  type r and Enter to give up the instructor \r\n  under analysis";
}

}  // namespace kv
