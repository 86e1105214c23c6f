#include "phase1_save_bench.h"

#include <iostream>

#include "app/unattended_screen.h"
#include "phases/phase1/phase1_save.h"

bool savePhase1Run(const std::filesystem::path& folder, const kv::SchoolData& data, const kv::Phase1Run& run) {
  kv::Program program;
  program.folder = folder;
  program.data = data;
  kv::UnattendedScreen screen;
  screen.answers({"Y"});  // the save question
  if (kv::savePhase1(program, run, screen) != kv::SaveOutcome::Saved) {
    std::cerr << "kvartelo-bench: the save failed:\n" << screen.text() << "\n";
    return false;
  }
  return true;
}
