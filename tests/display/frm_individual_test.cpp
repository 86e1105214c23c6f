// The windows of the individual display, the table grids, the printed listings and the direct
// changes, on the small sample school with its phase I timetable saved.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/frmmenu.h"
#include "data/input_tables.h"
#include "display/frmafisarec2.h"
#include "display/frmafisarei1.h"
#include "display/frmafisareindividual.h"
#include "display/frmafisaremenu.h"
#include "display/frmafisareorerep.h"
#include "display/frmafisaretblcup.h"
#include "display/frmafisaretblopt.h"
#include "display/frmafisindivmenu.h"
#include "display/frmaftblcol.h"
#include "display/frmaftblins.h"
#include "display/frmmodif.h"
#include "platform/database.h"
#include "records/working_files.h"
#include "support/qt/window_test.h"
#include "support/saved_timetable.h"
#include "support/table_lock_elsewhere.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class DisplayWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    saved_ = new test::TempFolder;
    test::makeSavedTimetable("small", saved_->path());
  }
  static void TearDownTestSuite() {
    delete saved_;
    saved_ = nullptr;
  }

  DisplayWindowTest() {
    fs::copy(saved_->path(), folder_.path(), fs::copy_options::recursive);
    program_.folder = folder_.path();
    test::loadDisplayRoute(program_);
    forms_ = std::make_unique<Forms>(program_);
    InputSource::global().setScripted(true);
  }
  ~DisplayWindowTest() override {
    forms_.reset();
    test::settle();
  }

  Forms& forms() { return *forms_; }
  Program& program() { return program_; }
  bool isOpen(const char* window) const { return forms_->isOpen(window); }
  static void answer(std::initializer_list<std::string> answers) {
    for (const std::string& a : answers) InputSource::global().queue(a);
  }
  TableRows rows(std::string_view baseName) const {
    const InputTable& t = inputTable(baseName);
    Database db;
    EXPECT_TRUE(db.open(t.path(folder_.path())));
    return db.read(t.table).value_or(TableRows{});
  }
  // The documents printed into print/ under a name.
  int documents(const std::string& name) const {
    int n = 0;
    if (!fs::exists(folder_.path() / "print")) return 0;
    for (const auto& e : fs::directory_iterator(folder_.path() / "print"))
      n += e.path().filename().string().rfind(name + "-", 0) == 0 ? 1 : 0;
    return n;
  }

  static inline test::TempFolder* saved_ = nullptr;
  test::TempFolder folder_;
  Program program_;
  std::unique_ptr<Forms> forms_;
};

