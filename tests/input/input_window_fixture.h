#pragma once
// A program on a copy of the small sample school, with its windows, for the window tests of
// the input tables.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "data/input_tables.h"
#include "data/program.h"
#include "platform/database.h"
#include "platform/qt/form.h"
#include "support/qt/window_test.h"
#include "support/temp_folder.h"

namespace kv::test {

class InputWindowTest : public ::testing::Test {
 protected:
  // With a `pathLength`, the school stands in a data folder whose path is that long.
  explicit InputWindowTest(std::size_t pathLength = 0, std::string_view sample = "small")
      : sample_(sample, pathLength) {
    program_.folder = sample_.path();
    forms_ = std::make_unique<Forms>(program_);
    InputSource::global().setScripted(true);
  }
  ~InputWindowTest() override {
    forms_.reset();
    settle();
  }

  Forms& forms() { return *forms_; }
  Program& program() { return program_; }
  const std::filesystem::path& folder() const { return sample_.path(); }

  // The records of an input table as they stand in its file.
  TableRows rows(std::string_view baseName) const {
    const InputTable& t = inputTable(baseName);
    Database db;
    EXPECT_TRUE(db.open(t.path(folder()))) << t.fileName();
    auto r = db.read(t.table);
    EXPECT_TRUE(r.has_value()) << t.fileName();
    return r ? *r : TableRows{};
  }

  bool isOpen(const std::string& window) const { return forms_->isOpen(window); }

 private:
  SampleDataFolder sample_;
  Program program_;
  std::unique_ptr<Forms> forms_;
};

}  // namespace kv::test
