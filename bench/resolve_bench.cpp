#include "resolve_bench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/program.h"
#include "platform/scripted_screen.h"
#include "records/field_value.h"
#include "records/general_files.h"
#include "records/timetable_files.h"
#include "repair/dialogue_view.h"
#include "repair/exchange_dialogue.h"
#include "repair/repair_engine.h"
#include "route_loading.h"
#include "session_memory.h"

namespace {

// The planner ran out of answers: the dialogue leaves as with M.
struct AnswersRanOut {};

// The canvas of the headless resolve window: it takes its answers from a file or from standard
// input, and writes the transcript as it goes, the texts printed on one line of the window joined
// into one line. It keeps only that line: a session of thousands of answers, each redrawing the
// table and the week point by point, needs no more than one of a few.
class TranscriptScreen : public kv::WindowlessScreen {
 public:
  TranscriptScreen(std::istream* live, std::deque<std::string> lines, bool transcript, SessionMemory* memory)
      : live_(live), lines_(std::move(lines)), transcript_(transcript), memory_(memory) {}
  ~TranscriptScreen() override { flush(); }

  std::string inputBox(const std::string& prompt, const std::string&, const std::string& defaultAnswer, double,
                       double) override {
    flush();
    if (memory_) memory_->atInputBox();
    if (transcript_) {
      std::size_t from = 0;
      for (;;) {
        const std::size_t end = prompt.find('\n', from);
        std::string line = prompt.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::printf("? %s\n", line.c_str());
        if (end == std::string::npos) break;
        from = end + 1;
      }
    }
    std::fflush(stdout);
    std::string answer;
    if (live_) {
      if (!std::getline(*live_, answer)) throw AnswersRanOut{};
    } else {
      if (lines_.empty()) throw AnswersRanOut{};
      answer = lines_.front();
      lines_.pop_front();
    }
    if (!answer.empty() && answer.back() == '\r') answer.pop_back();
    return answer.empty() ? defaultAnswer : answer;
  }

  void flush() {
    // The pieces of a line in the order of their places, a blank kept between two that do not
    // touch.
    std::stable_sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) { return a.x < b.x; });
    std::string line;
    double end = 0;
    for (const Piece& p : pieces_) {
      if (!line.empty() && p.x > end + 0.5 && line.back() != ' ' && p.text.front() != ' ') line += ' ';
      line += p.text;
      end = p.x + textWidth(p.text);
    }
    pieces_.clear();
    const std::size_t last = line.find_last_not_of(' ');
    if (transcript_ && last != std::string::npos) std::printf("%s\n", line.substr(0, last + 1).c_str());
  }

 protected:
  void drawText(double x, double y, const std::string& text) override {
    if (!pieces_.empty() && std::abs(y - y_) > 0.5) flush();
    if (text.empty()) return;
    pieces_.push_back({x, text});
    y_ = y;
  }
  // The drawing shows in no transcript.
  void drawPoint(double, double, kv::Rgb) override {}
  void drawLine(double, double, double, double, kv::Rgb) override {}
  void drawBox(double, double, double, double, kv::Rgb, bool) override {}
  void clearAll() override { flush(); }

 private:
  std::istream* live_;
  std::deque<std::string> lines_;
  bool transcript_;
  SessionMemory* memory_;
  struct Piece {
    double x;
    std::string text;
  };
  std::vector<Piece> pieces_;  // the texts of the line being printed
  double y_ = 0;
};

// The window's controls besides the canvas, which no transcript shows: nothing of them is kept,
// least of all the list of their changes, which would follow the answers.
class HeadlessDialogueView : public kv::DialogueView {
 public:
  explicit HeadlessDialogueView(kv::Screen& canvas) : canvas_(canvas) {}
  kv::Screen& canvas() override { return canvas_; }
  void setBackColor(kv::Rgb) override {}
  void setLevelCaption(const std::string&, kv::Rgb, kv::Rgb) override {}
  void showLabels(kv::DialogueLabel, bool) override {}
  void showGuideFrame(bool) override {}