TEST_F(DisplayWindowTest, IndividualMenuButtonsAndWhereTheyLead) {
  auto& menu = forms().show<frmafisindivmenu>();
  EXPECT_EQ(menu.windowTitle(), " ");
  EXPECT_EQ(menu.pos(), QPoint(0, 0));
  struct ButtonCase {
    const char* name;
    const char* caption;
    int left, top;
    bool visible;
  };
  const ButtonCase buttons[] = {
      {"Command1", "1", 6720, 2520, true},
      {"Command2", "2", 9240, 2520, true},
      {"Command3", "3", 6720, 3480, true},
      {"Command4", "4", 9240, 3480, true},
      {"Command6", "5", 6720, 4680, true},
      {"Command7", "6", 9240, 4680, true},
      {"Command8", "7", 6720, 5760, true},
      {"Command9", "8", 9240, 5760, true},
      {"Command5", "DISPLAY MENU", 5400, 6960, true},
      {"Command10", "instructor's table", 1200, 3720, true},
      {"Command11", "the table of classes", 1200, 5880, true},
      {"Command12", "tabel  instructori", 3360, 6960, false},
      {"Command13", "tabel colective", 7920, 6960, false},
      {"Command14", "M E N U", 5520, 7920, true},
  };
  for (const ButtonCase& b : buttons) {
    SCOPED_TRACE(b.name);
    QPushButton* button = menu.button(b.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text().toStdString(), b.caption);
    EXPECT_EQ(button->pos(), QPoint(twipsToPixels(b.left), twipsToPixels(b.top)));
    EXPECT_EQ(button->isVisible(), b.visible);
  }
  test::screenshot(menu, "display-individual-menu");

  // A mode button hands its number to the pages, which end by bringing this menu back.
  for (int mode = 1; mode <= 8; ++mode) {
    SCOPED_TRACE(mode);
    answer({"1", "M"});
    menu.button(mode <= 4 ? ("Command" + std::to_string(mode)).c_str() : ("Command" + std::to_string(mode + 1)).c_str())
        ->click();
    EXPECT_EQ(menu.modindividual(), std::to_string(mode));
    EXPECT_EQ(InputSource::global().pending(), 0u);
    EXPECT_TRUE(isOpen("frmafisindivmenu"));
    EXPECT_FALSE(isOpen("frmafisareindividual"));
    test::settle();
  }
  // The four printer modes printed one page each, named after the instructor or class on it.
  EXPECT_EQ(documents("timetable-instructor-1"), 2);
  EXPECT_EQ(documents("timetable-class-1"), 2);

  // The grids open over the menu, which stays open.
  menu.button("Command10")->click();
  EXPECT_TRUE(isOpen("frmafisarei1"));
  menu.button("Command11")->click();
  EXPECT_TRUE(isOpen("frmafisarec2"));
  EXPECT_TRUE(isOpen("frmafisindivmenu"));

  menu.button("Command5")->click();
  EXPECT_TRUE(isOpen("frmafisaremenu"));
  EXPECT_FALSE(isOpen("frmafisindivmenu"));
  test::settle();
  forms().show<frmafisindivmenu>().button("Command14")->click();
  EXPECT_TRUE(isOpen("frmmenu"));
  EXPECT_FALSE(isOpen("frmafisindivmenu"));
}

TEST_F(DisplayWindowTest, ClassPageOnTheWindow) {
  auto& menu = forms().show<frmafisindivmenu>();
  std::string shot;
  std::vector<std::string> texts;
  // The page stands on the window while the navigation question waits: take it when the window
  // brings the menu back, before it closes.
  forms().afterShow = [&](Form& f) {
    if (f.formName() != "frmafisindivmenu") return;
    if (auto* pages = forms().find<frmafisareindividual>()) {
      texts = pages->canvas().printedTexts();
      shot = test::screenshot(*pages, "display-individual-class-page");
    }
  };
  answer({"3", "M"});
  menu.button("Command8")->click();  // "7": a class on the monitor, by names
  forms().afterShow = nullptr;
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "MONDAY"), 1);
  EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(54, ' ') + "CLASS  TYMETABLE   "), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "   morning program"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Limba romana"), texts.end()) << "subjects by name";
}

// The ruled lines of an instructor's page reach past the head of the last day: the print
// columns are as wide as the font's average character, as the page was laid out for.
TEST_F(DisplayWindowTest, InstructorPageOnTheWindowRulesSpanEveryDay) {
  auto& menu = forms().show<frmafisindivmenu>();
  std::string shot;
  std::vector<std::string> texts;
  double ruleEnd = 0, lastHeadEnd = 0;
  forms().afterShow = [&](Form& f) {
    if (f.formName() != "frmafisindivmenu") return;
    if (auto* pages = forms().find<frmafisareindividual>()) {
      texts = pages->canvas().printedTexts();
      QtScreen& c = pages->canvas();
      ruleEnd = c.textWidth(std::string(13, ' ') + std::string(89, '_'));
      const char* names[] = {"", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
      int days = 0;
      for (int d = 1; d <= 6; ++d)
        if (std::find(texts.begin(), texts.end(), names[d]) != texts.end()) days = d;
      lastHeadEnd = (15 * days + 14 - 1) * c.columnWidth() + c.textWidth(names[days]);
      shot = test::screenshot(*pages, "display-individual-instructor-page");
    }
  };
  answer({"1", "M"});
  menu.button("Command3")->click();  // "3": an instructor on the monitor, by names
  forms().afterShow = nullptr;
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(13, ' ') + std::string(89, '_')), texts.end());
  EXPECT_GT(ruleEnd, lastHeadEnd);
  if (std::getenv("KVARTELO_SCREENSHOTS")) {
    EXPECT_FALSE(shot.empty());
  }
}

