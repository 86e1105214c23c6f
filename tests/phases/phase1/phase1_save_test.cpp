// Phase I's save changes the ten working files as a set: a fault at any file of the set (the
// first, one in the middle, the last) leaves every file of the data folder byte for byte as it
// was, the window says the timetable was not saved and that the files are as before, and the
// saved flag stays.

#include "phases/phase1/phase1_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "app/chain_loaders.h"
#include "app/loading_chain.h"
#include "phases/phase1/phase1.h"
#include "platform/scripted_screen.h"
#include "support/file_digests.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

void loadPhase1Route(Program& p) {
  ControlState control;
  control.stare = starefaza1;
  std::string opened;
  DataChainHost host(
      p.data, control, p.folder, [&](std::string_view w) { opened = w; },
      [](const LoadResult& r) { ASSERT_TRUE(r.ok) << r.text(); });
  runLoadingPass(control, host);
  ASSERT_EQ(opened, "frmalgoritmf5");
}

// A folder, or a link, under the file's name; or the file read-only.
enum class Fault { Folder, LinkToNull, LinkToAFile, ReadOnly };

struct FaultCase {
  const char* name;
  bool earlierSave;  // the folder holds the working files of an earlier timetable
  const char* file;  // the working file that cannot be written
  Fault fault;
  const char* reason;  // the start of the reason the window gives
};
// A test's name shows the case by its meaning, not by its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
  const char* kinds[] = {" a folder", " a link to the null device", " a link to a file", " read-only"};
  *os << c.file << kinds[static_cast<int>(c.fault)]
      << (c.earlierSave ? ", over an earlier save" : ", no earlier save");
}

class Phase1SaveFaults : public ::testing::TestWithParam<FaultCase> {
 protected:
  static void SetUpTestSuite() {
    saved_ = new test::TempFolder;
    test::makeSavedTimetable("small", saved_->path());
    imported_ = new test::TempFolder;
    test::makeSampleDataFolder("small", imported_->path());
  }
  static void TearDownTestSuite() {
    delete saved_;
    delete imported_;
  }
  static inline test::TempFolder* saved_ = nullptr;
  static inline test::TempFolder* imported_ = nullptr;
};

TEST_P(Phase1SaveFaults, EveryFileStaysAsItWas) {
  const FaultCase& c = GetParam();
  test::TempFolder temp;
  fs::copy(c.earlierSave ? saved_->path() : imported_->path(), temp.path(), fs::copy_options::recursive);
  // A read-only file is written by root: the save runs as an ordinary user.
  test::runUnprivileged(temp.path(), [&] {
    Program p;
    p.folder = temp.path();
    loadPhase1Route(p);
    // Another variant and daily limit than the earlier save's, so the new timetable differs.
    Phase1Run run;
    SearchState search;
    ScriptedScreen s;
    s.answers({"5", std::to_string(p.data.maxorezi - 1)});
    ASSERT_EQ(runPhase1(p.data, run, search, s), Phase1Outcome::Built) << s.text();

    const fs::path target = temp.path() / c.file;
    const fs::path elsewhere = temp.path() / "elsewhere" / "notes.txt";
    fs::create_directory(elsewhere.parent_path());
    std::ofstream(elsewhere) << "notes";
    if (c.fault != Fault::ReadOnly) fs::remove(target);
    switch (c.fault) {
      case Fault::Folder:
        fs::create_directory(target);
        break;
      case Fault::LinkToNull:
        fs::create_symlink("/dev/null", target);
        break;
      case Fault::LinkToAFile:
        fs::create_symlink(elsewhere, target);
        break;
      case Fault::ReadOnly:
        ::chmod(target.c_str(), 0444);
        break;
    }
    const auto before = test::sha256OfFiles(temp.path());
    const Integer savedFlag = p.control.faza1salvata;

    s.answers({"Y", ""});
    EXPECT_EQ(savePhase1(p, run, s), SaveOutcome::Failed) << s.text();
    EXPECT_EQ(s.pendingAnswers(), 0u);
    EXPECT_EQ(test::sha256OfFiles(temp.path()), before) << s.text();
    EXPECT_TRUE(s.printed("   The timetable was NOT saved. " + std::string(c.reason))) << s.text();
    EXPECT_TRUE(s.printed("   The working files are as they were before the save.")) << s.text();
    EXPECT_EQ(p.control.faza1salvata, savedFlag);
    EXPECT_EQ(p.files.openCount(), 0u);

    // Without the fault the same save goes through and changes the folder: the check above saw a
    // save that had something to undo.
    if (c.fault == Fault::ReadOnly)
      ::chmod(target.c_str(), 0644);
    else
      fs::remove(target);
    s.answers({"Y"});
    ASSERT_EQ(savePhase1(p, run, s), SaveOutcome::Saved) << s.text();
    EXPECT_NE(test::sha256OfFiles(temp.path()), before);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Phase1SaveFaults,
    ::testing::Values(
        // What is no regular file is refused by its name before the save writes anything; through a
        // link to the null device the save would otherwise say it saved what it never kept.
        FaultCase{"FirstFileNoEarlierSave", false, "L.txt", Fault::Folder, "The working file L.txt in "},
        FaultCase{"MiddleFileNoEarlierSave", false, "X.txt", Fault::Folder, "The working file X.txt in "},
        FaultCase{"MiddleFileOverEarlierSave", true, "X.txt", Fault::Folder, "The working file X.txt in "},
        FaultCase{"LastFileOverEarlierSave", true, "N.txt", Fault::Folder, "The working file N.txt in "},
        FaultCase{"FirstFileALinkToTheNullDevice", true, "L.txt", Fault::LinkToNull, "The working file L.txt in "},
        FaultCase{"MiddleFileALinkToAFile", false, "V.txt", Fault::LinkToAFile, "The working file V.txt in "},
        FaultCase{"ReadOnlyMiddleFile", true, "Y.txt", Fault::ReadOnly, "The working file Y.txt cannot be opened"},
        FaultCase{"ReadOnlyLastFile", true, "N.txt", Fault::ReadOnly, "The working file N.txt cannot be opened"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv
