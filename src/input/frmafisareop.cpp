#include "input/frmafisareop.h"

#include <QHeaderView>
#include <string>

#include "input/frmafisareop1.h"
#include "input/frmafisareop2.h"
#include "input/frmafisareop3.h"
#include "input/frmafisareop4.h"
#include "input/frmafisareop5.h"
#include "input/frmafisareop6.h"
#include "input/frmoptiuni.h"
#include "input/options_relay.h"
#include "options/comasareop.h"
#include "options/frmgolireoptiuni.h"

namespace kv {

namespace {

struct OptionsDay {
  const char* caption;
  const char* dayLabel;
  const char* dataControl;
  const char* menuCaption;
};
const OptionsDay kDays[6] = {
    {"options table for MONDAY  ", "MONDAY", "dtaafisareo1", "M E N U   O P T I U N I"},
    {"options table for TUESDAY", "TUESDAY", "dtaafisareo2", "MENU OPTIUNI"},
    {"options table for WEDNESDAY", "WEDNESDAY", "dtaafisareo3", "MENU OPTIUNI"},
    {"toptions table for THURSDAY  ", "THURSDAY", "dtaafisareo4", "MENU OPTIUNI"},
    {"options table for FRIDAY", "FRIDAY", "dtaafisareo5", "MENU OPTIUNI"},
    // Saturday's data control bears Monday's name; it opens opt6 all the same.
    {"toptions table for SATURDAY", "SATURDAY", "dtaafisareo1", "MENU OPTIUNI"},
};

constexpr int kGridLeft = 720;
constexpr int kFirstRow = 1680;  // top of the first hour row, beside Label1
constexpr int kRowHeight = 360;
constexpr int kHourLabels = 14;
constexpr Rgb kPurple{128, 0, 128};

class WindowRelay : public RelayHost {
 public:
  explicit WindowRelay(Forms& forms) : forms_(forms) {}
  void show(RelayWindow w) override {
    switch (w) {
      case RelayWindow::frmafisareop1:
        forms_.show<frmafisareop1>();
        break;
      case RelayWindow::frmafisareop2:
        forms_.show<frmafisareop2>();
        break;
      case RelayWindow::frmafisareop3:
        forms_.show<frmafisareop3>();
        break;
      case RelayWindow::frmafisareop4:
        forms_.show<frmafisareop4>();
        break;
      case RelayWindow::frmafisareop5:
        forms_.show<frmafisareop5>();
        break;
      case RelayWindow::frmafisareop6:
        forms_.show<frmafisareop6>();
        break;
      case RelayWindow::comasareop:
        forms_.show<comasareop>();
        break;
      case RelayWindow::frmgolireoptiuni:
        forms_.show<frmgolireoptiuni>();
        break;
      case RelayWindow::frmoptiuni:
        forms_.show<frmoptiuni>();
        break;
    }
  }
  void unload(int day) override {
    // A window an inner relay has closed already is not closed twice.
    if (frmafisareop* f = findOptionsWindow(forms_, day)) f->unloadStoring();
  }

 private:
  Forms& forms_;
};

}  // namespace

frmafisareop* findOptionsWindow(Forms& forms, int day) {
  return dynamic_cast<frmafisareop*>(forms.find("frmafisareop" + std::to_string(day)));
}

void frmafisareop::load() {
  const OptionsDay& d = kDays[day_ - 1];
  const bool tuesday = day_ == 2;
  const Font font{tuesday ? "MS Sans Serif" : "Arial", 8.25, true};
  const Font dayFont{tuesday ? "MS Serif" : "Arial", 18, true};
  // Tuesday's window has no load handler of its own, so it stays where the system puts it.
  openEditor(d.caption, 14640, 8880, !tuesday);

  addLabel("Label17", d.dayLabel, {240, 120, 4200, 600}, {{}, kPurple, dayFont, true});
  addLabel("Label15", "C   O   L   E   C   T   I   V   E   L   E", {kGridLeft, 840, 13680, 300},
           {{}, kPurple, font, true})
      ->setAlignment(Qt::AlignCenter);
  addLabel("Label16", day_ == 3 ? "ORA :" : "HOUR :", {0, 1200, 720, 300}, {{}, kPurple, font, true})
      ->setAlignment(Qt::AlignCenter);

  GridStyle style;
  style.back = editor::gridBack;
  style.fore = kPurple;
  style.columnWidth = 695;
  style.rowHeight = kRowHeight;
  style.font = font;
  BoundGrid* grid = bindEditorGrid("dbaoptiunio1", "opt" + std::to_string(day_), {kGridLeft, 1200, 13680, 6000}, style);
  table()->setObjectName(d.dataControl);
  // The grid's first hour row stands beside Label1, whatever the height of its headers.
  const int headerTwips = (grid->frameWidth() + grid->horizontalHeader()->height()) * 15;
  grid->move(grid->x(), (kFirstRow - headerTwips) / 15);
  // Every record of the table in view at once, the hour rows of an extended day included.
  const int rows = std::max(kHourLabels, table()->rowCount());
  fitGridToRows(rows);

  // An hour number beside every row in view; the label names after Label14 are taken, so the
  // hour row of an extended day has a name of its own.
  for (int h = 1; h <= rows; ++h) {
    const std::string name = h <= kHourLabels ? "Label" + std::to_string(h) : "lblora" + std::to_string(h);
    addLabel(name.c_str(), QString::number(h), {120, kFirstRow + (h - 1) * kRowHeight, 480, kRowHeight},
             {{}, kPurple, font, true})
        ->setAlignment(Qt::AlignCenter);
  }
  addMenuButton<frmoptiuni>("cmdmenu", d.menuCaption, {11760, 7920, 2640, 720});
}

void frmafisareop::activate() {
  // The relay is where the steps' cells go to the tables: nothing may still be held elsewhere.
  if (day_ == 1 && isRelayValue(program().control.stare) && !pendingEditsStoredForStep(forms())) {
    // The relay ends here: the steps after it would read the tables without the edit.
    program().control.stare = starerepaus;
    return;
  }
  WindowRelay relay(forms());
  activateOptionsWindow(day_, program().control, relay);
}

// ---------------------------------------------------------------------------------------------

WindowOptionsCells::~WindowOptionsCells() { store(); }

void WindowOptionsCells::reach(int day) {
  if (reached_[day - 1]) return;
  reached_[day - 1] = true;
  if (frmafisareop* f = findOptionsWindow(pendingForms(), day)) f->storePending();
}

void WindowOptionsCells::setText(int day, int row, int column, const std::string& text) {
  checkOptionsCell(day, row, column);
  reach(day);
  cells_.setText(day, row, column, text);
}

std::string WindowOptionsCells::text(int day, int row, int column) {
  checkOptionsCell(day, row, column);
  reach(day);
  return cells_.text(day, row, column);
}

bool WindowOptionsCells::store() {
  std::array<bool, 6> changed{};
  for (int d = 1; d <= 6; ++d) changed[d - 1] = cells_.hasPending(d);
  const bool ok = cells_.store();
  // An open window shows what the step wrote.
  for (int d = 1; d <= 6; ++d)
    if (changed[d - 1])
      if (frmafisareop* f = findOptionsWindow(pendingForms(), d); f && f->table()) f->table()->select();
  return ok;
}

}  // namespace kv
