// The continuation on the sample schools: a phase I timetable stopped early (three hours a day)
// and saved is continued; the result keeps every rule and every saved cell, leaves no more hours
// unplaced, and is the same in one process and in two. (An instructor who already teaches on a
// day gets no block there, so after three hours a day on every day little is left to place.)

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "../phase2/phase2_support.h"
#include "phase4_support.h"
#include "phases/phase1/phase1_support.h"
#include "phases/phase4/phase4_reload.h"
#include "records/general_files.h"
#include "records/working_files.h"
#include "support/derived_schools.h"
#include "support/pinned.h"
#include "support/second_process.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

const std::vector<std::string> kYes = {"d", "D", "y", "Y"};

struct Unplaced {
  int morning = 0, afternoon = 0;
};
Unplaced savedUnplaced(const std::filesystem::path& folder) {
  Program p;
  p.folder = folder;
  WorkingFiles wf(p);
  const NepValues nep = readNep(wf);
  p.files.closeAll();
  return {nep.neprogramaridi, nep.neprogramarida};
}

// The data as the construction starts from it: the chain's tables with the reload's options.
SchoolData dataOfTheConstruction(const std::filesystem::path& folder) {
  Program reference;
  reference.folder = folder;
  test::loadPhase4Route(reference);
  SchoolData input = reference.data;
  WorkingFiles wf(reference);
  ReloadedTable table;
  reloadSavedTimetable(wf, input, savedHourRows(reference), table);
  reference.files.closeAll();
  return input;
}

class Phase4OnSample : public ::testing::TestWithParam<const char*> {};

TEST_P(Phase4OnSample, ContinuesTheSavedTimetable) {
  const std::string school = GetParam();
  test::TempFolder temp;
  test::savePhase1(school, temp.path(), "5", "3");
  const test::SavedGrid before = test::readSavedGrid(temp.path());
  const Unplaced phase1 = savedUnplaced(temp.path());

  const SchoolData input = dataOfTheConstruction(temp.path());

  test::Phase4Result r = test::continueIn(temp.path(), {"d", "d", "5", "D"});
  ASSERT_EQ(r.end, Phase4End::Saved) << r.screen->text();
  EXPECT_EQ(r.program->control.faza1salvata, 1);
  for (const std::string& f : test::checkResult(input, r.program->data, r.run->construction, kYes)) ADD_FAILURE() << f;

  // Every cell phase I placed stands where it was, in memory and in the saved file.
  const test::SavedGrid after = test::readSavedGrid(temp.path());
  ASSERT_EQ(after.cells.size(), before.cells.size());
  int kept = 0;
  for (int d = 1; d <= before.days; ++d)
    for (int h = 1; h <= before.rows; ++h)
      for (int c = 1; c <= before.classes; ++c) {
        const int v = before.at(d, h, c);
        if (v == 0) continue;
        ++kept;
        EXPECT_EQ(after.at(d, h, c), v) << "day " << d << " row " << h << " class " << c;
        EXPECT_EQ(r.run->construction.matricelucru(d - 1, h, c), v);
      }
  EXPECT_GT(kept, 0);

  EXPECT_LE(r.run->unplacedMorning(), phase1.morning);
  EXPECT_LE(r.run->unplacedAfternoon(), phase1.afternoon);
  EXPECT_TRUE(r.screen->printed("NEPROGRAMARI : "));
  EXPECT_EQ(r.run->construction.runda, input.nrzile * r.run->maxclasetura + 1);

  test::expectPinned("phase4", school + "_v5_after_phase1_v5_h3", test::digestTimetableFiles(temp.path()));
}

INSTANTIATE_TEST_SUITE_P(Samples, Phase4OnSample, ::testing::Values("small", "medium", "large"),
                         [](const auto& info) { return std::string(info.param); });
// An instructor in two groups, and a group across the shifts at the hour they share: the
// continuation keeps the limit of every group.
INSTANTIATE_TEST_SUITE_P(Derived, Phase4OnSample,
                         ::testing::Values("small-instructor-in-two-groups", "small-extended-one-afternoon-hour"),
                         [](const auto& info) { return test::testName(info.param); });

