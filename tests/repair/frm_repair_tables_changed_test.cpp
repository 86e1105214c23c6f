// The resolve and reduce windows draw their cases from the school's tables as the loading pass that
// opened their menu read them. Another program's change to the tables in between (its import of
// another school, a write to one table) stops the window's start before it reads anything, and
// refuses a save under its step's lock; the folder stays byte for byte as it was. A save over
// working files that another step changed since the window read them ends the window the same
// way, its words naming the menu's case button that reads them anew.

#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/input_tables.h"
#include "data/ways_back.h"
#include "reduce_session_support.h"
#include "repair/frmnepromenu.h"
#include "repair/frmorrfprb2.h"
#include "repair/frmorrfprb32.h"
#include "repair/frmredfermenu.h"
#include "repair_windows_support.h"
#include "resolve_session_support.h"
#include "support/another_program.h"
#include "support/file_digests.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::kNothingComputed;
using test::kTablesRefused;
using test::writesTheHoursAssignment;

// What the open windows print whole, kept at each prompt (the window may go once it is answered).
class Told {
 public:
  explicit Told(Forms& forms) {
    InputSource::global().onAsk = [this, &forms](const std::string&) {
      for (Form* f : forms.openForms())
        for (const std::string& t : f->canvas().wholeTexts())
          if (t.find(kTablesRefused) != std::string::npos) refusal_ = t;
    };
  }
  ~Told() { InputSource::global().onAsk = nullptr; }
  const std::string& refusal() const { return refusal_; }

 private:
  std::string refusal_;
};

struct Elsewhere {
  const char* name;
  std::function<void(const fs::path&)> change;
};
const Elsewhere kElsewhere[] = {
    {"another program imported another school",
     [](const fs::path& f) { ASSERT_EQ(test::importElsewhere(f, "small").exitCode, 0); }},
    {"another program wrote the hours assignment", writesTheHoursAssignment},
};

template <class Menu>
class RepairTablesChanged : public test::RepairWindowsTest<Menu> {
 protected:
  // Another program's change between the menu's opening and the window's start: the start says so
  // and waits for Enter, and nothing in the folder changes.
  void startIsRefused(void (*copyFolder)(const fs::path&), std::int16_t stare, const char* failure,
                      const char* start) {
    for (const Elsewhere& c : kElsewhere) {
      SCOPED_TRACE(c.name);
      fs::remove_all(this->temp_.path());
      copyFolder(this->temp_.path());
      this->useFolder(this->temp_.path());
      Menu& menu = this->openMenu(stare, failure);
      c.change(this->temp_.path());
      const auto before = test::bytesOfFiles(this->temp_.path());
      const Told told(this->forms);
      this->queue({""});
      menu.button(start)->click();
      EXPECT_EQ(InputSource::global().prompts.back(), "Press Enter");
      EXPECT_EQ(InputSource::global().pending(), 0u);
      EXPECT_EQ(test::bytesOfFiles(this->temp_.path()), before);
      EXPECT_EQ(told.refusal().rfind(std::string("   ") + kTablesRefused, 0), 0u) << told.refusal();
      EXPECT_NE(told.refusal().find(kNothingComputed), std::string::npos);
    }
  }
  template <class Window>
  void saveIsRefused(void (*copyFolder)(const fs::path&), std::int16_t stare, const char* failure,
                     std::vector<std::string> answers, const char* caseButton);
  // After a refusal for the working files changed: the menu's case button that the refusal names
  // starts the window on the timetable as it is now, and the same answers save the case.
  template <class Window>
  void followTheWords(Menu& menu, const std::string& refusal, const std::vector<std::string>& toSave);
};
class ResolveTablesChanged : public RepairTablesChanged<frmnepromenu> {};
class ReduceTablesChanged : public RepairTablesChanged<frmredfermenu> {};

TEST_F(ResolveTablesChanged, TheWindowDoesNotStart) {
  startIsRefused(test::copySessionFolder, stareneprogramari, "the chain did not open the resolve menu", "Command3");
}

