#include "unify_bench.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>

#include "bench_screen.h"
#include "data/program.h"
#include "phases/phase1/phase1_start.h"
#include "phases/phase1/unification.h"
#include "phases/phase2/phase2.h"
#include "phases/phase3/phase3.h"
#include "phases/phase3/phase3_report.h"
#include "route_loading.h"

namespace {

// The sequencer's window, headless: phase I hands over to it once it has saved.
struct Exits : kv::Phase1Exits {
  bool sequencer = false;
  void showMenu() override {}
  void showSequencer() override { sequencer = true; }
};

}  // namespace

bool runUnifyBench(const std::filesystem::path& folder, const std::string& variant, const std::string& hours) {
  kv::Program program;
  program.folder = folder;
  kv::ControlState& k = program.control;
  // The main menu's unification button.
  k.comasarefaze = 1;
  k.pascomasare = 0;
  k.faza2terminata = 0;
  k.startcomasare = 0;
  k.nepcitit = 0;

  const auto start = std::chrono::steady_clock::now();
  kv::decideNextRun(k, program.results);
  if (!loadRoute(program, program.control.stare, "")) return false;
  BenchScreen screen;
  screen.answers({variant, hours});
  Exits exits;
  if (kv::runStartButton(program, screen, exits) != kv::Phase1End::Saved || !exits.sequencer) {
    std::cerr << "kvartelo-bench: phase I did not save:\n" << screen.text() << "\n";
    return false;
  }

  kv::Phase3Outcome last;
  for (int runs = 0;; ++runs) {
    if (runs > 1000) {
      std::cerr << "kvartelo-bench: the unification does not end\n";
      return false;
    }
    const kv::UnificationRun next = kv::decideNextRun(k, program.results);
    // Phase II may hand over to phase III itself; the sequencer decides again after that pass.
    bool phase3 = next == kv::UnificationRun::Phase3;
    if (!phase3) {
      if (!loadRoute(program, program.control.stare, "")) return false;
      BenchScreen s;
      kv::Phase2Result r;
      try {
        r = kv::runPhase2(program, s);
      } catch (const std::exception& e) {
        std::cerr << "kvartelo-bench: phase II stopped: " << e.what() << "\n";
        return false;
      }
      if (kv::phase2HandOver(program, r) != kv::Phase2Next::PhaseIII) continue;
      phase3 = true;
    }
    if (!loadRoute(program, program.control.stare, "")) return false;
    BenchScreen s;
    last = kv::runPhase3(program, s);
    program.files.closeAll();
    if (last.failed) {
      std::cerr << "kvartelo-bench: phase III stopped: " << phase3StopReason(last, s) << "\n";
      return false;
    }
    if (last.end != kv::Phase3End::Walked)
      std::cerr << "kvartelo-bench: a phase III pass ended early: " << phase3StopReason(last, s) << "\n";
    if (kv::phase3EndOfPass(program, s, last, kv::shortDateToday()) == kv::Phase3Next::Report) break;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  program.files.closeAll();
  std::printf("unify variant=%s seconds=%.3f unplaced=%d gaps=%d singles=%d\n", variant.c_str(), seconds,
              program.results.neprogramaridi + program.results.neprogramarida, last.breaksAfter, last.individualAfter);
  std::fflush(stdout);
  return true;
}
