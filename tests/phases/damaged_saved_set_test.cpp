// A damaged saved timetable (a working file cut short, emptied, or holding a number beyond its
// range) is refused by every step that reads it, phases II, III and IV, the display and the
// direct changes, with the file named and what is wrong with it, and nothing is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "display/direct_changes.h"
#include "display/timetable_display.h"
#include "phases/phase1/search_state.h"
#include "phases/phase2/phase2.h"
#include "phases/phase3/phase3.h"
#include "phases/phase4/phase4.h"
#include "platform/file_journal.h"
#include "platform/printer.h"
#include "platform/scripted_screen.h"
#include "records/saved_set_check.h"
#include "records/working_files.h"
#include "repair/repair_engine.h"
#include "support/file_digests.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Puts `text` into the field of record r (from 1) at the offset, of the width.
void setField(const fs::path& file, int recordLength, long r, int offset, int width, const std::string& text) {
  std::string bytes = test::bytesOfFile(file);
  std::string field = text;
  field.resize(static_cast<std::size_t>(width), ' ');
  bytes.replace(static_cast<std::size_t>((r - 1) * recordLength + offset), static_cast<std::size_t>(width), field);
  writeBytes(file, bytes);
}
void setCell(const fs::path& file, long r, int cell, const std::string& text) {
  setField(file, tipcelule::length, r, tipcelule::offset(cell), tipcelule::width(cell), text);
}

struct Damage {
  const char* name;
  const char* file;
  std::function<void(const fs::path& folder)> make;
  std::string problem;  // the start of what the check says
};

std::function<void(const fs::path&)> cutTo(const char* file, std::uintmax_t bytes) {
  return [file, bytes](const fs::path& f) { fs::resize_file(f / file, bytes); };
}
std::function<void(const fs::path&)> emptied(const char* file) {
  return [file](const fs::path& f) { fs::resize_file(f / file, 0); };
}

class DamagedSavedSet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    saved_ = new test::TempFolder;
    test::makeSavedTimetable("small", saved_->path(), "5", "");
  }
  static void TearDownTestSuite() {
    delete saved_;
    saved_ = nullptr;
  }
  static std::unique_ptr<Program> loaded(std::int16_t stare) {
    auto p = std::make_unique<Program>();
    p->folder = saved_->path();
    test::loadTablesForRoute(*p, stare);
    return p;
  }
  static inline test::TempFolder* saved_ = nullptr;
};

