// Whole-phase benchmark on sample schools, headless. `kvartelo-bench --help` lists its runs (the
// table `kRuns` below).

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/unattended_screen.h"
#include "data/csv_import.h"
#include "data/school_data.h"
#include "platform/folder_lock.h"
#include "platform/folder_names.h"
#include "phase1_save_bench.h"
#include "phase3_bench.h"
#include "phases/phase1/answer_value.h"
#include "phases/phase1/phase1.h"
#include "phases/phase2/phase2.h"
#include "phases/phase4/phase4.h"
#include "phases/phase4/phase4_save.h"
#include "records/working_files_step.h"
#include "resolve_bench.h"
#include "route_loading.h"
#include "trial_run.h"
#include "unify_bench.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  std::optional<fs::path> import;
  bool ifNew = false;
  std::optional<fs::path> data;
  std::optional<fs::path> samples;
  bool phase1 = false;
  bool phase4 = false;
  bool phase2 = false;
  std::string route;
  bool phase3 = false;
  std::string shift;
  bool unify = false;
  std::string resolve;
  std::string reduce;
  std::string answers;
  bool transcript = false;
  bool memory = false;
  bool plain = false;
  bool save = false;
  std::string variant;
  std::string hours;
};

// Each run the benchmark makes: its arguments and what it does, one line each.
struct Run {
  const char* arguments;
  const char* does;
};
constexpr Run kRuns[] = {
    {"--import CSVDIR --data DIR [--if-new]",
     "makes the data folder DIR from the CSV school in CSVDIR; with --if-new only when DIR holds no school yet"},
    {"--data DIR --phase1 --variant V --hours N [--plain] [--save]",
     "phase I on the tables of DIR with version V and N hours a day; --save keeps the timetable in DIR"},
    {"--data DIR --phase2 --route R [--plain] [--save]",
     "phase II with route R (1..8) on the timetable saved in DIR; without --save DIR is put back as it was"},
    {"--data DIR --phase4 --variant V --hours N [--plain] [--save]",
     "continues the timetable saved in DIR with version V and N hours a day per instructor; --save keeps it"},
    {"--data DIR --phase3 --shift morning|afternoon [--save]",
     "one phase III pass on the timetable saved in DIR; --save keeps the changed working files"},
    {"--data DIR --unify --variant V --hours N", "the whole unification of phases I, II and III on the tables of DIR"},
    {"--data DIR --resolve CASE --answers FILE [--transcript] [--memory]",
     "the resolve window's dialogue for case CASE (1..8) on the timetable saved in DIR, answered from FILE"},
    {"--data DIR --reduce CASE --answers FILE [--transcript] [--memory]",
     "the reduce window's dialogue for case CASE (1..8) on the timetable saved in DIR, answered from FILE"},
    {"[--samples DIR] [--plain]",
     "phase I, versions 5 and 11, on the three sample schools (the run without arguments)"},
    {"--help | -h", "prints this text"},
};

void printUsage(std::ostream& out) {
  const char* lead = "usage: ";
  for (const Run& r : kRuns) {
    out << lead << "kvartelo-bench " << r.arguments << "\n"
        << "           " << r.does << "\n";
    lead = "       ";
  }
  out << "--plain runs the reference form of the construction (scans and whole copies in place of the\n"
         "incremental counts); it gives the same timetable. --transcript writes the dialogue's texts and\n"
         "prompts as they come; FILE holds one answer a line, \"-\" reads them from standard input.\n"
         "--memory adds, before the last line, the heap in use at the first and the last input box and its\n"
         "largest at any, and the peak resident set (bench/answers-memory runs it over many answers).\n"
         "A step that a killed run left unfinished in DIR (on the working files, an import, an options run) is\n"
         "undone first, and said so.\n";
}

