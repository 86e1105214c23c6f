/*
 * Builds the window for editing the classes' table: loading binds the grid to the table's file
 * under the data folder, then lays the notes and buttons below it. Each visible button calls one
 * public method, so a test that calls the method takes the same path as a click. Two of these
 * methods leave for a menu, while printing keeps the window open.
 */
#include "display/frmafisarec2.h"

#include "app/frmmenu.h"
#include "data/input_tables.h"
#include "display/frmafisindivmenu.h"
#include "display/frmaftblcol.h"
#include "guide/frmguidepage.h"

namespace kv {

namespace {
constexpr Rgb kBack = rgb(255, 224, 192);
constexpr Rgb kButtonBack = rgb(255, 192, 128);
// In twips: the right edge is 120 + 10125 = 10245, inside the 10500 wide window, and the bottom at
// 6780 stays above the first buttons at 6960.
constexpr TwipsRect kGrid{120, 0, 10125, 6780};
}  // namespace

void frmafisarec2::load() {
  // No caption; one blank keeps the desktop from putting the program's name there.
  setCaption(" ");
  setClientTwips(10500, 9360);
  setBackColor(kBack);
  moveToTopLeft();

  const InputTable& t = inputTable("col");
  bindGrid("dbafisaretabel", t.path(program().folder), t.table, kGrid,
           {rgb(192, 255, 192), rgb(128, 0, 128), 2400, 2, 0, std::nullopt});
  const ControlStyle notes{{}, {}, Font{"MS Sans Serif", 8.25, false}, true};
  addLabel("Label1", "Nume colectiv   -   maximum  7  caractere", {600, 7680, 6000, 255}, notes);
  addLabel("Label2", "Colectivele de dimineata ( di ) se inscriu in prima parte a tabelului", {600, 8040, 9000, 255},
           notes);
  addLabel("Label3",
           "Numarul de colective inscrise in tabel reprezinta  < numar total colective >  din  < date generale >",
           {600, 8400, 9600, 255}, notes);

  const ControlStyle button{kButtonBack, {}, {}, true};
  connect(addButton("Command1", "display individually timetable", {1800, 6960, 3015, 495}, button),
          &QPushButton::clicked, this, [this] { showIndividualMenu(); });
  connect(addButton("Command2", "printing", {7200, 6960, 1695, 495}, button), &QPushButton::clicked, this,
          [this] { printTable(); });
  connect(addButton("cmdmenu", "MENU", {3480, 8640, 1215, 495}, button), &QPushButton::clicked, this,
          [this] { showMainMenu(); });
  // Created hidden, and nothing shows it.
  connectGuideButton(*this, addButton("ghid", "ghid", {9240, 7560, 1215, 495}, {kButtonBack, {}, {}, false}));
}

void frmafisarec2::showIndividualMenu() { leaveTo<frmafisindivmenu>(); }

// The printed table comes from the data in memory; this window stays open and is shown again.
void frmafisarec2::printTable() {
  // Must precede the show: an edit still pending in the grid would otherwise be missing from the
  // printed table.
  storePending();
  forms().show<frmaftblcol>();
}

void frmafisarec2::showMainMenu() { leaveTo<frmmenu>(); }

}  // namespace kv
