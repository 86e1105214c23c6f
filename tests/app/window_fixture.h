#pragma once
// Window tests of the program's spine: one data folder made from the small sample school for the
// whole suite, and a fresh program with its windows for each test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <memory>

#include "data/program.h"
#include "platform/qt/form.h"
#include "support/qt/window_test.h"
#include "support/temp_folder.h"

namespace kv::test {

class SpineWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { school_ = new SampleDataFolder("small"); }
  static void TearDownTestSuite() {
    delete school_;
    school_ = nullptr;
  }

  SpineWindowTest() { program_->folder = school_->path(); }
  ~SpineWindowTest() override {
    forms_.reset();
    settle();
  }

  Program& program() { return *program_; }
  Forms& forms() { return *forms_; }
  // The windows shown since the given point of the log.
  std::vector<std::string> shownSince(std::size_t from) const {
    return {forms_->shownLog.begin() + static_cast<std::ptrdiff_t>(from), forms_->shownLog.end()};
  }
  // Opens a working file of the data folder under a new file number.
  void openSomeFile() { ASSERT_GT(program_->files.open(program_->folder / "B.txt", 12), 0); }
  // The window loses the activation to another window.
  static void loseActivation(QWidget& w) {
    QEvent e(QEvent::ActivationChange);
    QApplication::sendEvent(&w, &e);
  }

 private:
  static inline SampleDataFolder* school_ = nullptr;
  std::unique_ptr<Program> program_ = std::make_unique<Program>();
  std::unique_ptr<Forms> forms_ = std::make_unique<Forms>(*program_);
};

}  // namespace kv::test
