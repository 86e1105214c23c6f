#include "repair/case_drawing.h"

#include <array>
#include <string>
#include <vector>

namespace kv {

using namespace dialogue;

namespace {

// A whole-day position no week has: the red mark of nothing.
constexpr int kNoPosition = 100;

// The flag fields of a row, left to right, after CI and PZ.
constexpr CandidateFlag kShownFlags[] = {OF1, OL1, GI1, ZL1, OF2, OL2, GI2, ZL2};
constexpr const char* kFlagTags[] = {"OF1=", "OL1=", "GI1=", "ZL1=", "OF2=", "OL2=", "GI2=", "ZL2="};
// X of the ten fields of a table row.
constexpr double kTableX[] = {1350, 2550, 4500, 5350, 6200, 7000, 8550, 9400, 10250, 11000};

Rgb flagColour(int flag) { return flag == 1 ? kRed : kText; }

// The ten texts of a table row as the table prints them.
std::array<std::string, 10> rowTexts(const Candidate& row) {
  std::array<std::string, 10> t;
  t[0] = textcamp("CI=", row.ci);
  t[1] = textcamp("PZ=", row.pz);
  for (int i = 0; i < 8; ++i) t[static_cast<std::size_t>(i) + 2] = textcamp(kFlagTags[i], row.flags[kShownFlags[i]]);
  return t;
}

// Prints the ten fields of a row on the line `y`: CI and PZ in the colour in force, the flags red
// when raised. The last field ends the line when `endLine`.
void printRowFields(Screen& c, const Candidate& row, const double* xs, double y, bool shown, bool endLine) {
  const std::array<std::string, 10> texts = rowTexts(row);
  for (std::size_t i = 0; i < 10; ++i) {
    if (i >= 2) c.setForeColor(flagColour(row.flags[kShownFlags[i - 2]]));
    c.pset(xs[i], y);
    const std::string text = shown ? texts[i] : std::string();
    if (i == 9 && endLine)
      c.print({text});
    else
      c.printOn({text});
  }
}

std::string instructorLine(const SchoolData& d, int code) {
  return ": " + d.numeinstructori(code) + " " + d.prenumeinstructori(code) + " - " + d.disciplineinstructori(code);
}

// The red positions of a week.
struct WeekReds {
  int first = kNoPosition, second = kNoPosition;
  int third = 0;  // level II: red in the week of the instructor under analysis
  // Reduce: the position A leaves, red at level I and a darker red in his week at level II.
  int fourth = 0;
  Rgb fourthColour = kRed;
};

// The red A's week takes at level II where he left the chosen position of level I.
constexpr Rgb kLeftRed{240, 0, 0};

// The week of one instructor, whole day by whole day, its first day on screen row `n` (a row is
// 250 twips); returns the row of its last day.
int drawWeek(Screen& c, const RepairEngine& e, const SchoolData& data, int instructor, const WeekReds& reds, int n) {
  static const char* const kDayLabels[] = {"", "", " M-", " M-", " J -", " V -", " S -"};
  const ExchangeGeometry& g = e.geometry();
  const int rows = g.wholeDayRows();
  const bool levelTwo = e.state().nivelcautare == 1;
  // The whole-day row an extension adds to the shift, drawn in its own colour where free.
  int extensionRow = 0;
  if (g.shift == Shift::Morning && g.extendedMorning() > 0) extensionRow = g.rowsOf(Shift::Morning);
  if (g.shift == Shift::Afternoon && g.extendedAfternoon() > 0) extensionRow = rows - g.rowsOf(Shift::Afternoon) + 1;
  int column = 0;
  for (int q = 1;; ++q) {
    column += 4;
    if (q == rows) {
      c.setForeColor(kWeekLabels);
      c.pset(0, 250.0 * n);
      c.print({" L -"});
    }
    if (q > g.wholeDayPositions()) break;
    if (q > 1 && (q - 1) % rows == 0 && (q - 1) / rows <= 5) {
      column = 4;
      c.print();
      ++n;
      c.setForeColor(kWeekLabels);
      c.print({kDayLabels[(q - 1) / rows + 1]});
    }
    const Integer cell = e.colectivcodzi(q, instructor);
    Rgb colour = kFreeCell;
    if (extensionRow > 0 && column == 4 * extensionRow) colour = kWeekLabels;
    if (isBusy(cell)) colour = kText;
    if (q == reds.first || q == reds.second ||
        (levelTwo && instructor == e.state().instructoranaliza && q == reds.third))
      colour = kRed;
    if (q == reds.fourth) colour = reds.fourthColour;
    c.setForeColor(colour);
    c.pset(150.0 * column, 250.0 * n);
    c.printOn({firstCharacters(cellText(data, cell), 3)});
    c.setForeColor(kFreeCell);
  }
  return n;
}

// The row of the case and the index of the table's rows, last row first, red where a row breaks
// a condition.
void drawCaseRow(Screen& c, const RepairEngine& e, const DialogueLayout& layout) {
  const RepairState& s = e.state();
  const PartnerTable& t = s.randuri;
  const int r = s.randcurent;
  // A row the table did not fill shows no fields.
  const bool inTable = r >= 1 && r <= t.nrranduri;
  c.setForeColor(kText);
  c.pset(150, 7250);
  c.printOn({"NC=", r});
  printRowFields(c, inTable ? t.rows[static_cast<std::size_t>(r)] : Candidate{}, layout.caseRowX.data(), 7250, inTable,
                 true);

  int n = 0, column = 1;
  int band = 0;  // the band of the previous number: 1 (Y 6400), 2 (6625), 3 (6850)
  for (int k = t.nrranduri; k >= 1; --k) {
    ++n;
    c.setForeColor(t.rows[static_cast<std::size_t>(k)].mark == 1 ? kRed : kText);
    const int bandOf = n >= 40 && n <= 60 ? 3 : n >= 20 && n <= 40 ? 2 : n >= 1 && n <= 20 ? 1 : 0;
    if (bandOf != 0) {
      if (bandOf != band) column = 2;
      band = bandOf;
      c.pset(150.0 * column, bandOf == 3 ? 6850 : bandOf == 2 ? 6625 : 6400);
    }
    c.print({firstCharacters(std::to_string(k), 2)});
    column += 4;
  }
  c.setForeColor(kText);
}

}  // namespace

std::string cellText(const SchoolData& d, Integer value) {
  if (value >= kFirstGroupCode) {
    const int couplings = static_cast<int>(d.nrcuplaje.toWhole());
    for (int k = 1; k <= couplings && k <= capacity::couplings; ++k)
      if (d.cuplajcod(k).toWhole() == value) return d.cuplajnume(k).toText();
    const int optionals = static_cast<int>(d.nroptionale.toWhole());
    for (int k = 1; k <= optionals && k <= capacity::optionals; ++k)
      if (d.optionalcod(k).toWhole() == value) return d.optionalnume(k).toText();
  }
  return std::to_string(value);
}

std::string firstCharacters(std::string_view text, std::size_t count) {
  std::size_t i = 0, seen = 0;
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) {
      if (seen == count) break;
      ++seen;
    }
    ++i;
  }
  return std::string(text.substr(0, i));
}

