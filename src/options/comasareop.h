#pragma once
// The worker of the merged options run: its activation runs the passes one after another as a
// loop over the states, each step's cells stored before the next pass, the school data reloaded
// once before the instructors' step; then the start window shows the outcome.

#include <memory>

#include "options/options_runs.h"
#include "platform/qt/form.h"

namespace kv {

class WindowOptionsCells;

// The options cells through the windows, the commits storing them, the reloads a loading pass
// that opens no window.
class WindowRunHost : public OptionsRunHost {
 public:
  explicit WindowRunHost(Forms& forms);
  ~WindowRunHost() override;
  OptionsCells& cells() override;
  bool commit(Skipped& notes) override;
  bool reload(Skipped& notes) override;
  const std::filesystem::path& folder() const override;
  const TablesAsRead* tablesRead() const override;
  std::string wayBack() const override;

 private:
  Forms& forms_;
  std::unique_ptr<WindowOptionsCells> cells_;
};

class comasareop : public Form {
 public:
  explicit comasareop(Forms& forms) : Form(forms, "comasareop") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
