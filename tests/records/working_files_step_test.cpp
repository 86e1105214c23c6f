// The working files as a set: a step that does not commit leaves every file byte for byte as it
// was (files it created removed, openings still held see the old bytes), one that commits keeps
// what it wrote, and a file that could not be put back is named.

#include "records/working_files_step.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "data/program.h"
#include "records/working_files.h"
#include "support/file_digests.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WorkingFilesStepTest : public test::TempFolderTest {
 protected:
  void SetUp() override {
    program.folder = folder();
    writeFile(folder() / "L.txt", std::string(160, 'L'));
    writeFile(folder() / "DI.txt", std::string(52, 'D'));
    writeFile(folder() / "c.txt", "");  // an empty file is kept as an empty file, not as none
    writeFile(folder() / "notes.txt", "not a working file");
  }
  // Writes record 1 of L.txt and DI.txt, and creates V.txt, through the program's openings.
  void writeThrough(WorkingFiles& wf) {
    wf.recl.assign(std::string(80, 'x'));
    wf.put(WorkingFile::L, 1);
    wf.recdi.assign(std::string(52, 'y'));
    wf.put(WorkingFile::DI, 3);
    wf.recv.assign(std::string(80, 'v'));
    wf.put(WorkingFile::V, 1);
  }
  Program program;
};

TEST_F(WorkingFilesStepTest, WithoutCommitEveryFileIsPutBackAndNewOnesRemoved) {
  const auto before = test::sha256OfFiles(folder());
  WorkingFiles wf(program);
  {
    WorkingFilesStep step(folder());
    writeThrough(wf);
    ASSERT_NE(test::sha256OfFiles(folder()), before);
  }
  EXPECT_EQ(test::sha256OfFiles(folder()), before);
  EXPECT_FALSE(fs::exists(folder() / "V.txt"));
  // The openings the step wrote through are still open and read the kept bytes.
  wf.get(WorkingFile::L, 1);
  EXPECT_EQ(std::string(wf.recl.bytes()), std::string(80, 'L'));
  EXPECT_EQ(wf.recordCount(WorkingFile::DI), 1);
}

TEST_F(WorkingFilesStepTest, ThrowingPastTheStepPutsTheFilesBack) {
  const auto before = test::sha256OfFiles(folder());
  WorkingFiles wf(program);
  EXPECT_THROW(
      {
        WorkingFilesStep step(folder());
        writeThrough(wf);
        throw WorkingFileError("The working file Y.txt cannot be opened");
      },
      WorkingFileError);
  wf.closeAll();
  EXPECT_EQ(test::sha256OfFiles(folder()), before);
}

TEST_F(WorkingFilesStepTest, CommitKeepsWhatTheStepWrote) {
  WorkingFiles wf(program);
  {
    WorkingFilesStep step(folder());
    writeThrough(wf);
    step.commit();
  }
  wf.closeAll();
  EXPECT_EQ(readFile(folder() / "L.txt"), std::string(80, 'x') + std::string(80, 'L'));
  EXPECT_EQ(readFile(folder() / "V.txt"), std::string(80, 'v'));
  EXPECT_EQ(fs::file_size(folder() / "DI.txt"), 3u * 52);
}

TEST_F(WorkingFilesStepTest, ExplicitRollbackReportsSuccessAndLeavesNothingForTheDestructor) {
  WorkingFiles wf(program);
  WorkingFilesStep step(folder());
  writeThrough(wf);
  EXPECT_TRUE(step.rollback());
  EXPECT_EQ(step.restoreProblem(), "");
  EXPECT_EQ(readFile(folder() / "L.txt"), std::string(160, 'L'));
  // Written after the rollback (through a new opening: the old one held the removed file), the
  // step is over and does not undo it when it goes.
  wf.closeAll();
  wf.put(WorkingFile::V, 1);
  EXPECT_TRUE(step.rollback());
  EXPECT_TRUE(fs::exists(folder() / "V.txt"));
}

// Something under a working file's name that is not a file cannot be written by any step: the
// step leaves it alone rather than refusing the others.
TEST_F(WorkingFilesStepTest, AFolderUnderAWorkingFileNameIsLeftAlone) {
  fs::create_directory(folder() / "Y.txt");
  writeFile(folder() / "Y.txt" / "inside", "kept");
  const auto before = test::sha256OfFiles(folder());
  WorkingFiles wf(program);
  {
    WorkingFilesStep step(folder());
    writeThrough(wf);
    EXPECT_THROW(wf.put(WorkingFile::Y, 1), WorkingFileError);
  }
  EXPECT_EQ(test::sha256OfFiles(folder()), before);
  EXPECT_TRUE(fs::is_directory(folder() / "Y.txt"));
}

// A working file that cannot be read could not be put back: the step refuses to begin.
TEST_F(WorkingFilesStepTest, AnUnreadableWorkingFileRefusesTheStepBeforeAnythingIsWritten) {
  test::runUnprivileged(folder(), [&] {
    ::chmod((folder() / "DI.txt").c_str(), 0200);
    try {
      WorkingFilesStep step(folder());
      ADD_FAILURE() << "the step began";
    } catch (const WorkingFileError& e) {
      EXPECT_NE(std::string(e.what()).find("The working file DI.txt in "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos) << e.what();
    }
    ::chmod((folder() / "DI.txt").c_str(), 0644);
  });
}

// A working file that is not there yet cannot be made in a folder that cannot be written: the
// message names the folder.
TEST_F(WorkingFilesStepTest, AFolderThatCannotBeWrittenIsNamed) {
  test::runUnprivileged(folder(), [&] {
    ::chmod(folder().c_str(), 0555);
    WorkingFiles wf(program);
    try {
      wf.put(WorkingFile::V, 1);
      ADD_FAILURE() << "V.txt was made";
    } catch (const WorkingFileError& e) {
      EXPECT_EQ(std::string(e.what()), "The working file V.txt cannot be created: the data folder " +
                                           folder().string() + " cannot be written (Permission denied).");
    }
    ::chmod(folder().c_str(), 0755);
  });
}

}  // namespace
}  // namespace kv
