// The repairs on an extended morning whose zone table accepts every instructor but one, with no
// ipze.txt (small-extended-zone-table after phase I, its extra row empty): the resolve window
// offers the extra row to accepted partners and a session places an hour there, the refusing
// instructor is never a candidate there, ipze.txt changes nothing where the table answers, the
// reduce window holds to the same acceptance, and the result checker accepts every saved timetable.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/extended_zone_acceptance.h"
#include "data/input_tables.h"
#include "platform/scripted_screen.h"
#include "records/timetable_files.h"
#include "repair/exchange_dialogue.h"
#include "repair/repair_engine.h"
#include "resolve_session_support.h"
#include "support/candidate_pairs.h"
#include "support/derived_schools.h"
#include "support/repair_cases.h"
#include "support/result_checker.h"
#include "support/route_loader.h"
#include "support/sample_runs.h"
#include "support/saved_timetable_check.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::CandidatePair;

constexpr const char* kSchool = "small-extended-zone-table";
constexpr int kRefuses = test::zoneTableRefuses;
constexpr int kInstructors = 27;

// Five days of six morning hours and the extra row: positions 7, 14, ..., 35.
bool onExtraRow(int position) { return position % 7 == 0; }

// The phases' promises less what the windows concede (the daily maximum, a class twice a day),
// and the extra row taught only by the instructors the zone table accepts.
test::ResultRules zoneRules() {
  test::ResultRules rules = test::phaseRules();
  rules.dailyLimit = false;
  rules.junctions = false;
  rules.extendedZone.assign(kInstructors + 1, true);
  rules.extendedZone[0] = false;
  rules.extendedZone[kRefuses] = false;
  return rules;
}

void expectCheckerAccepts(const fs::path& folder) {
  const SchoolData& before = test::sampleSchool(kSchool);
  const test::SavedResult saved = test::readSavedResult(before, folder);
  for (const std::string& f : test::checkResult(before, *saved.after, *saved.run, zoneRules())) ADD_FAILURE() << f;
  for (const std::string& f : test::shiftFilesAgreeWithL(folder)) ADD_FAILURE() << f;
}

// The zone table's answer of one instructor changed.
void answerInTable(const fs::path& folder, int instructor, const std::string& answer) {
  std::string message;
  std::vector<std::string> answers = readExtendedZoneAnswers(folder, message).value();
  answers.at(static_cast<std::size_t>(instructor - 1)) = answer;
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < answers.size(); ++i) rows.push_back({std::to_string(i + 1), answers[i]});
  ASSERT_TRUE(writeInputTable(folder, inputTable("zonext"), rows, false).ok);
}

// ipze.txt as the indication would leave it answering the opposite of the table: "Y" for the
// refusing instructor, "n" for every other.
void writeOppositeFlags(const fs::path& folder) {
  Program program;
  program.folder = folder;
  WorkingFiles wf(program);
  for (int i = 1; i <= kInstructors; ++i) {
    wf.recipze.setRaw(1, i == kRefuses ? "Y" : "n");
    wf.put(WorkingFile::ipze, i);
  }
  wf.closeAll();
}

// One search of a window: the instructor under analysis, the class, the chosen position, the
// candidates found and the rows of the table built from them with their marks.
struct Search {
  int instructor = 0, cls = 0, position = 0;
  std::vector<CandidatePair> candidates, rows;
  std::vector<int> marks;
  bool operator==(const Search&) const = default;
};

void PrintTo(const Search& s, std::ostream* out) {
  *out << "A" << s.instructor << " class " << s.cls << " at " << s.position << ":";
  for (const CandidatePair& c : s.candidates) *out << " " << c.ci << "@" << c.pz;
}

Search record(RepairEngine& e) {
  const RepairState& s = e.state();
  Search out{s.instructoranaliza, s.colectivcautare, s.pozitiealeasa, test::pairsOf(s.tabelschimb), {}, {}};
  if (s.tabelschimb.count > 0 && e.buildTable() == TableOutcome::Walk) {
    out.rows = test::pairsOf(s.randuri);
    for (int r = 1; r <= s.randuri.nrranduri; ++r)
      out.marks.push_back(s.randuri.rows[static_cast<std::size_t>(r)].mark);
  }
  return out;
}

// A program on the folder with the tables the loading chain reads for the window's menu.
std::unique_ptr<Program> windowProgram(const fs::path& folder, RepairMode mode) {
  return mode == RepairMode::Resolve ? test::loadRoute(folder, stareneprogramari, "frmnepromenu")
                                     : test::loadRoute(folder, stareferestre, "frmredfermenu");
}

