/*
 * Times one phase III pass over a timetable loaded from disk. The shift is checked before any
 * table is read, then the route is loaded and the pass runs on a screen nobody attends. The result
 * lines are printed only when the pass walked.
 */
#include "phase3_bench.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/unattended_screen.h"
#include "data/program.h"
#include "phases/phase3/phase3.h"
#include "route_loading.h"

bool phase3ShiftAccepted(const std::string& shift) {
  if (shift == "morning" || shift == "afternoon") return true;
  std::cerr << "kvartelo-bench: --shift is morning or afternoon\n";
  return false;
}

bool runPhase3Bench(const std::filesystem::path& folder, const std::string& shift) {
  if (!phase3ShiftAccepted(shift)) return false;
  kv::Program program;
  program.folder = folder;
  if (!loadRoute(program, kv::starefaza3, "frmfaza3menu")) return false;
  // Anything but morning becomes 4, which holds only because the check above lets just two words
  // through.
  program.results.modferestre = shift == "morning" ? 3 : 4;

  kv::UnattendedScreen screen;
  // Started after the route is loaded, so the seconds leave out reading the tables.
  const auto start = std::chrono::steady_clock::now();
  const kv::Phase3Outcome out = kv::runPhase3(program, screen);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Closed before the outcome is looked at, so a failed pass closes them too.
  program.files.closeAll();
  if (out.failed || out.end != kv::Phase3End::Walked) {
    std::cerr << "kvartelo-bench: the pass did not walk: " << kv::phase3StopReason(out, screen) << "\n";
    return false;
  }
  std::printf("phase3 shift=%s seconds=%.3f gaps_before=%d gaps_after=%d singles_before=%d singles_after=%d\n",
              shift.c_str(), seconds, out.breaksBefore, out.breaksAfter, out.individualBefore, out.individualAfter);
  std::printf("phase3 exchanges=%d second_level=%d\n", out.commits, out.secondLevelCommits);
  std::fflush(stdout);
  return true;
}
