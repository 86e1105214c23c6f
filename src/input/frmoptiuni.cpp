/*
 * Builds the options menu and starts the options steps from it. The table editors and the way back
 * to frmmenu go through openAndClose, so the menu closes behind them; emptying, complecting and
 * merged execution go through open, so it stays loaded. Steps 6-4 and 6-6 hand a prepare function
 * to frmalgoritmd::start, while startChain stores pending edits, takes the folder lock and sets
 * the control state itself before it shows frmalgoritmd.
 */
#include "input/frmoptiuni.h"

#include "app/frmalgoritmd.h"
#include "app/frmmenu.h"
#include "data/ways_back.h"
#include "guide/frmguidepage.h"
#include "input/frmafisarecup.h"
#include "input/frmafisareop1.h"
#include "input/frmafisareop2.h"
#include "input/frmafisareop3.h"
#include "input/frmafisareop4.h"
#include "input/frmafisareop5.h"
#include "input/frmafisareop6.h"
#include "input/frmafisareopt.h"
#include "input/options_menu.h"
#include "options/frmcomasareop.h"
#include "options/frmcomasopt.h"
#include "options/frmgolireoptiuni.h"
#include "options/frmorelibere.h"
#include "platform/folder_lock.h"
#include "platform/qt/bound_table.h"
#include "platform/qt/wrapped_caption.h"

