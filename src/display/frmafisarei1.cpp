#include "display/frmafisarei1.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "app/frmmenu.h"
#include "data/input_tables.h"
#include "display/frmafisindivmenu.h"
#include "display/frmaftblins.h"
#include "display/subject_selection.h"
#include "guide/frmguidepage.h"

namespace kv {

namespace {
constexpr Rgb kBack = rgb(255, 224, 192);
constexpr Rgb kButtonBack = rgb(255, 192, 128);
constexpr Rgb kGridBack = rgb(192, 255, 192);
constexpr TwipsRect kGrid{240, 120, 11760, 6060};

struct Note {
  const char* name;
  const char* text;
  TwipsRect rect;
};
constexpr Note kNotes[] = {
    {"Label1", "Numele   -   maximum  12  caractere", {600, 7320, 6000, 255}},
    {"Label2", "Prenumele  -  maximum  12  caractere", {600, 7560, 6000, 255}},
    {"Label3", "Disciplina  -  maximum 15 caractere", {600, 7920, 6000, 255}},
    {"Label4",
     "Numarul de instructori inscrisi in tabel reprezinta   < numar total instructori >   din   < date generale >",
     {600, 8400, 12600, 255}},
    {"Label5",
     "Daca un instructor preda mai multe discipline , in  < numar ore instructor pe saptamana >   intra prin "
     "comasare si orele aferente disciplinelor secundare",
     {600, 8760, 12600, 255}},
    {"Label6",
     "In continuare se rezerva cod pentru   < dirigentie >  si pentru disciplinele secundare.",
     {600, 9120, 12600, 255}},
    {"Label7", "Codul pentru   < LIBER >  este rezervat si egal cu 500", {600, 9480, 12600, 255}},
    {"Label8", "disciplina :", {11160, 7080, 1215, 255}},
    {"Label9", "pentru", {12480, 7080, 735, 255}},
};
}  // namespace

void frmafisarei1::load() {
  // No caption; one blank keeps the desktop from putting the program's name there.
  setCaption(" ");
  setClientTwips(13560, 10200);
  setBackColor(kBack);
  moveToTopLeft();

  const InputTable& t = inputTable("inst");
  bindGrid("dbafisaretabel", t.path(program().folder), t.table, kGrid,
           {kGridBack, rgb(0, 0, 0), 2250, 2, 0, std::nullopt});
  const Font notes{"MS Sans Serif", 8.25, false};
  for (const Note& n : kNotes) addLabel(n.name, n.text, n.rect, {{}, {}, notes, true});
  addTextBox("txtdisciplina", "", {11520, 7560, 1695, 285}, {kGridBack, {}, {}, true});

  const ControlStyle button{kButtonBack, {}, {}, true};
  connect(addButton("cmdafisareselectata", "afisare selectata", {11520, 8040, 1695, 495}, button),
          &QPushButton::clicked, this, [this] { cmdafisareselectata(); });
  connect(addButton("Command1", "display individually timetable", {1680, 6360, 3015, 495}, button),
          &QPushButton::clicked, this, [this] { showIndividualMenu(); });
  connect(addButton("Command2", "printing", {7800, 6360, 1695, 495}, button), &QPushButton::clicked, this,
          [this] { printTable(); });
  connect(addButton("cmdmenu", "menu", {11760, 9480, 1215, 495}, button), &QPushButton::clicked, this,
          [this] { showMainMenu(); });
  // Created hidden, and nothing shows it.
  connectGuideButton(*this, addButton("ghid", "ghid", {5400, 7440, 1215, 495}, {kButtonBack, {}, {}, false}));
}

// The subject typed is taken exactly as it stands and reaches the database only as a bound value.
// The rows after the school's number of instructors are no instructors (the delivered table has
// 200 rows, mostly empty): a subject selects among the instructors only.
void frmafisarei1::cmdafisareselectata() {
  const QString subject = static_cast<QLineEdit*>(control("txtdisciplina"))->text();
  const bool ok = selectsEveryInstructor(subject.toStdString())
                      ? table()->selectAll()
                      : table()->selectEqual(fld::disciplina, subject, std::max<int>(program().data.nrinstructori, 0));
  if (!readTold(ok)) return;
  setGridCaption(QString::fromStdString(selectionCaption(table()->rowCount())));
  // The caption line takes the top of the grid's rectangle, above the column heads.
  if (auto* caption = findChild<QLabel*>("dbafisaretabel_caption")) {
    const QRect r(twipsToPixels(kGrid.left), twipsToPixels(kGrid.top), twipsToPixels(kGrid.width),
                  twipsToPixels(kGrid.height));
    caption->setGeometry(r.left(), r.top(), r.width(), caption->sizeHint().height() + 2);
    grid()->setGeometry(r.adjusted(0, caption->height(), 0, 0));
  }
}

void frmafisarei1::showIndividualMenu() { leaveTo<frmafisindivmenu>(); }

// The printed table comes from the data in memory; this window stays open and is shown again.
void frmafisarei1::printTable() {
  storePending();
  forms().show<frmaftblins>();
}

void frmafisarei1::showMainMenu() { leaveTo<frmmenu>(); }

}  // namespace kv
