// The table editor windows: each binds its file and table, shows every field and record, lets
// no record be added or deleted, and writes a changed record back when the cursor leaves it and
// when the window closes.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <set>

#include "app/frmalgoritmd.h"
#include "input/frmafisarec.h"
#include "input/frmafisarecup.h"
#include "input/frmafisaredg.h"
#include "input/frmafisarei.h"
#include "input/frmafisareop1.h"
#include "input/frmafisareop2.h"
#include "input/frmafisareop3.h"
#include "input/frmafisareop4.h"
#include "input/frmafisareop5.h"
#include "input/frmafisareop6.h"
#include "input/frmafisareopt.h"
#include "input/frmafisareoz.h"
#include "input/frmafisarer.h"
#include "input/frmafisarezonext.h"
#include "input/frmafiscond1.h"
#include "input/frmafiscond3.h"
#include "input/input_window_fixture.h"
#include "platform/qt/whole_text.h"
#include "platform/qt/wrapped_caption.h"
#include "support/another_program.h"
#include "support/build_program.h"
#include "support/file_digests.h"
#include "support/options_run_host.h"
#include "support/table_lock_elsewhere.h"

namespace kv {
namespace {

using test::anotherProgramsTable;
using test::InputWindowTest;

struct EditorCase {
  std::function<GridForm&(Forms&)> open;
  std::string window;
  std::string caption;
  std::string baseName;  // the file <baseName>.db
  std::string table;
  std::string grid;
  std::string menuButton;
  std::string menuCaption;
  std::string menu;  // the window the menu button goes back to
  bool movedToCorner = true;
};

template <class F>
std::function<GridForm&(Forms&)> opener() {
  return [](Forms& f) -> GridForm& { return f.show<F>(); };
}

// Written out from the editors' and the options windows' descriptions.
std::vector<EditorCase> editorCases() {
  return {
      {opener<frmafisaredg>(), "frmafisaredg", " general data", "date", "date generale", "dbafisaredg", "Command1",
       "menu", "frmmenu"},
      {opener<frmafisarei>(), "frmafisarei", " 2 - Instructor's table", "inst", "instructori", "dbafisaretabel",
       "cmdmenu", "menu", "frmmenu"},
      {opener<frmafisarec>(), "frmafisarec", " The table of classes", "col", "colective", "dbafisaretabel", "cmdmenu",
       "MENU", "frmmenu"},
      {opener<frmafisarer>(), "frmafisarer", " Table of hours assignment for each instructor per class and per week",
       "rep", "repartizare", "dbrepartizare", "cmdmenu", "MENU", "frmmenu"},
      {opener<frmafisarecup>(), "frmafisarecup", "OPTIONS ", "tbcup", "Tabel cuplaje", "DBGrid1", "Command1",
       "MENU OPTIONS", "frmoptiuni"},
      {opener<frmafisareopt>(), "frmafisareopt", "OPTIONS ", "tbopt", "Tabel optionale", "DBGrid1", "Command1",
       "OPTIONS MENU", "frmoptiuni"},
      {opener<frmafiscond1>(), "frmafiscond1", " Junctions – Fixed options – Free days", "cond1", "conditii1",
       "dbaafisarecond1", "cmdmenu", "MENU CONDITIONS", "frmconditii"},
      {opener<frmafiscond3>(), "frmafiscond3",
       "  Groups of instructors with concomitant teaching in which the number of instructors is limited", "cond3",
       "conditii3", "dbaafisarecond3", "cmdmenu", "MENU CONDITIONS", "frmconditii"},
      {opener<frmafisareoz1>(), "frmafisareoz1", "free hours requested for Monday", "oz1", "tabelorelibere", "DBGrid1",
       "cmdmenu", "MENU  CONDITII", "frmconditii"},
      {opener<frmafisareoz2>(), "frmafisareoz2", "free hours requested for Tuesday", "oz2", "tabelorelibere", "DBGrid1",
       "cmdmenu", "MENU  CONDITII", "frmconditii"},
      {opener<frmafisareoz3>(), "frmafisareoz3", "free hours requested for Wednesday", "oz3", "tabelorelibere",
       "DBGrid1", "cmdmenu", "MENU  CONDITII", "frmconditii"},
      {opener<frmafisareoz4>(), "frmafisareoz4", "free hours requested for  Thursday", "oz4", "tabelorelibere",
       "DBGrid1", "cmdmenu", "MENU  CONDITII", "frmconditii"},
      {opener<frmafisareoz5>(), "frmafisareoz5", "free hours requested for Friday", "oz5", "tabelorelibere", "DBGrid1",
       "cmdmenu", "MENU  CONDITII", "frmconditii"},
      {opener<frmafisareoz6>(), "frmafisareoz6", "free hours requested for Saturday", "oz6", "tabelorelibere",
       "DBGrid1", "cmdmenu", "MENU  CONDITII", "frmconditii"},
      {opener<frmafisarezonext>(), "frmafisarezonext", " ", "zonext", "zona extinsa", "DBGrid1", "Command1",
       "MENU  CONDITII", "frmconditii"},
      {opener<frmafisareop1>(), "frmafisareop1", "options table for MONDAY  ", "opt1", "optiuni1", "dbaoptiunio1",
       "cmdmenu", "M E N U   O P T I U N I", "frmoptiuni"},
      {opener<frmafisareop2>(), "frmafisareop2", "options table for TUESDAY", "opt2", "optiuni1", "dbaoptiunio1",
       "cmdmenu", "MENU OPTIUNI", "frmoptiuni", false},
      {opener<frmafisareop3>(), "frmafisareop3", "options table for WEDNESDAY", "opt3", "optiuni1", "dbaoptiunio1",
       "cmdmenu", "MENU OPTIUNI", "frmoptiuni"},
      {opener<frmafisareop4>(), "frmafisareop4", "toptions table for THURSDAY  ", "opt4", "optiuni1", "dbaoptiunio1",
       "cmdmenu", "MENU OPTIUNI", "frmoptiuni"},
      {opener<frmafisareop5>(), "frmafisareop5", "options table for FRIDAY", "opt5", "optiuni1", "dbaoptiunio1",
       "cmdmenu", "MENU OPTIUNI", "frmoptiuni"},
      {opener<frmafisareop6>(), "frmafisareop6", "toptions table for SATURDAY", "opt6", "optiuni1", "dbaoptiunio1",
       "cmdmenu", "MENU OPTIUNI", "frmoptiuni"},
  };
}

TEST_F(InputWindowTest, EveryEditorBindsItsTableAndWritesBackAChangedRecord) {
  for (const EditorCase& c : editorCases()) {
    SCOPED_TRACE(c.window);
    GridForm& w = c.open(forms());
    EXPECT_EQ(w.windowTitle().toStdString(), c.caption);
    if (c.movedToCorner) {
      EXPECT_EQ(w.pos(), QPoint(0, 0));
    }

    // The grid shows every field of the table, headed by its name, and every record in order.
    auto* grid = w.findChild<BoundGrid*>(QString::fromStdString(c.grid));
    ASSERT_NE(grid, nullptr);
    BoundTable* t = w.table();
    ASSERT_TRUE(t->isOpen()) << t->message().toStdString();
    EXPECT_EQ(t->tableName().toStdString(), c.table);
    EXPECT_EQ(t->file(), inputTable(c.baseName).path(folder()));
    const InputTable& schema = inputTable(c.baseName);
    ASSERT_EQ(t->fieldCount(), static_cast<int>(schema.fields.size()));
    for (int f = 0; f < t->fieldCount(); ++f) {
      EXPECT_EQ(t->fieldName(f).toStdString(), schema.fields[f]);
      EXPECT_EQ(t->headerData(t->modelColumn(f), Qt::Horizontal).toString().toStdString(), schema.fields[f]);
    }
    EXPECT_TRUE(grid->isColumnHidden(t->idColumn()));
    const TableRows before = rows(c.baseName);
    ASSERT_EQ(t->rowCount(), static_cast<int>(before.count()));
    ASSERT_GE(t->rowCount(), 1);

    // No record can be added or deleted.
    EXPECT_FALSE(t->insertRow(0));
    EXPECT_FALSE(t->removeRow(0));
    EXPECT_EQ(t->rowCount(), static_cast<int>(before.count()));

    // A changed record stays in the grid until the cursor leaves it.
    const int field = 1;
    const std::string fieldName = schema.fields[field];
    grid->setCurrentIndex(t->index(0, t->modelColumn(field)));
    ASSERT_TRUE(t->setText(0, field, "k1"));
    EXPECT_EQ(rows(c.baseName).text(0, fieldName), before.text(0, fieldName));
    const int last = t->rowCount() - 1;
    if (last > 0) {
      grid->setCurrentIndex(t->index(last, t->modelColumn(field)));
      EXPECT_EQ(rows(c.baseName).text(0, fieldName), "k1");
      ASSERT_TRUE(t->setText(last, field, "k2"));
    }

    // The menu button shows its menu and closes the editor, storing the record being edited.
    QPushButton* menu = w.button(c.menuButton.c_str());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(captionOf(menu).toStdString(), c.menuCaption);
    menu->click();
    EXPECT_TRUE(isOpen(c.menu));
    EXPECT_FALSE(isOpen(c.window));
    const TableRows after = rows(c.baseName);
    EXPECT_EQ(after.text(0, fieldName), "k1");
    if (last > 0) {
      EXPECT_EQ(after.text(static_cast<std::size_t>(last), fieldName), "k2");
    }
    // Nothing else moved: the other records and fields are as they were.
    for (std::size_t r = 1; r + 1 < after.count(); ++r) EXPECT_EQ(after.rows[r], before.rows[r]) << "record " << r + 1;
    test::settle();
  }
}

TEST_F(InputWindowTest, EightEditorsHaveAHiddenGuideButtonTheOthersNone) {
  const std::set<std::string> withGuide = {"frmafisaredg",  "frmafisarei",   "frmafisarec",  "frmafisarer",
                                           "frmafisarecup", "frmafisareopt", "frmafiscond1", "frmafiscond3"};
  for (const EditorCase& c : editorCases()) {
    SCOPED_TRACE(c.window);
    GridForm& w = c.open(forms());
    QPushButton* ghid = w.button("ghid");
    if (withGuide.count(c.window)) {
      ASSERT_NE(ghid, nullptr);
      EXPECT_FALSE(ghid->isVisible());
    } else {
      EXPECT_EQ(ghid, nullptr);
    }
    w.unloadStoring();
  }
}

TEST_F(InputWindowTest, EditorsStoreWhatThePlannerTypedWhenTheyLoseTheActivation) {
  // The planner leaves an editor for another window (the main menu, to start a step) with a
  // record half edited: it is in the table before anything can read it.
  GridForm& w = forms().show<frmafisarec>();
  ASSERT_TRUE(w.table()->setText(2, 1, "9Z"));
  EXPECT_EQ(rows("col").text(2, "Class name"), "11A");
  w.deactivate();
  EXPECT_EQ(rows("col").text(2, "Class name"), "9Z");
}

TEST_F(InputWindowTest, SubjectFilterSelectsByABoundValue) {
  struct FilterCase {
    std::string typed;
    int rows;
    std::string firstName;  // "Numele" of the first row shown, "" to skip
  };
  const int all = static_cast<int>(rows("inst").count());
  const int blankSubjects = all - 27;  // the records past the school's instructors
  const std::vector<FilterCase> cases = {
      {"Matematica", 3, ""},
      {"matematica", 3, ""},  // the case of letters does not count, as in the database's
                              // comparison
      {"Limba romana", 3, "Popa"},
      {"Limba romana ", 3, "Popa"},  // blanks at the end do not count
      {"", blankSubjects, ""},       // the empty box selects by one blank: the records without a subject
      {" ", all, "Popa"},            // exactly one blank shows every instructor again
      {"O'Neil", 0, ""},
      {"x' OR '1'='1", 0, ""},
      {"\"; DROP TABLE instructori; --", 0, ""},
  };
  auto& w = forms().show<frmafisarei>();
  auto* box = qobject_cast<QLineEdit*>(w.control("txtdisciplina"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "");
  EXPECT_EQ(w.gridCaption(), "");  // no caption before the first filter
  for (const FilterCase& c : cases) {
    SCOPED_TRACE("subject \"" + c.typed + "\"");
    box->setText(QString::fromStdString(c.typed));
    w.button("cmdafisareselectata")->click();
    EXPECT_EQ(w.table()->rowCount(), c.rows);
    EXPECT_EQ(w.gridCaption().toStdString(), std::to_string(c.rows) + " registrations satisfyng the condition");
    if (!c.firstName.empty()) {
      EXPECT_EQ(w.table()->text(0, 1).toStdString(), c.firstName);
    }
  }
  EXPECT_EQ(rows("inst").count(), static_cast<std::size_t>(all));

  // The selected rows stay editable, and a change reaches the record it was made in.
  box->setText("Chimie");
  w.button("cmdafisareselectata")->click();
  ASSERT_EQ(w.table()->rowCount(), 2);
  const std::string secondChemist = w.table()->text(1, 1).toStdString();
  ASSERT_TRUE(w.table()->setText(1, 4, "13"));
  w.unloadStoring();
  const TableRows after = rows("inst");
  int found = 0;
  for (std::size_t r = 0; r < after.count(); ++r)
    if (after.text(r, "Numele") == secondChemist) {
      ++found;
      EXPECT_EQ(after.text(r, "Numar ore instructor pe saptamana"), "13");
    }
  EXPECT_EQ(found, 1);
}

// Another program holds the instructors' file under its exclusive lock while the planner selects by
// a subject, or shows every instructor again: the records cannot be read, and the line under the
// grid says so in the words every window uses for a lock. Once the lock has gone the same button
// shows the records, and the line goes.
TEST_F(InputWindowTest, AFilterRefusedByAnotherProgramsLockIsToldInThePlannersWords) {
  struct Case {
    const char* name;
    const char* typed;
    int rows;
  };
  const Case cases[] = {
      {"a subject", "Chimie", 2},
      {"every instructor", " ", static_cast<int>(rows("inst").count())},
  };
  const InputTable& table = inputTable("inst");
  auto& w = forms().show<frmafisarei>();
  auto* box = qobject_cast<QLineEdit*>(w.control("txtdisciplina"));
  ASSERT_NE(box, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int shown = w.table()->rowCount();
    box->setText(c.typed);
    {
      test::TableLockElsewhere lock(table.path(folder()), test::TableLock::Exclusive);
      ASSERT_TRUE(lock.held());
      w.button("cmdafisareselectata")->click();
      EXPECT_EQ(w.gridMessage().toStdString(),
                table.fileName() + ", table \"" + table.table +
                    "\", cannot be read: the file is locked by another program; close it there and try again");
      EXPECT_EQ(w.table()->rowCount(), shown) << "the grid did not keep what it showed";
      ASSERT_TRUE(lock.letGo());
    }
    w.button("cmdafisareselectata")->click();
    EXPECT_EQ(w.table()->rowCount(), c.rows);
    EXPECT_EQ(w.gridCaption().toStdString(), std::to_string(c.rows) + " registrations satisfyng the condition");
    EXPECT_EQ(w.gridMessage().toStdString(), "") << "the line still tells of a lock that has gone";
  }
}

TEST_F(InputWindowTest, RenumberingAsksUntilANumberOtherThanZero) {
  struct RenumberCase {
    std::vector<std::string> answers;
    std::string first, second, last;
  };
  const std::vector<RenumberCase> cases = {
      {{"12"}, "12", "13", "31"},         {{" 12"}, " 12", "13", "31"},
      {{"12ab"}, "12ab", "13", "31"},     {{"abc", "0", "", "7"}, "7", "8", "26"},
      {{"12.5"}, "12.5", "13.5", "31.5"},  // with a point, whatever the desktop's locale writes
  };
  auto& w = forms().show<frmafisarer>();
  EXPECT_EQ(w.label("Label1")->text(), "1");
  EXPECT_EQ(w.label("Label20")->text(), "20");
  for (const RenumberCase& c : cases) {
    SCOPED_TRACE(c.answers.back());
    InputSource& input = InputSource::global();
    const std::size_t asked = input.prompts.size();
    for (const std::string& a : c.answers) input.queue(a);
    w.button("Command1")->click();
    EXPECT_EQ(input.pending(), 0u);
    ASSERT_EQ(input.prompts.size(), asked + c.answers.size());
    EXPECT_EQ(input.prompts.back(), "Insert the code of the instructor on the first line");
    EXPECT_EQ(w.label("Label1")->text().toStdString(), c.first);
    EXPECT_EQ(w.label("Label2")->text().toStdString(), c.second);
    EXPECT_EQ(w.label("Label20")->text().toStdString(), c.last);
  }
}

TEST_F(InputWindowTest, APrintStartedFromAnEditorReadsWhatWasTypedAndEndsInTheOptionsMenu) {
  auto& w = forms().show<frmafisarecup>();
  ASSERT_TRUE(w.table()->setText(0, 0, "cX"));  // the record is still being edited
  InputSource::global().queue("");              // the listing waits for Enter
  w.button("cmdafistblcup")->click();
  EXPECT_EQ(program().data.cuplajnume(1).toText(), "cX");
  EXPECT_TRUE(isOpen("frmoptiuni"));
  EXPECT_FALSE(isOpen("frmafisarecup"));
  const auto& log = forms().shownLog;
  EXPECT_NE(std::find(log.begin(), log.end(), "frmafisaretblcup"), log.end());
  EXPECT_EQ(rows("tbcup").text(0, "Name"), "cX");
}

TEST_F(InputWindowTest, APassStartedElsewhereReadsTheRowStillBeingEdited) {
  auto& w = forms().show<frmafisarec>();
  ASSERT_TRUE(w.table()->setText(0, 1, "9Z"));  // "Class name" of the first class, row not left
  program().control.stare = starefaza1;
  frmalgoritmd::show(forms());
  EXPECT_EQ(program().data.numecolective(1), "9Z");
  EXPECT_EQ(rows("col").text(0, "Class name"), "9Z");
  EXPECT_TRUE(isOpen("frmalgoritmf5"));
}

TEST_F(InputWindowTest, AMissingTableIsToldInTheWindowNotACrash) {
  std::filesystem::remove(inputTable("col").path(folder()));
  auto& w = forms().show<frmafisarec>();
  EXPECT_FALSE(w.table()->isOpen());
  EXPECT_NE(w.gridMessage().toStdString().find("col.db"), std::string::npos);
  EXPECT_FALSE(w.table()->setText(0, 1, "x"));
  EXPECT_FALSE(std::filesystem::exists(inputTable("col").path(folder())));  // never made empty
  w.button("cmdmenu")->click();
  EXPECT_FALSE(isOpen("frmafisarec"));
}

// On a data folder whose path is 100 characters long, with a folder standing where the database
// engine keeps a table's journal: each editor refuses the table naming both paths, and the planner
// reads the refusal whole, under the grid where the window leaves room for its lines, else in a box.
class EditorsOnALongDataFolder : public InputWindowTest {
 protected:
  EditorsOnALongDataFolder() : InputWindowTest(100) {}
};

TEST_F(EditorsOnALongDataFolder, ARefusedTableIsToldWhole) {
  ASSERT_EQ(folder().string().size(), 100u);
  for (const EditorCase& c : editorCases()) {
    SCOPED_TRACE(c.window);
    const std::filesystem::path journal = folder() / (c.baseName + ".db-journal");
    std::filesystem::create_directory(journal);
    GridForm& w = c.open(forms());
    test::settle();  // a box comes once the editor is on the screen
    const std::string message = w.gridMessage().toStdString();
    EXPECT_NE(message.find(journal.string()), std::string::npos) << message;
    QLabel* label = w.findChild<QLabel*>(QString::fromStdString(c.grid + "_message"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    const std::string box = boxText(&w).toStdString();
    if (box.empty()) {
      EXPECT_TRUE(test::showsWhole({label->text().toStdString()}, message)) << label->text().toStdString();
      EXPECT_EQ(test::controlsOverlapping(w, *label), std::vector<std::string>{});
      EXPECT_LE(label->geometry().bottom(), w.height());
    } else {
      EXPECT_TRUE(test::showsWhole({box}, message)) << box;
    }
    // What the label shows, all or the head of it, stands whole in its lines.
    EXPECT_EQ(test::labelsCutShort(w), std::vector<std::string>{});
    test::screenshot(w, "whole-message-editor-" + c.window);
    w.unloadStoring();
    test::settle();
  }
}

// The windows shown, in their order, and whether the window named `owner` was on the screen
// (exposed) when each was shown.
class ShowOrder : public QObject {
 public:
  explicit ShowOrder(std::string owner) : owner_(std::move(owner)) { qApp->installEventFilter(this); }
  ~ShowOrder() override { qApp->removeEventFilter(this); }
  std::vector<std::string> shown;
  std::vector<bool> ownerExposed;

  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(o);
    if (e->type() == QEvent::Show && w && w->isWindow()) {
      shown.push_back(w->objectName().toStdString());
      QWidget* owner = nullptr;
      for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName().toStdString() == owner_) owner = t;
      ownerExposed.push_back(owner && owner->windowHandle() && owner->windowHandle()->isExposed());
    }
    return false;
  }

 private:
  std::string owner_;
};

// A refusal told while the general data or the instructors editor is being made opens its box in
// front of the editor: shown only once the editor is on the screen, never before it (the editor,
// mapped after its box, would cover it).
TEST_F(EditorsOnALongDataFolder, TheBoxOfARefusalComesInFrontOfItsEditor) {
  for (const EditorCase& c : editorCases()) {
    if (c.window != "frmafisaredg" && c.window != "frmafisarei") continue;
    SCOPED_TRACE(c.window);
    std::filesystem::create_directory(folder() / (c.baseName + ".db-journal"));
    ShowOrder order(c.window);
    GridForm& w = c.open(forms());
    test::settle();
    const auto* box = w.findChild<QDialog*>("wholeTextBox", Qt::FindDirectChildrenOnly);
    ASSERT_NE(box, nullptr) << "the refusal does not fit under the grid";
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(test::showsWhole({boxText(&w).toStdString()}, w.gridMessage().toStdString()));
    EXPECT_EQ(order.shown, (std::vector<std::string>{c.window, "wholeTextBox"}));
    EXPECT_EQ(order.ownerExposed, (std::vector<bool>{false, true})) << "the box came before the editor was exposed";
    test::screenshot(w, "whole-message-box-in-front-" + c.window);
    w.unloadStoring();
    test::settle();
  }
}

// An options run that a kill left unfinished is undone when an editor opens, before it reads its
// table, and the editor says so under its grid.
TEST_F(InputWindowTest, AnEditorUndoesARunLeftUnfinishedFirstAndSaysSo) {
  const auto before = test::sha256OfFiles(folder());
  test::leaveUnfinishedOptionsRun(folder());
  auto& w = forms().show<frmafisareop1>();
  EXPECT_EQ(w.gridMessage().toStdString().rfind("The last run of the options steps did not end", 0), 0u)
      << w.gridMessage().toStdString();
  EXPECT_NE(rows("opt1").text(0, "c1"), "X");
  w.unloadStoring();
  EXPECT_EQ(test::sha256OfFiles(folder()), before);
}

// The planner types a name into the instructors' grid; before it is stored, another program
// imports another school into the data folder. Leaving the record, or the window by its menu
// button, stores nothing into the new school's table (its record of the same row id is another
// instructor): the grid shows the table as it is now, and the window says why the name was not
// stored and what to do. The menu button leaves the window only once that is read.
TEST_F(InputWindowTest, AChangeTypedBeforeAnotherProgramImportedASchoolIsNotStoredIntoIt) {
  struct Case {
    const char* name;
    const char* school;  // imported meanwhile
    bool byMenu;         // the planner leaves the window, not the record
  };
  const Case cases[] = {{"the record left", "medium", false}, {"the window left by its menu", "small", true}};
  const std::filesystem::path inst = inputTable("inst").path(folder());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& w = forms().show<frmafisarei>();
    BoundGrid* grid = w.grid();
    BoundTable* t = w.table();
    ASSERT_TRUE(t->isOpen()) << t->message().toStdString();
    const QModelIndex cell = t->index(3, t->modelColumn(1));
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Lazarescu");

    const test::ProgramRun import = test::runProgram(
        test::benchProgram(), {"--import", test::sampleCsvFolder(c.school).string(), "--data", folder().string()});
    ASSERT_EQ(import.exitCode, 0) << import.err;
    const std::string imported = test::sha256(test::bytesOfFile(inst));
    const TableRows school = rows("inst");

    if (c.byMenu) {
      w.button("cmdmenu")->click();
      ASSERT_TRUE(isOpen("frmafisarei")) << "the window closed before the planner read why";
    } else {
      grid->setCurrentIndex(t->index(5, t->modelColumn(1)));
    }
    test::settle();  // a box comes once the window is on the screen
    EXPECT_EQ(test::sha256(test::bytesOfFile(inst)), imported) << "the typed name went into the imported table";
    const std::string told = anotherProgramsTable("inst.db", folder());
    EXPECT_EQ(w.gridMessage().toStdString(), told);
    QLabel* label = w.findChild<QLabel*>("dbafisaretabel_message");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    const std::string box = boxText(&w).toStdString();
    EXPECT_TRUE(test::showsWhole({box.empty() ? label->text().toStdString() : box}, told));
    ASSERT_EQ(t->rowCount(), static_cast<int>(school.count()));
    for (int r = 0; r < t->rowCount(); ++r)
      for (int f = 0; f < t->fieldCount(); ++f)
        EXPECT_EQ(t->text(r, f).toStdString(), school.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(f)])
            << "record " << r + 1 << ", " << t->fieldName(f).toStdString();
    if (!c.byMenu) test::screenshot(w, "editor-table-replaced-by-another-program");

    w.button("cmdmenu")->click();
    EXPECT_FALSE(isOpen("frmafisarei"));
    EXPECT_TRUE(isOpen("frmmenu"));
    EXPECT_EQ(test::sha256(test::bytesOfFile(inst)), imported);
    test::settle();
  }
}

// Another program holds a lock on the table past the busy timeout (a read of the file that keeps
// the store's commit out, or its write lock) while the planner types into a cell and moves to
// another record: nothing is stored, the cell keeps what he typed, still to be stored, and the line
// under the grid says why, in the words every window uses for a lock. Once the lock has gone, his
// next move to another record stores it and the line clears, or the window's close stores it; the
// window opened again shows it.
TEST_F(InputWindowTest, AStoreRefusedByAnotherProgramsLockIsKeptUntilItGoesIn) {
  struct Case {
    const char* name;
    std::function<GridForm&(Forms&)> open;
    const char* window;
    const char* baseName;
    const char* menuButton;
    test::TableLock lock;
    bool endsByClose;  // else by a move to another record
  };
  const Case cases[] = {
      {"the couplings, read by another program, then another record", opener<frmafisarecup>(), "frmafisarecup",
       "tbcup", "Command1", test::TableLock::Read, false},
      {"the couplings, written by another program, then the window closed", opener<frmafisarecup>(),
       "frmafisarecup", "tbcup", "Command1", test::TableLock::Write, true},
      {"the hours assignment, read by another program, then the window closed", opener<frmafisarer>(),
       "frmafisarer", "rep", "cmdmenu", test::TableLock::Read, true},
      {"the hours assignment, written by another program, then another record", opener<frmafisarer>(),
       "frmafisarer", "rep", "cmdmenu", test::TableLock::Write, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InputTable& table = inputTable(c.baseName);
    GridForm& w = c.open(forms());
    BoundTable& t = *w.table();
    BoundGrid& grid = *w.grid();
    ASSERT_TRUE(t.isOpen()) << t.message().toStdString();
    QLabel* line = w.findChild<QLabel*>(grid.objectName() + "_message");
    ASSERT_NE(line, nullptr);
    const int field = 2;
    const std::string fieldName = table.fields[field];
    const std::string was = rows(c.baseName).text(1, fieldName);
    const std::string typed = was == "7" ? "8" : "7";
    const QModelIndex cell = t.index(1, t.modelColumn(field));
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromStdString(typed));
    {
      test::TableLockElsewhere lock(table.path(folder()), c.lock);
      ASSERT_TRUE(lock.held());
      grid.setCurrentIndex(t.index(2, t.modelColumn(field)));
      test::settle();
      EXPECT_EQ(w.gridMessage().toStdString(), "The changes could not be stored in " + table.fileName() +
                                                   ": the file is locked by another program; close it there and "
                                                   "try again");
      EXPECT_TRUE(line->isVisible());
      EXPECT_EQ(boxText(&w), "");
      EXPECT_TRUE(t.hasPending());
      EXPECT_EQ(t.text(1, field).toStdString(), typed);
      if (&c == &cases[0]) test::screenshot(w, "editor-store-refused-by-a-lock");
      ASSERT_TRUE(lock.letGo());
    }
    EXPECT_EQ(rows(c.baseName).text(1, fieldName), was) << "stored while another program held the lock";
    if (c.endsByClose) {
      w.button(c.menuButton)->click();
      EXPECT_FALSE(isOpen(c.window));
    } else {
      grid.setCurrentIndex(t.index(3, t.modelColumn(field)));
      test::settle();
      EXPECT_FALSE(t.hasPending()) << t.message().toStdString();
      EXPECT_EQ(w.gridMessage().toStdString(), "");
      EXPECT_FALSE(line->isVisible());
      EXPECT_EQ(t.text(1, field).toStdString(), typed);
      if (&c == &cases[0]) test::screenshot(w, "editor-store-refused-by-a-lock-then-stored");
      w.button(c.menuButton)->click();
    }
    EXPECT_EQ(rows(c.baseName).text(1, fieldName), typed);
    GridForm& again = c.open(forms());
    EXPECT_EQ(again.table()->text(1, field).toStdString(), typed);
    EXPECT_EQ(again.gridMessage().toStdString(), "");
    again.button(c.menuButton)->click();
    test::settle();
  }
}

// The medium school: its couplings' table holds couplings.
class EditorsOnTheMediumSchool : public InputWindowTest {
 protected:
  EditorsOnTheMediumSchool() : InputWindowTest(0, "medium") {}