TEST_F(ReduceTablesChanged, TheWindowDoesNotStart) {
  startIsRefused(test::copyReduceSessionFolder, stareferestre, "the chain did not open the reduce menu", "Command5");
}

// The planner works on a case; another program writes a table meanwhile (one its menu read, or
// the zone's table the window read at its start), or another step changes the working files
// (another window's save): the save is refused under its step's lock, and the timetable stays as
// it was. Every later case of the school or the timetable read would be refused too: the window
// asks only for Enter, offers no further case and goes back to its menu.
struct Meanwhile {
  const char* name;
  std::function<void(const fs::path&)> change;
  bool timetable = false;                         // the working files changed, not the tables
  std::function<void(const fs::path&)> before{};  // done before the menu opens
};
const char* const kZoneTableMade =
    "CREATE TABLE \"zona extinsa\" (\"_rowid\" INTEGER PRIMARY KEY, \"instructor code\" TEXT, "
    "\"accepted in the extended zone  (y/n)\" TEXT); "
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
    "INSERT INTO \"zona extinsa\" SELECT i, i, 'Y' FROM n;";
const Meanwhile kMeanwhile[] = {
    {"another program wrote the hours assignment", writesTheHoursAssignment},
    {"another program wrote the zone's table",
     [](const fs::path& f) {
       const InputTable& zone = inputTable("zonext");
       test::writeFieldElsewhere(zone.path(f), zone.table, std::string(fld::zonextAccepted), 1, "y");
     }},
    // A zonext.db that holds no table answers for nobody; another program's re-import that makes
    // the table with every instructor accepting changes what the window's cases stand on.
    {"another program made the zone's table in a file that held none",
     [](const fs::path& f) { test::execElsewhere(inputTable("zonext").path(f), kZoneTableMade); }, false,
     [](const fs::path& f) { test::execElsewhere(inputTable("zonext").path(f), "DROP TABLE \"zona extinsa\""); }},
    {"another step changed the working files",
     [](const fs::path& f) { std::ofstream(f / "N.txt", std::ios::app) << "another step's record"; }, true},
};

const std::string kTimetableChanged =
    "The timetable was changed by another step (in another kvartelo window or program) since this window read it; "
    "nothing was saved. ";

template <class Menu>
template <class Window>
void RepairTablesChanged<Menu>::saveIsRefused(void (*copyFolder)(const fs::path&), std::int16_t stare,
                                              const char* failure, std::vector<std::string> answers,
                                              const char* caseButton) {
  // The save follows the last answer but one ("A" at the case, then "N"); the box after it is
  // answered with Enter, which at "CONTINUE?" would go on to the next case.
  const std::vector<std::string> toSave = answers;
  answers.back() = "";
  for (const Meanwhile& c : kMeanwhile) {
    SCOPED_TRACE(c.name);
    fs::remove_all(this->temp_.path());
    copyFolder(this->temp_.path());
    if (c.before) c.before(this->temp_.path());
    this->useFolder(this->temp_.path());
    Menu& menu = this->openMenu(stare, failure);
    const std::string menuName = menu.formName();
    this->queue(answers);
    std::map<std::string, std::string> before;
    std::string refusal;
    std::vector<std::string> askedAfter;  // the boxes asked once the refusal is shown
    std::size_t asked = 0;
    InputSource::global().onAsk = [&](const std::string& prompt) {
      if (++asked == answers.size() - 2) {
        c.change(this->temp_.path());
        before = test::bytesOfFiles(this->temp_.path());
      }
      if (!refusal.empty()) {
        askedAfter.push_back(prompt);
        // Whatever else is asked is left by the menu key, so that the window ends.
        if (InputSource::global().pending() == 0) {
          if (askedAfter.size() > 5) throw std::runtime_error("the window keeps asking after the refusal");
          InputSource::global().queue("M");
        }
        return;
      }
      for (Form* f : this->forms.openForms())
        for (const std::string& t : f->canvas().wholeTexts())
          if (t.rfind("NOT SAVED: ", 0) == 0) refusal = t;
      if (!refusal.empty()) {
        askedAfter.push_back(prompt);
      } else if (asked > answers.size()) {
        // Saved after all, and on to the next case: left by the menu key.
        if (asked > answers.size() + 5) throw std::runtime_error("the window keeps asking after the save");
        if (InputSource::global().pending() == 0) InputSource::global().queue("M");
      }
    };
    menu.button(caseButton)->click();
    InputSource::global().onAsk = nullptr;
    EXPECT_EQ(InputSource::global().pending(), 0u);
    EXPECT_EQ(test::bytesOfFiles(this->temp_.path()), before);
    if (c.timetable) {
      // The way out names the menu the window goes back to, as its title bar reads, and the
      // caption of the case's button there.
      EXPECT_EQ(refusal, "NOT SAVED: " + kTimetableChanged + "Back in the menu \"" +
                             captionRead(menu.windowTitle().toStdString()) + "\", choose \"" +
                             menu.button(caseButton)->text().toStdString() +
                             "\" again: it reads the timetable as it is now.");
    } else {
      EXPECT_EQ(refusal.rfind(std::string("NOT SAVED: ") + kTablesRefused, 0), 0u) << refusal;
      EXPECT_NE(refusal.find(test::kNothingSaved), std::string::npos) << refusal;
    }
    EXPECT_EQ(askedAfter, std::vector<std::string>{"Press Enter"});
    EXPECT_EQ(this->forms.shownLog.back(), menuName);
    EXPECT_EQ(this->forms.template find<Window>(), nullptr);
    if (c.timetable) followTheWords<Window>(menu, refusal, toSave);
    this->program.files.closeAll();
  }
}