// The searches `walk` makes with an engine of the window on the folder, started for the morning
// case that is typed and complies; every file is closed after.
std::vector<Search> searchesOf(const fs::path& folder, RepairMode mode,
                               const std::function<void(RepairEngine&, WorkingFiles&, std::vector<Search>&)>& walk) {
  std::vector<Search> out;
  const bool resolve = mode == RepairMode::Resolve;
  const std::unique_ptr<Program> program = windowProgram(folder, mode);
  {
    WorkingFiles wf(*program);
    RepairEngine e(mode, *program, wf);
    EXPECT_EQ(e.start(resolve ? 3 : 1), RepairEngine::Start::Ready) << e.problem();
    walk(e, wf, out);
  }
  program->files.closeAll();
  return out;
}

// Every search of the resolve window at a target on the extra row: each instructor with an hour
// of a morning class left and each free position of the class on the extra row.
std::vector<Search> resolveSearches(const fs::path& folder) {
  return searchesOf(folder, RepairMode::Resolve, [](RepairEngine& e, WorkingFiles& wf, std::vector<Search>& out) {
    RepairState& s = e.state();
    for (int i = 1; i <= e.geometry().instructors(); ++i)
      for (int k = 1; k <= e.geometry().shiftClasses(); ++k) {
        if (readHoursCell(wf, e.sizes(), Shift::Morning, i, k) < 1) continue;
        for (int p : e.freePositions(k)) {
          if (!onExtraRow(p)) continue;
          s.instructoranaliza = i;
          s.colectivcautare = k;
          s.pozitiealeasa = p;
          e.search();
          out.push_back(record(e));
        }
      }
  });
}

// Every search of the reduce window on the morning: each instructor's every hour taken out.
std::vector<Search> reduceSearches(const fs::path& folder) {
  return searchesOf(folder, RepairMode::Reduce, [](RepairEngine& e, WorkingFiles&, std::vector<Search>& out) {
    for (int i = 1; i <= e.geometry().instructors(); ++i)
      for (int p = 1; p <= e.geometry().positions(); ++p) {
        if (!test::takeOutHour(e, i, p)) continue;
        e.search();
        out.push_back(record(e));
        e.putBack();
      }
  });
}

// Who the searches bring onto the extra row: the partner when the chosen position lies there,
// the instructor under analysis when the candidate's position does.
std::vector<int> broughtToExtraRow(const std::vector<Search>& searches) {
  std::vector<int> out;
  for (const Search& s : searches)
    for (const CandidatePair& c : s.candidates) {
      if (onExtraRow(s.position)) out.push_back(c.ci);
      if (onExtraRow(c.pz)) out.push_back(s.instructor);
    }
  return out;
}

bool brings(const std::vector<int>& brought, int instructor) {
  return std::find(brought.begin(), brought.end(), instructor) != brought.end();
}

// The first search whose table has a row without a flag on the extra row, and that row; the
// search's instructor 0 when there is none.
std::pair<Search, int> firstCaseOnExtraRow(const std::vector<Search>& searches) {
  for (const Search& s : searches)
    for (std::size_t r = 0; r < s.rows.size(); ++r)
      if (s.marks[r] == 0 && (onExtraRow(s.position) || onExtraRow(s.rows[r].pz))) return {s, static_cast<int>(r) + 1};
  return {};
}

// A session of the window's dialogue, typed and complying (morning): the case's answers, then the
// key A, "N" to the undo question (the save) and "N" to go on.
std::string runSession(const fs::path& folder, RepairMode mode, const std::vector<std::string>& answers) {
  const std::unique_ptr<Program> program = windowProgram(folder, mode);
  ScriptedScreen screen;
  for (const std::string& a : answers) screen.answer(a);
  for (const char* a : {"A", "N", "N"}) screen.answer(a);
  RecordingDialogueView view(screen);
  {
    ExchangeDialogue dialogue(mode, *program, view);
    EXPECT_EQ(dialogue.run(mode == RepairMode::Resolve ? 3 : 1), DialogueEnd::Menu);
  }
  program->files.closeAll();
  EXPECT_EQ(screen.pendingAnswers(), 0u);
  std::string all;
  for (const ScreenEvent& e : screen.events)
    if (e.kind == ScreenEvent::Kind::Text) all += e.text + "\n";
  return all;
}

// The code in the morning timetable and an instructor's hours of a class left, as saved.
struct Saved {
  explicit Saved(const fs::path& folder) : program(std::make_unique<Program>()) {
    program->folder = folder;
    wf = std::make_unique<WorkingFiles>(*program);
    sizes = readSavedSizes(*wf);
  }
  ~Saved() { wf->closeAll(); }
  int code(int position, int cls) {
    tipcelule rec;
    const CellPlace c = sizes.grid(Shift::Morning).atPosition(position, cls);
    wf->get(WorkingFile::V, c.record, rec);
    return static_cast<int>(rec.number(c.field));
  }
  int hoursLeft(int instructor, int cls) {
    return static_cast<int>(readHoursCell(*wf, sizes, Shift::Morning, instructor, cls));
  }
  std::unique_ptr<Program> program;
  std::unique_ptr<WorkingFiles> wf;
  SavedSizes sizes;
};

