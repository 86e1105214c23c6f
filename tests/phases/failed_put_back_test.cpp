// When the disk fills in the middle of a step, the writes fail and so does the put back of the
// files the step had changed: phases II, III and IV say which files could not be put back, leave
// none of them emptied, and the next start puts them back from the journal.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "phase2/phase2_support.h"
#include "phase4/phase4_support.h"
#include "phases/phase3/phase3.h"
#include "platform/file_journal.h"
#include "platform/write_points.h"
#include "records/working_files.h"
#include "records/working_files_step.h"
#include "support/file_digests.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// From the `n`th record a step writes on, no write of a file succeeds (a limit of 0 bytes on the
// size of a file, as a full disk), until the object goes.
class FullDiskFrom {
 public:
  explicit FullDiskFrom(int n) {
    ::getrlimit(RLIMIT_FSIZE, &kept_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    watchWritePoints([this, n](long, const char* file) {
      if (fs::path(file).filename() != kJournalName && ++records_ == n) {
        rlimit none = kept_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
      }
    });
  }
  ~FullDiskFrom() {
    watchWritePoints(nullptr);
    ::setrlimit(RLIMIT_FSIZE, &kept_);
    std::signal(SIGXFSZ, signal_);
  }
  int records() const { return records_; }

 private:
  rlimit kept_{};
  void (*signal_)(int) = nullptr;
  int records_ = 0;
};

// What a step says of a file it could not put back on the full disk.
std::string notBack(const std::string& file) {
  return file + " could not be put back as it was: ." + file + ".put-back cannot be written: File too large. ";
}
const std::string kJournalKeepsThem =
    "The journal in the data folder keeps the earlier bytes: every step on the working files puts them back first, "
    "and is refused until it can.";

// The folder after the failed step: no file emptied, the journal there; then put back.
void expectPutBackAtTheNextStart(const fs::path& folder, const std::map<std::string, std::string>& before) {
  for (const auto& [name, digest] : before) {
    if (digest != test::sha256("")) {
      EXPECT_GT(fs::file_size(folder / name), 0u) << name << " emptied";
    }
  }
  EXPECT_TRUE(fs::exists(folder / kJournalName));
  EXPECT_NE(undoUnfinishedStep(folder), "");
  EXPECT_EQ(test::sha256OfFiles(folder), before);
}

class FailedPutBack : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    base_ = new test::TempFolder;
    test::copyPhase1Folder("small", 5, base_->path());
  }
  static void TearDownTestSuite() {
    delete base_;
    base_ = nullptr;
  }
  void SetUp() override { fs::copy(base_->path(), folder_.path(), fs::copy_options::recursive); }
  const fs::path& folder() const { return folder_.path(); }

  static inline test::TempFolder* base_ = nullptr;
  test::TempFolder folder_;
};

TEST_F(FailedPutBack, PhaseTwoSaysWhichFilesAreNotBack) {
  const auto before = test::sha256OfFiles(folder());
  auto program = test::loadPhase2Route(folder());
  program->results.modfaza2 = 3;
  ScriptedScreen screen;
  try {
    const FullDiskFrom full(3);
    runPhase2(*program, screen);
    ADD_FAILURE() << "phase II got through";
  } catch (const WorkingFileError& e) {
    const std::string told = e.what();
    EXPECT_EQ(told.rfind("The working file ", 0), 0u) << told;
    // An exchange writes X.txt, then V.txt: the second record of V.txt finds the disk full.
    EXPECT_NE(told.find(": File too large. " + notBack("V.txt") + notBack("X.txt") + kJournalKeepsThem),
              std::string::npos)
        << told;
  }
  program->files.closeAll();
  expectPutBackAtTheNextStart(folder(), before);
}

TEST_F(FailedPutBack, PhaseThreeSaysWhichFilesAreNotBack) {
  for (int route : {3, 4}) test::runRoute(folder(), route);
  const auto before = test::sha256OfFiles(folder());
  Program program;
  program.folder = folder();
  test::loadTablesForRoute(program, starefaza3);
  program.results.modferestre = 3;
  ScriptedScreen screen;
  {
    const FullDiskFrom full(2);
    EXPECT_TRUE(runPhase3(program, screen).failed);
    EXPECT_GE(full.records(), 2) << "the pass wrote its exchanges";
  }
  program.files.closeAll();
  EXPECT_TRUE(screen.printed("   Phase III stopped: The working file ")) << screen.text();
  EXPECT_NE(screen.text().find(kJournalKeepsThem), std::string::npos) << screen.text();
  expectPutBackAtTheNextStart(folder(), before);
}

TEST_F(FailedPutBack, PhaseFourSaysWhichFilesAreNotBack) {
  const auto before = test::sha256OfFiles(folder());
  test::Phase4Result r;
  {
    const FullDiskFrom full(5);
    r = test::continueIn(folder(), {"d", "d", "5", "D", ""});
  }
  EXPECT_EQ(r.end, Phase4End::SaveFailed);
  EXPECT_TRUE(r.screen->printed("   Orarul NU a fost salvat. The working file L.txt cannot be written (record 5)"))
      << r.screen->text();
  EXPECT_NE(r.screen->text().find(notBack("L.txt")), std::string::npos) << r.screen->text();
  expectPutBackAtTheNextStart(folder(), before);
}

}  // namespace
}  // namespace kv