TEST_F(DisplayWindowTest, InstructorsGridWritesBackAndSelectsBySubject) {
  auto& w = forms().show<frmafisarei1>();
  EXPECT_EQ(w.windowTitle(), " ") << "no caption, and no program name in its place";
  BoundTable* t = w.table();
  ASSERT_TRUE(t->isOpen()) << t->message().toStdString();
  const InputTable& schema = inputTable("inst");
  ASSERT_EQ(t->fieldCount(), 5);
  for (int f = 0; f < 5; ++f)
    EXPECT_EQ(t->headerData(t->modelColumn(f), Qt::Horizontal).toString().toStdString(), schema.fields[f]);
  const int all = t->rowCount();
  ASSERT_GE(all, 27);

  // No record can be added or deleted.
  EXPECT_FALSE(t->insertRow(0));
  EXPECT_FALSE(t->removeRow(0));
  EXPECT_EQ(t->rowCount(), all);

  // A changed record is written to the table when the cursor leaves it; the others stay.
  const TableRows before = rows("inst");
  auto* grid = w.findChild<BoundGrid*>("dbafisaretabel");
  ASSERT_NE(grid, nullptr);
  grid->setCurrentIndex(t->index(1, t->modelColumn(3)));
  ASSERT_TRUE(t->setText(1, 3, "Educatie d'arta"));
  EXPECT_EQ(rows("inst").text(1, "Disciplina"), before.text(1, "Disciplina")) << "not before the row is left";
  grid->setCurrentIndex(t->index(2, t->modelColumn(3)));
  TableRows after = rows("inst");
  EXPECT_EQ(after.text(1, "Disciplina"), "Educatie d'arta");
  for (std::size_t r = 0; r < after.count(); ++r) {
    if (r != 1) {
      EXPECT_EQ(after.rows[r], before.rows[r]) << "record " << r + 1;
    }
  }

  struct SelectionCase {
    std::string typed;
    int rows;
    int instructors = 27;  // the school's number of instructors
  };
  const SelectionCase cases[] = {
      {"Educatie d'arta", 1},  // an apostrophe is a character like any other
      {" ", all},              // exactly one blank: every instructor
      {"Limba", 0},            // the whole subject must match
      {"x' OR '1'='1", 0},
      {"", 0},      // the empty rows after the instructors are no instructors
      {"", 1, 28},  // unless the school counts one of them
      {"Educatie d'arta", 0, 1},
  };
  auto* box = qobject_cast<QLineEdit*>(w.control("txtdisciplina"));
  ASSERT_NE(box, nullptr);
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE("subject \"" + c.typed + "\", " + std::to_string(c.instructors) + " instructors");
    program().data.nrinstructori = static_cast<Integer>(c.instructors);
    box->setText(QString::fromStdString(c.typed));
    w.button("cmdafisareselectata")->click();
    EXPECT_EQ(t->rowCount(), c.rows);
    EXPECT_EQ(w.gridCaption().toStdString(), std::to_string(c.rows) + " inregistrari satisfacand conditia");
  }
  EXPECT_EQ(rows("inst").count(), after.count()) << "the table is intact";

  box->setText("Limba romana");
  w.button("cmdafisareselectata")->click();
  test::screenshot(w, "display-instructors-grid");

  // Printing returns to the same window, its selection and caption as they were.
  const QString caption = w.gridCaption();
  const int selected = t->rowCount();
  answer({""});
  w.button("Command2")->click();
  EXPECT_EQ(documents("instructors"), 1);
  EXPECT_FALSE(isOpen("frmaftblins"));
  ASSERT_TRUE(isOpen("frmafisarei1"));
  EXPECT_EQ(w.gridCaption(), caption);
  EXPECT_EQ(t->rowCount(), selected);

  w.button("Command1")->click();
  EXPECT_TRUE(isOpen("frmafisindivmenu"));
  EXPECT_FALSE(isOpen("frmafisarei1"));
}