void printCandidateTable(DialogueView& view, const RepairEngine& e, const DialogueLayout& layout) {
  Screen& c = view.canvas();
  const RepairState& s = e.state();
  const PartnerTable& t = s.randuri;
  c.pset(100, 100);
  c.print({"        TABLE OF THE INSTRUCTORS FOR THE CHANGE"});
  double y = 200;
  int onPage = 0;
  for (int nc = 1; nc <= t.nrranduri; ++nc) {
    y += 350;
    c.pset(150, y);
    c.printOn({"NC=", nc});
    printRowFields(c, t.rows[static_cast<std::size_t>(nc)], kTableX, y, true, false);
    // Every row after the first, and its NC, CI and PZ, in the text colour.
    c.setForeColor(kText);
    if (++onPage == 20 && s.tabelschimb.count != 20) {
      onPage = 0;
      y = 950;
      c.inputBox(layout.pagePause, "", "", layout.promptX, kPromptY);
      c.cls();
    }
  }
  c.pset(1000, 1000);
  c.print({std::string(20, ' ')});
}

void drawCase(DialogueView& view, const RepairEngine& e, const SchoolData& data, CaseMarks& marks,
              const DialogueLayout& layout) {
  Screen& c = view.canvas();
  const RepairState& s = e.state();
  const ExchangeGeometry& g = e.geometry();
  const bool levelTwo = s.nivelcautare == 1;
  const int chosenWholeDay = g.wholeDayPosition(s.pozitiealeasa);
  const int caseWholeDay = g.wholeDayPosition(s.cazpz);

  c.cls();
  drawCaseRow(c, e, layout);
  if (s.cazci == 0) return;
  marks.colectivzi = g.wholeDayClass(s.colectivcautare);

  // The class, the instructor under analysis of level I, the hours of the day.
  c.setForeColor(kNames);
  if (levelTwo) {
    marks.instructorafisat2 = s.instructoranaliza;
    marks.randretinut2 = s.randcurent;
  } else {
    marks.instructorafisat1 = s.instructoranaliza;
    marks.randretinut = s.randcurent;
  }
  c.pset(0, 50);
  c.print({layout.classCaption, marks.colectivzi, "  : ", data.numecolective(marks.colectivzi)});
  const int shownInstructor = levelTwo ? marks.instructorafisat1 : s.instructoranaliza;
  c.pset(0, 700);
  c.print({"          instr.", shownInstructor, instructorLine(data, shownInstructor)});
  c.pset(0, 1050);
  c.print({" hour:"});
  for (int k = 1; k <= g.wholeDayRows(); ++k) {
    c.pset(600.0 * k - 70, 1050);
    c.print({k});
  }
  c.setForeColor(kText);

  // The boxes of the levels.
  const auto& y = layout.boxLineY;
  c.pset(layout.levelOneBoxX, y[0]);
  c.print({"    - I -"});
  c.pset(layout.levelOneBoxX, y[1]);
  c.print({layout.levelOneBoxCaption});
  c.pset(layout.levelOneBoxX, y[2]);
  c.print({"    ( ", marks.instructorafisat1, " - ", marks.pozitiemarcata1, " - ", marks.randretinut, " )"});
  if (levelTwo) {
    c.pset(layout.levelTwoBoxX, y[0]);
    c.print({"      - II -"});
    c.pset(layout.levelTwoBoxX, y[1]);
    c.print({"-  ", layout.levelTwoBoxCaption});
    c.pset(layout.levelTwoBoxX, y[2]);
    if (layout.levelTwoBoxPosition)
      c.print({layout.levelTwoBoxMark, "   ( ", marks.instructorafisat2, " - ", marks.pozitiemarcata2, " - ",
               marks.randretinut2, " )"});
    else
      c.print({layout.levelTwoBoxMark, "   ( ", marks.instructorafisat2, " - ", marks.randretinut2, " )"});
  }

  if (layout.freePositions) {
    c.pset(14000, 350);
    c.print({"red : the chosen position"});
    const int marked = levelTwo ? marks.pozitiemarcata2 : marks.pozitiemarcata1;
    double x = 13700;
    for (int p : e.freePositions(s.colectivcautare)) {
      x += 300;
      c.setForeColor(p == marked ? kMarked : kText);
      c.pset(x, 600);
      c.printOn({p});
      c.setForeColor(kText);
    }
    c.print();
  }

  // The weeks of the instructors the exchange moves, each with the cells it changes in red.
  struct Week {
    int instructor;
    WeekReds reds;
  };
  // In the reduce window A leaves the chosen position as well.
  const bool leaves = e.mode() == RepairMode::Reduce;
  std::vector<Week> weeks;
  if (levelTwo) {
    weeks = {{marks.instructorafisat1,
              {marks.pozitierosienivel1, kNoPosition, 0, leaves ? marks.pozitierosie4nivel1 : 0, kLeftRed}},
             {s.instructoranaliza, {caseWholeDay, kNoPosition, marks.pozitienivel1zi}},
             {s.cazci, {chosenWholeDay, caseWholeDay, 0}}};
  } else {
    weeks = {{s.instructoranaliza, {caseWholeDay, kNoPosition, 0, leaves ? chosenWholeDay : 0}},
             {s.cazci, {chosenWholeDay, caseWholeDay, 0}}};
  }
  int n = levelTwo ? 5 : 6;
  for (std::size_t w = 0; w < weeks.size(); ++w) {
    if (w > 0) {
      n += 2;
      c.print();
      c.setForeColor(kWeekLabels);
      c.print({"          instr.", weeks[w].instructor, instructorLine(data, weeks[w].instructor)});
    }
    n = drawWeek(c, e, data, weeks[w].instructor, weeks[w].reds, n);
    if (w == 0 && !levelTwo) {
      marks.pozitierosienivel1 = caseWholeDay;
      marks.pozitierosie4nivel1 = leaves ? chosenWholeDay : 0;
    }
  }

  // The print position under the weeks, and the line of the key prompt cleared.
  c.print();
  const int startColumn = g.shift == Shift::Morning ? 4 : 4 * g.morningHours() + 4;
  c.setCurrentX(150.0 * startColumn);
  c.setCurrentY(350.0 * n + 700);
  c.setForeColor(kText);
  c.print();
  c.print();
  c.pset(1000, 8000);
  c.printOn({std::string(79, ' ')});
  c.setForeColor(kText);
}

}  // namespace kv
