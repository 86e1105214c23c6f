#pragma once
// A program whose data folder is a fresh temporary folder, with helpers that look at the bytes
// of its working files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/program.h"
#include "records/working_files.h"
#include "support/temp_folder.h"

namespace kv::test {

class RecordsTest : public TempFolderTest {
 protected:
  RecordsTest() { program.folder = folder(); }

  std::filesystem::path pathOf(WorkingFile f) const { return workingFilePath(program.folder, f); }

  // The whole file as it lies on disk ("" when missing).
  std::string fileBytes(WorkingFile f) const {
    std::ifstream in(pathOf(f), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Record r of the file, as bytes.
  std::string record(WorkingFile f, long r) const {
    const int n = workingFileInfo(f).recordLength;
    std::string all = fileBytes(f);
    const std::size_t at = static_cast<std::size_t>(r - 1) * n;
    if (at >= all.size()) return std::string(n, ' ');
    std::string rec = all.substr(at, n);
    rec.resize(n, ' ');
    return rec;
  }
  // Cell k (1..20) of record r of a 20-cell file.
  std::string cell(WorkingFile f, long r, int k) const { return record(f, r).substr(4 * (k - 1), 4); }
  long recordsOf(WorkingFile f) const {
    return static_cast<long>(fileBytes(f).size()) / workingFileInfo(f).recordLength;
  }
  void writeFile(WorkingFile f, const std::string& bytes) const {
    std::ofstream out(pathOf(f), std::ios::binary);
    out << bytes;
  }

  Program program;
};

}  // namespace kv::test