TEST_F(DamagedSavedSet, IsRefusedByEveryReaderWithTheFileNamedAndNothingWritten) {
  const Damage damages[] = {
      // The readers read the free days of the 27 instructors, records 51 to 77: the 200 records the
      // save wrote for the conditions table may be cut down to those.
      {"DI.txt cut short", "DI.txt", cutTo("DI.txt", 3000),
       "DI.txt holds 3000 bytes, but the sizes in DI.txt and "
       "B.txt call for 4004: the file is cut short"},
      {"DI.txt emptied", "DI.txt", emptied("DI.txt"), "DI.txt is empty while B.txt holds 2400 bytes"},
      {"DI.txt days", "DI.txt",
       [](const fs::path& f) { setField(f / "DI.txt", tipdi::length, 1, tipdi::offset(3), 4, "9"); },
       "DI.txt record 1 field 3 (days) holds 9, outside 0..6"},
      {"DI.txt free day", "DI.txt",
       [](const fs::path& f) { setField(f / "DI.txt", tipdi::length, 53, tipdi::offset(8), 4, "9"); },
       "DI.txt record 53 field 8 (free day) holds 9, outside 0..6"},
      {"B.txt cut short", "B.txt", cutTo("B.txt", 100),
       "B.txt holds 100 bytes, but the sizes in DI.txt and B.txt "
       "call for 324: the file is cut short"},
      {"B.txt emptied", "B.txt", emptied("B.txt"),
       "B.txt is empty, but the sizes in DI.txt and B.txt call for 60 "
       "bytes"},
      {"B.txt extension flag", "B.txt",
       [](const fs::path& f) { setField(f / "B.txt", tipb::length, 2, tipb::offset(2), 6, "7"); },
       "B.txt record 2 field 2 (morning extension) holds 7, outside 0..1"},
      {"N.txt cut short", "N.txt", cutTo("N.txt", 4800), "N.txt holds 4800 bytes"},
      {"N.txt emptied", "N.txt", emptied("N.txt"), "N.txt is empty"},
      {"L.txt cut short", "L.txt", cutTo("L.txt", 2400), "L.txt holds 2400 bytes"},
      {"L.txt emptied", "L.txt", emptied("L.txt"), "L.txt is empty"},
      {"L.txt code", "L.txt", [](const fs::path& f) { setCell(f / "L.txt", 7, 3, "999"); },
       "L.txt record 7 cell 3 holds 999, outside 0..500"},
      {"V.txt cut short", "V.txt", cutTo("V.txt", 1200), "V.txt holds 1200 bytes"},
      {"V.txt emptied", "V.txt", emptied("V.txt"), "V.txt is empty"},
      {"V.txt code", "V.txt", [](const fs::path& f) { setCell(f / "V.txt", 2, 8, "-4"); },
       "V.txt record 2 cell 8 holds -4, outside 0..500"},
      {"W.txt cut short", "W.txt", cutTo("W.txt", 1200), "W.txt holds 1200 bytes"},
      {"W.txt emptied", "W.txt", emptied("W.txt"), "W.txt is empty"},
      {"W.txt code", "W.txt", [](const fs::path& f) { setCell(f / "W.txt", 30, 4, "501"); },
       "W.txt record 30 cell 4 holds 501, outside 0..500"},
      {"X.txt cut short", "X.txt", cutTo("X.txt", 1080), "X.txt holds 1080 bytes"},
      {"X.txt emptied", "X.txt", emptied("X.txt"), "X.txt is empty"},
      {"X.txt count", "X.txt", [](const fs::path& f) { setCell(f / "X.txt", 3, 1, "-1"); },
       "X.txt record 3 cell 1 holds -1, outside 0..9999"},
      {"Y.txt cut short", "Y.txt", cutTo("Y.txt", 1080), "Y.txt holds 1080 bytes"},
      {"Y.txt emptied", "Y.txt", emptied("Y.txt"), "Y.txt is empty"},
      {"Y.txt count", "Y.txt", [](const fs::path& f) { setCell(f / "Y.txt", 27, 4, "-2"); },
       "Y.txt record 27 cell 4 holds -2, outside 0..9999"},
  };
  const std::unique_ptr<Program> phase2 = loaded(starefaza2), phase3 = loaded(starefaza3), phase4 = loaded(starefaza4),
                                 display = loaded(stareafisare);
  ASSERT_EQ(checkSavedSet(saved_->path()).state, SavedSetCheck::State::Sound) << checkSavedSet(saved_->path()).problem;

  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    test::TempFolder folder;
    fs::copy(saved_->path(), folder.path(), fs::copy_options::recursive);
    d.make(folder.path());
    const SavedSetCheck check = checkSavedSet(folder.path());
    ASSERT_TRUE(check.damaged());
    EXPECT_EQ(check.problem.rfind(d.problem, 0), 0u) << check.problem;
    EXPECT_EQ(check.problem.rfind(d.file, 0), 0u) << "the problem names the file first: " << check.problem;
    const std::string refusal = "The saved timetable cannot be used: " + check.problem + ".";
    const auto before = test::sha256OfFiles(folder.path());

    // Each reader on the damaged folder: told why, and the folder as it was.
    auto reader = [&](const char* who, const std::function<void()>& read) {
      SCOPED_TRACE(who);
      read();
      EXPECT_EQ(test::sha256OfFiles(folder.path()), before) << "nothing written, no journal left";
    };
    reader("phase II", [&] {
      phase2->folder = folder.path();
      phase2->results.modfaza2 = 3;
      ScriptedScreen screen;
      try {
        runPhase2(*phase2, screen);
        ADD_FAILURE() << "phase II ran";
      } catch (const WorkingFileError& e) {
        EXPECT_EQ(std::string(e.what()), refusal);
      }
      phase2->files.closeAll();
    });
    reader("phase III", [&] {
      phase3->folder = folder.path();
      phase3->results.modferestre = 3;
      ScriptedScreen screen;
      EXPECT_TRUE(runPhase3(*phase3, screen).failed);
      EXPECT_TRUE(screen.printed("   Phase III stopped: " + refusal)) << screen.text();
      phase3->files.closeAll();
    });
    reader("phase IV", [&] {
      phase4->folder = folder.path();
      auto run = std::make_unique<Phase4Run>();
      auto search = std::make_unique<SearchState>();
      ScriptedScreen screen;
      try {
        buildContinuation(*phase4, *run, *search, screen);
        ADD_FAILURE() << "phase IV reloaded the timetable";
      } catch (const WorkingFileError& e) {
        EXPECT_EQ(std::string(e.what()), refusal);
      }
      phase4->files.closeAll();
    });
    reader("display", [&] {
      display->folder = folder.path();
      ScriptedScreen screen;
      RecordingPrinter printer;
      screen.answers({""});
      TimetableDisplay(*display, screen, printer).run(5);
      EXPECT_TRUE(screen.printed("   The saved timetable cannot be shown:")) << screen.text();
      EXPECT_TRUE(screen.printed("   " + check.problem)) << screen.text();
      display->files.closeAll();
    });
    for (RepairMode mode : {RepairMode::Resolve, RepairMode::Reduce})
      reader(mode == RepairMode::Resolve ? "resolve window" : "reduce window", [&] {
        display->folder = folder.path();
        WorkingFiles wf(*display);
        RepairEngine engine(mode, *display, wf);
        EXPECT_EQ(engine.start(1), RepairEngine::Start::Refused);
        EXPECT_EQ(engine.problem(), check.problem);
      });
    reader("direct changes", [&] {
      display->folder = folder.path();
      ScriptedScreen screen;
      screen.answers({""});
      DirectChanges(*display, screen).run();
      EXPECT_TRUE(screen.printed("The saved timetable cannot be changed:")) << screen.text();
      EXPECT_TRUE(screen.printed(check.problem)) << screen.text();
      display->files.closeAll();
    });
  }
}

// A step that a killed process left unfinished is undone before a reader looks at the set.
TEST_F(DamagedSavedSet, AJournalLeftBehindIsPlayedBackBeforeTheCheck) {
  test::TempFolder folder;
  fs::copy(saved_->path(), folder.path(), fs::copy_options::recursive);
  const auto before = test::sha256OfFiles(folder.path());
  {
    FileJournal journal(folder.path(), {{"L.txt", test::bytesOfFile(folder.path() / "L.txt")}});
    fs::resize_file(folder.path() / "L.txt", 100);
  }
  ASSERT_TRUE(checkSavedSet(folder.path()).damaged());
  EXPECT_EQ(checkSavedSetBeforeReading(folder.path()).state, SavedSetCheck::State::Sound);
  EXPECT_EQ(test::sha256OfFiles(folder.path()), before);
}

}  // namespace
}  // namespace kv
