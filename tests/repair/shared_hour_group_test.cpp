// The group flags of both windows at the hour both shifts teach at, read from the saved files:
// with an extension the members teaching the other shift's classes at the same whole-day row are
// counted beside those of the window's shift. A complying case passes a flagged row by; one that
// does not comply shows it with GI in red. On hand-made timetables and on the schools derived for
// it from the small sample.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "dialogue_scenes.h"
#include "records/timetable_files.h"
#include "support/candidate_pairs.h"
#include "support/repair_cases.h"
#include "support/result_checker.h"
#include "support/route_loader.h"
#include "support/sample_runs.h"

namespace kv {
namespace {

using test::DialogueFixture;

constexpr Rgb kRed{250, 0, 0};
constexpr Rgb kText{50, 50, 150};

// Five days of 6 morning and 6 afternoon hours, 4 morning and 3 afternoon classes, one shift
// extended, so that the window's shift has 6 hour rows a day. The window works on the shift whose
// regular row the other's extension shares: the morning with an extended afternoon (its row 6,
// the afternoon's extra row), the afternoon with an extended morning (its row 1, whole-day row 7,
// the morning's extra row).
struct Scene {
  const char* name;
  bool extendedMorning;
  Shift shift() const { return extendedMorning ? Shift::Afternoon : Shift::Morning; }
  Shift other() const { return extendedMorning ? Shift::Morning : Shift::Afternoon; }
  // The shared hour of the window's shift (Monday's, so also its position), and the other
  // shift's hour at the same whole-day row.
  int hour() const { return extendedMorning ? 1 : 6; }
  int otherHour() const { return extendedMorning ? 7 : 1; }
  // The menu's typed case on the window's shift, complying with the conditions or not.
  int caseValue(RepairMode mode, bool complying) const {
    const int morning = mode == RepairMode::Resolve ? (complying ? 3 : 7) : (complying ? 1 : 3);
    return shift() == Shift::Morning ? morning : morning + 1;
  }
};

const Scene kScenes[] = {{"extended afternoon, the morning's last row", false},
                         {"extended morning, the afternoon's first row", true}};

test::HandSizes sizesOf(const Scene& s) {
  test::HandSizes h = test::fiveDays(6, 3);
  h.extendedMorning = s.extendedMorning ? 1 : 0;
  h.extendedAfternoon = s.extendedMorning ? 0 : 1;
  return h;
}

// Instructor 1 in class 2 of the window's shift at Monday's shared hour P: the resolve window
// places an unplaced hour of his there, the reduce window moves the lesson he has there (he also
// teaches class 1 at Monday's hour 3, a gap away). In class 2, 4 teaches at position 8, 3 at 10
// and 15, 5 at 20 (6 positions a day): the candidates (4, 8), (3, 10), (3, 15), (5, 20). Group
// {3, 7, 8}: 7 teaches class 3 of the window's shift at P, 8 a class of the other shift at the
// same whole-day row; the partner 3 coming to P is its third member.
void groupScene(DialogueFixture& f, const Scene& s, RepairMode mode, int limit) {
  const Shift w = s.shift();
  auto at = [&](int position, int cls, int code) {
    f.lesson(w, (position - 1) / 6 + 1, (position - 1) % 6 + 1, cls, code);
  };
  f.mode = mode;
  at(8, 2, 4);
  at(10, 2, 3);
  at(15, 2, 3);
  at(20, 2, 5);
  f.lesson(w, 1, s.hour(), 3, 7);
  f.lesson(s.other(), 1, s.otherHour(), 1, 8);
  f.group({3, 7, 8}, limit);
  const int cls = f.sizes().wholeDayClass(w, 2);
  if (mode == RepairMode::Resolve) {
    f.unplaced(w, 1, 2, 1);
    f.assign(1, cls, 3);
    f.assign(3, cls, 2).assign(4, cls, 1).assign(5, cls, 1);
  } else {
    f.lesson(w, 1, s.hour(), 2, 1);
    f.lesson(w, 1, 3, 1, 1);
  }
  f.names(1, "Popescu", "Ana", "Matematica", "IX A");
  for (WorkingFile file : {WorkingFile::A, WorkingFile::X, WorkingFile::Y, WorkingFile::V, WorkingFile::W})
    f.wf().open(file);
}

TEST(SharedHourGroupFlags, ThePartnerComingToTheSharedHourIsTheGroupsThirdMember) {
  for (const Scene& s : kScenes)
    for (RepairMode mode : {RepairMode::Resolve, RepairMode::Reduce})
      for (int limit : {2, 3}) {
        SCOPED_TRACE(std::string(s.name) + (mode == RepairMode::Resolve ? ", resolve" : ", reduce") + ", limit " +
                     std::to_string(limit));
        DialogueFixture f(sizesOf(s));
        groupScene(f, s, mode, limit);
        RepairEngine& e = f.start(mode, s.caseValue(mode, true));
        ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
        test::choose(e, 1, 2, s.hour());
        if (mode == RepairMode::Reduce) e.takeOut();
        ASSERT_EQ(e.search(), 4);
        const CandidateList& t = e.state().tabelschimb;
        EXPECT_EQ(test::pairsOf(t), (std::vector<test::CandidatePair>{{4, 8}, {3, 10}, {3, 15}, {5, 20}}));
        for (int i = 1; i <= 4; ++i) {
          const Candidate& c = t.rows[static_cast<std::size_t>(i)];
          const int expected = limit == 2 && c.ci == 3 ? 1 : 0;
          EXPECT_EQ(c.flags[GI2], expected) << "candidate " << i;
          EXPECT_EQ(c.flags[GI1], 0) << "candidate " << i;
          EXPECT_EQ(c.mark, expected) << "candidate " << i;
        }
      }
}

// The table's rows of partner 3 (rows 2 and 3, the list being printed last first) with their GI2.
std::vector<ScreenEvent> gi2OfTable(const DialogueFixture& f) {
  std::vector<ScreenEvent> out;
  for (const ScreenEvent& e : f.screen.events)
    if (e.kind == ScreenEvent::Kind::Text && e.x == 10250 && e.text.rfind("GI2=", 0) == 0 && e.y < 7000)
      out.push_back(e);
  return out;
}

TEST(SharedHourGroupFlags, TheWindowShowsGiRedAndTheComplyingCasePassesTheRowBy) {
  for (const Scene& s : kScenes)
    for (RepairMode mode : {RepairMode::Resolve, RepairMode::Reduce}) {
      const bool resolve = mode == RepairMode::Resolve;
      const std::string p = std::to_string(s.hour());
      for (bool complying : {false, true}) {
        SCOPED_TRACE(std::string(s.name) + (resolve ? ", resolve" : ", reduce") +
                     (complying ? ", complying" : ", not complying"));
        DialogueFixture f(sizesOf(s));
        groupScene(f, s, mode, 2);
        // To the table and past it; the rows shown one after the other with S, then the menu.
        // The resolve window asks for the class by the school's number (afternoon classes after
        // the 4 morning ones).
        const std::string cls = s.shift() == Shift::Morning ? "2" : "6";
        std::vector<std::string> answers =
            resolve ? std::vector<std::string>{"1", cls, p, "N"} : std::vector<std::string>{"1", "N", p, "N"};
        for (const char* a : {"S", "S", "S", "M"}) answers.push_back(a);
        test::runScript(f, s.caseValue(mode, complying), answers);
        // Rows 1 (5, 20), 2 (3, 15), 3 (3, 10), 4 (4, 8): GI2 raised, in red, on rows 2 and 3.
        const std::vector<ScreenEvent> gi2 = gi2OfTable(f);
        ASSERT_EQ(gi2.size(), 4u);
        for (std::size_t r = 0; r < 4; ++r) {
          const bool flagged = r == 1 || r == 2;
          EXPECT_EQ(gi2[r].text, flagged ? "GI2=1" : "GI2=0") << "row " << r + 1;
          EXPECT_EQ(gi2[r].color, flagged ? kRed : kText) << "row " << r + 1;
        }
        // From the last row up: a complying case never stops on rows 3 and 2.
        EXPECT_EQ(f.casesDrawn(), complying ? (std::vector<int>{4, 1, 4, 1}) : (std::vector<int>{4, 3, 2, 1}));
      }
    }
}

// The windows on the schools made for a group across the shifts (support/derived_schools.h) after
// phase I, on the shift whose regular row the other's extension shares. Every candidate whose
// partner comes to that row, or whose instructor under analysis goes there, has GI raised exactly
// when the group's members at that whole-day hour, in the classes of both shifts, would pass the
// limit; some pass it only with the other shift's members, and some keep it. None brings an
// instructor there who teaches a class of the other shift at that hour.
TEST(SharedHourGroupFlags, OnTheSchoolsMadeForItTheFlagsFollowTheWholeHour) {
  struct School {
    const char* name;
    Shift shift;
  } schools[] = {{"small-extended-morning-group", Shift::Afternoon},
                 {"small-extended-afternoon-group", Shift::Morning}};
  for (const School& school : schools)
    for (RepairMode mode : {RepairMode::Resolve, RepairMode::Reduce}) {
      const bool resolve = mode == RepairMode::Resolve;
      SCOPED_TRACE(std::string(school.name) + (resolve ? ", resolve" : ", reduce"));
      test::TempFolder folder;
      test::copyPhase1Folder(school.name, 5, folder.path());
      const SchoolData& before = test::sampleSchool(school.name);
      const test::SavedResult saved = test::readSavedResult(before, folder.path());
      auto program = resolve ? test::loadRoute(folder.path(), stareneprogramari, "frmnepromenu")
                             : test::loadRoute(folder.path(), stareferestre, "frmredfermenu");
      WorkingFiles wf(*program);
      RepairEngine e(mode, *program, wf);
      // The automatic cases that comply with the conditions.
      const int caseValue = (resolve ? 1 : 5) + (school.shift == Shift::Afternoon ? 1 : 0);
      ASSERT_EQ(e.start(caseValue), RepairEngine::Start::Ready) << e.problem();
      const ExchangeGeometry& g = e.geometry();
      const int limit = before.maxconcomitenti(1);
      // The group's members at a whole-day hour with class `wholeClass` taught by `code`: in the
      // classes of both shifts, or of the window's shift alone.
      auto members = [&](int day, int row, int wholeClass, int code, bool bothShifts) {
        int n = 0;
        for (int c = 1; c <= before.nrcolective; ++c) {
          if (!bothShifts && (c <= g.sizes.morningClasses) != (g.shift == Shift::Morning)) continue;
          const int v = c == wholeClass ? code : saved.run->matricelucru(day - 1, row, c);
          for (int m = 1; m <= 10; ++m) n += v != 0 && before.grupeconcomitente(1, m) == v;
        }
        return n;
      };
      int onlyWithTheOtherShift = 0, keptTheLimit = 0;
      // One side of a candidate: `code` placed in the case's class at shift position `p`.
      auto side = [&](int p, int wholeClass, int code, int flag) {
        const DayHour dh = g.dayHour(p);
        if (!g.sharedHour(dh.hour)) return;
        const int row = g.wholeDayRow(dh.hour);
        // No window offers to put an instructor where he teaches another class, of either shift.
        for (int c = 1; c <= before.nrcolective; ++c)
          if (c != wholeClass && saved.run->matricelucru(dh.day - 1, row, c) == code)
            ADD_FAILURE() << "code " << code << " twice at day " << dh.day << " row " << row << ", class " << c;
        const bool over = members(dh.day, row, wholeClass, code, true) > limit;
        EXPECT_EQ(flag, over ? 1 : 0) << "day " << dh.day << " row " << row << " code " << code;
        if (over && members(dh.day, row, wholeClass, code, false) <= limit) ++onlyWithTheOtherShift;
        if (!over) ++keptTheLimit;
      };
      auto look = [&](int a, int k, int p) {
        RepairState& s = e.state();
        s.instructoranaliza = a;
        s.colectivcautare = k;
        s.pozitiealeasa = p;
        if (!resolve && !test::takeOutHour(e, a, p)) return;
        e.search();
        for (int r = 1; r <= s.tabelschimb.count; ++r) {
          const Candidate& c = s.tabelschimb.rows[static_cast<std::size_t>(r)];
          side(p, g.wholeDayClass(k), c.ci, c.flags[GI2]);
          side(c.pz, g.wholeDayClass(k), a, c.flags[GI1]);
        }
        e.putBack();
      };
      for (int a = 1; a <= g.instructors(); ++a) {
        if (resolve) {
          for (int k = 1; k <= g.shiftClasses(); ++k)
            if (readHoursCell(wf, e.sizes(), g.shift, a, k) >= 1)
              for (int p : e.freePositions(k)) look(a, k, p);
        } else {
          for (int p = 1; p <= g.positions(); ++p) look(a, e.classAt(p, a), p);
        }
      }
      EXPECT_GT(onlyWithTheOtherShift, 0);
      EXPECT_GT(keptTheLimit, 0);
      std::printf("%s: %d over only with the other shift, %d within the limit\n", resolve ? "resolve" : "reduce",
                  onlyWithTheOtherShift, keptTheLimit);
      program->files.closeAll();
    }
}

}  // namespace
}  // namespace kv