// A whole phase I timetable with cells taken out, so that the continuation has hours to place:
// a day's lessons, or every lesson of every third instructor.
struct Gap {
  const char* name;
  bool (*remove)(int day, int code);
};
const Gap kGaps[] = {
    {"day2", [](int day, int) { return day == 2; }},
    {"third", [](int, int code) { return code % 3 == 0; }},
};
// A test's name shows the gap by its name, not by the bytes of its function's address.
void PrintTo(const Gap& gap, std::ostream* os) { *os << gap.name; }

int lessons(const test::SavedGrid& g, int instructors) {
  int n = 0;
  for (int v : g.cells) n += v >= 1 && v <= instructors;
  return n;
}

// A phase I timetable of the school, made once, its lessons taken out as the gap says.
void savedWithGap(const std::string& school, const Gap& gap, const std::filesystem::path& folder) {
  test::copyPhase1Folder(school, 5, folder);
  test::removeSavedLessons(folder, gap.remove);
}

class Phase4FillsTheGaps : public ::testing::TestWithParam<std::tuple<std::string, Gap>> {};

TEST_P(Phase4FillsTheGaps, PlacesHoursInTheCellsTakenOutAndSavesThem) {
  const std::string school = std::get<0>(GetParam());
  const Gap gap = std::get<1>(GetParam());
  test::TempFolder temp;
  savedWithGap(school, gap, temp.path());
  const test::SavedGrid before = test::readSavedGrid(temp.path());
  const SchoolData input = dataOfTheConstruction(temp.path());
  const int instructors = input.nrinstructori;

  test::Phase4Result r = test::continueIn(temp.path(), {"d", "d", "5", "D"});
  ASSERT_EQ(r.end, Phase4End::Saved) << r.screen->text();
  for (const std::string& f : test::checkResult(input, r.program->data, r.run->construction, kYes)) ADD_FAILURE() << f;

  // Hours were placed, in the cells taken out; every cell left stands where it was.
  const test::SavedGrid after = test::readSavedGrid(temp.path());
  EXPECT_GT(lessons(after, instructors), lessons(before, instructors));
  for (std::size_t i = 0; i < before.cells.size(); ++i)
    if (before.cells[i] != 0) {
      ASSERT_EQ(after.cells[i], before.cells[i]) << "cell " << i;
    }

  // The result line: the cells of each shift still empty, and their sum.
  const Phase4Run& run = *r.run;
  int emptyMorning = 0, emptyAfternoon = 0;
  for (int d = 1; d <= after.days; ++d)
    for (int h = 1; h <= after.rows; ++h)
      for (int c = 1; c <= after.classes; ++c) {
        if (after.at(d, h, c) != 0) continue;
        const bool morning = c <= run.nrclasedi;
        if (morning && h <= input.nroredi + run.extinsdi) ++emptyMorning;
        if (!morning && h > input.nroredi - run.extinsda) ++emptyAfternoon;
      }
  EXPECT_EQ(run.unplacedMorning(), emptyMorning);
  EXPECT_EQ(run.unplacedAfternoon(), emptyAfternoon);
  const std::string line = "NEPROGRAMARI :  " + std::to_string(emptyMorning) + " + " + std::to_string(emptyAfternoon) +
                           " = " + std::to_string(emptyMorning + emptyAfternoon) + " ";
  bool shown = false;
  for (const std::string& l : r.screen->lines()) shown = shown || l.find(line) != std::string::npos;
  EXPECT_TRUE(shown) << line << "\n" << r.screen->text();

  // The save question, as the planner sees it.
  const auto save = std::find_if(r.screen->asked.begin(), r.screen->asked.end(),
                                 [](const InputRequest& a) { return a.prompt == "Salvati ? (d/n)"; });
  ASSERT_NE(save, r.screen->asked.end());
  EXPECT_EQ(save->title, "Salvare orar");
  EXPECT_EQ(save->defaultAnswer, "N");
  EXPECT_EQ(save->x, 9500);
  EXPECT_EQ(save->y, 8300);
  EXPECT_EQ(save + 1, r.screen->asked.end()) << "the last question";

  test::expectPinned("phase4", school + "_v5_after_phase1_v5_" + gap.name, test::digestTimetableFiles(temp.path()));
}