// Another program holds the instructors' file under its exclusive lock while the planner selects by
// a subject, or shows every instructor again: the grid keeps what it showed, and the line under it
// says why in the words every window uses for a lock. Once the lock has gone the same button shows
// the records and the line goes.
TEST_F(DisplayWindowTest, ASelectionRefusedByAnotherProgramsLockIsToldUnderTheGrid) {
  struct Case {
    const char* name;
    const char* typed;
    int rows;
  };
  const int all = static_cast<int>(rows("inst").count());
  const Case cases[] = {
      {"a subject", "Limba romana", 3},
      {"every instructor", " ", all},
  };
  const InputTable& table = inputTable("inst");
  auto& w = forms().show<frmafisarei1>();
  BoundTable* t = w.table();
  ASSERT_TRUE(t->isOpen()) << t->message().toStdString();
  auto* box = qobject_cast<QLineEdit*>(w.control("txtdisciplina"));
  ASSERT_NE(box, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int shown = t->rowCount();
    const QString caption = w.gridCaption();
    box->setText(c.typed);
    {
      test::TableLockElsewhere lock(table.path(folder_.path()), test::TableLock::Exclusive);
      ASSERT_TRUE(lock.held());
      w.button("cmdafisareselectata")->click();
      EXPECT_EQ(w.gridMessage().toStdString(),
                "inst.db, table \"instructori\", cannot be read: the file is locked by another program; close it "
                "there and try again");
      EXPECT_EQ(t->rowCount(), shown);
      EXPECT_EQ(w.gridCaption(), caption);
      ASSERT_TRUE(lock.letGo());
    }
    w.button("cmdafisareselectata")->click();
    EXPECT_EQ(t->rowCount(), c.rows);
    EXPECT_EQ(w.gridCaption().toStdString(), std::to_string(c.rows) + " inregistrari satisfacand conditia");
    EXPECT_EQ(w.gridMessage().toStdString(), "");
  }
}

TEST_F(DisplayWindowTest, ClassesGridAndItsPrintedTable) {
  auto& w = forms().show<frmafisarec2>();
  EXPECT_EQ(w.windowTitle(), " ");
  BoundTable* t = w.table();
  ASSERT_TRUE(t->isOpen()) << t->message().toStdString();
  const char* const fields[] = {"Class code", "Class name", "No of hours/class a week", "Class timetable (mo/an)"};
  ASSERT_EQ(t->fieldCount(), 4);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(t->headerData(t->modelColumn(f), Qt::Horizontal).toString(), fields[f]);
  EXPECT_FALSE(t->insertRow(0));
  EXPECT_FALSE(t->removeRow(0));

  answer({""});
  w.button("Command2")->click();
  EXPECT_EQ(documents("classes"), 1);
  EXPECT_TRUE(isOpen("frmafisarec2"));
  w.button("cmdmenu")->click();
  EXPECT_TRUE(isOpen("frmmenu"));
  EXPECT_FALSE(isOpen("frmafisarec2"));
}

TEST_F(DisplayWindowTest, DirectChangesRunInTheActivationAndReturnToTheMenu) {
  answer({"1", "1", "1", "500", "0", "Y"});
  forms().show<frmmodif>();
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_TRUE(isOpen("frmmenu"));
  EXPECT_FALSE(isOpen("frmmodif"));
  WorkingFiles wf(program());
  wf.get(WorkingFile::V, 1);
  wf.get(WorkingFile::L, 1);
  EXPECT_EQ(wf.recv.raw(1), "500 ");
  EXPECT_EQ(wf.recl.raw(1), "500 ");
}