// Places an hour on the extra row by a resolve session, as the planner would after phase I;
// returns the session's search and row.
std::pair<Search, int> placeOnExtraRow(const fs::path& folder) {
  const std::pair<Search, int> found = firstCaseOnExtraRow(resolveSearches(folder));
  const Search& s = found.first;
  EXPECT_NE(s.instructor, 0) << "no case on the extra row";
  if (s.instructor == 0) return found;
  const std::string printed = runSession(folder, RepairMode::Resolve,
                                         {std::to_string(s.instructor), std::to_string(s.cls),
                                          std::to_string(s.position), "N", std::to_string(found.second)});
  EXPECT_NE(printed.find("S A V E D"), std::string::npos) << printed;
  return found;
}

class ZoneTableSchool : public ::testing::Test {
 protected:
  ZoneTableSchool() { test::copyPhase1Folder(kSchool, 5, folder_.path()); }
  const fs::path& folder() const { return folder_.path(); }

 private:
  test::TempFolder folder_;
};

TEST_F(ZoneTableSchool, TheResolveWindowOffersTheExtraRowToAcceptedInstructorsOnly) {
  EXPECT_FALSE(fs::exists(folder() / "ipze.txt"));
  const std::vector<Search> searches = resolveSearches(folder());
  const std::vector<int> brought = broughtToExtraRow(searches);
  EXPECT_GT(brought.size(), 10u) << "the accepted partners are offered the extra row";
  EXPECT_FALSE(brings(brought, kRefuses));

  // ipze.txt saying the opposite changes nothing: the table answers for all of them.
  writeOppositeFlags(folder());
  EXPECT_EQ(resolveSearches(folder()), searches);

  // The refusal is what keeps him out: once the table accepts him he is offered too.
  answerInTable(folder(), kRefuses, "y");
  EXPECT_TRUE(brings(broughtToExtraRow(resolveSearches(folder())), kRefuses));
}

TEST_F(ZoneTableSchool, AResolveSessionPlacesAnHourOnTheExtraRow) {
  const auto [search, row] = placeOnExtraRow(folder());
  ASSERT_NE(search.instructor, 0);
  const CandidatePair partner = search.rows[static_cast<std::size_t>(row - 1)];
  EXPECT_NE(partner.ci, kRefuses);
  Saved saved(folder());
  EXPECT_EQ(saved.code(search.position, search.cls), partner.ci) << "the partner comes to the extra row";
  EXPECT_EQ(saved.code(partner.pz, search.cls), search.instructor) << "the hour placed where the partner stood";
  expectCheckerAccepts(folder());

  // The checker holds the extra row to the acceptance it is given: with the partner refused, it
  // names his cell.
  test::ResultRules refusing = zoneRules();
  refusing.extendedZone[static_cast<std::size_t>(partner.ci)] = false;
  const SchoolData& before = test::sampleSchool(kSchool);
  const test::SavedResult result = test::readSavedResult(before, folder());
  const std::string cell =
      "day " + std::to_string((search.position - 1) / 7 + 1) + " row 7 class " + std::to_string(search.cls);
  EXPECT_EQ(test::checkResult(before, *result.after, *result.run, refusing),
            std::vector<std::string>{"extra row taught by an instructor the zone refuses: " + cell});
}

TEST_F(ZoneTableSchool, TheReduceWindowHoldsToTheSameAcceptance) {
  ASSERT_NE(placeOnExtraRow(folder()).first.instructor, 0);
  const std::vector<Search> searches = reduceSearches(folder());
  const std::vector<int> brought = broughtToExtraRow(searches);
  EXPECT_FALSE(brought.empty()) << "the hour on the extra row can move";
  EXPECT_FALSE(brings(brought, kRefuses));

  // A reduce session saves a case on the extra row; the checker accepts the timetable.
  test::TempFolder copy;
  fs::copy(folder(), copy.path(), fs::copy_options::recursive);
  const auto [search, row] = firstCaseOnExtraRow(searches);
  ASSERT_NE(search.instructor, 0);
  const std::string printed =
      runSession(copy.path(), RepairMode::Reduce,
                 {std::to_string(search.instructor), "N", std::to_string(search.position), "N", std::to_string(row)});
  EXPECT_NE(printed.find("S A V E D"), std::string::npos) << printed;
  const CandidatePair partner = search.rows[static_cast<std::size_t>(row - 1)];
  Saved saved(copy.path());
  EXPECT_EQ(saved.code(search.position, search.cls), partner.ci);
  EXPECT_EQ(saved.code(partner.pz, search.cls), search.instructor);
  expectCheckerAccepts(copy.path());

  writeOppositeFlags(folder());
  EXPECT_EQ(reduceSearches(folder()), searches);
  answerInTable(folder(), kRefuses, "y");
  EXPECT_TRUE(brings(broughtToExtraRow(reduceSearches(folder())), kRefuses));
}

}  // namespace
}  // namespace kv
