#include "phases/phase1/phase1_checks.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace kv {

bool isMorningClass(const std::string& p) { return p == "DI" || p == "di"; }
bool isAfternoonClass(const std::string& p) { return p == "DA" || p == "da"; }
bool isExtended(const std::string& z) { return z == "D" || z == "d"; }

namespace {

constexpr Rgb kBlack{0, 0, 0};

void stopBox(Screen& screen, const std::string& defaultAnswer) {
  screen.inputBox("Pentru Menu\npress Enter", "Execution timetable", defaultAnswer, 9500, 8300);
}

void notice(Screen& screen, std::initializer_list<const char*> lines, const char* prompt) {
  screen.pset(0, 5000);
  for (const char* l : lines) screen.print({l});
  screen.inputBox(prompt, "", "", 9500, 8300);
}

// Sizes the run's tables cannot hold (negative counts included) would send every loop below
// out of its arrays; they stop the run with a notice before anything is read.
bool withinCapacity(const SchoolData& d) {
  const int ext = isExtended(d.zonextdi) ? 1 : 0;
  return d.nrzile >= 0 && d.nrzile <= capacity::days && d.nroredi >= 0 && d.nroreda >= 0 &&
         d.nroredi + d.nroreda <= kPhase1HourRows && d.nroredi + ext <= kPhase1HourRows && d.nrorezi >= 0 &&
         d.nrorezi <= kPhase1HourRows && d.nrinstructori >= 0 && d.nrinstructori <= kPhase1Instructors &&
         d.nrcolective >= 0 && d.nrcolective <= capacity::classes;
}

}  // namespace