// A refused change is asked whole, then the window tells why and asks the day again.
TEST_F(DisplayWindowTest, DirectChangesAskAllFourBeforeTellingWhy) {
  InputSource::global().prompts.clear();
  std::string shot;
  std::vector<std::string> texts;
  forms().afterShow = [&](Form& f) {
    if (f.formName() != "frmmenu") return;
    if (auto* w = dynamic_cast<frmmodif*>(forms().find("frmmodif"))) {
      texts = w->canvas().printedTexts();
      shot = test::screenshot(*w, "frmmodif-refused");
    }
  };
  answer({"1", "99", "1", "500", "0", "N"});
  forms().show<frmmodif>();
  forms().afterShow = nullptr;
  EXPECT_EQ(InputSource::global().pending(), 0u);
  const std::vector<std::string>& asked = InputSource::global().prompts;
  ASSERT_EQ(asked.size(), 6u);
  EXPECT_EQ(asked[0], "DAY  :");
  EXPECT_EQ(asked[1].rfind("HOUR  :", 0), 0u);
  EXPECT_EQ(asked[2], "CLASS  :");
  EXPECT_EQ(asked[3], "INSTRUCTOR  :");
  EXPECT_EQ(asked[4], "DAY  :");
  EXPECT_EQ(asked[5], "SAVE ?  (Y/N)");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back().rfind("The hour must be a number from 1 to ", 0), 0u) << texts.back();
  if (std::getenv("KVARTELO_SCREENSHOTS")) {
    EXPECT_FALSE(shot.empty());
  }
}

// A printed page is named on the window while the navigation question waits: the file and its
// folder, below the lines that tell which page went to the printer.
TEST_F(DisplayWindowTest, APrintedPageIsNamedOnTheWindow) {
  auto& menu = forms().show<frmafisindivmenu>();
  std::vector<std::string> notes;
  std::vector<std::string> overlapping = {"not seen"};
  bool clearOfTheText = false;
  forms().afterShow = [&](Form& f) {
    if (f.formName() != "frmafisindivmenu") return;
    if (auto* pages = forms().find<frmafisareindividual>()) {
      notes.push_back(test::printNote(*pages));
      const QLabel* note = pages->label("printNote");
      if (!note) return;
      overlapping = test::controlsOverlapping(*pages, *note);
      // Three empty lines, the line of the page printed and an empty one stand above it.
      clearOfTheText = note->geometry().top() >= twipsToPixels(5 * pages->canvas().textHeight());
      test::screenshot(*pages, "display-individual-print-note");
    }
  };
  // Two pages by codes of instructors 1 and 2, then one by names of instructor 1.
  answer({"1", "C", "M"});
  menu.button("Command2")->click();
  answer({"1", "M"});
  menu.button("Command4")->click();
  forms().afterShow = nullptr;
  const std::string folder = (folder_.path() / "print").string();
  EXPECT_EQ(notes,
            (std::vector<std::string>{"Printed: timetable-instructor-2-by-codes-1.pdf\nin the folder " + folder,
                                      "Printed: timetable-instructor-1-by-names-1.pdf\nin the folder " + folder}));
  EXPECT_EQ(overlapping, std::vector<std::string>{});
  EXPECT_TRUE(clearOfTheText);
  EXPECT_EQ(documents("timetable-instructor-1-by-codes"), 1);
}

