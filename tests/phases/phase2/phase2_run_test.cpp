// Whole runs of phase II on tiny saved timetables written by hand: the progress figures, the
// final count's place, the alternation of an instructor's classes, a cell given up once, the
// couplings whose hour lies before the week, and the hand-over of the unification.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../exchange/exchange_fixture.h"
#include "phases/phase2/phase2.h"
#include "platform/scripted_screen.h"
#include "records/saved_set_check.h"
#include "records/timetable_files.h"
#include "support/pinned.h"

namespace kv {
namespace {

// A morning of `days` days and `hours` hours, classes and instructors given; cells and hours
// left are written straight into V.txt, L.txt and X.txt.
class TinyRun : public ::testing::Test {
 protected:
  void make(int days, int hours, int classes, int instructors) {
    folder_ = std::make_unique<test::ExchangeFolder>(test::Sizes{days, hours, 0, classes, 0, instructors});
    Program& p = folder_->program();
    p.data.maxorezi = static_cast<Integer>(hours);
    p.data.nrinstructori = static_cast<Integer>(instructors);
    for (int i = 1; i <= instructors; ++i)
      for (int c = 1; c <= classes; ++c) p.data.repartizareore(i, c) = 6;
    days_ = days;
    hours_ = hours;
  }
  // Instructor `who` teaches class `cls` at day, hour.
  void teaches(int who, int cls, int day, int hour) {
    const long r = (day - 1) * hours_ + hour;
    folder_->cell(WorkingFile::V, r, cls, who);
    folder_->cell(WorkingFile::L, r, cls, who);
  }
  void left(int who, int cls, int n) { folder_->cell(WorkingFile::X, who, cls, n); }
  int leftNow(int who, int cls) {
    tipcelule rec;
    folder_->wf().get(WorkingFile::X, who, rec);
    return static_cast<int>(rec.number(cls));
  }
  Phase2Result run(int route = 3) {
    folder_->program().results.modfaza2 = static_cast<Integer>(route);
    return runPhase2(folder_->program(), screen_);
  }
  std::vector<double> boxes() const {
    std::vector<double> x;
    for (const ScreenEvent& e : screen_.events)
      if (e.kind == ScreenEvent::Kind::Box) x.push_back(e.x);
    return x;
  }

