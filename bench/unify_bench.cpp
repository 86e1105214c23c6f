/*
 * Times one unattended unification and prints its result line, or the reason it failed.
 */
#include "unify_bench.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/unattended_unification.h"
#include "data/program.h"
#include "phases/phase3/phase3_report.h"

bool runUnifyBench(const std::filesystem::path& folder, const std::string& variant, const std::string& hours) {
  kv::Program program;
  program.folder = folder;
  // The program holds only its folder here, so whatever loading the call does is part of the
  // seconds.
  const auto start = std::chrono::steady_clock::now();
  const kv::UnattendedUnification u = kv::runUnattendedUnification(program, variant, hours, kv::shortDateToday());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Notes are written before the failure test, so they appear for failed runs too.
  for (const std::string& note : u.notes) std::cerr << "kvartelo-bench: " << note << "\n";
  if (!u.failure.empty()) {
    std::cerr << "kvartelo-bench: " << u.failure << "\n";
    return false;
  }
  // Unplaced adds two counters left in the program's results, while gaps and singles come from the
  // last pass reported.
  std::printf("unify variant=%s seconds=%.3f unplaced=%d gaps=%d singles=%d\n", variant.c_str(), seconds,
              program.results.neprogramaridi + program.results.neprogramarida, u.last.breaksAfter,
              u.last.individualAfter);
  std::fflush(stdout);
  return true;
}
