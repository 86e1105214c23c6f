#include "options/comasareop.h"

#include "app/chain_loaders.h"
#include "data/ways_back.h"
#include "input/frmafisareop.h"
#include "options/frmcomasareop.h"
#include "platform/qt/bound_table.h"

namespace kv {

// What the planner typed into an open options window is stored first: it is not the run's to
// put back when the run stops half-way.
WindowRunHost::WindowRunHost(Forms& forms) : forms_(forms) { storePendingEdits(forms_); }
WindowRunHost::~WindowRunHost() = default;

OptionsCells& WindowRunHost::cells() {
  if (!cells_) cells_ = std::make_unique<WindowOptionsCells>(forms_);
  return *cells_;
}

bool WindowRunHost::commit(Skipped& notes) {
  bool ok = true;
  if (cells_) {
    ok = cells_->store();
    if (!ok) notes.push_back(cells_->message());
    cells_.reset();
  }
  for (const QString& refused : storePendingEdits(forms_)) {
    notes.push_back(refused.toStdString());
    ok = false;
  }
  return ok;
}

bool WindowRunHost::reload(Skipped& notes) {
  // A reload without an edit that could not be stored would compute from the tables without it.
  if (const QStringList refused = storePendingEdits(forms_); !refused.isEmpty()) {
    for (const QString& r : refused) notes.push_back(r.toStdString());
    return false;
  }
  Program& program = forms_.program();
  bool ok = true;
  DataChainHost chain(
      program.data, program.control, program.folder, [](std::string_view) {},
      [&](const LoadResult& r) {
        if (r.ok) return;
        notes.push_back(r.text());
        ok = false;
      });
  runLoadingPass(program.control, chain);
  return ok;
}

const std::filesystem::path& WindowRunHost::folder() const { return forms_.program().folder; }

const TablesAsRead* WindowRunHost::tablesRead() const { return &forms_.program().tablesRead; }

// The run's window goes back to the options menu by its own menu button.
std::string WindowRunHost::wayBack() const { return optionsWayBack(back::kMergedRun); }

void comasareop::load() {
  setCaption("");
  setClientTwips(4680, 45);
}

void comasareop::activate() {
  // The run reads the tables: not while an edit of a grid waits to be stored (the planner is told).
  if (!pendingEditsStoredForStep(forms())) {
    unload();
    return;
  }
  ControlState& control = program().control;
  Skipped notes;
  RunEnd end;
  {
    WindowRunHost host(forms());
    end = runMergedOptions(program().data, control, host, notes);
  }
  if (end == RunEnd::GeneralDataMissing) control.atentiedategenerale = 1;
  // A run that could not go on leaves no state of the run behind, or the options windows would
  // take it for a relay.
  if (end == RunEnd::Failed) control.stare = starerepaus;
  frmcomasareop& start = forms().show<frmcomasareop>();
  if (end == RunEnd::Failed)
    start.printNotice(1200, 2600, notes);  // where the mark would stand
  else
    listSkipped(start.canvas(), notes);
  unload();
}

}  // namespace kv