template <class Menu>
template <class Window>
void RepairTablesChanged<Menu>::followTheWords(Menu& menu, const std::string& refusal,
                                               const std::vector<std::string>& toSave) {
  // The button the words name, found by its caption as the planner finds it.
  const std::string head = "choose \"";
  const std::size_t at = refusal.find(head);
  ASSERT_NE(at, std::string::npos) << refusal;
  const std::string caption = refusal.substr(at + head.size(), refusal.find('"', at + head.size()) - at - head.size());
  QPushButton* chosen = nullptr;
  for (QPushButton* b : menu.template findChildren<QPushButton*>())
    if (b->text().toStdString() == caption) chosen = b;
  ASSERT_NE(chosen, nullptr) << "no button \"" << caption << "\" in the menu";
  const fs::path names = this->temp_.path() / "N.txt";
  const std::string namesNow = test::bytesOfFile(names);
  const auto before = test::bytesOfFiles(this->temp_.path());
  // The case chosen again reads the timetable as it is now: the same answers save the case.
  this->queue(toSave);
  bool saved = false;
  InputSource::global().onAsk = [&](const std::string& prompt) {
    if (Window* w = this->forms.template find<Window>(); w && prompt.rfind("CONTINUE?", 0) == 0)
      for (const std::string& t : w->canvas().printedTexts())
        if (t.rfind("S A V E D", 0) == 0) saved = true;
  };
  chosen->click();
  InputSource::global().onAsk = nullptr;
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_TRUE(saved);
  EXPECT_NE(test::bytesOfFiles(this->temp_.path()), before);
  // The other step's change stays.
  EXPECT_EQ(test::bytesOfFile(names), namesNow);
}

TEST_F(ResolveTablesChanged, TheSaveIsRefused) {
  const test::ResolveSession& session = test::mediumSession();
  saveIsRefused<frmorrfprb2>(test::copySessionFolder, stareneprogramari, "the chain did not open the resolve menu",
                             session.saveAnswers(), ("Command" + std::to_string(session.caseValue)).c_str());
}

TEST_F(ReduceTablesChanged, TheSaveIsRefused) {
  const test::ReduceSession& session = test::mediumReduceSession();
  // The captions 3 and 4 are the typed cases 1 and 2.
  saveIsRefused<frmorrfprb32>(test::copyReduceSessionFolder, stareferestre, "the chain did not open the reduce menu",
                              session.saveAnswers(), ("Command" + std::to_string(session.caseValue)).c_str());
}

}  // namespace
}  // namespace kv