  std::unique_ptr<test::ExchangeFolder> folder_;
  ScriptedScreen screen_;
  int days_ = 0, hours_ = 0;
};

TEST_F(TinyRun, ThreeHoursResolvedFillTheBarInThreeBoxes) {
  // Three days of two hours: class 1 has instructor 4 at hour 1 and nobody at hour 2; each of
  // instructors 1..3 owes class 1 one hour and takes hour 1 of a day while 4 moves to hour 2.
  make(3, 2, 2, 4);
  for (int d = 1; d <= 3; ++d) teaches(4, 1, d, 1);
  for (int i = 1; i <= 3; ++i) left(i, 1, 1);
  const std::size_t open = folder_->program().files.openCount();
  const Phase2Result r = run();
  EXPECT_EQ(folder_->program().files.openCount(), open) << "the files of the run are closed at its end";
  EXPECT_EQ(r.before, 3);
  EXPECT_EQ(r.after, 0);
  EXPECT_EQ(r.resolved, 3);
  const std::vector<double> x = boxes();
  ASSERT_EQ(x.size(), 3u);
  EXPECT_NEAR(x[0], 3700, 1e-6);
  EXPECT_NEAR(x[1] - x[0], 6400.0 / 3, 1e-6);
  EXPECT_NEAR(x[2], 7966.67, 0.01);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(leftNow(i, 1), 0);
  // Every hour of class 1 is now taught, by four different instructors over the week.
  std::map<int, int> taught;
  TimetableMatrix m = makeTimetableMatrix();
  readWholeDay(folder_->wf(), readSavedSizes(folder_->wf()), m);
  for (int d = 1; d <= 3; ++d)
    for (int h = 1; h <= 2; ++h) ++taught[m(d, h, 1)];
  EXPECT_EQ(taught[0], 0);
  EXPECT_EQ(taught[4], 3);
  // The screen: the count to solve, the sequence numbers 1 to 3, the final count 0 at x 6100.
  EXPECT_TRUE(screen_.printed("NUMBER  OF  NON  SCHEDULED  HOURS  TO  BE  SOLVED  :"));
  EXPECT_TRUE(screen_.printed("      THE MORNING TIMETABLE"));
}

TEST_F(TinyRun, TheFinalCountStandsFurtherLeftForTwoAndThreeDigits) {
  struct Case {
    int hours;
    double x;
  } cases[] = {{5, 6100}, {50, 5600}, {500, 5100}};
  for (const Case& c : cases) {
    // Nobody teaches the class: no partner anywhere, every hour stays.
    make(1, 2, 1, 1);
    screen_ = ScriptedScreen();
    left(1, 1, c.hours);
    const Phase2Result r = run();
    EXPECT_EQ(r.after, c.hours);
    const ScreenEvent* last = nullptr;
    for (const ScreenEvent& e : screen_.events)
      if (e.kind == ScreenEvent::Kind::Text && e.font.size == 72) last = &e;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->x, c.x);
    EXPECT_EQ(last->y, 4000);
    EXPECT_EQ(last->color, (Rgb{0, 0, 206}));
    EXPECT_EQ(r.analysed, 1) << "a cell given up is not taken again, and the instructor has no other";
  }
}

TEST_F(TinyRun, NothingToResolveShowsTheCountZeroAndNoFrame) {
  make(1, 2, 1, 1);
  const Phase2Result r = run(4);
  EXPECT_EQ(r.before, 0);
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(screen_.printed("   THE AFTERNOON TIMETABLE"));
  EXPECT_FALSE(screen_.printed("NUMBER  OF  NON  SCHEDULED"));
}

// With no timetable saved there is nothing to work on: the run is refused as phase III refuses
// it, before it makes any working file or prints anything.
TEST(Phase2Run, AFolderWithNothingSavedIsRefusedAndMakesNoFile) {
  test::TempFolder folder;
  Program program;
  program.folder = folder.path();
  program.results.modfaza2 = 3;
  ScriptedScreen screen;
  try {
    runPhase2(program, screen);
    ADD_FAILURE() << "the run was not refused";
  } catch (const WorkingFileError& e) {
    EXPECT_STREQ(e.what(), kNothingSavedRefusal);
  }
  EXPECT_TRUE(screen.lines().empty()) << screen.text();
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  EXPECT_EQ(program.files.openCount(), 0u);
}

TEST_F(TinyRun, AnInstructorsClassesAreTakenInTurn) {
  // Instructor 1 owes classes 1 and 2 two hours each and can be placed in neither (nobody to
  // exchange with): the walk takes class 1, then 2, then 1 again only after 2 was taken.
  make(1, 2, 2, 1);
  left(1, 1, 2);
  left(1, 2, 2);
  const Phase2Result r = run();
  // Each cell is given up once and never taken again: two analyses.
  EXPECT_EQ(r.analysed, 2);
  EXPECT_EQ(r.after, 4);
}

TEST_F(TinyRun, ACouplingBeforeTheWeekDoesNotFreeTheInstructorsOfLaterOnes) {
  // Instructor 3 teaches a coupling at day 1 hour 2; an earlier coupling's second hour lies
  // before the week. Instructor 1 owes class 1 an hour; class 1 has instructor 3 at hour 1 and
  // nobody at hour 2: 3 cannot move to hour 2, where he teaches the coupling.
  make(1, 2, 2, 3);
  SchoolData& d = folder_->program().data;
  d.nrcuplaje = Variant::fromNumber(2);
  d.cuplajzi(1) = Variant::fromNumber(0);
  d.cuplajora1(1) = Variant::fromNumber(0);
  d.cuplajora2(1) = Variant::fromNumber(1);
  d.cuplajinstr1(1) = Variant::fromNumber(2);
  d.cuplajcod(1) = Variant::fromNumber(201);
  d.cuplajzi(2) = Variant::fromNumber(1);
  d.cuplajora1(2) = Variant::fromNumber(2);
  d.cuplajinstr1(2) = Variant::fromNumber(3);
  d.cuplajcolectiv(2) = Variant::fromNumber(2);
  d.cuplajcod(2) = Variant::fromNumber(202);
  teaches(3, 1, 1, 1);
  teaches(202, 2, 1, 2);
  left(1, 1, 1);
  const Phase2Result r = run(7);
  EXPECT_EQ(r.after, 1) << "instructor 3 would teach two lessons at day 1 hour 2";
}

// An hour that only a chain of three can place: A takes B's hour, B takes C's, C takes the free
// cell. The commit writes three cells of V.txt and the same three of L.txt, and the hour is off
// X.txt.
TEST_F(TinyRun, ALevelTwoCommitWritesTheThreeCellsOfTheChain) {
  make(2, 3, 3, 4);
  folder_->program().data.maxorezi = 2;
  // Class 1: 4 at day 1 hours 1, 2 and day 2 hour 3; free at day 1 hour 3; 2 (B) at day 2 hour 1,
  // 3 (C) at day 2 hour 2. 4 teaches elsewhere at the free cell; A (1) teaches at C's hour. So
  // A's only partner is B, who would have three hours on day 1 (at most two): recorded, not
  // taken; his chain through C is.
  teaches(4, 1, 1, 1);
  teaches(4, 1, 1, 2);
  teaches(4, 1, 2, 3);
  teaches(4, 2, 1, 3);
  teaches(2, 2, 1, 1);
  teaches(2, 3, 1, 2);
  teaches(2, 1, 2, 1);
  teaches(3, 1, 2, 2);
  teaches(1, 2, 2, 2);
  left(1, 1, 1);
  const Phase2Result r = run();
  EXPECT_EQ(r.resolved, 1);
  EXPECT_EQ(r.after, 0);
  EXPECT_EQ(leftNow(1, 1), 0);
  TimetableMatrix v = makeTimetableMatrix("V");
  TimetableMatrix l = makeTimetableMatrix("L");
  const SavedSizes sizes = readSavedSizes(folder_->wf());
  readShift(folder_->wf(), sizes, Shift::Morning, v);
  readWholeDay(folder_->wf(), sizes, l);
  for (const TimetableMatrix* m : {&v, &l}) {
    EXPECT_EQ((*m)(1, 3, 1), 3) << "C took the free cell";
    EXPECT_EQ((*m)(2, 2, 1), 2) << "B took C's hour";
    EXPECT_EQ((*m)(2, 1, 1), 1) << "A took B's hour";
    EXPECT_EQ((*m)(1, 1, 1), 4);
    EXPECT_EQ((*m)(1, 3, 2), 4);
  }
}

// The commit's refusals: a case that the journal chose is not written when the instructor has
// no hours of the class in the hours assignment, or when, with an extended afternoon, he would
// stand at the row the morning shares with the afternoon while teaching an afternoon class
// there. Nothing is written and the hour stays; the same school without the fault commits.
TEST_F(TinyRun, TheCommitRefusesWithoutAssignedHoursAndOnTheSharedRow) {
  for (int assigned : {6, 0}) {
    SCOPED_TRACE(assigned);
    make(1, 2, 1, 2);
    teaches(2, 1, 1, 1);
    left(1, 1, 1);
    folder_->program().data.repartizareore(1, 1) = static_cast<Integer>(assigned);
    const std::string before = test::digestTimetableFiles(folder_->program().folder);
    const Phase2Result r = run();
    EXPECT_EQ(r.resolved, assigned == 0 ? 0 : 1);
    EXPECT_EQ(leftNow(1, 1), assigned == 0 ? 1 : 0);
    if (assigned == 0) {
      EXPECT_EQ(test::digestTimetableFiles(folder_->program().folder), before);
    }
  }
  for (int extended : {1, 0}) {
    SCOPED_TRACE(extended);
    // One day: two morning hours, two afternoon hours; one class in each shift. B teaches the
    // morning class at hour 2; A teaches the afternoon class at the afternoon's first row,
    // which is the morning's hour 2 when the afternoon is extended.
    folder_ = std::make_unique<test::ExchangeFolder>(test::Sizes{1, 2, 2, 1, 1, 2, 0, extended});
    Program& p = folder_->program();
    p.data.maxorezi = 4;
    p.data.nrinstructori = 2;
    for (int i = 1; i <= 2; ++i)
      for (int c = 1; c <= 2; ++c) p.data.repartizareore(i, c) = 6;
    folder_->cell(WorkingFile::V, 2, 1, 2);
    folder_->cell(WorkingFile::L, 2, 1, 2);
    folder_->cell(WorkingFile::W, 1, 1, 1);
    folder_->cell(WorkingFile::L, extended == 1 ? 2 : 3, 2, 1);
    left(1, 1, 1);
    const std::string before = test::digestTimetableFiles(p.folder);
    const Phase2Result r = run();
    EXPECT_EQ(r.resolved, extended == 1 ? 0 : 1);
    EXPECT_EQ(leftNow(1, 1), extended == 1 ? 1 : 0);
    if (extended == 1) {
      EXPECT_EQ(test::digestTimetableFiles(p.folder), before);
    }
  }
}

TEST(Phase2Run, APartnerTeachingTheOtherShiftAtTheTargetIsNoPartner) {
  // One day of 3 morning hours and an extended afternoon of 2 + 1, whose first hour shares the
  // whole-day row 3 with the morning's last. Instructor 1 owes morning class 1 an hour; the class
  // has 2 at hour 1, 3 at hour 2 and nobody at hour 3. Instructor 2 teaches the afternoon class
  // at its first hour, row 3: only 3 can move to hour 3 and give 1 his hour.
  test::ExchangeFolder folder({1, 3, 2, 1, 1, 3, 0, 1});
  Program& p = folder.program();
  p.data.maxorezi = 5;
  p.data.nrinstructori = 3;
  for (int i = 1; i <= 3; ++i)
    for (int c = 1; c <= 2; ++c) p.data.repartizareore(i, c) = 6;
  auto teaches = [&](int who, int hour) {
    folder.cell(WorkingFile::V, hour, 1, who);
    folder.cell(WorkingFile::L, hour, 1, who);
  };
  teaches(2, 1);
  teaches(3, 2);
  folder.cell(WorkingFile::W, 1, 1, 2);
  folder.cell(WorkingFile::L, 3, 2, 2);
  folder.cell(WorkingFile::X, 1, 1, 1);
  for (int route : {3, 7}) {
    SCOPED_TRACE(route);
    p.results.modfaza2 = static_cast<Integer>(route);
    ScriptedScreen screen;
    const Phase2Result r = runPhase2(p, screen);
    EXPECT_EQ(r.after, 0);
    TimetableMatrix m = makeTimetableMatrix();
    readWholeDay(folder.wf(), readSavedSizes(folder.wf()), m);
    EXPECT_EQ(m(1, 1, 1), 2);
    EXPECT_EQ(m(1, 2, 1), 1);
    EXPECT_EQ(m(1, 3, 1), 3);
    EXPECT_EQ(m(1, 3, 2), 2);
    // Back to the timetable before the run for the next route.
    teaches(3, 2);
    folder.cell(WorkingFile::V, 3, 1, 0);
    folder.cell(WorkingFile::L, 3, 1, 0);
    folder.cell(WorkingFile::X, 1, 1, 1);
  }
}

TEST(Phase2HandOver, UnificationFlags) {
  struct Case {
    Shift shift;
    int after;
    Integer di, da;  // counts stored before
    Integer unchangedDi, unchangedDa;
    Phase2Next next;
    Integer wantDi, wantDa, flagDi, flagDa;
  } cases[] = {
      {Shift::Morning, 7, 9, 4, 0, 0, Phase2Next::Sequencer, 7, 4, 0, 0},
      {Shift::Morning, 9, 9, 4, 0, 0, Phase2Next::Sequencer, 9, 4, 1, 0},
      {Shift::Afternoon, 4, 9, 4, 1, 0, Phase2Next::PhaseIII, 9, 4, 0, 0},
      {Shift::Afternoon, 3, 9, 4, 1, 0, Phase2Next::Sequencer, 9, 3, 1, 0},
      {Shift::Afternoon, 3, 9, 4, 1, 1, Phase2Next::PhaseIII, 9, 3, 0, 0},  // a flag left as it was
  };
  for (const Case& c : cases) {
    Program p;
    p.control.comasarefaze = 1;
    p.results.neprogramaridi = c.di;
    p.results.neprogramarida = c.da;
    p.results.neschimbatdi = c.unchangedDi;
    p.results.neschimbatda = c.unchangedDa;
    Phase2Result r;
    r.shift = c.shift;
    r.after = c.after;
    EXPECT_EQ(phase2HandOver(p, r), c.next);
    EXPECT_EQ(p.results.neprogramaridi, c.wantDi);
    EXPECT_EQ(p.results.neprogramarida, c.wantDa);
    EXPECT_EQ(p.results.neschimbatdi, c.flagDi);
    EXPECT_EQ(p.results.neschimbatda, c.flagDa);
    if (c.next == Phase2Next::PhaseIII) {
      EXPECT_EQ(p.control.stare, starefaza3);
      EXPECT_EQ(p.control.faza2terminata, 1);
      EXPECT_EQ(p.results.modferestre, 3);
    }
  }
  Program outside;
  Phase2Result r;
  EXPECT_EQ(phase2HandOver(outside, r), Phase2Next::Stay);
  EXPECT_EQ(outside.results.neschimbatdi, 0);
}

}  // namespace
}  // namespace kv