TEST_F(DisplayWindowTest, ListingWindowsPrintThenHandOn) {
  struct ListingCase {
    const char* document;
    const char* window;
    const char* next;
    void (*show)(Forms&);
    bool movedToTheCorner;  // the hours assignment's listing stays where it opens
  };
  const ListingCase cases[] = {
      {"hours-assignment-table", "frmafisareorerep", "frmmenu", [](Forms& f) { f.show<frmafisareorerep>(); }, false},
      {"couplings-table", "frmafisaretblcup", "frmoptiuni", [](Forms& f) { f.show<frmafisaretblcup>(); }, true},
      {"optional-subjects-table", "frmafisaretblopt", "frmoptiuni", [](Forms& f) { f.show<frmafisaretblopt>(); }, true},
      {"classes-table", "frmaftblcol", "frmafisarec2", [](Forms& f) { f.show<frmaftblcol>(); }, true},
      {"instructors-table", "frmaftblins", "frmafisarei1", [](Forms& f) { f.show<frmaftblins>(); }, true},
  };
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(c.document);
    const std::size_t asked = InputSource::global().prompts.size();
    answer({""});
    std::optional<bool> moved;
    std::string note;
    std::vector<std::string> overlapping = {"not seen"};
    forms().beforeActivate = [&](Form& f) {
      if (f.formName() == c.window) moved = f.testAttribute(Qt::WA_Moved);
      // The listing is still open when it hands on: its note stood there while Enter was awaited.
      if (Form* listing = f.formName() == c.next ? forms().find(c.window) : nullptr) {
        note = test::printNote(*listing);
        if (const QLabel* label = listing->label("printNote")) {
          overlapping = test::controlsOverlapping(*listing, *label);
          if (!listing->rect().contains(label->geometry())) overlapping.push_back("outside the window");
        }
        test::screenshot(*listing, std::string(c.window) + "-print-note");
      }
      return true;
    };
    c.show(forms());
    forms().beforeActivate = nullptr;
    EXPECT_EQ(moved, c.movedToTheCorner);
    EXPECT_EQ(documents(c.document), 1);
    EXPECT_EQ(note,
              "Printed: " + std::string(c.document) + "-1.pdf\nin the folder " + (folder_.path() / "print").string());
    EXPECT_EQ(overlapping, std::vector<std::string>{});
    EXPECT_TRUE(isOpen(c.next));
    ASSERT_EQ(InputSource::global().prompts.size(), asked + 1);
    EXPECT_EQ(InputSource::global().prompts.back(), "Press Enter");
    test::settle();
  }
}

// A fault in a window's work is shown in the window and the window hands back to its menu as
// after its work: a working file that cannot be opened (the engines tell it themselves), and a
// print folder that cannot be written under the display and a listing.
TEST_F(DisplayWindowTest, FaultsAreShownAndTheWindowsGoBackToTheirMenus) {
  const std::string stopped = "The work of this window stopped because of a fault:\n";
  const std::string notPrinted = stopped + "The document was not printed: the folder " +
                                 (folder_.path() / "print").string() +
                                 " cannot be written (Not a directory).\nFor the MENU press Enter.";
  std::ofstream(folder_.path() / "print") << "not a folder";
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    void (*show)(Forms&);
    const char* menu;
  };
  const Case cases[] = {
      {"class timetables printed",
       {"80", "80", ""},
       [](Forms& f) { f.show<frmafisaremenu>().showCase(9); },
       "frmafisaremenu"},
      {"hours assignment printed", {""}, [](Forms& f) { f.show<frmafisareorerep>(); }, "frmmenu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& a : c.answers) InputSource::global().queue(a);
    c.show(forms());
    EXPECT_EQ(InputSource::global().pending(), 0u);
    EXPECT_EQ(InputSource::global().prompts.back(), notPrinted);
    EXPECT_TRUE(isOpen(c.menu));
    test::settle();
  }

  fs::remove(folder_.path() / "DI.txt");
  fs::create_directory(folder_.path() / "DI.txt");
  const Case unreadable[] = {
      {"class timetables", {""}, [](Forms& f) { f.show<frmafisaremenu>().showCase(7); }, "frmafisaremenu"},
      {"individual pages", {""}, [](Forms& f) { f.show<frmafisareindividual>(); }, "frmafisindivmenu"},
  };
  for (const Case& c : unreadable) {
    SCOPED_TRACE(c.name);
    for (const std::string& a : c.answers) InputSource::global().queue(a);
    c.show(forms());
    EXPECT_EQ(InputSource::global().pending(), 0u);
    EXPECT_TRUE(isOpen(c.menu));
    test::settle();
  }
}

}  // namespace
}  // namespace kv
