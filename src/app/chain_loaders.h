#pragma once
// What each loading window reads: the loader of its table, with the day of the per-day tables
// and the marks of the busy days on the options route.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "app/loading_chain.h"
#include "data/load_result.h"
#include "data/program.h"
#include "data/school_data.h"

namespace kv {

LoadResult loadTableOf(LoadingWindow w, SchoolData& data, const std::filesystem::path& folder, std::int16_t stare);

// A host that reads the tables from the data folder and hands the processing windows to a
// callback; the messages of the loaders go to another. Used headless and by the windows.
class DataChainHost : public ChainHost {
 public:
  template <class Open, class Tell>
  DataChainHost(SchoolData& data, const ControlState& control, std::filesystem::path folder, Open open, Tell tell)
      : data_(data), control_(control), folder_(std::move(folder)), open_(std::move(open)), tell_(std::move(tell)) {}

  bool load(LoadingWindow w) override;
  void open(std::string_view window) override;

  // Before a processing window opens, the tables the pass read go to `into` (the program's), for
  // the window's step to check them; a pass that opens no window leaves it as it was. A pass the
  // main menu starts (`anew`) reads the school for the windows it leads to, and replaces what
  // `into` held; any other (a print from an editor of the options menu, a step's reload, a pass of
  // the unification) adds to it, its reads taking the place of earlier reads of the same tables:
  // the school data keep what the earlier passes loaded, and a step computes from all of it.
  void keepReadingIn(TablesAsRead& into, bool anew) {
    into_ = &into;
    anew_ = anew;
  }

 private:
  SchoolData& data_;
  const ControlState& control_;
  std::filesystem::path folder_;
  std::function<void(std::string_view)> open_;
  std::function<void(const LoadResult&)> tell_;
  TablesAsRead read_;
  TablesAsRead* into_ = nullptr;
  bool anew_ = false;
};

// One pass of the loading chain for the program's state, headless: its folder's tables into its
// school data. Returns the name of the window the pass opens ("" for none); the loaders' messages
// go to `tell`. With `keepReading`, the tables read are kept in program.tablesRead as a pass the
// main menu starts keeps them, for the steps after it to check.
std::string runHeadlessPass(Program& program, const std::function<void(const LoadResult&)>& tell,
                            bool keepReading = false);

}  // namespace kv