CheckOutcome runInputChecks(SchoolData& data, Phase1Run& run, Screen& screen) {
  screen.setForeColor(kBlack);
  if (!withinCapacity(data)) {
    notice(screen,
           {"   Pay attention to filling in the table of general data!",
            "   Phase I holds at most 6 days, 15 hour rows a day, 200 instructors and 80 classes.",
            "   For the MENU press Enter."},
           "Tastati Enter.");
    return CheckOutcome::Stopped;
  }

  const int nI = data.nrinstructori;
  const int nC = data.nrcolective;
  bool compatibility = false, extraHours = false, freeHours = false;

  // The hours assignment against the weekly hours of each instructor...
  screen.pset(200, 200, kBlack);
  screen.print();
  screen.print({"  When filling in the hours assignment table:"});
  for (int i = 1; i <= nI; ++i) {
    int s = 0;
    for (int c = 1; c <= nC; ++c) s += data.repartizareore(i, c);
    const int weekly = data.oreinstructori(i);
    if (weekly > s) {
      screen.print({"  Instructor ", i, " has a minus ", weekly - s, " hours"});
      compatibility = true;
    } else if (weekly < s) {
      screen.print({"  Instructor ", i, " has a plus ", s - weekly, " hours"});
      compatibility = true;
    }
  }
  // ... and against the weekly hours of each class.
  for (int k = 1; k <= nC; ++k) {
    int s = 0;
    for (int i = 1; i <= nI; ++i) s += data.repartizareore(i, k);
    const int weekly = data.orecolective(k);
    if (weekly > s) {
      screen.print({"  Class ", k, " has a minus ", weekly - s, " hours"});
      compatibility = true;
    } else if (weekly < s) {
      screen.print({"  Class ", k, " has a plus ", s - weekly, " hours"});
      compatibility = true;
    }
  }
  if (!compatibility) {
    screen.print({"  there are no compatibility errors"});
    screen.print({"  with the number of hours assigned per instructor and week."});
  }

  // The options go into the timetable; an instructor's option is an hour already placed.
  screen.print();
  screen.print();
  screen.print({"  When filling in the table with options :"});
  for (int d = 1; d <= data.nrzile; ++d) {
    const Array2<Integer>& opt = data.optzi(d);
    for (int h = 1; h <= data.nrorezi; ++h) {
      for (int c = 1; c <= nC; ++c) {
        const Integer v = opt(h, c);
        if (v < 1) continue;
        run.matricelucru(d - 1, h, c) = v;
        if (v <= nI) --data.repartizareore(v, c);
      }
    }
  }
  // More option cells than assigned hours.
  for (int i = 1; i <= nI; ++i) {
    for (int c = 1; c <= nC; ++c) {
      const int r = data.repartizareore(i, c);
      if (r < 0) {
        screen.print({"  For instructor ", i, ",class", c, "there are ", std::abs(r), " extra hours"});
        extraHours = true;
      }
    }
  }
  if (!extraHours) {
    screen.print({"  there are no compatibility errors"});
    screen.print({"  with the number of hours assigned per instructor and week."});
  }

  // Classes of each shift.
  run.numarcolectivedi = 0;
  run.numarcolectiveda = 0;
  for (int k = 1; k <= nC; ++k) {
    if (isMorningClass(data.programcolective(k))) ++run.numarcolectivedi;
    if (isAfternoonClass(data.programcolective(k))) ++run.numarcolectiveda;
  }
  run.maxcolectiveschimb = std::max(run.numarcolectivedi, run.numarcolectiveda);

  // Each class holds, in its own shift's rows, one option above the instructor codes for
  // every hour cell beyond its weekly hours.
  const int extDi = isExtended(data.zonextdi) ? 1 : 0;
  const int extDa = isExtended(data.zonextda) ? 1 : 0;
  screen.print();
  screen.print();
  screen.print({"  When filling in the options for free hours"});
  auto checkClass = [&](int k, int firstRow, int lastRow, int rowsOfShift) {
    int n = 0;
    for (int d = 1; d <= data.nrzile; ++d)
      for (int h = firstRow; h <= lastRow; ++h)
        if (data.optzi(d)(h, k) > nI) ++n;
    if (n != data.nrzile * rowsOfShift - data.orecolective(k)) {
      screen.print({"  Attention at class ", k});
      freeHours = true;
    }
  };
  for (int k = 1; k <= run.numarcolectivedi && k <= nC; ++k)
    checkClass(k, 1, data.nroredi + extDi, data.nroredi + extDi);
  for (int k = run.numarcolectivedi + 1; k <= nC; ++k)
    checkClass(k, data.nroredi + 1 - extDa, data.nroredi + data.nroreda, data.nroreda + extDa);
  if (!freeHours) screen.print({"  there are no errors."});

  // The run takes classes 1..numarcolectivedi for the morning: a morning class listed after a
  // class of another shift would have its hours built in the wrong rows.
  bool order = false;
  for (int k = 1, other = 0; k <= nC; ++k) {
    if (!isMorningClass(data.programcolective(k))) {
      if (other == 0) other = k;
    } else if (other != 0) {
      screen.print({"  Class ", k, " is a morning class listed after the ",
                    isAfternoonClass(data.programcolective(other)) ? "afternoon class " : "class with no shift ",
                    other});
      order = true;
      break;
    }
  }
  if (order) screen.print({"  The classes table must list the morning classes first."});

  // A failed check stops the run.
  if (extraHours || compatibility || order) {
    stopBox(screen, "");
    return CheckOutcome::Stopped;
  }
  if (freeHours) {
    stopBox(screen, "n");
    return CheckOutcome::Stopped;
  }

  // General data that cannot carry a timetable.
  if (data.nroredi == 0 && data.nroreda > 0) {
    notice(screen,
           {"              PAY ATTENTION!", "   For a school that has classes only in the afternoon",
            "     introduce the entry data", "     just like for a school with morning timetable.",
            "   For the MENU press Enter."},
           "Tastati Enter");
    return CheckOutcome::Stopped;
  }
  if (nC > 0 && run.numarcolectivedi == 0 && run.numarcolectiveda == 0) {
    notice(screen, {"       Fill in –class table -", "       For the MENU press Enter."}, "Tastati Enter");
    return CheckOutcome::Stopped;
  }
  if (data.nroreda > 0 && run.numarcolectiveda == 0) {
    notice(screen,
           {"   If there isn’t a schedule in the afternoon,", "     then, <number of hours in the afternoon>",
            "     in the <general data>, must be zero", "   For the MENU press Enter."},
           "Tastati Enter");
    return CheckOutcome::Stopped;
  }
  if (data.nrzile == 0 || data.nroredi == 0 || nI == 0 || nC == 0 || data.maxorezi == 0) {
    notice(screen, {"   Pay attention to filling in the table of general data!", "   For the MENU press Enter."},
           "Tastati Enter.");
    return CheckOutcome::Stopped;
  }
  // No answer to the hours-per-day question could be valid: the run would ask for ever.
  if (data.maxorezi < 2) {
    notice(screen,
           {"   Pay attention to filling in the table of general data!",
            "   An instructor must be allowed at least 2 hours a day for phase I.", "   For the MENU press Enter."},
           "Tastati Enter.");
    return CheckOutcome::Stopped;
  }
  return CheckOutcome::Proceed;
}

}  // namespace kv
