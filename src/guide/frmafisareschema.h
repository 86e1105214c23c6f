#pragma once
// The chart of the program's windows: the cover, the main menu, the conditions menu and the
// options menu drawn as boxes holding copies of their buttons, each window a button opens drawn
// beside it and joined to it. Only two pairs of buttons act: print the chart, back to the menu.

#include "platform/qt/form.h"

namespace kv {

class frmafisareschema : public Form {
 public:
  explicit frmafisareschema(Forms& forms) : Form(forms, "frmafisareschema") {}
  void load() override;

  // The PDFs the chart was printed to, in order (the last error when one could not be written).
  const std::vector<std::filesystem::path>& printed() const { return printed_; }
  const std::string& printError() const { return printError_; }

 private:
  QPushButton* dummy(const char* name, const char* caption, TwipsRect r, const Font& f);
  QLabel* box(const char* name, const char* tag, TwipsRect r);
  QLabel* text(const char* name, const char* caption, TwipsRect r, const Font& f, bool centred = false);
  void join(int x1, int y1, int x2, int y2);
  void printChart();
  void backToMenu();
  int names_ = 0;
  TwipsRect printNote_;
  std::vector<std::filesystem::path> printed_;
  std::string printError_;
};

}  // namespace kv
