/*
 * Builds a small school in memory and on disk, runs a timetable display on it, and turns what was
 * drawn or printed into plain lines a test can compare. To have a timetable shown, a test calls
 * makeSchool, then sets cells, couplings or optional subjects, then save, and last display,
 * because save works from program.data and timetable as they stand at that moment. Window contents
 * are rebuilt by replaying the recorded screen events in order, a clear dropping the texts before
 * it.
 */
#include "display/display_fixture.h"

#include <cmath>

#include "data/input_tables.h"

namespace kv::test {

// Texts are placed in list order, so a later one overwrites what it overlaps. Columns must be 1 or
// more, since column - 1 becomes an unsigned offset. For example, {1, "ab"} and {5, "c"} give "ab
// c": the line has 2 characters and start is 4, so two blanks are added first.
std::string at(std::initializer_list<std::pair<int, std::string>> items) {
  std::string line;
  for (const auto& [column, text] : items) {
    std::size_t start = static_cast<std::size_t>(column - 1);
    if (line.size() < start) line.append(start - line.size(), ' ');
    line.replace(start, std::min(text.size(), line.size() - start), text);
    if (line.size() < start + text.size()) line.append(text.substr(line.size() - start));
  }
  return line;
}

namespace {
// Divides positions by the text height and column width to get a zero-based grid. Rounding absorbs
// small fractions, so 2.999 lands on 3 and not on 2. Later texts cover earlier ones at the same
// spot.
std::vector<std::string> layOut(const ScriptedScreen& screen, const std::vector<const ScreenEvent*>& texts) {
  std::vector<std::string> rows;
  for (const ScreenEvent* e : texts) {
    auto row = static_cast<std::size_t>(std::lround(e->y / screen.textHeight()));
    auto column = static_cast<int>(std::lround(e->x / screen.columnWidth()));
    if (rows.size() <= row) rows.resize(row + 1);
    // Texts are ASCII here; a column is a byte.
    std::string& line = rows[row];
    if (line.size() < static_cast<std::size_t>(column))
      line.append(static_cast<std::size_t>(column) - line.size(), ' ');
    line.replace(static_cast<std::size_t>(column), e->text.size(), e->text);
  }
  for (std::string& l : rows)
    while (!l.empty() && l.back() == ' ') l.pop_back();
  return rows;
}
}  // namespace

std::vector<std::vector<std::string>> screensAtBoxes(const ScriptedScreen& screen) {
  std::vector<std::vector<std::string>> out;
  std::vector<const ScreenEvent*> page;
  for (const ScreenEvent& e : screen.events) {
    if (e.kind == ScreenEvent::Kind::Clear) page.clear();
    if (e.kind == ScreenEvent::Kind::Text) page.push_back(&e);
    // The page is kept after a box, so texts build up until a clear: text A, box, text B, box
    // gives {A} and then {A, B}.
    if (e.kind == ScreenEvent::Kind::Input) out.push_back(layOut(screen, page));
  }
  return out;
}

std::vector<std::string> screenNow(const ScriptedScreen& screen) {
  std::vector<const ScreenEvent*> page;
  for (const ScreenEvent& e : screen.events) {
    if (e.kind == ScreenEvent::Kind::Clear) page.clear();
    if (e.kind == ScreenEvent::Kind::Text) page.push_back(&e);
  }
  return layOut(screen, page);
}

std::vector<std::vector<std::string>> printedPages(const RecordingPrinter& printer) {
  std::vector<std::vector<std::string>> out;
  for (const auto& doc : printer.documents)
    for (const auto& page : doc) {
      out.push_back(page);
      for (std::string& l : out.back())
        while (!l.empty() && l.back() == ' ') l.pop_back();
    }
  return out;
}

void DisplayTest::makeSchool(const SchoolShape& s) {
  shape = s;
  SchoolData& d = program.data;
  d.nrzile = static_cast<Integer>(s.days);
  d.nroredi = static_cast<Integer>(s.morningHours);
  d.nroreda = static_cast<Integer>(s.afternoonHours);
  d.zonextdi = s.extendedMorning ? "D" : "N";
  d.zonextda = s.extendedAfternoon ? "D" : "N";
  d.nrinstructori = static_cast<Integer>(s.instructors);
  d.nrinregistrari = static_cast<Integer>(s.instructors);
  d.nrcolective = static_cast<Integer>(s.morningClasses + s.afternoonClasses);
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= s.instructors; ++i) {
    d.numeinstructori(i) = "Name" + std::to_string(i);
    d.prenumeinstructori(i) = "First" + std::to_string(i);
    d.disciplineinstructori(i) = "Subject" + std::to_string(i);
    rows.push_back(
        {std::to_string(i), d.numeinstructori(i), d.prenumeinstructori(i), d.disciplineinstructori(i), "10"});
  }
  for (int c = 1; c <= d.nrcolective; ++c) {
    d.numecolective(c) = "Class" + std::to_string(c);
    // Morning classes take the first numbers: with the default 3 and 2, classes 1 to 3 get "DI"
    // and classes 4 and 5 get "DA".
    d.programcolective(c) = c <= s.morningClasses ? "DI" : "DA";
  }
  ASSERT_TRUE(writeInputTable(program.folder, inputTable("inst"), rows).ok);
  timetable.fill(0);
}

