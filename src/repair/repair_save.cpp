#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "records/timetable_files.h"
#include "records/working_files_step.h"
#include "repair/dialogue_layout.h"
#include "repair/repair_engine.h"

namespace kv {

namespace {

constexpr Rgb kRed{250, 0, 0};
constexpr Rgb kText{50, 50, 150};

std::string cellName(const ExchangeGeometry& g, int position, int cls) {
  return "position " + std::to_string(position) + " of class " + std::to_string(g.wholeDayClass(cls));
}

// The files a save writes.
void closeWritten(WorkingFiles& wf) {
  for (WorkingFile f : {WorkingFile::X, WorkingFile::Y, WorkingFile::V, WorkingFile::W, WorkingFile::L}) wf.close(f);
}

// Closes the openings a save made, however it ends.
class Openings {
 public:
  explicit Openings(WorkingFiles& wf) : wf_(wf) {}
  ~Openings() { closeWritten(wf_); }
  Openings(const Openings&) = delete;
  Openings& operator=(const Openings&) = delete;

 private:
  WorkingFiles& wf_;
};

// A reason for the planner, ended as a sentence.
std::string sentence(std::string text) {
  if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?') text += '.';
  return text;
}

}  // namespace

RepairSave RepairEngine::save(Screen& screen) {
  RepairState& s = state_;
  const bool second = s.nivelcautare == 1;
  const Exchange x{.cls = s.colectivcautare,
                   .target = s.pozitiealeasa,
                   .moved = s.instructoranaliza,
                   .partner = s.cazci,
                   .pz = s.cazpz,
                   .second = second,
                   .first = second ? s.instructornivel1 : 0,
                   .pz1 = second ? s.pozitienivel1 : 0};
  saveProblem_.clear();
  filesOutcome_.clear();
  told_.clear();

  RepairSave outcome = RepairSave::Saved;
  const int wholeDayClass = g_.wholeDayClass(x.cls);
  if (!isCase(x)) {
    saveProblem_ = "There is no case to save.";
    outcome = RepairSave::Refused;
  } else if (mode_ == RepairMode::Resolve && (program_.data.repartizareore(x.placed(), wholeDayClass) == 0 ||
                                              program_.data.repartizareore(x.partner, wholeDayClass) == 0)) {
    outcome = RepairSave::Incompatible;
  } else {
    outcome = saveCase(x);
  }

  if (outcome == RepairSave::Saved) {
    applyExchange(grids_, map_, g_, x, mode_ == RepairMode::Reduce);
    // The hour taken out is now the exchange's.
    s.scoasa.held = false;
  } else {
    putBack();
  }
  leaveLevelTwo();
  printOutcome(screen, outcome);
  if (outcome == RepairSave::Saved)
    ++savedCount_;
  else if (outcome != RepairSave::Incompatible)
    notSaved_.push_back(saveProblem_ + (filesOutcome_.empty() ? "" : " " + filesOutcome_));
  return outcome;
}

bool RepairEngine::isCase(const Exchange& x) const {
  auto inWeek = [&](int p) { return p >= 1 && p <= g_.positions(); };
  auto instructor = [&](int i) { return i >= 1 && i <= g_.instructors(); };
  return x.cls >= 1 && x.cls <= g_.shiftClasses() && inWeek(x.target) && inWeek(x.pz) && instructor(x.partner) &&
         instructor(x.moved) && (!x.second || (inWeek(x.pz1) && instructor(x.first)));
}

std::string RepairEngine::checkCase(const Exchange& x, WorkingFiles& files) {
  // What each changed cell holds now, in V.txt or W.txt and in L.txt.
  struct Expect {
    int position, code;
  };
  const int atTarget = mode_ == RepairMode::Resolve ? 0 : x.placed();
  const Expect expected[] = {{x.target, atTarget}, {x.pz, x.partner}, {x.pz1, x.moved}};
  const int n = x.second ? 3 : 2;
  const Shift shift = g_.shift;
  const WorkingFile shiftFile = shift == Shift::Morning ? WorkingFile::V : WorkingFile::W;
  const tipcelule& shiftRec = shift == Shift::Morning ? files.recv : files.recw;
  const GridShape l = sizes_.grid(WorkingFile::L);
  for (int i = 0; i < n; ++i) {
    const Expect& e = expected[i];
    const CellPlace inShift = sizes_.grid(shift).atPosition(e.position, x.cls);
    files.get(shiftFile, inShift.record);
    const long long held = roundHalfEven(shiftRec.number(inShift.field));
    const DayHour dh = g_.dayHour(e.position);
    const CellPlace inL = l.locate(dh.day, g_.wholeDayRow(dh.hour), g_.wholeDayClass(x.cls));
    files.get(WorkingFile::L, inL.record);
    const long long inWhole = roundHalfEven(files.recl.number(inL.field));
    if (held != e.code || inWhole != e.code)
      return cellName(g_, e.position, x.cls) + " holds " + std::to_string(held == e.code ? inWhole : held) + ", not " +
             std::to_string(e.code) + " as the case was shown.";
  }
  if (mode_ == RepairMode::Resolve && readHoursCell(files, sizes_, shift, x.placed(), x.cls) < 1)
    return "instructor " + std::to_string(x.placed()) + " has no hour of class " +
           std::to_string(g_.wholeDayClass(x.cls)) + " left to place.";
  return {};
}

RepairSave RepairEngine::saveCase(const Exchange& x) {
  // The save opens the files it checks and writes anew, once its step holds the folder, so that it
  // works on the files as they stand then.
  WorkingFiles out(program_);
  Openings openings(out);
  std::optional<WorkingFilesStep> step;
  try {
    step.emplace(program_.folder);
    told_ = step->undone();
  } catch (const std::exception& e) {
    // A step that never began wrote nothing.
    saveProblem_ = sentence(e.what());
    filesOutcome_ = "The working files are as they were.";
    return RepairSave::NotWritten;
  }
  // Before any check or write: the window's case stands on the files as it read them, and nothing
  // of another step may be mixed with it.
  if (const std::optional<std::string> refused = tablesRead_.refusal(Withheld::Saved, wayBack())) {
    saveProblem_ = *refused;
    return RepairSave::TablesChanged;
  }
  if (!(step->found() == read_)) {
    saveProblem_ = changedSinceRead(caseAgain());
    return RepairSave::TimetableChanged;
  }
  try {
    if (saveProblem_ = checkCase(x, out); !saveProblem_.empty()) return RepairSave::Refused;
    if (mode_ == RepairMode::Resolve) lowerHoursCell(out, sizes_, g_.shift, x.placed(), x.cls, false);
    writeExchange(out, g_, x);
    closeWritten(out);
    step->commit();
  } catch (const std::exception& e) {
    saveProblem_ = sentence(e.what());
    closeWritten(out);
    step->rollback();
    filesOutcome_ = step->rollbackOutcome();
    return RepairSave::NotWritten;
  }
  // The window reads on as its own save left the files.
  read_ = step->committed();
  wf_.readAsOf(read_);
  return RepairSave::Saved;
}

void RepairEngine::printOutcome(Screen& screen, RepairSave outcome) {
  // What is told runs on under the place of the window's next input box ("CONTINUE?"): its lines
  // end left of it, so that the box covers none of it.
  const double boxX = dialogueLayout(mode_).promptX;
  if (outcome == RepairSave::Saved) {
    screen.setFontSize(18);
    screen.setForeColor(kRed);
    screen.pset(5000, 7900);
    screen.print({mode_ == RepairMode::Resolve ? "S A V E D " : "S A V E D"});
    if (!told_.empty()) {
      screen.setFontSize(12);
      screen.pset(4000, 8500);
      screen.printWhole({told_}, boxX);
    }
  } else {
    screen.setFontSize(12);
    screen.setForeColor(kRed);
    screen.pset(4000, 8500);
    std::vector<std::string> told{outcome == RepairSave::Incompatible ? std::string("Situation incompatible")
                                                                      : "NOT SAVED: " + saveProblem_};
    // What became of the files, on a line of its own.
    if (!filesOutcome_.empty()) told.push_back(filesOutcome_);
    // What the step's playback undid before the save, said first.
    if (!told_.empty()) told.insert(told.begin(), told_);
    screen.printWhole(told, boxX);
  }
  screen.setForeColor(kText);
  screen.setFontSize(11);
}

}  // namespace kv