[[noreturn]] void usage(const std::string& why) {
  std::cerr << "kvartelo-bench: " << why << "\n";
  printUsage(std::cerr);
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int k = 1; k < argc; ++k) {
    const std::string_view a = argv[k];
    auto value = [&]() -> std::string {
      if (k + 1 >= argc) usage("missing value after " + std::string(a));
      return argv[++k];
    };
    if (a == "--help" || a == "-h") {
      printUsage(std::cout);
      std::exit(0);
    } else if (a == "--import")
      o.import = fs::path(value());
    else if (a == "--if-new")
      o.ifNew = true;
    else if (a == "--data")
      // Absolute and clean once: every path of the run is built from it and looked up as it stands.
      o.data = fs::path(kv::folderName(value()));
    else if (a == "--samples")
      o.samples = fs::path(value());
    else if (a == "--phase1")
      o.phase1 = true;
    else if (a == "--phase2")
      o.phase2 = true;
    else if (a == "--route")
      o.route = value();
    else if (a == "--phase4")
      o.phase4 = true;
    else if (a == "--phase3")
      o.phase3 = true;
    else if (a == "--unify")
      o.unify = true;
    else if (a == "--resolve")
      o.resolve = value();
    else if (a == "--reduce")
      o.reduce = value();
    else if (a == "--answers")
      o.answers = value();
    else if (a == "--transcript")
      o.transcript = true;
    else if (a == "--memory")
      o.memory = true;
    else if (a == "--shift")
      o.shift = value();
    else if (a == "--plain")
      o.plain = true;
    else if (a == "--save")
      o.save = true;
    else if (a == "--variant")
      o.variant = value();
    else if (a == "--hours")
      o.hours = value();
    else
      usage("unknown argument " + std::string(a));
  }
  return o;
}

bool importSchool(const fs::path& csv, const fs::path& data, bool ifNew) {
  kv::ImportOptions options;
  options.onlyIntoANewFolder = ifNew;
  const kv::LoadResult r = kv::importCsvSchool(csv, data, options);
  if (!r.messages.empty()) std::cerr << r.text();
  return r.ok;
}

// Reads the tables along the route of phase I, as its button does.
bool loadPhase1Route(const fs::path& folder, kv::SchoolData& data) {
  kv::Program program;
  program.folder = folder;
  const bool ok = loadRoute(program, kv::starefaza1, "frmalgoritmf5");
  data = std::move(program.data);
  return ok;
}

