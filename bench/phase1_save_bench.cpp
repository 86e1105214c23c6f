#include "phase1_save_bench.h"

#include <iostream>

#include "phases/phase1/phase1_save.h"
#include "platform/scripted_screen.h"

bool savePhase1Run(const std::filesystem::path& folder, const kv::SchoolData& data, const kv::Phase1Run& run) {
  kv::Program program;
  program.folder = folder;
  program.data = data;
  kv::ScriptedScreen screen;
  screen.answers({"Y", ""});  // the save question, and Enter on a failure's notice
  if (kv::savePhase1(program, run, screen) != kv::SaveOutcome::Saved) {
    std::cerr << "kvartelo-bench: the save failed:\n" << screen.text() << "\n";
    return false;
  }
  return true;
}