namespace kv {

namespace {
constexpr Rgb kBack{192, 224, 255};
constexpr Rgb kButton{255, 192, 128};
constexpr Rgb kInk{0, 0, 128};
const Font kButtonFont{"MS Sans Serif", 8.25, true};
const Font kTitleFont{"Arial", 15.75, true};
const Font kLabelFont{"Arial", 9.75, true};
}  // namespace

QPushButton* frmoptiuni::addMenuButton(const char* name, const char* caption, TwipsRect r, bool visible) {
  QPushButton* b = addButton(name, "", r, {kButton, {}, kButtonFont, visible});
  setWrappedCaption(b, QString::fromUtf8(caption));
  return b;
}

// The header only declares this template and openAndClose; their bodies are here because the calls
// are all in this source file. A call compiled elsewhere would need the bodies moved to the
// header.
template <class F>
void frmoptiuni::open() {
  forms().show<F>();
}

// The new window is shown before the menu is unloaded, and nothing touches the form after
// unload().
template <class F>
void frmoptiuni::openAndClose() {
  forms().show<F>();
  unload();
}

// The order matters: edits waiting in open windows are stored first, then the folder is locked,
// and only then is the chain's state set. When the edits are not stored, it returns before the
// lock is asked for and with the control state as it was.
void frmoptiuni::startChain() {
  if (!pendingEditsStoredForStep(forms())) return;
  // The chain is one step on the data folder, from the reading of its first link's tables to the
  // end of its last link: no other step lands between two links.
  const FolderLock lock(program().folder);
  // When the lock is refused, the state is put to rest before frmcomasopt appears, so that window
  // does not open on a leftover step value. It shows the refusal's reason next to
  // kOptionsUnchanged, and prepareOptionsChain is not reached.
  if (!lock.held()) {
    program().control.stare = starerepaus;
    forms().show<frmcomasopt>().showFailure({kOptionsUnchanged, lock.refusal()});
    return;
  }
  // The state must be set before the call, since show receives only the forms and no step to run.
  // The lock is a local variable, so it stays held until show has returned and is released as the
  // function ends.
  prepareOptionsChain(program().control);
  frmalgoritmd::show(forms());
}

void frmoptiuni::load() {
  setCaption(" OPTIONS  ");
  setClientTwips(9840, 8880);
  setBackColor(kBack);
  moveToTopLeft();
  auto onClick = [this](QPushButton* b, auto handler) { connect(b, &QPushButton::clicked, this, handler); };

  addLabel("Label1", "O P T I O N S   M E N U", {0, 120, 9840, 480}, {{}, kInk, kTitleFont, true})
      ->setAlignment(Qt::AlignCenter);
  addLine("Line1", 240, 720, 9600, 720, kInk);

  onClick(addMenuButton("cmdcup", "6 - 1 couplings’ table", {960, 960, 3480, 600}),
          [this] { openAndClose<frmafisarecup>(); });
  onClick(addMenuButton("cmdopt", "6 - 2  optional subjects table ", {5400, 960, 3480, 600}),
          [this] { openAndClose<frmafisareopt>(); });
  addLine("Line2", 240, 1800, 9600, 1800, kInk);

  // The four options steps, left to right.
  onClick(addMenuButton("cmdgolireoptiuni", " 6 - 3   empty tables   with options", {240, 2040, 2220, 1080}),
          [this] { open<frmgolireoptiuni>(); });
  // prepareCouplingsStep is passed on, not called, so the click by itself leaves the control state
  // unchanged until frmalgoritmd::start applies it.
  onClick(addMenuButton("cmdcuplajesioptionale",
                        "       6 - 4  adding              couplings  and          optional subjects   to options",
                        {2640, 2040, 2220, 1080}),
          [this] { frmalgoritmd::start(forms(), prepareCouplingsStep); });
  onClick(addMenuButton("cmdolc", " 6 - 5   complecting     extended area         and free hours     in options",
                        {5040, 2040, 2220, 1080}),
          [this] { open<frmorelibere>(); });
  onClick(addMenuButton("cmdcupsiop",
                        "6 - 6 adding options     with instructors code      from couplings   and optional subjects",
                        {7440, 2040, 2160, 1080}),
          [this] { frmalgoritmd::start(forms(), prepareCodesStep); });
  onClick(
      addMenuButton("cmdcomasareop",
                    "       or  merging  execution                  for  the  buttons            6-3  6-4  6-5  6-6",
                    {3120, 3360, 3600, 900}),
      [this] { open<frmcomasareop>(); });

  // The step-by-step chain: two buttons created hidden, and nothing shows them.
  onClick(addMenuButton("cmdcomasare", "sau  o  executie comasata", {240, 3360, 2640, 900}, false), [this] {
    // The menu is unloaded whichever way startChain returns, a refused lock included. The next
    // button runs the same chain but leaves the menu loaded.
    startChain();
    unload();
  });
  onClick(addMenuButton("cmdcomasareopt",
                        "                             SAU  O  COMASARE                             PENTRU COMLECTARILE "
                        "IN OPTIUNI",
                        {6960, 3360, 2640, 900}, false),
          [this] { startChain(); });
  addLine("Line3", 240, 4440, 9600, 4440, kInk);

  addLabel("Label2", "6 - 7   INDIVIDUAL  TIMETABLES  MANUALLY  DRAWN  UP", {240, 4560, 9360, 360},
           {{}, kInk, kLabelFont, true})
      ->setAlignment(Qt::AlignCenter);
  addLabel("Label4", "IN  TABLES  OF  OPTIONS", {240, 4920, 9360, 360}, {{}, kInk, kLabelFont, true})
      ->setAlignment(Qt::AlignCenter);
  // The six day buttons stand in two rows of three, at 5400 and 6120. Each is 2400 wide and they
  // start 2760 apart (960, 3720, 6480), which leaves gaps of 360.
  onClick(addMenuButton("cmdoptiuni1", "options for Monday", {960, 5400, 2400, 600}),
          [this] { openAndClose<frmafisareop1>(); });
  onClick(addMenuButton("cmdoptiuni2", "options for Tuesday", {3720, 5400, 2400, 600}),
          [this] { openAndClose<frmafisareop2>(); });
  onClick(addMenuButton("cmdoptiuni3", "options for Wednesday", {6480, 5400, 2400, 600}),
          [this] { openAndClose<frmafisareop3>(); });
  onClick(addMenuButton("cmdoptiuni4", "    options for     Thursday   ", {960, 6120, 2400, 600}),
          [this] { openAndClose<frmafisareop4>(); });
  onClick(addMenuButton("cmdoptiuni5", "options for Friday", {3720, 6120, 2400, 600}),
          [this] { openAndClose<frmafisareop5>(); });
  onClick(addMenuButton("cmdoptiuni6", "options for Saturday", {6480, 6120, 2400, 600}),
          [this] { openAndClose<frmafisareop6>(); });
  addLine("Line4", 240, 6960, 9600, 6960, kInk);

  onClick(addMenuButton("cmdmenu", back::kOptionsMenu, {3720, 7200, 2400, 600}), [this] { openAndClose<frmmenu>(); });
  // The guide button: created hidden, and nothing shows it.
  connectGuideButton(*this, addMenuButton("ghid", "ghid", {8400, 7200, 1200, 600}, false));
}

// Repeating this at each activation does not add up: countShiftClasses counts from zero and
// overwrites both totals.
void frmoptiuni::activate() { countShiftClasses(program().data); }

}  // namespace kv
