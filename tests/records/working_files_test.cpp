#include "records/working_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "records/extended_zone_flags.h"
#include "records/working_files_step.h"
#include "records_fixture.h"
#include "support/file_digests.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

using test::RecordsTest;

TEST_F(RecordsTest, EveryFileHasOneSpellingAndItsRecordLength) {
  struct Case {
    WorkingFile f;
    const char* name;
    int length;
  } cases[] = {{WorkingFile::DI, "DI.txt", 52}, {WorkingFile::B, "B.txt", 12}, {WorkingFile::nep, "nep.txt", 12},
               {WorkingFile::N, "N.txt", 48},   {WorkingFile::L, "L.txt", 80}, {WorkingFile::V, "V.txt", 80},
               {WorkingFile::W, "W.txt", 80},   {WorkingFile::X, "X.txt", 80}, {WorkingFile::Y, "Y.txt", 80},
               {WorkingFile::A, "A.txt", 80},   {WorkingFile::c, "c.txt", 60}, {WorkingFile::ipze, "ipze.txt", 1}};
  for (const Case& c : cases) {
    EXPECT_STREQ(workingFileInfo(c.f).name, c.name);
    EXPECT_EQ(workingFileInfo(c.f).recordLength, c.length) << c.name;
    EXPECT_EQ(workingFilePath(folder(), c.f), folder() / c.name);
  }
}

TEST_F(RecordsTest, OpeningCreatesAnEmptyFileThatReadsAsBlanks) {
  WorkingFiles wf(program);
  wf.recdi.setNumber(2, 99);
  const int n = wf.open(WorkingFile::DI);
  EXPECT_GT(n, 0);
  EXPECT_TRUE(std::filesystem::exists(pathOf(WorkingFile::DI)));
  EXPECT_EQ(std::filesystem::file_size(pathOf(WorkingFile::DI)), 0u);
  wf.get(WorkingFile::DI, 1);
  EXPECT_EQ(wf.recdi.bytes(), std::string(52, ' '));
  for (int field = 1; field <= 12; ++field) EXPECT_EQ(wf.recdi.number(field), 0);
}

TEST_F(RecordsTest, OpeningNeverEmptiesAFile) {
  writeFile(WorkingFile::B, "7     8     ");
  WorkingFiles wf(program);
  wf.open(WorkingFile::B);
  wf.get(WorkingFile::B, 1);
  EXPECT_EQ(wf.recb.number(1), 7);
  EXPECT_EQ(wf.recb.number(2), 8);
}

TEST_F(RecordsTest, TwoOpeningsSeeEachOthersWritesAtOnce) {
  WorkingFiles first(program), second(program);
  const int a = first.open(WorkingFile::V);
  const int b = second.open(WorkingFile::V);
  EXPECT_NE(a, b);
  first.recv.setNumber(4, 123);
  first.put(WorkingFile::V, 3);
  second.get(WorkingFile::V, 3);
  EXPECT_EQ(second.recv.number(4), 123);
  // The records skipped over read as blanks.
  second.get(WorkingFile::V, 2);
  EXPECT_EQ(second.recv.bytes(), std::string(80, ' '));
  EXPECT_EQ(fileBytes(WorkingFile::V).size(), 240u);
}

