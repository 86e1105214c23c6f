#include "route_loading.h"

#include <iostream>
#include <string>

#include "app/chain_loaders.h"
#include "app/loading_chain.h"

bool loadRoute(kv::Program& program, std::int16_t stare, std::string_view window, bool keepReading) {
  program.control.stare = stare;
  std::string opened;
  bool ok = true;
  kv::DataChainHost host(
      program.data, program.control, program.folder, [&](std::string_view w) { opened = w; },
      [&](const kv::LoadResult& r) {
        std::cerr << r.text();
        ok = ok && r.ok;
      });
  if (keepReading) host.keepReadingIn(program.tablesRead, true);
  kv::runLoadingPass(program.control, host);
  if (!window.empty() && opened != window) {
    std::cerr << "kvartelo-bench: the loading chain did not reach " << window << "\n";
    return false;
  }
  return ok;
}
