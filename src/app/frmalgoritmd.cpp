#include "app/frmalgoritmd.h"

#include <QApplication>
#include <map>

#include "app/chain_loaders.h"
#include "platform/qt/bound_table.h"
#include "display/frmafisaremenu.h"
#include "display/frmafisareorerep.h"
#include "display/frmafisaretblcup.h"
#include "display/frmafisaretblopt.h"
#include "input/frmoptiuni.h"
#include "options/comasareop.h"
#include "options/frmcodi35.h"
#include "options/frmcodidincupsiop.h"
#include "options/frmcomasopt.h"
#include "options/frmcupsiop.h"
#include "options/frmcupsiop35.h"
#include "options/frmgolire35.h"
#include "options/frmorelibere35.h"
#include "phases/phase1/frmalgoritmf5.h"
#include "phases/phase3/frmfaza3.h"
#include "phases/phase3/frmfaza3menu.h"
#include "phases/phase4/frmfaza4.h"
#include "phases/phase2/frmneprogramari.h"
#include "phases/phase2/frmorfaza2menu.h"
#include "records/working_files_step.h"
#include "repair/frmnepromenu.h"
#include "repair/frmredfermenu.h"

namespace kv::frmalgoritmd {

namespace {

using Opener = void (*)(Forms&);

template <class F>
void open(Forms& forms) {
  forms.show<F>();
}

// Every window the last loading window can open, by its name.
const std::map<std::string_view, Opener>& processingWindows() {
  static const std::map<std::string_view, Opener> windows = {
      {"frmalgoritmf5", &open<frmalgoritmf5>},
      {"frmneprogramari", &open<frmneprogramari>},
      {"frmorfaza2menu", &open<frmorfaza2menu>},
      {"frmfaza3", &open<frmfaza3>},
      {"frmfaza3menu", &open<frmfaza3menu>},
      {"frmfaza4", &open<frmfaza4>},
      {"frmredfermenu", &open<frmredfermenu>},
      {"frmnepromenu", &open<frmnepromenu>},
      {"frmoptiuni", &open<frmoptiuni>},
      {"frmafisaremenu", &open<frmafisaremenu>},
      {"frmafisareorerep", &open<frmafisareorerep>},
      {"frmafisaretblcup", &open<frmafisaretblcup>},
      {"frmafisaretblopt", &open<frmafisaretblopt>},
      {"frmcupsiop", &open<frmcupsiop>},
      {"frmcodidincupsiop", &open<frmcodidincupsiop>},
      {"frmgolire35", &open<frmgolire35>},
      {"frmcupsiop35", &open<frmcupsiop35>},
      {"frmorelibere35", &open<frmorelibere35>},
      {"frmcodi35", &open<frmcodi35>},
      {"comasareop", &open<comasareop>},
      {"frmcomasopt", &open<frmcomasopt>},
  };
  return windows;
}

// The loaders' messages, in an input box the planner closes with Enter.
void tell(const LoadResult& result) {
  std::string text = result.text();
  text += result.ok ? "\nPress Enter" : "\nThe step cannot start until this is corrected. Press Enter";
  InputSource::global().ask(QApplication::activeWindow(), text, "", "", -1, -1);
}

}  // namespace

bool show(Forms& forms, Reading reading) { return start(forms, nullptr, reading); }

bool start(Forms& forms, const std::function<void(ControlState&)>& prepare, Reading reading) {
  // A row still being edited in some grid must reach its table before the pass reads it; one that
  // cannot keeps the step from starting.
  if (!pendingEditsStoredForStep(forms)) return false;
  Program& program = forms.program();
  if (prepare) prepare(program.control);
  // A step that a killed run left unfinished (on the working files, an import, an options run)
  // is undone before the pass reads the tables, and said; one that cannot be undone stops it.
  const Playback undone = playBackUnfinishedStep(program.folder);
  if (const std::string told = playbackTold(undone); !told.empty()) {
    LoadResult said;
    if (undone.refusal())
      said.refuse(told);
    else
      said.note(told);
    tell(said);
    if (!said.ok) return false;
  }
  DataChainHost host(
      program.data, program.control, program.folder,
      [&forms](std::string_view window) {
        if (auto it = processingWindows().find(window); it != processingWindows().end()) it->second(forms);
      },
      tell);
  host.keepReadingIn(program.tablesRead, reading == Reading::Anew);
  runLoadingPass(program.control, host);
  return true;
}

}  // namespace kv::frmalgoritmd
