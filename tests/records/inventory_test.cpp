#include "records/inventory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/csv_import.h"
#include "platform/file_journal.h"
#include "platform/scripted_screen.h"
#include "records/saved_set_check.h"
#include "records/working_files_step.h"
#include "records_fixture.h"
#include "support/file_digests.h"
#include "support/identities.h"
#include "support/open_files.h"
#include "support/step_elsewhere.h"
#include "support/unprivileged.h"
#include "support/watched_screen.h"

namespace kv {
namespace {

class InventoryTest : public test::RecordsTest {
 protected:
  // The texts printed at the cells of the table, by row and column.
  std::string shownAt(const ScriptedScreen& s, int a, int b) const {
    for (const ScreenEvent& e : s.texts())
      if (e.x == 1060.0 * b + 500 && e.y == 500.0 * a + 1200) return e.text;
    return "<nothing>";
  }
  static std::string field(const std::string& text) {
    std::string f = text;
    f.resize(6, ' ');
    return f;
  }
  // Runs the inventory on the screen: what it refused with, nothing when it ran; the working files
  // closed after.
  std::string inventoryRefusal(ScriptedScreen& screen, bool* emptied = nullptr) {
    WorkingFiles wf(program);
    VariantTable t = makeVariantTable();
    std::string refusal;
    try {
      const bool e = runInventory(wf, screen, t);
      if (emptied) *emptied = e;
    } catch (const RecordsError& e) {
      refusal = e.what();
    }
    program.files.closeAll();
    return refusal;
  }
  VariantOutcome variantFive() const {
    VariantOutcome o;
    o.varianta = "5";
    o.neprogramaridi = 12;
    o.neprogramarida = 3;
    o.individualHours = 7;
    o.gaps = 10;
    o.orezifaza1 = "6";
    o.maxorezi = 7;
    o.date = "05/03/2024";
    return o;
  }
};

TEST_F(InventoryTest, AnEmptyInventoryShowsZerosAndEmptyingWritesElevenRecords) {
  WorkingFiles wf(program);
  VariantTable t = makeVariantTable();
  ScriptedScreen screen;
  screen.answer("d");
  EXPECT_TRUE(runInventory(wf, screen, t));

  for (int a = 1; a <= 11; ++a)
    for (int b = 1; b <= 10; ++b) EXPECT_EQ(shownAt(screen, a, b), "0") << a << " " << b;
  // The row numbers stand left of the first column (x 1560) and end where it starts, so that
  // they do not run over its values.
  const auto texts = screen.texts();
  std::vector<std::string> rowNumbers;
  for (const ScreenEvent& e : texts)
    if (e.x < 1560) {
      rowNumbers.push_back(e.text + "@" + std::to_string(static_cast<int>(e.y)));
      EXPECT_DOUBLE_EQ(e.x + screen.textWidth(e.text), 1560) << e.text;
    }
  ASSERT_EQ(rowNumbers.size(), 11u);
  EXPECT_EQ(rowNumbers[0], " 1 @1700");
  EXPECT_EQ(rowNumbers[10], " 11 @6700");

  ASSERT_EQ(screen.asked.size(), 1u);
  EXPECT_EQ(screen.asked[0].prompt, " empty inventory of variants? (d/n)");
  EXPECT_EQ(screen.asked[0].title, "");
  EXPECT_EQ(screen.asked[0].defaultAnswer, "N");
  EXPECT_EQ(screen.asked[0].x, 8300);
  EXPECT_EQ(screen.asked[0].y, 8300);

  std::string zeros;
  for (int k = 0; k < 10; ++k) zeros += "0     ";
  std::string expected;
  for (int a = 0; a < 11; ++a) expected += zeros;
  EXPECT_EQ(fileBytes(WorkingFile::c), expected);
  EXPECT_EQ(fileBytes(WorkingFile::c).size(), 660u);
}

TEST_F(InventoryTest, RecordingAVariantStoresItsNineResultsAndItsNumber) {
  std::string other(60, ' ');
  other.replace(6, 2, "44");
  std::string file;
  for (int a = 1; a <= 11; ++a) file += other;
  writeFile(WorkingFile::c, file);

  WorkingFiles wf(program);
  VariantTable t = makeVariantTable();
  std::string undone = "not set";
  EXPECT_EQ(recordVariant(wf, t, variantFive(), undone), 5);
  EXPECT_EQ(undone, "") << "no step was left to undo";

  const char* fields[] = {"5", "12", "3", "15", "7", "22", "10", "32", "6", "7"};
  std::string record5;
  for (const char* f : fields) record5 += field(f);
  EXPECT_EQ(record(WorkingFile::c, 5), record5);
  for (int a : {1, 4, 6, 11}) EXPECT_EQ(record(WorkingFile::c, a), other) << a;
  EXPECT_EQ(recordsOf(WorkingFile::c), 11);

  // The table holds the row with its date, and fields 2 to 10 of every record read back.
  for (int b = 1; b <= 10; ++b) EXPECT_EQ(t(5, b), fields[b - 1]) << b;
  EXPECT_EQ(t(5, 11), "05/03/2024");
  EXPECT_EQ(t(4, 2), "44");
  EXPECT_EQ(t(4, 3), "0");
  EXPECT_EQ(t(4, 11), "");
}

TEST_F(InventoryTest, CountsNotMadeAreStoredEmptyAndTheTotalsStillAddUp) {
  WorkingFiles wf(program);
  VariantTable t = makeVariantTable();
  VariantOutcome o = variantFive();
  o.individualHours.reset();
  o.gaps.reset();
  o.orezifaza1 = "6 hours";
  std::string undone;
  recordVariant(wf, t, o, undone);
  EXPECT_EQ(record(WorkingFile::c, 5).substr(24, 30), field("") + field("15") + field("") + field("15") + field("6"));
}

TEST_F(InventoryTest, AVariantWithoutARowIsRefused) {
  WorkingFiles wf(program);
  VariantTable t = makeVariantTable();
  for (const char* v : {"0", "13", "", "x"}) {
    VariantOutcome o = variantFive();
    o.varianta = v;
    std::string undone;
    EXPECT_THROW(recordVariant(wf, t, o, undone), RecordsError) << v;
  }
  EXPECT_EQ(fileBytes(WorkingFile::c), "");
}

TEST_F(InventoryTest, OnlyDOrDEmptiesTheInventory) {
  for (const char* answer : {"N", "n", "", "yes", "dd", ScriptedScreen::kDefault.c_str()}) {
    WorkingFiles wf(program);
    VariantTable t = makeVariantTable();
    std::string undone;
    recordVariant(wf, t, variantFive(), undone);
    const std::string before = fileBytes(WorkingFile::c);
    ScriptedScreen screen;
    screen.answer(answer);
    EXPECT_FALSE(runInventory(wf, screen, t)) << answer;
    EXPECT_EQ(fileBytes(WorkingFile::c), before) << answer;
    EXPECT_EQ(shownAt(screen, 5, 1), "5");
    EXPECT_EQ(shownAt(screen, 5, 8), "32");
  }
}

TEST_F(InventoryTest, FieldsShowTheirNumericValue) {
  struct Case {
    std::string stored;
    const char* shown;
  } cases[] = {{"0012  ", "12"},  {"      ", "0"},  {"abc   ", "0"},
               {"2.5   ", "2.5"}, {"-3    ", "-3"}, {"123456", "123456"}};
  std::string rec;
  for (const Case& c : cases) rec += c.stored;
  rec.resize(60, ' ');
  writeFile(WorkingFile::c, rec);
  WorkingFiles wf(program);
  VariantTable t = makeVariantTable();
  readInventory(wf, t, 1);
  for (int b = 1; b <= 6; ++b) EXPECT_EQ(t(1, b), cases[b - 1].shown) << b;
  EXPECT_EQ(t(2, 1), "0");  // a record beyond the end
}

// The inventory is read whole beside another process's step: as that step leaves it when it ends
// within the wait, else refused in the inventory's words (nothing of a step's "nothing was
// written"), the step's rows unread.
TEST_F(InventoryTest, IsReadWholeBesideAnotherProcessesStepOrSaysItRuns) {
  for (const bool endsWithinTheWait : {true, false}) {
    SCOPED_TRACE(endsWithinTheWait ? "the step ends within the wait" : "it does not");
    writeFile(WorkingFile::c, "");
    const std::string row = std::string("4     12    ") + std::string(48, ' ');
    WorkingFiles wf(program);
    VariantTable t = makeVariantTable();
    ScriptedScreen screen;
    screen.answer("n");
    std::string refusal;
    {
      test::StepElsewhere other(
          folder(), endsWithinTheWait ? std::chrono::milliseconds(300) : kReadingWait + std::chrono::seconds(1),
          [&] { writeFile(WorkingFile::c, row); });
      try {
        runInventory(wf, screen, t);
      } catch (const RecordsError& e) {
        refusal = e.what();
      }
    }
    if (endsWithinTheWait) {
      EXPECT_EQ(refusal, "");
      EXPECT_EQ(shownAt(screen, 1, 1), "4");
      EXPECT_EQ(shownAt(screen, 1, 2), "12");
    } else {
      EXPECT_EQ(refusal, "The inventory of variants cannot be read: another step is running on the data folder " +
                             folder().string() +
                             " (in another kvartelo window or program), so the timetable cannot be read now. Try "
                             "again once it has ended.");
      EXPECT_TRUE(screen.asked.empty());
    }
    program.files.closeAll();
  }
}

// A step killed while it wrote c.txt left its journal, which cannot be played back: the inventory
// is refused, saying why, and never shows the rows the killed step left half written.
TEST_F(InventoryTest, IsRefusedWhileAJournalLeftBehindCannotBePlayedBack) {
  namespace fs = std::filesystem;
  const fs::path journal = folder() / kJournalName;
  struct Case {
    const char* name;
    std::function<void()> block;  // what keeps the journal from being played back
    std::string why;              // said of it
  };
  const Case cases[] = {
      {"a link stands at the journal's name",
       [&] {
         fs::rename(journal, folder() / "elsewhere");
         fs::create_symlink(folder() / "elsewhere", journal);
       },
       "the journal " + journal.string() + " cannot be opened: it is not a regular file"},
      {"a folder stands at c.txt's put-back name", [&] { fs::create_directory(putBackPath(pathOf(WorkingFile::c))); },
       "cannot be undone"},
  };
  const std::string earlier = std::string("4     12    ") + std::string(48, ' ');
  const std::string halfWritten = std::string("9     99    ") + std::string(48, ' ');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(WorkingFile::c, earlier);
    { FileJournal killed(folder(), {{"c.txt", earlier}}); }
    writeFile(WorkingFile::c, halfWritten);
    c.block();
    ScriptedScreen screen;
    screen.answer("d");
    const std::string refusal = inventoryRefusal(screen);
    EXPECT_EQ(
        refusal.rfind("The inventory of variants cannot be read: the last step on the working files did not end", 0),
        0u)
        << refusal;
    EXPECT_NE(refusal.find(c.why), std::string::npos) << refusal;
    EXPECT_TRUE(screen.texts().empty()) << "the rows the killed step left were shown";
    EXPECT_TRUE(screen.asked.empty());
    EXPECT_EQ(fileBytes(WorkingFile::c), halfWritten);
    for (const fs::path& left : {journal, folder() / "elsewhere", putBackPath(pathOf(WorkingFile::c))})
      fs::remove_all(left);
  }
}

// A data folder that cannot be opened is no other step at work, nor a step left unfinished: the
// inventory, and every reading of the saved timetable, say what is wrong with the folder, and
// never to wait for a step or that a journal stays.
TEST_F(InventoryTest, AFolderThatCannotBeOpenedIsToldAsSuchNotAsAnotherStep) {
  const std::string cannot = "the data folder " + folder().string() + " cannot be opened: " + std::strerror(EACCES);
  struct Mode {
    const char* name;
    mode_t mode;
  };
  const Mode modes[] = {
      {"entered, so that a journal's name can be looked at, but not read", 0300},
      {"neither entered nor read", 0},
  };
  test::runUnprivileged(folder(), [&] {
    for (const Mode& m : modes) {
      SCOPED_TRACE(m.name);
      ASSERT_EQ(::chmod(folder().c_str(), m.mode), 0);
      ScriptedScreen screen;
      const std::string refusal = inventoryRefusal(screen);
      const SavedSetCheck check = checkSavedSetBeforeReading(folder());
      ::chmod(folder().c_str(), 0755);
      EXPECT_EQ(refusal, "The inventory of variants cannot be read: " + cannot);
      EXPECT_TRUE(screen.asked.empty());
      EXPECT_TRUE(check.damaged());
      EXPECT_FALSE(check.busy);
      EXPECT_EQ(check.problem, cannot);
    }
  });
}

// The planner answers over the rows the window showed: the emptying writes into c.txt as it was
// read, at its name, or nowhere. Between the question and the answer, an import of another school
// moves the file into backup/ (nothing of the window may land there), a variant that phase III
// files in another process changes it (it is not erased unseen), and a file put at the name is not
// the one shown unless it holds the very rows shown (a sync tool's copy); a file this process gives
// a name of its own is. No opening of the file is kept while the planner answers; a refusal names
// the inventory.
TEST_F(InventoryTest, TheEmptyingWritesIntoTheFileShownAtItsNameOrNowhere) {
  namespace fs = std::filesystem;
  const fs::path c = pathOf(WorkingFile::c);
  const auto importAnotherSchool = [&] {
    ImportOptions quick;
    quick.syncToDisk = false;
    const LoadResult r = importCsvSchool(test::sampleCsvFolder("small"), folder(), quick);
    EXPECT_TRUE(r.ok) << r.text();
  };
  // Phase III of a unification in another process files variant 5.
  const auto fileVariantElsewhere = [&] {
    test::StepElsewhere other(folder(), std::chrono::milliseconds(0), [&] {
      Program p;
      p.folder = folder();
      WorkingFiles wf(p);
      VariantTable t = makeVariantTable();
      std::string undone;
      recordVariant(wf, t, variantFive(), undone);
    });
  };
  const std::string shown = std::string("1     4     ") + std::string(48, ' ');
  std::string zeros;
  for (int k = 0; k < 110; ++k) zeros += "0     ";
  const std::string by = "another step (an import of a school, say, in another kvartelo window or program)";
  const std::string movedAway =
      "c.txt is no longer in the data folder " + folder().string() + ": " + by + " moved it away since it was read";
  const std::string replaced = "c.txt in the data folder " + folder().string() +
                               " is no longer the file that was read: " + by + " put another one in its place";
  const std::string changed = "c.txt in the data folder " + folder().string() +
                              " was changed by another step (in another kvartelo window or program) since it was read";
  struct Case {
    const char* meanwhile;
    std::function<void()> act;
    bool emptied;
    std::string refusal;  // why it was not emptied
    // Where nothing tells the file shown apart (no handle, and it could not be held open), the
    // refusal, its bytes compared.
    std::optional<std::string> whereNothingTells = std::nullopt;
  } cases[] = {
      {"nothing", [] {}, true, ""},
      {"a snapshot gives the file a second name, so this process gives it one of its own",
       [&] {
         fs::create_directory(folder() / "snapshot");
         fs::create_hard_link(c, folder() / "snapshot" / "c.txt");
       },
       true, ""},
      {"phase III of another process files a variant", fileVariantElsewhere, false, changed, replaced},
      {"an import of another school", importAnotherSchool, false, movedAway},
      {"an import, then phase III of the new school files a variant",
       [&] {
         importAnotherSchool();
         fileVariantElsewhere();
       },
       false, replaced},
      {"another program puts a copy of the same bytes in its place",
       [&] {
         std::ofstream(folder() / ".made", std::ios::binary) << shown;
         fs::rename(folder() / ".made", c);
       },
       true, ""},
      {"another program puts other rows in its place",
       [&] {
         std::ofstream(folder() / ".made", std::ios::binary) << std::string("1     5     ") << std::string(48, ' ');
         fs::rename(folder() / ".made", c);
       },
       false, replaced},
  };
  // Where files have no handle, the window holds the file it read open (an opening that reads and
  // writes nothing), and tells it apart all the same.
  const std::pair<IdentityStandIn, const char*> fileSystems[] = {
      {IdentityStandIn::None, ""},
      {IdentityStandIn::WithoutHandles, ", identities unsure"},
      {IdentityStandIn::WithoutHandlesOrHolds, ", identities unsure and no file held"},
  };
  for (const auto& [standIn, named] : fileSystems)
    for (Case k : cases) {
      SCOPED_TRACE(std::string(k.meanwhile) + named);
      const test::IdentitiesAs fileSystem(standIn);
      if (standIn == IdentityStandIn::WithoutHandlesOrHolds && k.whereNothingTells) k.refusal = *k.whereNothingTells;
      for (const fs::directory_entry& e : fs::directory_iterator(folder())) fs::remove_all(e.path());
      writeFile(WorkingFile::c, shown);
      std::map<std::string, std::string> before;  // the digests of the folder's files after what happened
      test::WatchedScreen screen;
      screen.answer("d");
      screen.onAsk = [&](const std::string&) {
        EXPECT_EQ(test::filesHeldOpenIn(folder()), std::vector<std::string>{}) << "while the planner answers";
        k.act();
        before = test::sha256OfFiles(folder());
      };
      bool emptied = false;
      const std::string refusal = inventoryRefusal(screen, &emptied);
      EXPECT_EQ(shownAt(screen, 1, 2), "4");
      EXPECT_EQ(emptied, k.emptied);
      std::map<std::string, std::string> now = test::sha256OfFiles(folder());
      if (k.emptied) {
        EXPECT_EQ(fileBytes(WorkingFile::c), zeros);
        before.erase("c.txt");
        now.erase("c.txt");
        EXPECT_EQ(refusal, "");
      } else {
        EXPECT_EQ(refusal, "The inventory of variants was not emptied: " + k.refusal +
                               "; nothing was written. Open the inventory again to see it as it is now.");
      }
      EXPECT_EQ(now, before) << "nothing else changed (backup/ and the snapshot); a refusal wrote nothing at all";
    }
}

TEST(InventoryProcedures, FieldNumbersOutside1To10ChangeNothing) {
  VariantTable t = makeVariantTable();
  tipc recc;
  recc.setText(1, "9");
  for (int b : {0, 11, -1}) {
    citire(recc, t, 3, b);
    scrierec(recc, 3, b);
    scrierec(recc, t, 3, b);
  }
  EXPECT_EQ(t, makeVariantTable());
  EXPECT_EQ(recc.raw(1), "9     ");
  t(3, 4) = "1234567";
  scrierec(recc, t, 3, 4);
  EXPECT_EQ(recc.raw(4), "123456");  // cut to 6
  scrierec(recc, 12, 4);
  EXPECT_EQ(recc.raw(4), "0     ");
  EXPECT_THROW(citire(recc, t, 13, 1), BoundsError);
}

}  // namespace
}  // namespace kv