 private:
  kv::Screen& canvas_;
};

// The unplaced hours of a shift, summed over the rows of its hours file.
long long unplacedHours(const std::filesystem::path& folder, kv::Shift shift) {
  kv::Program program;
  program.folder = folder;
  kv::WorkingFiles wf(program);
  const kv::SavedSizes sizes = kv::readSavedSizes(wf);
  const kv::HoursShape shape = sizes.hours(shift);
  long long total = 0;
  for (int i = 1; i <= shape.instructors; ++i)
    for (int k = 1; k <= shape.columns; ++k) total += kv::roundHalfEven(kv::readHoursCell(wf, sizes, shift, i, k));
  program.files.closeAll();
  return total;
}

}  // namespace

namespace {

// The answers of the planner: the lines of a file, or "-" for standard input. False, with the
// reason written, when the file cannot be read.
bool readAnswers(const std::string& answers, std::istream*& live, std::deque<std::string>& lines) {
  live = nullptr;
  if (answers == "-") {
    live = &std::cin;
    return true;
  }
  std::ifstream in(answers);
  if (!in) {
    std::cerr << "kvartelo-bench: cannot read the answers in " << answers << "\n";
    return false;
  }
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return true;
}

}  // namespace

int repairCaseOf(const std::string& option, const std::string& caseText) {
  const int caseValue = std::atoi(caseText.c_str());
  if (caseValue < 1 || caseValue > 8 || caseText != std::to_string(caseValue)) {
    std::cerr << "kvartelo-bench: " << option << " takes a case 1..8\n";
    return 0;
  }
  return caseValue;
}

namespace {

// What a run of a repair window starts from: the checked case, the planner's answers and the
// tables of the window's route.
struct WindowRun {
  kv::Program program;
  int caseValue = 0;
  std::istream* live = nullptr;
  std::deque<std::string> lines;
};

// Checks the case given to `option`, reads the answers and loads the route of the state `stare`
// up to `window`, keeping what it read as the menu's button does: the window's start and saves
// refuse a school another program changed since. False, with the reason written, when any of
// them fails.
bool prepareRun(WindowRun& run, const std::filesystem::path& folder, const std::string& option,
                const std::string& caseText, const std::string& answers, std::int16_t stare, std::string_view window) {
  run.caseValue = repairCaseOf(option, caseText);
  if (run.caseValue == 0 || !readAnswers(answers, run.live, run.lines)) return false;
  run.program.folder = folder;
  return loadRoute(run.program, stare, window, true);
}

// The dialogue of the window run on the loaded program until the planner leaves or the answers
// run out. Whether it saved an exchange; each save it refused or could not write is said on
// standard error and fails the run (`ok` false), since the planner asked for it. With `memory` the
// line of its memory figures follows the transcript.
RunEnd runDialogue(kv::Program& program, kv::RepairMode mode, int caseValue, std::istream* live,
                   std::deque<std::string> lines, bool transcript, bool memory) {
  RunEnd end;
  SessionMemory figures;
  {
    TranscriptScreen screen(live, std::move(lines), transcript, memory ? &figures : nullptr);
    HeadlessDialogueView view(screen);
    kv::ExchangeDialogue dialogue(mode, program, view);
    try {
      dialogue.run(caseValue);
    } catch (const AnswersRanOut&) {
      // Nothing more to answer: the planner leaves as with M.
    }
    end.saved = dialogue.engine().savedCount() > 0;
    end.ok = dialogue.engine().notSaved().empty();
    for (const std::string& why : dialogue.engine().notSaved())
      std::cerr << "kvartelo-bench: the exchange was NOT SAVED: " << why << "\n";
  }
  program.files.closeAll();
  if (memory) {
    std::printf("%s\n", figures.line().c_str());
    std::fflush(stdout);
  }
  return end;
}

// Starts the window's engine on the saved timetable as the window's start does: why the window
// would refuse it, or nothing when it starts. `gaps` receives the gaps and singular hours of every
// instructor in the shift of the case, as the reduce window's scan counts them.
std::optional<std::string> startRefusal(kv::Program& program, kv::RepairMode mode, int caseValue,
                                        kv::GapCount* gaps = nullptr) {
  std::optional<std::string> refusal;
  {
    kv::WorkingFiles wf(program);
    kv::RepairEngine engine(mode, program, wf);
    switch (engine.start(caseValue)) {
      case kv::RepairEngine::Start::Ready:
        if (gaps) *gaps = engine.shiftGaps();
        break;
      case kv::RepairEngine::Start::NothingSaved:
        refusal = "no timetable is saved in the folder";
        break;
      case kv::RepairEngine::Start::Refused:
        refusal = "The saved timetable cannot be used: " + engine.problem();
        break;
      case kv::RepairEngine::Start::TablesChanged:
        refusal = engine.problem();
        break;
    }
  }
  program.files.closeAll();
  return refusal;
}

// A window that refuses the saved timetable ends the run there, as it sends the planner back to
// the menu: said, and false.
bool windowStarts(kv::Program& program, kv::RepairMode mode, int caseValue, kv::GapCount* gaps = nullptr) {
  const std::optional<std::string> refusal = startRefusal(program, mode, caseValue, gaps);
  if (refusal) std::cerr << "kvartelo-bench: the window did not start: " << *refusal << "\n";
  return !refusal;
}

}  // namespace

