#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "data/extended_zone_acceptance.h"
#include "data/ways_back.h"
#include "records/general_files.h"
#include "records/saved_set_check.h"
#include "repair/repair_engine.h"

namespace kv {

RepairEngine::RepairEngine(RepairMode mode, Program& program, WorkingFiles& wf)
    : mode_(mode), program_(program), wf_(wf) {}

std::string RepairEngine::wayBack() const {
  return mode_ == RepairMode::Resolve ? kv::wayBack({back::kResolveMenu}, menu::kResolve)
                                      : kv::wayBack({back::kReduceMenu}, menu::kReduce);
}

std::string RepairEngine::caseAgain() const {
  return kv::caseAgain(mode_ == RepairMode::Resolve ? title::kResolveMenu : title::kReduceMenu,
                       caseCaption(mode_, caseValue_));
}

RepairEngine::Start RepairEngine::start(int caseValue) {
  caseValue_ = caseValue;
  case_ = decodeRepairCase(mode_, caseValue);
  // Nothing of an earlier start is kept.
  state_ = RepairState{};
  grids_ = ExchangeGrids{};
  map_ = PositionMap{};
  problem_.clear();
  told_.clear();
  SchoolData& data = program_.data;
  // A step a killed run left unfinished is undone first; a damaged set is never worked on. The
  // set is read under the folder's lock, taken for reading, and let go once the window has read
  // it; from then on the window reads that same set, and its save writes only over it.
  SavedSetReading reading(program_.folder);
  told_ = reading.check().undone;
  if (reading.check().damaged()) {
    problem_ = reading.check().problem;
    return Start::Refused;
  }
  // The cases are drawn from the tables as the window's loading pass read them.
  if (const std::optional<std::string> refused = program_.tablesRead.refusal(Withheld::ComputedOrSaved, wayBack())) {
    problem_ = *refused;
    return Start::TablesChanged;
  }
  tablesRead_ = program_.tablesRead;
  read_ = reading.snapshot();
  wf_.readAsOf(read_);
  try {
    wf_.tabelneprogramari.fill(0);
    wf_.open(WorkingFile::DI);
    wf_.open(WorkingFile::B);
    sizes_ = readSavedSizes(wf_);
    // The reduce window will not start on a timetable that was never saved.
    if (mode_ == RepairMode::Reduce && sizes_.nothingSaved()) return Start::NothingSaved;
    if (const std::string p = sizes_.capacityProblem(); !p.empty()) {
      problem_ = p;
      return Start::Refused;
    }
    if (mode_ == RepairMode::Resolve) {
      data.nrcolectivedi = static_cast<Integer>(sizes_.morningClassCount);
      data.nrcolectiveda = static_cast<Integer>(sizes_.afternoonClassCount);
      data.nrcolective = static_cast<Integer>(sizes_.morningClassCount + sizes_.afternoonClassCount);
    }
    wf_.open(WorkingFile::N);
    readSavedNames(wf_, sizes_.instructors, data);

    g_ = makeExchangeGeometry(sizes_, case_.shift);
    map_.markCouplingsAndOptionals(data, g_);
    conditions_ = loadExchangeConditions(wf_, g_);
    groups_ = GroupIndex::build(conditions_);

    if (mode_ == RepairMode::Reduce) wf_.open(WorkingFile::A);
    for (WorkingFile f : {WorkingFile::X, WorkingFile::Y, WorkingFile::L, WorkingFile::V, WorkingFile::W}) wf_.open(f);
    grids_.load(wf_, g_, case_.shift, GridMode::Shift);
    grids_.loadOtherShift(wf_, g_);
    // The resolve window takes L.txt's further blocks up to the classes of B.txt, the reduce
    // window up to those of DI.txt.
    const int lastClass =
        mode_ == RepairMode::Resolve ? sizes_.morningClassCount + sizes_.afternoonClassCount : sizes_.classes;
    map_.loadFromL(wf_, g_, lastClass);

    if (!readExtendedZone()) return Start::Refused;
  } catch (const std::exception& e) {
    problem_ = e.what();
    return Start::Refused;
  }
  return Start::Ready;
}

bool RepairEngine::readExtendedZone() {
  // The loading chain of the repairs reads no table of the zone, so the window reads it itself:
  // the acceptance the extended zone was filled with. ipze.txt (not made by looking) answers only
  // beyond the table's rows; a folder with neither accepts nobody.
  const int n = std::min(sizes_.instructors, capacity::instructors);
  Array1<std::string> acceptance{"acceptzonext", {{{0, capacity::instructors}}}};
  const std::filesystem::path ipze = workingFilePath(program_.folder, WorkingFile::ipze);
  std::error_code ec;
  const bool flagsKept = std::filesystem::exists(ipze, ec);
  if (ec) {
    problem_ = "The working file " + ipze.string() + " cannot be looked at: " + ec.message() + ".";
    return false;
  }
  if (flagsKept)
    for (int i = 1; i <= n; ++i) {
      wf_.get(WorkingFile::ipze, i);
      acceptance(i) = std::string(1, wf_.recipze.raw(1)[0]);
    }
  // The table read once: its answers, and the records its check at a save compares.
  TableRead zone;
  const auto answers = readExtendedZoneAnswers(program_.folder, problem_, zone);
  if (!answers) return false;
  tablesRead_.add(std::move(zone));
  answerExtendedZone(*answers, acceptance);
  extendedZone_.fill(0);
  for (int i = 1; i <= n; ++i) extendedZone_(i) = acceptsExtendedZone(acceptance(i)) ? 1 : 0;
  return true;
}

int RepairEngine::numarinregistrari() const {
  const int classes = g_.shiftClasses();
  return g_.instructors() * std::min(blocksForColumns(classes), mode_ == RepairMode::Resolve ? 8 : 4);
}

bool RepairEngine::acceptedInExtendedZone(int instructor) const {
  return instructor >= 1 && instructor <= capacity::maxCode && extendedZone_(instructor) == 1;
}

std::vector<int> RepairEngine::freePositions(int cls) const {
  std::vector<int> out;
  if (cls < 1 || cls > kExchangeClasses) return out;
  for (int d = 1; d <= g_.days(); ++d)
    for (int h = 1; h <= g_.hours(); ++h)
      if (grids_.grilaclase(d, h, cls) == 0) out.push_back((d - 1) * g_.hours() + h);
  return out;
}

}  // namespace kv
