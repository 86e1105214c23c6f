// The set-up of a phase I run: the two questions, the values they leave, the shift marks, the
// hour cells to fill and the progress bar.

#include "phases/phase1/phase1_setup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "phase1_support.h"
#include "support/comma_locale.h"

namespace kv {
namespace {

using test::TinySchool;

// Drives the set-up of a run with scripted answers and checks what it leaves in the run, in the
// school data and on the screen. The answers are queued before the set-up starts and are used up
// in the order of the questions, the version first and then the hours, with the next try right
// behind a refused answer. The set-up changes maxorezi in the school data and keeps the old value
// in the run, from which restoreMaxorezi brings it back. The progress bar is tested apart, on a
// bar filled in by hand.
const std::string kWarning = "Pay attention! Re-introduce the option.";

struct Prepared {
  Phase1Run run;
  ScriptedScreen screen;
};

// Runs the set-up on a two-class school whose daily maximum is 6.
void setUp(Prepared& s, SchoolData& data, std::initializer_list<std::string> answers) {
  s.screen.answers(answers);
  setUpRun(data, s.run, s.screen);
}

// Selects by the exact text and keeps the whole event, so a test can count the prints and then
// check where each one landed.
std::vector<ScreenEvent> textsAt(const ScriptedScreen& screen, const std::string& text) {
  std::vector<ScreenEvent> out;
  for (const ScreenEvent& e : screen.texts())
    if (e.text == text) out.push_back(e);
  return out;
}

TEST(Phase1SetUp, VersionAnswersOutsideOneToElevenAreRefusedUntilOneIsTaken) {
  struct Case {
    std::vector<std::string> answers;  // version answers, the last one taken
    std::string varianta;
    int version;
    int refused;
  };
  // The text is kept as typed while the number is read from it: " 5" stays " 5" and gives 5. In
  // the first row 2.5 is refused although it lies in the range, because a version must be whole;
  // with it, six answers are refused before 7.
  const std::vector<Case> cases = {
      {{"0", "12", "-3", "2.5", "abc", "", "7"}, "7", 7, 6},
      {{" 5"}, " 5", 5, 0},
      {{ScriptedScreen::kDefault}, "11", 11, 0},
      {{"1"}, "1", 1, 0},
      {{"11.0"}, "11.0", 11, 0},
  };
  for (const Case& k : cases) {
    TinySchool school(5, 6, 6, 1, {"DI", "DA"});
    Prepared s;
    for (const std::string& a : k.answers) s.screen.answer(a);
    s.screen.answer(ScriptedScreen::kDefault);  // hours
    setUpRun(school.data(), s.run, s.screen);
    EXPECT_EQ(s.run.varianta, k.varianta);
    EXPECT_EQ(s.run.version, k.version);
    const auto warnings = textsAt(s.screen, kWarning);
    ASSERT_EQ(static_cast<int>(warnings.size()), k.refused) << k.varianta;
    for (const ScreenEvent& e : warnings) {
      EXPECT_EQ(e.x, 4000);
      EXPECT_EQ(e.y, 5000);
    }
    const auto dashes = textsAt(s.screen, std::string(70, '-'));
    // One dashed line covers all the refusals: six of them still give one line, and a good first
    // answer gives none.
    EXPECT_EQ(dashes.size(), k.refused > 0 ? 1u : 0u);
    if (!dashes.empty()) {
      EXPECT_EQ(dashes[0].x, 3500);
      EXPECT_EQ(dashes[0].y, 5000);
    }
    const InputRequest& q = s.screen.asked.front();
    EXPECT_EQ(q.prompt, "Enter the version of execution (1 ..... 11)");
    EXPECT_EQ(q.defaultAnswer, "11");
    EXPECT_EQ(q.x, 9500);
    EXPECT_EQ(q.y, 8300);
  }
}

TEST(Phase1SetUp, HoursPerDayAreTakenFromTwoToTheMaximumAndRounded) {
  struct Case {
    std::vector<std::string> answers;
    std::string orezifaza1;
    int maxorezi;  // during the run
    int refused;
  };
  // Halves go to the even neighbour: 2.5 gives 2, while 3.5 and 4.5 both give 4. The stored text
  // keeps the fraction; only the limit is rounded.
  const std::vector<Case> cases = {
      {{"1", "7", "2"}, "2", 2, 2},   {{"6"}, "6", 6, 0},     {{ScriptedScreen::kDefault}, "6", 6, 0},
      {{"3.5"}, "3.5", 4, 0},         {{"2.5"}, "2.5", 2, 0}, {{"4.5"}, "4.5", 4, 0},
      {{"", "abc", " 3"}, "3", 3, 2},
  };
  // The same under a locale that writes decimals with a comma: "3.5" is still three and a half.
  for (bool comma : {false, true})
    for (const Case& k : cases) {
      std::optional<test::CommaNumbers> locale;
      if (comma) locale.emplace();
      TinySchool school(5, 6, 6, 1, {"DI", "DA"});
      Prepared s;
      s.screen.answer("5");
      for (const std::string& a : k.answers) s.screen.answer(a);
      setUpRun(school.data(), s.run, s.screen);
      EXPECT_EQ(s.run.orezifaza1, k.orezifaza1);
      EXPECT_EQ(school.data().maxorezi, k.maxorezi) << k.orezifaza1 << (comma ? " under a comma locale" : "");
      EXPECT_EQ(s.run.maxorezisalvat, 6);
      const auto warnings = textsAt(s.screen, kWarning);
      ASSERT_EQ(static_cast<int>(warnings.size()), k.refused) << k.orezifaza1;
      for (const ScreenEvent& e : warnings) EXPECT_EQ(e.y, 5400);
      // The version is taken at the first try here, so entry 1 is the first asking of the hours.
      const InputRequest& q = s.screen.asked.at(1);
      EXPECT_EQ(q.prompt, "Enter number hour day instructor for  phase I\nminimum : 2\nmaximum : value implicita");
      EXPECT_EQ(q.defaultAnswer, "6");
      restoreMaxorezi(school.data(), s.run);
      EXPECT_EQ(school.data().maxorezi, 6);
    }
}

TEST(Phase1SetUp, HourCellsToFillAndTheProgressStep) {
  struct Case {
    int days, morningRows, afternoonRows, morningClasses, afternoonClasses;
    const char* zonextdi;
    const char* zonextda;
    int totaloredi, totaloreda, totalore, pasprogres;
  };
  // Each total is days x rows x classes, with one row more when the shift's zonext value is D or
  // d. First row: 5 x 7 x 10 = 350 and 5 x 5 x 5 = 125, together 475; the step is a fiftieth of
  // that, 9.5, rounded to 10.
  const std::vector<Case> cases = {
      {5, 6, 5, 10, 5, "D", "N", 350, 125, 475, 10},  // 9.5 rounds to the even 10
      {5, 6, 6, 8, 4, "N", "N", 240, 120, 360, 7},
      {6, 6, 6, 40, 40, "n", "d", 1440, 1680, 3120, 62},
      {1, 2, 0, 1, 0, "N", "N", 2, 0, 2, 0},
      {5, 5, 0, 5, 0, "N", "N", 125, 0, 125, 2},  // 2.5 rounds to the even 2
  };
  for (const Case& k : cases) {
    std::vector<std::string> shifts(static_cast<std::size_t>(k.morningClasses), "DI");
    shifts.resize(static_cast<std::size_t>(k.morningClasses + k.afternoonClasses), "DA");
    TinySchool school(k.days, k.morningRows, k.afternoonRows, 1, shifts);
    school.data().zonextdi = k.zonextdi;
    school.data().zonextda = k.zonextda;
    Prepared s;
    setUp(s, school.data(), {"5", ScriptedScreen::kDefault});
    EXPECT_EQ(s.run.totaloredi, k.totaloredi);
    EXPECT_EQ(s.run.totaloreda, k.totaloreda);
    EXPECT_EQ(s.run.totalore, k.totalore);
    EXPECT_EQ(s.run.progress.pasprogres, k.pasprogres);
    EXPECT_EQ(s.run.progress.pragprogres, k.pasprogres);
    EXPECT_EQ(s.run.progress.xprogres, 3000);
    // The extra row of a shift is not counted here: the first case gives 6 + 5 = 11.
    EXPECT_EQ(school.data().nrorezi, k.morningRows + k.afternoonRows);
  }
}

TEST(Phase1SetUp, ShiftMarksComeFromTheHoursStillToPlace) {
  // Classes: 1 morning, 2 afternoon, 3 neither ("Mo").
  TinySchool school(5, 6, 6, 5, {"DI", "da", "Mo"});
  SchoolData& d = school.data();
  d.repartizareore(1, 1) = 3;
  d.repartizareore(1, 2) = 2;  // both shifts
  d.repartizareore(2, 1) = 1;  // morning only
  d.repartizareore(3, 2) = 4;  // afternoon only
  d.repartizareore(4, 3) = 5;  // a class of neither shift marks nothing
  d.repartizareore(5, 1) = 2;  // afternoon hours all fixed by options: morning only
  d.repartizareore(5, 2) = 0;
  Prepared s;
  setUp(s, d, {"5", ScriptedScreen::kDefault});
  const std::vector<std::string> expected = {"dida", "di", "da", " ", "di"};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(markText(s.run.programinstructori(i)), expected[i - 1]) << i;
  // The class of neither shift is counted with the afternoon's hour cells.
  EXPECT_EQ(s.run.colectivedi, 1);
  EXPECT_EQ(s.run.colectiveda, 2);
  // The key starts from the hours still to place.
  const std::vector<long> keys = {5, 1, 4, 5, 2};
  // Instructor 1 has 3 + 2 = 5. Instructor 4 also has 5: his hours in the class of neither shift
  // count for the key although they leave his mark blank.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(s.run.cheieinstructor(i), keys[i - 1]) << i;
  EXPECT_TRUE(s.screen.busy());
  EXPECT_TRUE(s.screen.printed("THE EXECUTION OF THE FIRST PHASE IN OF THE TIMETABLE"));
}

TEST(Phase1SetUp, ProgressBarDrawsASegmentEachTimeTheThresholdIsPassed) {
  struct Case {
    int pasprogres;
    int steps;
    int segments;
  };
  // The first segment comes after pasprogres + 1 steps, then one every pasprogres; at most 49.
  for (const Case& k : {Case{10, 10, 0}, Case{10, 11, 1}, Case{10, 21, 2}, Case{10, 500, 49}, Case{0, 1, 1},
                        Case{0, 49, 49}, Case{0, 80, 49}, Case{1, 3, 2}}) {
    ProgressBar bar;
    bar.pasprogres = k.pasprogres;
    // The threshold starts one full step in, as the set-up leaves it. With a step of 10 it is
    // passed at counts 11, 21 and so on up to 491, so 500 steps draw 49 segments.
    bar.pragprogres = k.pasprogres;
    ScriptedScreen screen;
    for (int n = 0; n < k.steps; ++n) progressStep(bar, screen);
    std::vector<ScreenEvent> boxes;
    for (const ScreenEvent& e : screen.events)
      if (e.kind == ScreenEvent::Kind::Box) boxes.push_back(e);
    ASSERT_EQ(static_cast<int>(boxes.size()), k.segments) << k.pasprogres << " x " << k.steps;
    for (std::size_t b = 0; b < boxes.size(); ++b) {
      EXPECT_EQ(boxes[b].x, 3100 + 100 * static_cast<double>(b));
      EXPECT_EQ(boxes[b].y, 4050);
      EXPECT_EQ(boxes[b].x2 - boxes[b].x, 100);
      EXPECT_EQ(boxes[b].y2 - boxes[b].y, 200);
      EXPECT_EQ(boxes[b].color, rgb(0, 0, 255));
    }
    // Counting goes on after the last segment: 80 steps give 49 boxes and a count of 80.
    EXPECT_EQ(bar.oreprogres, k.steps);
  }
}

}  // namespace
}  // namespace kv
