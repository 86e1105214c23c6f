#include "repair/case_guides.h"

#include <functional>
#include <vector>

namespace kv {

namespace {

// The lines of a guide, each placed at (x, first + step * i) for i from 1.
void printLines(Screen& c, double x, double first, const std::vector<std::function<void()>>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    c.pset(x, first + 200.0 * static_cast<double>(i + 1));
    lines[i]();
  }
}

}  // namespace

void ghid65510(Screen& c, int F4, int k71, int F50, int C2AF) {
  auto text = [&c](const char* t) { return [&c, t] { c.print({t}); }; };
  printLines(c, 9500, 700,
             {
                 [&] { c.print({"  Solution finding for non-subscription of ", F4, "instructor"}); },
                 [&] { c.print({"to", C2AF, "class, position chosen from timetable:  ", k71}); },
                 text("  The case presented on the screen suggests an exchange of hours"),
                 [&] { c.print({"between the ", F4, "instructor from the analysis and ", F50, "instructor."}); },
                 text("  It results the changes presented in red in the timetables"),
                 text("of the two instructors."),
                 [&] { c.print({"  In the timetable of ", F4, "instructor from the analysis,"}); },
                 [&] { c.print({"-0- in red shall be replaced with  ", C2AF, "in blue."}); },
                 [&] { c.print({"  In the timetable of ", F50, "instructor", C2AF, "in red shall be replaced"}); },
                 [&] { c.print({" with -0- in green, and -0- in red shall be replaced with ", C2AF, "in blue."}); },
                 text("  Once these changes made, please analyze"),
                 text("the case presented on the screen."),
                 text("See if there are gaps in the timetable, singular hours "),
                 text("or two hours in series at the same class."),
                 text("  If the case presented is agreed, press \u2013A- and Enter.."),
                 text("  If the case is not agreed, press Enter to go to another case "),
                 text("offered by the program. Or you can press \u2013T- and Enter "),
                 text(" to analyze other cases involving three instructors."),
                 text("  If there are no cases to be analyzed, go to another instructor "),
                 text("from the analysis. "),
                 text("  Towards the end when solution finding for non-subscriptions requires "),
                 text("compromises, relaunch\u2013 solution finding for non-subscription\u2013 "),
                 text("subprogram by accepting the condition non-compliance route."),
                 text("  Then analyze also cases which impose non-compliance with certain "),
                 text("conditions Accept the cases which impose non-compliance with certain"),
                 text("conditions which may be given up. "),
             });
}

void ghidnivel2(Screen& c, const LevelTwoGuide& g) {
  auto text = [&c](const char* t) { return [&c, t] { c.print({t}); }; };
  printLines(c, 9500, 1100,
             {
                 text("  We are still at solution finding stage for non-subscription"),
                 [&] { c.print({"of", g.A, "linstructor to ", g.klass, " group, position chosen from r"}); },
                 [&] { c.print({"timetable: ", g.position}); },
                 text("  The case presented on the screen suggests an exchange "),
                 [&] { c.print({"of hours between the  ", g.A, "instructor"}); },
                 [&] { c.print({"from the analysis and ", g.B, "and", g.C, "instructors."}); },
                 [&] { c.print({g.B, "instructor from NC= ", g.rowOne}); },
                 [&] { c.print({"and", g.C, "instructor from NC=", g.rowTwo}); },
                 text("       from exchange instructor tables"),
                 text("       (search level -I- and search level -II-)."),
                 text("  It results the changed presented in red in the timetables "),
                 text("of the three instructors."),
                 text("  Once these changes made, analyze the case presented on the screen. "),
                 text("See if there are gaps in the timetable, singular hours or two hours"),
                 text("in series at the same class."),
                 text("  If the case presented is agreed, press \u2013A- and Enter."),
                 text("  If the case is not agreed, press Enter "),
                 text("to go to another case offered by the program. "),
                 text("  If there are no cases to be analyzed,"),
                 text(" press \u2013R- and Enter to turn back to search level \u2013I-  "),
                 text("(the instructor from analysis and an instructor "),
                 [&] { c.print({"for exchange)to find a solution for ", g.A, "instructor."}); },
             });
}

Compatibility verificarecompatibilitate(const RepairEngine& e, int classes) {
  const RepairState& s = e.state();
  const int rows = e.geometry().hours();
  const DayHour atCase = ExchangeGeometry::dayHour(s.cazpz, rows);
  const DayHour atChosen = ExchangeGeometry::dayHour(s.pozitiealeasa, rows);
  for (int k = 1; k <= classes && k <= kExchangeClasses; ++k) {
    if (e.grilacolective(atCase.day, atCase.hour, k) == s.instructoranaliza) return Compatibility::AnalysedBusy;
    if (e.grilacolective(atChosen.day, atChosen.hour, k) == s.cazci) return Compatibility::PartnerBusy;
  }
  return Compatibility::Compatible;
}

std::string incompatibilityQuestion(Compatibility c) {
  if (c == Compatibility::AnalysedBusy)
    return "- The changes proposed are incompatible\r\n- Tastati Enter\r\n\r\n"
           "- Tastati R si Enter pentru renuntare la instructorul\r\n  in analiza";
  return "- The changes proposed are incompatible \r\n- Press Enter\r\n\r\n"
         "-  type r and Enter to give up the instructor \r\n  under analysis";
}

}  // namespace kv