INSTANTIATE_TEST_SUITE_P(Samples, Phase4FillsTheGaps,
                         ::testing::Combine(::testing::Values("small", "medium", "large"), ::testing::ValuesIn(kGaps)),
                         [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param).name; });
INSTANTIATE_TEST_SUITE_P(Derived, Phase4FillsTheGaps,
                         ::testing::Combine(::testing::Values("small-instructor-in-two-groups"),
                                            ::testing::ValuesIn(kGaps)),
                         [](const auto& info) {
                           return test::testName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// The second answer to the continuation question: "e" or "E" ends the program at the first hour
// the construction places, before anything is saved; "g" ends the construction there and the
// run goes on to its result line and save.
TEST(Phase4Answers, EEndsTheProgramAndGEndsTheConstructionAtItsFirstPlacedHour) {
  for (const char* e : {"e", "E"}) {
    SCOPED_TRACE(e);
    test::TempFolder temp;
    savedWithGap("small", kGaps[0], temp.path());
    const std::string files = test::digestTimetableFiles(temp.path());
    test::Phase4Result r = test::continueIn(temp.path(), {"d", e, "5"});
    EXPECT_EQ(r.end, Phase4End::EndProgram) << r.screen->text();
    EXPECT_EQ(r.screen->asked.size(), 3u) << "no save question";
    EXPECT_FALSE(r.screen->printed("NEPROGRAMARI : "));
    EXPECT_EQ(test::digestTimetableFiles(temp.path()), files);
  }
  test::TempFolder temp;
  savedWithGap("small", kGaps[0], temp.path());
  const int instructors = 27;
  const int before = lessons(test::readSavedGrid(temp.path()), instructors);
  test::Phase4Result r = test::continueIn(temp.path(), {"d", "g", "5", "D"});
  ASSERT_EQ(r.end, Phase4End::Saved) << r.screen->text();
  EXPECT_TRUE(r.screen->printed("NEPROGRAMARI : "));
  EXPECT_EQ(lessons(test::readSavedGrid(temp.path()), instructors), before + 1);
}

// One continuation of medium in a fresh folder; the digest of its working files.
std::string continuedDigest(const std::string& version) {
  test::TempFolder temp;
  test::savePhase1("medium", temp.path(), "5", "3");
  test::Phase4Result r = test::continueIn(temp.path(), {"d", "d", version, "D"});
  if (r.end != Phase4End::Saved) return "not saved";
  return test::digestTimetableFiles(temp.path());
}

TEST(Phase4Determinism, TwoRunsInOneProcessGiveTheSameTimetable) {
  EXPECT_EQ(continuedDigest("11"), continuedDigest("11"));
}

// The second process of the test below: started with KVARTELO_PHASE4_DIGEST naming a file, the
// test program writes the digest of one continuation there and ends before any test runs. It is
// no test of its own, so an ordinary run does not list it.
[[maybe_unused]] ::testing::Environment* const digestWriter =
    test::answerAsSecondProcess("KVARTELO_PHASE4_DIGEST", [] { return continuedDigest("8"); });

TEST(Phase4Determinism, TwoProcessesGiveTheSameTimetable) {
  std::vector<std::string> digests;
  for (int n = 0; n < 2; ++n)
    digests.push_back(test::lineFromSecondProcess("KVARTELO_PHASE4_DIGEST",
                                                  "Phase4Determinism.TwoRunsInOneProcessGiveTheSameTimetable"));
  ASSERT_FALSE(digests[0].empty());
  EXPECT_EQ(digests[0], digests[1]);
  EXPECT_EQ(digests[0], continuedDigest("8"));
}

// What the save wrote reads back as the same timetable: a second continuation reloads exactly
// the cells of the first one's matrix as its options.
TEST(Phase4RoundTrip, ReloadedOptionsEqualTheSavedTimetable) {
  test::TempFolder temp;
  test::savePhase1("small", temp.path(), "5", "3");
  test::Phase4Result first = test::continueIn(temp.path(), {"d", "d", "5", "D"});
  ASSERT_EQ(first.end, Phase4End::Saved) << first.screen->text();

  Program again;
  again.folder = temp.path();
  test::loadPhase4Route(again);
  WorkingFiles wf(again);
  ReloadedTable table;
  const int rows = savedHourRows(again);
  EXPECT_EQ(rows, again.data.nroredi + again.data.nroreda);
  reloadSavedTimetable(wf, again.data, rows, table);
  again.files.closeAll();
  for (int d = 1; d <= again.data.nrzile; ++d)
    for (int h = 1; h <= rows; ++h)
      for (int c = 1; c <= again.data.nrcolective; ++c)
        ASSERT_EQ(again.data.optzi(d)(h, c), first.run->construction.matricelucru(d - 1, h, c))
            << "day " << d << " row " << h << " class " << c;
  // And the table by instructor lists each lesson of instructor 1 at its place.
  for (int d = 1; d <= again.data.nrzile; ++d)
    for (int h = 1; h <= rows; ++h)
      for (int c = 1; c <= again.data.nrcolective; ++c) {
        const int v = again.data.optzi(d)(h, c);
        if (v >= 1 && v <= again.data.nrinstructori) {
          EXPECT_EQ(table.tabelreincarcat((d - 1) * rows + h, v), c);
        }
      }
}

// Tables that disagree end the run after the error box: nothing is written and the saved flag
// stays as it was (the flag means that a save happened).
TEST(Phase4Exits, ErrorsOfTheChecksWriteNothing) {
  test::TempFolder temp;
  test::savePhase1("small", temp.path(), "5", "3");
  const std::string before = test::digestTimetableFiles(temp.path());
  Program p;
  p.folder = temp.path();
  test::loadPhase4Route(p);
  p.data.oreinstructori(1) = static_cast<Integer>(p.data.oreinstructori(1) + 1);
  p.control.faza1salvata = 0;
  Phase4Run run;
  SearchState search;
  ScriptedScreen screen;
  screen.answers({"d", "d", ""});
  EXPECT_EQ(runPhase4(p, run, search, screen), Phase4End::Stopped);
  EXPECT_TRUE(screen.printed("  Instructorul  1  are  1  ore in minus")) << screen.text();
  EXPECT_EQ(p.control.faza1salvata, 0);
  p.files.closeAll();
  EXPECT_EQ(test::digestTimetableFiles(temp.path()), before);
}

// The conditions are typed with "y" in the tables and documented with "d" for the continuation:
// the save marks free days and fixed options for either letter.
TEST(Phase4Save, ConditionsWithEitherLetterAreSaved) {
  test::TempFolder temp;
  test::savePhase1("small", temp.path(), "5", "3");
  Program p;
  p.folder = temp.path();
  test::loadPhase4Route(p);
  ASSERT_GE(p.data.nrconditii1, 3);
  p.data.zilelibere(1, 1) = "y";
  p.data.zilelibere(2, 2) = "D";
  p.data.zilelibere(3, 3) = "n";
  p.data.optiunifixe(1) = "d";
  p.data.optiunifixe(2) = "Y";
  p.data.optiunifixe(3) = "x";
  Phase4Run run;
  SearchState search;
  ScriptedScreen screen;
  screen.answers({"d", "d", "5", "D"});
  ASSERT_EQ(runPhase4(p, run, search, screen), Phase4End::Saved) << screen.text();
  p.files.closeAll();
  WorkingFiles wf(p);
  const int freeDay[][2] = {{1, 7}, {2, 8}, {3, 9}};  // instructor, field of his day
  const double expected[] = {1, 2, 0};
  for (int k = 0; k < 3; ++k) {
    wf.get(WorkingFile::DI, 50 + freeDay[k][0]);
    EXPECT_EQ(wf.recdi.number(freeDay[k][1]), expected[k]) << "instructor " << freeDay[k][0];
    wf.get(WorkingFile::B, k + 1);
    EXPECT_EQ(wf.recb.number(1), k < 2 ? 1 : 0) << "instructor " << k + 1;
  }
  p.files.closeAll();
}

}  // namespace
}  // namespace kv