// One run; prints the result line. False when the run could not be made.
bool runPhase1(const fs::path& folder, const std::string& variant, const std::string& hours, bool plain,
               bool save = false) {
  kv::SchoolData data;
  if (!loadPhase1Route(folder, data)) return false;
  kv::Phase1Run run;
  kv::SearchState search;
  kv::UnattendedScreen screen;
  screen.answers({variant, hours});
  kv::ConstructionOptions options;
  if (plain) options.mode = kv::PlacementBoard::Mode::Plain;

  const auto start = std::chrono::steady_clock::now();
  kv::Phase1Outcome outcome;
  try {
    outcome = kv::runPhase1(data, run, search, screen, options);
  } catch (const kv::UnansweredInput&) {
    std::cerr << "kvartelo-bench: the answers were refused (version 1..11, hours 2.." << data.maxorezi << ")\n";
    return false;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (outcome != kv::Phase1Outcome::Built) {
    std::cerr << "kvartelo-bench: phase I stopped at its checks:\n" << screen.text() << "\n";
    return false;
  }
  std::printf("phase1 variant=%s hours=%s seconds=%.3f unplaced_morning=%d unplaced_afternoon=%d\n", variant.c_str(),
              hours.c_str(), seconds, run.neprogramaridi, run.neprogramarida);
  std::fflush(stdout);
  if (save) {
    if (!savePhase1Run(folder, data, run)) return false;
    std::printf("phase1 saved %s\n", folder.c_str());
  }
  return true;
}

// One continuation of the timetable saved in the folder; prints the result line.
bool runPhase4(const fs::path& folder, const std::string& variant, const std::string& hours, bool plain, bool save) {
  kv::Program program;
  program.folder = folder;
  if (!loadRoute(program, kv::starefaza4, "frmfaza4")) return false;
  program.data.maxorezi = static_cast<kv::Integer>(kv::answerValue(hours));
  auto run = std::make_unique<kv::Phase4Run>();
  auto search = std::make_unique<kv::SearchState>();
  kv::UnattendedScreen screen;
  screen.answers({"d", "d", variant});
  kv::ConstructionOptions options;
  if (plain) options.mode = kv::PlacementBoard::Mode::Plain;

  const auto start = std::chrono::steady_clock::now();
  kv::Phase4End end;
  try {
    end = kv::buildContinuation(program, *run, *search, screen, options);
  } catch (const kv::UnansweredInput&) {
    std::cerr << "kvartelo-bench: the version was refused (a whole number 1..11)\n";
    return false;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (end != kv::Phase4End::Built) {
    std::cerr << "kvartelo-bench: phase IV stopped at its checks:\n" << screen.text() << "\n";
    return false;
  }
  std::printf("phase4 variant=%s hours=%s seconds=%.3f unplaced_morning=%d unplaced_afternoon=%d\n", variant.c_str(),
              hours.c_str(), seconds, run->unplacedMorning(), run->unplacedAfternoon());
  std::fflush(stdout);
  if (save) {
    screen.answers({"D"});
    if (kv::savePhase4(program, *run, screen) != kv::Phase4SaveOutcome::Saved) {
      std::cerr << "kvartelo-bench: the save failed:\n" << screen.text() << "\n";
      return false;
    }
    std::printf("phase4 saved %s\n", folder.c_str());
  }
  program.files.closeAll();
  return true;
}

// Phase II on the saved timetable of the folder; prints the result line.
bool runPhase2(const fs::path& folder, const std::string& route, bool plain) {
  kv::Program program;
  program.folder = folder;
  if (!loadRoute(program, kv::starefaza2, "frmorfaza2menu")) return false;
  const int code = std::atoi(route.c_str());
  program.results.modfaza2 = static_cast<kv::Integer>(code);
  kv::UnattendedScreen screen;
  kv::Phase2Options options;
  options.plain = plain;
  const auto start = std::chrono::steady_clock::now();
  kv::Phase2Result r;
  try {
    r = kv::runPhase2(program, screen, options);
  } catch (const std::exception& e) {
    std::cerr << "kvartelo-bench: phase II stopped: " << e.what() << "\n";
    return false;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("phase2 route=%s seconds=%.3f unplaced_before=%d unplaced_after=%d\n", route.c_str(), seconds, r.before,
              r.after);
  std::fflush(stdout);
  return true;
}

int benchSamples(const fs::path& samples, bool plain) {
  std::string pattern = (fs::temp_directory_path() / "kvartelo-bench-XXXXXX").string();
  const char* made = ::mkdtemp(pattern.data());
  if (!made) {
    std::perror("kvartelo-bench: temporary folder");
    return 1;
  }
  const fs::path temp = made;
  int status = 0;
  for (const char* school : {"small", "medium", "large"}) {
    const fs::path folder = temp / school;
    if (!importSchool(samples / school, folder, false)) {
      status = 1;
      continue;
    }
    kv::SchoolData general;
    if (!loadPhase1Route(folder, general)) {
      status = 1;
      continue;
    }
    std::printf("%s:\n", school);
    for (const char* variant : {"5", "11"})
      if (!runPhase1(folder, variant, std::to_string(general.maxorezi), plain)) status = 1;
  }
  std::error_code ec;
  fs::remove_all(temp, ec);
  return status;
}

// The runs on a data folder.
enum class FolderRun { Phase1, Phase2, Phase3, Unify, Resolve, Reduce, Phase4 };

// The run on a data folder that the arguments ask for, if any; ends with the usage when one it
// needs is missing or wrong, before the run touches the folder.
std::optional<FolderRun> folderRun(const Options& o) {
  if (o.phase1) {
    if (!o.data || o.variant.empty() || o.hours.empty()) usage("--phase1 needs --data, --variant and --hours");
    return FolderRun::Phase1;
  }
  if (o.phase2) {
    if (!o.data || o.route.empty()) usage("--phase2 needs --data and --route");
    const int code = std::atoi(o.route.c_str());
    if (code < 1 || code > 8) usage("--route takes 1..8");
    return FolderRun::Phase2;
  }
  if (o.phase3) {
    if (!o.data || o.shift.empty()) usage("--phase3 needs --data and --shift");
    return FolderRun::Phase3;
  }
  if (o.unify) {
    if (!o.data || o.variant.empty() || o.hours.empty()) usage("--unify needs --data, --variant and --hours");
    return FolderRun::Unify;
  }
  if (!o.resolve.empty()) {
    if (!o.data || o.answers.empty()) usage("--resolve needs --data and --answers");
    return FolderRun::Resolve;
  }
  if (!o.reduce.empty()) {
    if (!o.data || o.answers.empty()) usage("--reduce needs --data and --answers");
    return FolderRun::Reduce;
  }
  if (o.phase4) {
    if (!o.data || o.variant.empty() || o.hours.empty()) usage("--phase4 needs --data, --variant and --hours");
    return FolderRun::Phase4;
  }
  return std::nullopt;
}

// The values of the run's arguments that it checks itself, checked before it looks at the folder:
// true, or false with the reason written in the run's own words.
bool valuesAccepted(FolderRun what, const Options& o) {
  switch (what) {
    case FolderRun::Phase3:
      return phase3ShiftAccepted(o.shift);
    case FolderRun::Resolve:
      return repairCaseOf("--resolve", o.resolve) != 0;
    case FolderRun::Reduce:
      return repairCaseOf("--reduce", o.reduce) != 0;
    case FolderRun::Phase4:
      if (const double limit = kv::answerValue(o.hours);
          limit < 1 || limit > kv::capacity::hourRows || limit != static_cast<int>(limit)) {
        std::cerr << "kvartelo-bench: --hours must be 1.." << kv::capacity::hourRows << "\n";
        return false;
      }
      return true;
    case FolderRun::Phase1:
    case FolderRun::Unify:
      // The version and the hours are answers to the phase's own questions, checked there
      // against the school's hours.
    case FolderRun::Phase2:
      return true;
  }
  return true;
}

RunEnd runOnFolder(FolderRun what, const Options& o) {
  const fs::path& folder = *o.data;
  // A run with --save saved when it got through.
  const auto saving = [&](bool ok) { return RunEnd{ok, ok && o.save}; };
  switch (what) {
    case FolderRun::Phase1:
      return saving(runPhase1(folder, o.variant, o.hours, o.plain, o.save));
    case FolderRun::Phase2:
      return saving(runPhase2(folder, o.route, o.plain));
    case FolderRun::Phase3:
      return saving(runPhase3Bench(folder, o.shift));
    case FolderRun::Unify:
      // Its steps keep their own files, or put them back.
      return {runUnifyBench(folder, o.variant, o.hours), true};
    case FolderRun::Resolve:
      return runResolveBench(folder, o.resolve, o.answers, o.transcript, o.memory);
    case FolderRun::Reduce:
      return runReduceBench(folder, o.reduce, o.answers, o.transcript, o.memory);
    case FolderRun::Phase4:
      return saving(runPhase4(folder, o.variant, o.hours, o.plain, o.save));
  }
  return {};
}

}  // namespace

int run(int argc, char** argv) {
  const Options o = parse(argc, argv);
  // Every argument is checked before the run looks at the folder: a wrong one ends with the usage
  // (or, for a value the run checks itself, in the run's words), whatever the folder is.
  if (o.import && !o.data) usage("--import needs --data DIR");
  if (o.ifNew && !o.import) usage("--if-new needs --import");
  const std::optional<FolderRun> what = o.import ? std::nullopt : folderRun(o);
  if (!o.import && !what) {
    if (o.data) usage("--data needs --import, --phase1, --phase2, --phase3, --phase4, --unify, --resolve or --reduce");
    if (o.save) usage("--save needs --phase1, --phase2, --phase3 or --phase4");
  }
  if (o.memory && what != FolderRun::Resolve && what != FolderRun::Reduce)
    usage("--memory needs --resolve or --reduce");
  if (what && !valuesAccepted(*what, o)) return 1;
  // A step that a killed run left unfinished in the folder is undone before anything reads it.
  // A run is one step: when the step could not be undone (its journal damaged, or one that stays)
  // the run says so and ends with nothing written, as a step of the program would.
  // The whole run is one step on the folder: it holds the folder's lock from before it reads
  // anything to its end (an import takes it once the folder is made).
  std::optional<kv::FolderLock> lock;
  if (what) {
    lock.emplace(*o.data);
    if (!lock->held()) {
      std::cerr << "kvartelo-bench: " << lock->refusal() << "\n";
      return 1;
    }
    const kv::Playback undone = kv::playBackUnfinishedStep(*o.data);
    if (const std::string told = kv::playbackTold(undone); !told.empty())
      std::cerr << "kvartelo-bench: " << told << "\n";
    if (undone.found && !undone.done) return 1;
  }
  if (o.import) return importSchool(*o.import, *o.data, o.ifNew) ? 0 : 1;
  if (what) {
    // Without --save phases II and III are trials; with it a run is the step it is in the program.
    TrialRun trial(*o.data, !o.save && (what == FolderRun::Phase2 || what == FolderRun::Phase3));
    RunEnd end;
    try {
      end = runOnFolder(*what, o);
    } catch (const std::exception& e) {
      std::cerr << "kvartelo-bench: " << e.what() << "\n";
    }
    return trial.end(end.saved) && end.ok ? 0 : 1;
  }
  return benchSamples(o.samples.value_or(fs::path(KVARTELO_SAMPLES_DIR)), o.plain);
}

int main(int argc, char** argv) {
  // A fault of an engine (a working file that cannot be written, say) ends the run with its text.
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "kvartelo-bench: " << e.what() << "\n";
    return 1;
  }
}