// A snapshot made with hard links keeps its bytes whichever opening writes: also one made before
// the file got its second name, or before another opening gave the file a name of its own.
TEST_F(RecordsTest, EveryOpeningWritesTheWorkingFileNeverItsOtherName) {
  struct Case {
    const char* what;
    bool secondOpening;  // gives the file a name of its own before the first opening writes
  };
  const Case cases[] = {{"another opening separated it", true}, {"it got a second name after its opening", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test::TempFolder snapshot;
    const std::filesystem::path other = snapshot.path() / "L.txt";
    writeFile(WorkingFile::L, std::string(160, 'L'));
    WorkingFiles first(program), second(program);
    first.get(WorkingFile::L, 1);
    ASSERT_EQ(::link(pathOf(WorkingFile::L).c_str(), other.c_str()), 0);
    if (c.secondOpening) {
      second.recl.assign(std::string(80, 's'));
      second.put(WorkingFile::L, 1);
      // What the second opening wrote is read through the first.
      first.get(WorkingFile::L, 1);
      EXPECT_EQ(first.recl.bytes(), std::string(80, 's'));
    }
    first.recl.assign(std::string(80, 'f'));
    first.put(WorkingFile::L, 2);
    EXPECT_EQ(fileBytes(WorkingFile::L), std::string(80, c.secondOpening ? 's' : 'L') + std::string(80, 'f'));
    EXPECT_EQ(test::bytesOfFile(other), std::string(160, 'L'));
    EXPECT_EQ(std::filesystem::hard_link_count(other), 1u);
    first.closeAll();
  }
}

TEST_F(RecordsTest, AClosedNumberTakenByAnotherFileIsNotUsed) {
  WorkingFiles wf(program);
  const int n = wf.open(WorkingFile::X);
  wf.closeAll();
  EXPECT_EQ(wf.number(WorkingFile::X), 0);
  // Another step takes the same number for another file.
  EXPECT_EQ(program.files.open(pathOf(WorkingFile::Y), 80), n);
  wf.recx.setNumber(1, 5);
  wf.put(WorkingFile::X, 1);  // reopens X.txt under a new number
  EXPECT_EQ(cell(WorkingFile::X, 1, 1), "5   ");
  EXPECT_EQ(fileBytes(WorkingFile::Y), "");
  EXPECT_NE(wf.number(WorkingFile::X), n);
}

TEST_F(RecordsTest, AFailedOpeningOrWriteReachesTheCaller) {
  program.folder = folder() / "no such folder";
  WorkingFiles wf(program);
  EXPECT_THROW(wf.open(WorkingFile::L), WorkingFileError);
  EXPECT_THROW(wf.put(WorkingFile::L, 1), WorkingFileError);
  EXPECT_THROW(
      {
        try {
          wf.open(WorkingFile::N);
        } catch (const WorkingFileError& e) {
          EXPECT_NE(std::string(e.what()).find("N.txt"), std::string::npos) << e.what();
          throw;
        }
      },
      WorkingFileError);

  // A link is no working file: refused at its opening, never written through.
  program.folder = folder();
  std::filesystem::create_symlink("/dev/full", pathOf(WorkingFile::L));
  WorkingFiles linked(program);
  EXPECT_THROW(linked.open(WorkingFile::L), WorkingFileError);
  std::filesystem::remove(pathOf(WorkingFile::L));

  // A full disk (here no file may grow at all): every write fails.
  WorkingFiles full(program);
  full.open(WorkingFile::L);
  rlimit kept{};
  ::getrlimit(RLIMIT_FSIZE, &kept);
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit none = kept;
  none.rlim_cur = 0;
  ::setrlimit(RLIMIT_FSIZE, &none);
  EXPECT_THROW(full.put(WorkingFile::L, 1), WorkingFileError);
  ::setrlimit(RLIMIT_FSIZE, &kept);
  std::signal(SIGXFSZ, oldSignal);
}

// A working file in a folder that cannot be searched cannot be looked at: that is not a missing
// file (nor a missing folder), and the opening's own error is told. Once the folder can be
// searched, the file opens.
TEST_F(RecordsTest, AFileThatCannotBeLookedAtIsNotTakenForAMissingOne) {
  const std::filesystem::path data = folder() / "data";
  std::filesystem::create_directory(data);
  program.folder = data;
  test::runUnprivileged(folder(), [&] {
    ASSERT_EQ(::chmod(data.c_str(), 0), 0);
    std::string refusal;
    try {
      WorkingFiles(program).open(WorkingFile::V);
    } catch (const WorkingFileError& e) {
      refusal = e.what();
    }
    ASSERT_EQ(::chmod(data.c_str(), 0755), 0);
    EXPECT_EQ(refusal, "The working file V.txt cannot be opened: cannot open " + pathOf(WorkingFile::V).string() +
                           ": Permission denied");
    EXPECT_GT(WorkingFiles(program).open(WorkingFile::V), 0);
  });
}

TEST_F(RecordsTest, AHasNoBufferOfItsOwn) {
  WorkingFiles wf(program);
  tipcelule rec;
  rec.setNumber(20, 3);
  wf.put(WorkingFile::A, 2, rec);
  tipcelule back;
  wf.get(WorkingFile::A, 2, back);
  EXPECT_EQ(back, rec);
  EXPECT_THROW(wf.get(WorkingFile::A, 1), std::logic_error);
  EXPECT_THROW(wf.put(WorkingFile::DI, 1, rec), std::logic_error);
}

// A window reads on from the set it read under the folder's lock, through every form of reading,
// when another step has since written the files on the disk (in place, through openings the window
// made before, or not).
TEST_F(RecordsTest, AWindowReadsTheSetItReadWhateverIsSavedOnTheDiskSince) {
  const auto records = [](char a, char b) { return std::string(80, a) + std::string(80, b); };
  struct Reading {
    const char* name;
    WorkingFile file;
    std::function<std::string(WorkingFiles&, long)> read;
  };
  const Reading readings[] = {
      {"into the file's buffer", WorkingFile::V,
       [](WorkingFiles& wf, long r) {
         wf.get(WorkingFile::V, r);
         return std::string(wf.recv.bytes());
       }},
      {"into a record of the caller's", WorkingFile::V,
       [](WorkingFiles& wf, long r) {
         tipcelule rec;
         wf.get(WorkingFile::V, r, rec);
         return std::string(rec.bytes());
       }},
      {"A.txt, which has no buffer, into a record of the caller's", WorkingFile::A,
       [](WorkingFiles& wf, long r) {
         tipcelule rec;
         wf.get(WorkingFile::A, r, rec);
         return std::string(rec.bytes());
       }},
  };
  for (const Reading& f : readings) {
    for (const bool openedBefore : {false, true}) {
      SCOPED_TRACE(std::string(f.name) + (openedBefore ? ", the file opened before the other save" : ""));
      writeFile(f.file, records('1', '2'));
      WorkingFiles wf(program);
      wf.readAsOf(WorkingFilesSnapshot::of(folder()));
      if (openedBefore) wf.open(f.file);
      // Another step's save, once the window let the folder go: three records, written in place.
      {
        std::fstream out(pathOf(f.file), std::ios::binary | std::ios::in | std::ios::out);
        out << records('7', '8') << std::string(80, '9');
      }
      ASSERT_EQ(recordsOf(f.file), 3);
      EXPECT_EQ(f.read(wf, 1), std::string(80, '1'));
      EXPECT_EQ(f.read(wf, 2), std::string(80, '2'));
      EXPECT_EQ(f.read(wf, 3), std::string(80, ' ')) << "beyond the end of the set read";
      EXPECT_EQ(wf.recordCount(f.file), 2);
      program.files.closeAll();
    }
  }
}

TEST_F(RecordsTest, ExtendedZoneFlags) {
  SchoolData data;
  WorkingFiles wf(program);
  ASSERT_TRUE(storeExtendedZoneFlag(wf, data, 5, "y"));
  EXPECT_EQ(fileBytes(WorkingFile::ipze), "    Y");
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(loadExtendedZoneFlag(wf, data, i), 'n') << i;
  EXPECT_EQ(loadExtendedZoneFlag(wf, data, 5), 'Y');
  EXPECT_EQ(data.acceptzonext(5), "Y");
  EXPECT_EQ(fileBytes(WorkingFile::ipze), "    Y");  // loading does not change the file

  // A "y" written by hand stays "y"; every other letter loads as "n".
  writeFile(WorkingFile::ipze, "yxN");
  EXPECT_EQ(loadExtendedZoneFlag(wf, data, 1), 'y');
  EXPECT_EQ(data.acceptzonext(1), "y");
  EXPECT_EQ(loadExtendedZoneFlag(wf, data, 2), 'n');
  EXPECT_EQ(loadExtendedZoneFlag(wf, data, 3), 'n');
  EXPECT_EQ(fileBytes(WorkingFile::ipze), "yxN");

  struct Case {
    const char* answer;
    const char* stored;
  } answers[] = {{"Y", "Y"}, {"y", "Y"}, {"yes", "n"}, {"", "n"}, {"n", "n"}, {"D", "n"}};
  for (const Case& c : answers) {
    ASSERT_TRUE(storeExtendedZoneFlag(wf, data, 2, c.answer));
    EXPECT_EQ(record(WorkingFile::ipze, 2), c.stored) << c.answer;
    EXPECT_EQ(data.acceptzonext(2), c.stored) << c.answer;
  }
  for (int code : {0, -1, 201}) EXPECT_FALSE(storeExtendedZoneFlag(wf, data, code, "Y")) << code;
  EXPECT_EQ(fileBytes(WorkingFile::ipze).size(), 3u);
}

}  // namespace
}  // namespace kv
