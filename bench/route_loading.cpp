/*
 * Runs the loading chain for one state code and succeeds only if the loads went well and the
 * expected window opened.
 */
#include "route_loading.h"

#include <iostream>
#include <string>

#include "app/chain_loaders.h"

bool loadRoute(kv::Program& program, std::int16_t stare, std::string_view window, bool keepReading) {
  program.control.stare = stare;
  bool ok = true;
  const std::string opened = kv::runHeadlessPass(
      program,
      [&](const kv::LoadResult& r) {
        std::cerr << r.text();
        // One failed load keeps this false, whatever later loads report.
        ok = ok && r.ok;
      },
      keepReading);
  if (!window.empty() && opened != window) {
    std::cerr << "kvartelo-bench: the loading chain did not reach " << window << "\n";
    return false;
  }
  return ok;
}