void DisplayTest::addCoupling(int code, const std::string& name, int instr1, int instr2, int day, int hour1,
                              int hour2) {
  SchoolData& d = program.data;
  int r = static_cast<int>(d.nrcuplaje.toDouble()) + 1;
  d.nrcuplaje = Variant::fromNumber(r);
  d.cuplajcod(r) = Variant::fromNumber(code);
  d.cuplajnume(r) = Variant::fromText(name);
  d.cuplajinstr1(r) = Variant::fromNumber(instr1);
  d.cuplajinstr2(r) = Variant::fromNumber(instr2);
  d.cuplajzi(r) = Variant::fromNumber(day);
  d.cuplajora1(r) = Variant::fromNumber(hour1);
  d.cuplajora2(r) = Variant::fromNumber(hour2);
}

void DisplayTest::addOptional(int code, const std::string& name, std::initializer_list<int> instructors, int day,
                              int hour1, int hour2) {
  SchoolData& d = program.data;
  int r = static_cast<int>(d.nroptionale.toDouble()) + 1;
  d.nroptionale = Variant::fromNumber(r);
  d.optionalcod(r) = Variant::fromNumber(code);
  d.optionalnume(r) = Variant::fromText(name);
  int j = 1;
  // Instructors fill slots 1, 2 and so on; slots past the end of the list keep what they had.
  for (int i : instructors) d.optionalinstr(j++)(r) = Variant::fromNumber(i);
  d.optionalzi(r) = Variant::fromNumber(day);
  d.optionalora1(r) = Variant::fromNumber(hour1);
  d.optionalora2(r) = Variant::fromNumber(hour2);
}

void DisplayTest::save() {
  WorkingFiles wf(program);
  ConstructionSaver saver(wf);
  ConstructionResult result;
  // The result holds pointers to timetable and to the local nep, so both must live until the save
  // call returns.
  result.matricelucru = &timetable;
  result.classes = countShiftClasses(program.data);
  result.extendedMorning = shape.extendedMorning;
  result.extendedAfternoon = shape.extendedAfternoon;
  NepValues nep;
  result.nep = &nep;
  saver.save(program.data, result);
}

// Each call replaces engine, so a reference returned by an earlier call dangles afterwards. An
// answer left in the queue fails the test, as it means fewer boxes were asked than the test
// planned for.
TimetableDisplay& DisplayTest::display(int modafisare, std::initializer_list<std::string> answers) {
  screen.answers(answers);
  engine = std::make_unique<TimetableDisplay>(program, screen, printer);
  engine->run(modafisare);
  EXPECT_EQ(screen.pendingAnswers(), 0u) << "answers left unasked";
  return *engine;
}

}  // namespace kv::test
