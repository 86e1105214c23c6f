#include "support/options_run_host.h"

#include "app/chain_loaders.h"

namespace kv::test {

bool reloadFor(SchoolData& data, ControlState& control, const std::filesystem::path& folder, Skipped& notes) {
  DataChainHost chain(
      data, control, folder, [](std::string_view) {},
      [&notes](const LoadResult& r) {
        if (!r.ok) notes.push_back(r.text());
      });
  runLoadingPass(control, chain);
  return notes.empty();
}

OptionsCells& FolderHost::cells() {
  if (!cells_) cells_ = std::make_unique<TableOptionsCells>(program_.folder);
  return *cells_;
}

bool FolderHost::commit(Skipped& notes) {
  trace.push_back(program_.control.stare);
  const bool ok = cells().store();
  if (!ok) notes.push_back(cells_->message());
  cells_.reset();
  return ok;
}

bool FolderHost::reload(Skipped& notes) {
  trace.push_back(program_.control.stare);
  return reloadFor(program_.data, program_.control, program_.folder, notes);
}

}  // namespace kv::test