RunEnd runResolveBench(const std::filesystem::path& folder, const std::string& caseText, const std::string& answers,
                       bool transcript, bool memory) {
  WindowRun run;
  if (!prepareRun(run, folder, "--resolve", caseText, answers, kv::stareneprogramari, "frmnepromenu")) return {};
  const int caseValue = run.caseValue;
  run.program.results.modneprogramari = static_cast<kv::Integer>(caseValue);
  const kv::Shift shift = caseValue % 2 == 1 ? kv::Shift::Morning : kv::Shift::Afternoon;
  if (!windowStarts(run.program, kv::RepairMode::Resolve, caseValue)) return {};
  const long long before = unplacedHours(folder, shift);
  const RunEnd end =
      runDialogue(run.program, kv::RepairMode::Resolve, caseValue, run.live, std::move(run.lines), transcript, memory);
  const long long after = unplacedHours(folder, shift);
  std::printf("resolve case=%d unplaced_before=%lld unplaced_after=%lld\n", caseValue, before, after);
  std::fflush(stdout);
  return end;
}

RunEnd runReduceBench(const std::filesystem::path& folder, const std::string& caseText, const std::string& answers,
                      bool transcript, bool memory) {
  WindowRun run;
  if (!prepareRun(run, folder, "--reduce", caseText, answers, kv::stareferestre, "frmredfermenu")) return {};
  const int caseValue = run.caseValue;
  run.program.results.modferestre = static_cast<kv::Integer>(caseValue);
  kv::GapCount before, after;
  if (!windowStarts(run.program, kv::RepairMode::Reduce, caseValue, &before)) return {};
  RunEnd end =
      runDialogue(run.program, kv::RepairMode::Reduce, caseValue, run.live, std::move(run.lines), transcript, memory);
  if (const auto refusal = startRefusal(run.program, kv::RepairMode::Reduce, caseValue, &after)) {
    std::cerr << "kvartelo-bench: the gaps after the dialogue cannot be counted: " << *refusal << "\n";
    end.ok = false;
    return end;
  }
  std::printf("reduce case=%d gaps_before=%d gaps_after=%d singles_before=%d singles_after=%d\n", caseValue,
              before.gaps, after.gaps, before.singles, after.singles);
  std::fflush(stdout);
  return end;
}
