/*
 * Ties the loading chain to the data loaders: each loading window maps to one loader, which the
 * host runs when a pass activates that window. The tables read gather in the host and reach the
 * program's note of read tables just before a processing window opens. Messages go to a callback,
 * and the result's ok flag decides whether the pass goes on. The headless run uses the same host
 * with a callback that merely records the window's name.
 */
#include "app/chain_loaders.h"

#include "data/loaders.h"

namespace kv {

LoadResult loadTableOf(LoadingWindow w, SchoolData& data, const std::filesystem::path& folder, std::int16_t stare) {
  using W = LoadingWindow;
  const int index = static_cast<int>(w);
  // The day is the offset from the first window plus one, so the six windows must stay consecutive
  // in the enumeration: frmalgoritmoz3 gives 2 + 1 = day 3.
  if (w >= W::frmalgoritmoz1 && w <= W::frmalgoritmoz6)
    return loadFreeHours(data, folder, index - static_cast<int>(W::frmalgoritmoz1) + 1);
  if (w >= W::frmalgoritmo1 && w <= W::frmalgoritmo6)
    return loadDayOptions(data, folder, index - static_cast<int>(W::frmalgoritmo1) + 1);
  const bool optionsRoute = stare == stareoptiuni;
  switch (w) {
    case W::frmalgoritmd:
      return loadGeneralData(data, folder);
    case W::frmalgoritmi:
      return loadInstructors(data, folder);
    case W::frmalgoritmc:
      return loadClasses(data, folder);
    case W::frmalgoritmr:
      return loadHoursAssignment(data, folder);
    case W::frmalgoritmcond1:
      return loadConditions(data, folder);
    case W::frmalgoritmcond3:
      return loadGroups(data, folder);
    case W::frmalgoritmcup:
      return loadCouplings(data, folder, optionsRoute);
    case W::frmalgoritmopt:
      return loadOptionalSubjects(data, folder, optionsRoute);
    default:
      break;
  }
  LoadResult unknown;
  unknown.refuse("no table belongs to the loading window " + std::string(windowName(w)));
  return unknown;
}

bool DataChainHost::load(LoadingWindow w) {
  LoadResult result = loadTableOf(w, data_, folder_, control_.stare);
  // Phase I builds from the option cells as they stand: the last link, with the couplings and
  // optional subjects loaded, refuses the cells it cannot take.
  if (w == LoadingWindow::frmalgoritmopt && control_.stare == starefaza1 && result.ok)
    result.merge(checkOptionCells(data_));
  // Kept only for a window to be handed them.
  if (into_)
    for (TableRead& read : result.tablesRead) read_.add(std::move(read));
  // Notes are told even when the load succeeded; the pass then goes on.
  if (!result.messages.empty() && tell_) tell_(result);
  return result.ok;
}

// The reads are handed over before open_ runs, because the window may start working inside that
// call. They are copied, so read_ stays complete if the pass opens another window.
void DataChainHost::open(std::string_view window) {
  if (into_ && anew_)
    *into_ = read_;
  else if (into_)
    into_->add(read_);
  open_(window);
}

std::string runHeadlessPass(Program& program, const std::function<void(const LoadResult&)>& tell, bool keepReading) {
  std::string opened;
  DataChainHost host(
      program.data, program.control, program.folder, [&](std::string_view w) { opened = w; }, tell);
  if (keepReading) host.keepReadingIn(program.tablesRead, true);
  runLoadingPass(program.control, host);
  return opened;
}

}  // namespace kv
