/*
 * Checks a reloaded timetable against the school's tables and then lets the planner choose the
 * version to build. The declared weekly hours are first compared with the distribution table. Then
 * the options are copied into the working matrix and the instructor hours among them are taken off
 * the distribution, which leaves the hours not yet placed. The later checks read that matrix and
 * the lowered table, so the order of the steps matters. Class counts, shift extensions and the
 * version are left in the Phase4Run.
 */
#include "phases/phase4/phase4_checks.h"

#include <cmath>
#include <cstdlib>

#include "phases/phase1/answer_value.h"
#include "records/cell_codes.h"

namespace kv {

namespace {

// Only the all-small and all-capital forms match; "Di" would count as neither shift.
bool isMorning(const std::string& shift) { return shift == "di" || shift == "DI"; }
bool isAfternoon(const std::string& shift) { return shift == "da" || shift == "DA"; }
bool isYes(const std::string& flag) { return flag == "d" || flag == "D"; }

const char* const kNoErrors = "  nu sunt erori de compatibilitate";

// Returns true when something is wrong, as the other checks do. It compares each instructor's row
// and each class's column of repartizareore with the declared hours: 18 declared against 16
// distributed prints 2 "in minus". It must run before fillFromOptions, which lowers the same
// table.
bool checkWeeklyHours(const SchoolData& data, Screen& screen) {
  bool mark = false;
  const int nI = data.nrinstructori, nC = data.nrcolective;
  for (int i = 1; i <= nI; ++i) {
    int s = 0;
    for (int k = 1; k <= nC; ++k) s += data.repartizareore(i, k);
    const int h = data.oreinstructori(i);
    if (h > s) screen.print({"  Instructorul ", i, " are ", h - s, " ore in minus"});
    if (h < s) screen.print({"  Instructorul ", i, " are ", s - h, " ore in plus"});
    mark = mark || h != s;
  }
  for (int k = 1; k <= nC; ++k) {
    int s = 0;
    for (int i = 1; i <= nI; ++i) s += data.repartizareore(i, k);
    const int h = data.orecolective(k);
    if (h > s) screen.print({"  Colectivul ", k, " are ", h - s, " ore in minus"});
    if (h < s) screen.print({"  Colectivul ", k, " are ", s - h, " ore in plus"});
    mark = mark || h != s;
  }
  if (!mark) {
    screen.print({kNoErrors});
    screen.print({"  cu numarul de ore repartizate pe instructor si saptamana."});
  }
  return mark;
}

// Copies the positive options into the matrix, whose days start at 0, and takes one hour off
// repartizareore for each instructor code; higher codes take nothing off. A second call on the
// same tables would subtract the same hours again.
void fillFromOptions(SchoolData& data, Phase4Run& run) {
  Array3<Integer>& m = run.construction.matricelucru;
  for (int d = 1; d <= data.nrzile; ++d)
    for (int h = 1; h <= data.nrorezi; ++h)
      for (int k = 1; k <= data.nrcolective; ++k) m(d - 1, h, k) = 0;
  for (int d = 1; d <= data.nrzile; ++d) {
    const Array2<Integer>& options = data.optzi(d);
    for (int h = 1; h <= data.nrorezi; ++h)
      for (int k = 1; k <= data.nrcolective; ++k) {
        const Integer x = options(h, k);
        if (x <= 0) continue;
        m(d - 1, h, k) = x;
        if (x <= data.nrinstructori) --data.repartizareore(x, k);
      }
  }
}

bool checkOptions(const SchoolData& data, const Phase4Run& run, Screen& screen) {
  bool mark = false;
  // The reloaded timetable was built for the tables as they were: a code that names no instructor
  // of the school now (or no cell code at all) would be saved into a timetable that every later
  // step refuses.
  constexpr int kShown = 10;
  // Bad cells are all counted but only the first ten are listed: 13 of them print ten lines and
  // then "si inca 3 celule".
  int strangers = 0;
  const Array3<Integer>& m = run.construction.matricelucru;
  for (int d = 1; d <= data.nrzile; ++d)
    for (int h = 1; h <= data.nrorezi; ++h)
      for (int k = 1; k <= data.nrcolective; ++k)
        if (const int x = m(d - 1, h, k); namesNoInstructor(x, data.nrinstructori) || x > kFreeHourCode) {
          if (++strangers <= kShown)
            screen.print({"  Ziua " + std::to_string(d) + ", ora " + std::to_string(h) + ", colectivul " +
                          std::to_string(k) + ": codul " + std::to_string(x) +
                          " nu este cod de orar (instructorii 1 - " + std::to_string(data.nrinstructori) +
                          ", cuplaje si optionale 201 - 499, liber 500)"});
        }
  if (strangers > kShown) screen.print({"  si inca " + std::to_string(strangers - kShown) + " celule"});
  mark = strangers > 0;
  // The placed hours are already subtracted, so 3 hours distributed and 4 placed leave -1, printed
  // as 1. A positive rest is no error: those hours are still to be placed.
  for (int i = 1; i <= data.nrinstructori; ++i)
    for (int k = 1; k <= data.nrcolective; ++k)
      if (const int r = data.repartizareore(i, k); r < 0) {
        screen.print({"  La instructorul ", i, ",colectivul", k, "s-au trecut in plus ", std::abs(r), "ore"});
        mark = true;
      }
  if (!mark) {
    screen.print({kNoErrors});
    screen.print({"  cu numarul de ore repartizate pe instructor si colectiv."});
  }
  return mark;
}

// A free cell holds a code above the instructors': a free hour, a coupling or an optional.
bool checkFreeHours(const SchoolData& data, const Phase4Run& run, Screen& screen) {
  // The cells above the instructors' codes must number exactly the class's rows times the days,
  // less its hours. With 6 rows, 5 days and 24 hours that is 30 - 24 = 6. Cells at 0 are not
  // counted as free, since they are hours still to be filled.
  bool mark = false;
  const Array3<Integer>& m = run.construction.matricelucru;
  auto freeCells = [&](int k, int firstRow, int lastRow) {
    int n = 0;
    for (int d = 1; d <= data.nrzile; ++d)
      for (int h = firstRow; h <= lastRow; ++h)
        if (m(d - 1, h, k) > data.nrinstructori) ++n;
    return n;
  };
  // Classes 1 to nrclasedi are taken as the morning ones, so this relies on morning classes being
  // numbered first.
  const int morningRows = data.nroredi + run.extinsdi;
  for (int k = 1; k <= run.nrclasedi; ++k)
    if (freeCells(k, 1, morningRows) != morningRows * data.nrzile - data.orecolective(k)) {
      screen.print({"  Atentie la colectivul ", k});
      mark = true;
    }
  // The extension adds the last morning row: with 6 morning and 5 afternoon hours and extinsda =
  // 1, rows 6 to 11 are counted, 6 in all.
  const int afternoonRows = data.nroreda + run.extinsda;
  for (int k = run.nrclasedi + 1; k <= data.nrcolective; ++k)
    if (freeCells(k, data.nroredi + 1 - run.extinsda, data.nroredi + data.nroreda) !=
        afternoonRows * data.nrzile - data.orecolective(k)) {
      screen.print({"  Atentie la colectivul ", k});
      mark = true;
    }
  if (!mark) screen.print({"  nu sunt erori."});
  return mark;
}

void notice(Screen& screen, std::initializer_list<const char*> lines, const char* prompt) {
  screen.pset(0, 5000);
  for (const char* l : lines) screen.print({l});
  screen.inputBox(prompt, "", "", 9500, 8300);
}

}  // namespace

Phase4Check runPhase4Checks(SchoolData& data, Phase4Run& run, Screen& screen) {
  screen.pset(200, 200);
  screen.print();
  screen.print({"  La complecterea tabelului cu repartizarea orelor:"});
  const bool hoursMark = checkWeeklyHours(data, screen);

  screen.print();
  screen.print();
  screen.print({"  La complectarea tabelelor cu optiuni:"});
  fillFromOptions(data, run);
  const bool optionsMark = checkOptions(data, run, screen);

  run.nrclasedi = run.nrclasedupaamiaza = 0;
  for (int k = 1; k <= data.nrcolective; ++k) {
    if (isMorning(data.programcolective(k))) ++run.nrclasedi;
    if (isAfternoon(data.programcolective(k))) ++run.nrclasedupaamiaza;
  }
  // A class that names neither shift is counted in nrclaseda but not in nrclasedupaamiaza, so the
  // two can differ.
  run.nrclaseda = data.nrcolective - run.nrclasedi;
  run.maxclasetura = std::max(run.nrclasedi, run.nrclasedupaamiaza);

  screen.print();
  screen.print();
  screen.print({"  La complectarea optiunilor cu ore libere"});
  // Both must be set before checkFreeHours, which adds them to the rows of each shift.
  run.extinsdi = isYes(data.zonextdi) ? 1 : 0;
  run.extinsda = isYes(data.zonextda) ? 1 : 0;
  const bool freeMark = checkFreeHours(data, run, screen);

  // The three checks have all run by now, so the planner sees their complaints together.
  if (optionsMark || hoursMark || freeMark) {
    screen.inputBox("Pentru Menu\ntastati Enter", "Realizare orar", "", 9500, 8300);
    return Phase4Check::Errors;
  }

  // The first notice that applies ends the checks. This one has to precede the last, which also
  // catches nroredi == 0 but with a more general message.
  if (data.nroredi == 0 && data.nroreda > 0) {
    notice(screen,
           {"              ATENTIE !", "   Pentru o scoala cu program numai dupa-amiaza",
            "     complectati datele de intrare", "     ca pentru o scoala cu program numai de dimineata.",
            "   Pentru MENU tastati Enter."},
           "Tastati Enter");
    return Phase4Check::Notice;
  }
  if (data.nrcolective > 0 && run.nrclasedi == 0 && run.nrclasedupaamiaza == 0) {
    notice(screen, {"       Complectati -Tabel colective-", "       Pentru MENU tastati Enter."}, "Tastati Enter");
    return Phase4Check::Notice;
  }
  if (data.nroreda > 0 && run.nrclasedupaamiaza == 0) {
    notice(screen,
           {"   Daca nu este orar pentru dupa-amiaza", "     atunci <numar ore orar dupa-amiaza>",
            "     din <date generale>, trebue sa fie zero", "   Pentru MENU tastati Enter."},
           "Tastati Enter");
    return Phase4Check::Notice;
  }
  if (data.nrzile == 0 || data.nroredi == 0 || data.nrinstructori == 0 || data.nrcolective == 0 || data.maxorezi == 0) {
    notice(screen, {"   Atentie la complectarea tabelului cu date generale !", "   Pentru MENU tastati Enter."},
           "Tastati Enter.");
    return Phase4Check::Notice;
  }
  return Phase4Check::Passed;
}

bool isPhase4Version(const std::string& answer) {
  // The comparison with floor turns away fractions such as 5.5.
  const double v = answerValue(answer);
  return v >= 1 && v <= 11 && v == std::floor(v);
}

void askPhase4Version(SchoolData& data, Phase4Run& run, Screen& screen) {
  // The rows of the whole day: 6 morning and 5 afternoon hours give 11.
  data.nrorezi = static_cast<Integer>(data.nroredi + data.nroreda);
  screen.pset(4300, 3050);
  screen.print({"REALIZARE ORAR  - FAZA  I -"});
  bool refused = false;
  for (;;) {
    run.varianta =
        screen.inputBox("Introduceti varianta de realizare (1 - 11)\nrecomandat : 5 sau 11", "", "5", 9500, 8300);
    if (isPhase4Version(run.varianta)) break;
    refused = true;
    screen.pset(4000, 5000);
    screen.print({"Atentie! Reintroduceti varianta."});
  }
  run.valoarevarianta = static_cast<int>(answerValue(run.varianta));
  // After a refusal, the dashes are printed on the line where the warning stands.
  if (refused) {
    screen.pset(3500, 5000);
    screen.print({std::string(70, '-')});
  }
}

}  // namespace kv