  // Types into a cell of the window's grid as the planner does, leaving its editor open.
  static void typeInto(GridForm& w, int row, int field, const std::string& text) {
    BoundTable& t = *w.table();
    const QModelIndex cell = t.index(row, t.modelColumn(field));
    w.grid()->setCurrentIndex(cell);
    w.grid()->edit(cell);
    auto* editor = w.grid()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromStdString(text));
  }
  // The planner moves to another record, which stores the one left.
  static void moveTo(GridForm& w, int row) {
    w.grid()->setCurrentIndex(w.table()->index(row, w.table()->modelColumn(0)));
    test::settle();
  }
};

// The planner types into the couplings' table or the hours table; before he moves to another record,
// another program puts at the table's name what holds the same records (a copy renamed over it, the
// file removed and its bytes put back), or only touches the file, changes its mode or gives it a
// second name. His move stores the edit: nothing is said, the file holds it, and the window opened
// again shows it.
TEST_F(EditorsOnTheMediumSchool, AnEditGoesIntoTheSameRecordsWhateverPutThemAtTheName) {
  namespace fs = std::filesystem;
  struct Way {
    const char* name;
    std::function<void(const fs::path&)> put;
  };
  const Way ways[] = {
      {"a copy renamed over it (cp -p, mv)", [](const fs::path& f) { test::putSameBytesElsewhere(f); }},
      {"removed and its bytes put back",
       [](const fs::path& f) {
         const std::string bytes = test::bytesOfFile(f);
         fs::remove(f);
         std::ofstream(f, std::ios::binary) << bytes;
       }},
      {"touched", [](const fs::path& f) { fs::last_write_time(f, fs::last_write_time(f) + std::chrono::seconds(5)); }},
      {"its mode changed",
       [](const fs::path& f) { fs::permissions(f, fs::perms::others_read, fs::perm_options::remove); }},
      {"a second name made (cp -al)",
       [](const fs::path& f) {
         fs::remove(f.string() + ".snapshot");
         fs::create_hard_link(f, f.string() + ".snapshot");
       }},
  };
  struct Window {
    const char* name;
    std::function<GridForm&(Forms&)> open;
    const char* baseName;
    const char* menuButton;
    int row, field;
  };
  const Window windows[] = {
      {"the couplings", opener<frmafisarecup>(), "tbcup", "Command1", 2, 0},
      {"the hours assignment", opener<frmafisarer>(), "rep", "cmdmenu", 1, 2},
  };
  for (const Window& win : windows)
  for (const Way& way : ways) {
    SCOPED_TRACE(std::string(win.name) + ", " + way.name);
    const InputTable& table = inputTable(win.baseName);
    const std::string fieldName = table.fields[static_cast<std::size_t>(win.field)];
    const std::string was = rows(win.baseName).text(static_cast<std::size_t>(win.row), fieldName);
    const std::string typed = win.field == 0 ? was + " x" : was == "7" ? "8" : "7";
    GridForm& w = win.open(forms());
    ASSERT_TRUE(w.table()->isOpen()) << w.table()->message().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeInto(w, win.row, win.field, typed));
    way.put(table.path(folder()));
    moveTo(w, win.row + 1);
    EXPECT_EQ(w.gridMessage().toStdString(), "");
    EXPECT_FALSE(w.table()->hasPending());
    EXPECT_EQ(rows(win.baseName).text(static_cast<std::size_t>(win.row), fieldName), typed);
    w.button(win.menuButton)->click();
    GridForm& again = win.open(forms());
    EXPECT_EQ(again.table()->text(win.row, win.field).toStdString(), typed);
    again.button(win.menuButton)->click();
    test::settle();
  }
}

