// The data folder's journal beyond the plain files of a step on the working files: names below
// the folder and folders a step made (the import's backup), the step it names, journals of the
// version before, the names it refuses to act on, and a step undone in its own process.

#include "platform/file_journal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/file_digests.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// A journal as the version before wrote it, with no step in it.
std::string versionOne(const std::string& name, const std::string& bytes) {
  std::string out = "kvartelo journal 1\n";
  auto number = [&](std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  number(1);
  number(name.size());
  out += name + '\1';
  number(bytes.size());
  out += bytes;
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : out) h = (h ^ c) * 1099511628211ull;
  number(h);
  return out;
}

class FileJournalTest : public test::TempFolderTest {
 protected:
  // The data folder, beside which the temporary folder has room for what lies outside it.
  fs::path data() const { return folder() / "data"; }
  void SetUp() override { fs::create_directory(data()); }
  // Writes the journal of the entries and leaves it, as a step that was killed does.
  void leave(const std::vector<JournalEntry>& entries, JournalStep step = JournalStep::Import) const {
    FileJournal journal(data(), entries, step);
  }
};

// What each step's journal says once played back, a journal of the version before among them.
TEST_F(FileJournalTest, APlaybackSaysWhichStepItUndid) {
  const std::string workingFiles =
      "The last step on the working files did not end (the program was stopped while it wrote them, or they could "
      "not be put back at its end). It was undone: the working files are as they were before it (L.txt put back).";
  struct Case {
    const char* name;
    std::optional<JournalStep> written;  // none: a journal of the version before
    JournalStep step;
    std::string told;
  } cases[] = {
      {"working files", JournalStep::WorkingFiles, JournalStep::WorkingFiles, workingFiles},
      {"version 1", std::nullopt, JournalStep::WorkingFiles, workingFiles},
      {"import", JournalStep::Import, JournalStep::Import,
       "The last import of a school did not end (the program was stopped while it put the new school in place, or "
       "the earlier school could not be put back at its end). It was undone: the earlier school stands as before it, "
       "its tables and its saved timetable as they were."},
      {"options run", JournalStep::OptionsRun, JournalStep::OptionsRun,
       "The last run of the options steps did not end (the program was stopped while it stored the options tables, "
       "or they could not be put back at its end). It was undone: the options tables are as they were before the "
       "run."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(data() / "L.txt", "before");
    if (c.written)
      leave({{"L.txt", "before"}}, *c.written);
    else
      write(data() / kJournalName, versionOne("L.txt", "before"));
    write(data() / "L.txt", "after");
    const Playback p = playBackJournal(data());
    EXPECT_TRUE(p.done) << p.told();
    EXPECT_EQ(p.step, c.step);
    EXPECT_EQ(p.told(), c.told);
    EXPECT_EQ(test::bytesOfFile(data() / "L.txt"), "before");
    EXPECT_FALSE(fs::exists(data() / kJournalName));
  }
}

// A journal that is not whole is told in the words of the step its head names.
TEST_F(FileJournalTest, ADamagedJournalIsToldInTheWordsOfItsStep) {
  leave({{"date.db", "earlier"}}, JournalStep::Import);
  const fs::path journal = data() / kJournalName;
  std::string bytes = test::bytesOfFile(journal);
  bytes.pop_back();
  write(journal, bytes);
  const std::string told = playBackJournal(data()).told();
  EXPECT_EQ(told.rfind("The last import of a school did not end, and its journal " + journal.string() +
                           " is damaged and cannot be played back; it was moved to " + journal.string() +
                           ".damaged. The tables and the working files may hold that import half done: import the "
                           "school again",
                       0),
            0u)
      << told;
}

// An undone step takes away the folders it made (the backup of the import) with what it put in
// them; a folder that holds something else besides stays, with that.
TEST_F(FileJournalTest, AnUndoneStepTakesAwayTheFoldersItMade) {
  for (const bool plannersFile : {false, true}) {
    SCOPED_TRACE(plannersFile ? "a file of the planner's in backup/" : "nothing else");
    fs::remove_all(data() / "backup");
    write(data() / "B.txt", "earlier");
    leave({{"B.txt", "earlier"},
           {"backup", std::nullopt, true},
           {"backup/stamp", std::nullopt, true},
           {"backup/stamp/B.txt", std::nullopt}});
    fs::create_directories(data() / "backup" / "stamp");
    fs::rename(data() / "B.txt", data() / "backup" / "stamp" / "B.txt");
    if (plannersFile) write(data() / "backup" / "notes.txt", "kept");

    const Playback p = playBackJournal(data());
    EXPECT_TRUE(p.done) << p.told();
    EXPECT_EQ(test::bytesOfFile(data() / "B.txt"), "earlier");
    EXPECT_FALSE(fs::exists(data() / "backup" / "stamp"));
    EXPECT_EQ(fs::exists(data() / "backup"), plannersFile);
    if (plannersFile) {
      EXPECT_EQ(test::bytesOfFile(data() / "backup" / "notes.txt"), "kept");
    }
  }
}

// A name below a folder of the data folder that has become a link reaches nothing outside: a
// file held as missing is not removed there, one held with its bytes is not written there.
TEST_F(FileJournalTest, ANameBelowALinkReachesNothingOutsideTheFolder) {
  const fs::path outside = folder() / "outside";
  for (const bool withBytes : {false, true}) {
    SCOPED_TRACE(withBytes ? "held with its bytes" : "held as missing");
    fs::remove_all(outside);
    fs::remove(data() / "backup");
    fs::create_directories(outside / "stamp");
    write(outside / "stamp" / "B.txt", "outside");
    leave({{"backup/stamp/B.txt", withBytes ? std::optional<std::string>("journal") : std::nullopt}});
    fs::create_directory_symlink(outside, data() / "backup");

    const Playback p = playBackJournal(data());
    EXPECT_EQ(test::bytesOfFile(outside / "stamp" / "B.txt"), "outside");
    EXPECT_EQ(p.done, !withBytes) << p.told();
    if (withBytes) {
      EXPECT_NE(p.problem.find("backup/stamp/B.txt cannot be put back: the folder it belongs in is missing or is "
                               "not a folder"),
                std::string::npos)
          << p.problem;
      fs::remove(data() / "backup");
      fs::remove(data() / kJournalName);
    }
  }
}

// The names a journal may act on are the folder's own and those at most two folders below it:
// one that leads out of the folder, from the root, or deeper, marks a journal that was not
// written by this program, which is set aside whole and never played back. The version before
// knew plain names only.
TEST_F(FileJournalTest, ANameOutsideTheFolderIsNeverActedOn) {
  const fs::path victim = folder() / "victim.txt";
  struct Case {
    const char* name;
    std::string entry;
    bool versionOne;
    bool played;
  } cases[] = {
      {"below the folder", "a/b/victim.txt", false, true},
      {"up and out", "../victim.txt", false, false},
      {"down, then up and out", "a/../../victim.txt", false, false},
      {"from the root", victim.string(), false, false},
      {"three folders down", "a/b/c/victim.txt", false, false},
      {"an empty part", "a//victim.txt", false, false},
      {"this folder", "./victim.txt", false, false},
      {"nothing", "", false, false},
      {"below the folder, version 1", "a/victim.txt", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(data())) fs::remove_all(e.path());
    write(victim, "kept");
    if (c.versionOne)
      write(data() / kJournalName, versionOne(c.entry, "journal"));
    else
      leave({{c.entry, std::nullopt}});
    const Playback p = playBackJournal(data());
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_EQ(p.done, c.played) << p.told();
    EXPECT_EQ(p.damaged, !c.played);
  }
}

// A step undone in its own process: every name back, the journal gone; meanwhile the process
// knows the folder's journal is its own.
TEST_F(FileJournalTest, ARollbackInTheProcessPutsEverythingBack) {
  write(data() / "date.db", "earlier");
  write(data() / "L.txt", "saved");
  const auto before = test::sha256OfFiles(data());
  {
    FileJournal journal(data(),
                        {{"date.db-journal", std::nullopt},
                         {"date.db", "earlier"},
                         {"L.txt", "saved"},
                         {"backup", std::nullopt, true},
                         {"backup/L.txt", std::nullopt}},
                        JournalStep::Import);
    EXPECT_TRUE(journalHeldHere(data()));
    write(data() / "date.db", "new");
    write(data() / "date.db-journal", "left by the engine");
    fs::create_directory(data() / "backup");
    fs::rename(data() / "L.txt", data() / "backup" / "L.txt");
    const Playback p = journal.rollback();
    EXPECT_TRUE(p.done) << p.problem;
    EXPECT_FALSE(journalHeldHere(data()));
  }
  EXPECT_EQ(test::sha256OfFiles(data()), before);
  EXPECT_EQ(playBackJournal(data()).told(), "") << "nothing left to play back";
}

}  // namespace
}  // namespace kv