// After the planner's own store into the couplings' table (c3 renamed "c3 x"), another program
// writes another machine's copy over the file in place: the school as the window read it with c2's
// class changed there, of the same size and change counter. The planner types into c1 and moves on:
// nothing is written over the other machine's change, the window says so and shows the table as the
// file holds it.
TEST_F(EditorsOnTheMediumSchool, AnotherMachinesCopyWrittenInPlaceIsNotWrittenOver) {
  namespace fs = std::filesystem;
  const InputTable& table = inputTable("tbcup");
  const fs::path file = table.path(folder());
  const fs::path machine = folder() / "machine.db";
  fs::copy_file(file, machine);
  const std::string copy = test::bytesOneCommitOn(machine, table.table, std::string(fld::cupClass), 2, "7");
  fs::remove(machine);
  auto& w = forms().show<frmafisarecup>();
  ASSERT_TRUE(w.table()->isOpen()) << w.table()->message().toStdString();
  ASSERT_NO_FATAL_FAILURE(typeInto(w, 2, 0, "c3 x"));
  moveTo(w, 0);
  ASSERT_EQ(w.gridMessage().toStdString(), "");
  ASSERT_EQ(rows("tbcup").text(2, std::string(fld::name)), "c3 x");
  const std::string left = test::bytesOfFile(file);
  ASSERT_EQ(copy.size(), left.size());
  ASSERT_EQ(copy.substr(24, 4), left.substr(24, 4)) << "the copy's change counter is not the one the store left";
  test::writeInPlaceElsewhere(file, copy);

  ASSERT_NO_FATAL_FAILURE(typeInto(w, 0, 0, "c1 y"));
  moveTo(w, 1);
  EXPECT_TRUE(test::bytesOfFile(file) == copy) << "the store was written over the other machine's copy";
  const std::string told = anotherProgramsTable("tbcup.db", folder());
  EXPECT_EQ(w.gridMessage().toStdString(), told);
  EXPECT_FALSE(w.table()->hasPending());
  EXPECT_EQ(w.table()->text(0, 0).toStdString(), "c1");
  EXPECT_EQ(w.table()->text(1, 1).toStdString(), "7");
  EXPECT_EQ(w.table()->text(2, 0).toStdString(), "c3");
  test::screenshot(w, "editor-copy-written-in-place-refused");
  w.button("Command1")->click();
  EXPECT_TRUE(test::bytesOfFile(file) == copy);
  test::settle();
}

TEST_F(InputWindowTest, ScreenshotsOfTheDataEntryEditors) {
  const std::vector<std::pair<std::function<GridForm&(Forms&)>, std::string>> windows = {
      {opener<frmafisaredg>(), "input-frmafisaredg"},   {opener<frmafisarei>(), "input-frmafisarei"},
      {opener<frmafisarec>(), "input-frmafisarec"},     {opener<frmafisarer>(), "input-frmafisarer"},
      {opener<frmafisarecup>(), "input-frmafisarecup"}, {opener<frmafisareopt>(), "input-frmafisareopt"},
      {opener<frmafiscond1>(), "input-frmafiscond1"},   {opener<frmafiscond3>(), "input-frmafiscond3"},
      {opener<frmafisareoz4>(), "input-frmafisareoz4"}, {opener<frmafisarezonext>(), "input-frmafisarezonext"},
      {opener<frmafisareop1>(), "input-frmafisareop1"}, {opener<frmafisareop2>(), "input-frmafisareop2"},
  };
  for (const auto& [open, name] : windows) {
    GridForm& w = open(forms());
    EXPECT_TRUE(w.table()->isOpen()) << name;
    test::screenshot(w, name);
    w.unloadStoring();
  }
}

}  // namespace
}  // namespace kv
