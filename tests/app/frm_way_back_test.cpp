// Every refusal of a step for tables another program changed ends with the way back to the main
// menu, in the captions of the buttons the planner sees. Here the planner takes those words
// literally: each quoted caption is clicked on the window in front, the last one on the main menu,
// and the step started again that way runs on the school as it stands now. A caption that no
// button of the window in front shows, or a way that ends anywhere but in the main menu, fails.

#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/frmmenu.h"
#include "data/input_tables.h"
#include "data/ways_back.h"
#include "platform/qt/form.h"
#include "support/another_program.h"
#include "support/qt/window_test.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::kTablesRefused;

// How the sentence that ends every refusal begins, in its two forms, and how it ends.
constexpr const char* kGoBack = "Go back to the main menu (";
constexpr const char* kBackIn = "Back in the main menu, choose ";
constexpr const char* kAgain = " again: it reads the school's tables as they are now.";

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The window in front: the last one shown that still stands open on the screen.
Form* windowInFront(Forms& forms) {
  for (auto it = forms.shownLog.rbegin(); it != forms.shownLog.rend(); ++it)
    if (Form* f = forms.find(*it); f && f->isVisible()) return f;
  return nullptr;
}

// The window's own buttons (not those of a box it shows), the hidden ones only when `hiddenToo`.
std::vector<QPushButton*> buttonsOf(Form& window, bool hiddenToo = false) {
  std::vector<QPushButton*> out;
  for (QPushButton* b : window.findChildren<QPushButton*>())
    if (b->window() == &window && (hiddenToo || b->isVisibleTo(&window))) out.push_back(b);
  return out;
}

// The button of the window that the planner reads as `caption`; nullptr when none shows it.
QPushButton* buttonReading(Form& window, const std::string& caption, bool hiddenToo = false) {
  for (QPushButton* b : buttonsOf(window, hiddenToo))
    if (captionRead(b->text().toStdString()) == caption) return b;
  return nullptr;
}

// The captions of the window's visible buttons, for a failure's message.
std::string captionsShown(Form& window) {
  std::string out;
  for (QPushButton* b : buttonsOf(window)) out += " \"" + captionRead(b->text().toStdString()) + "\"";
  return out;
}

// The texts between double quotes, in order.
std::vector<std::string> quoted(const std::string& sentence) {
  std::vector<std::string> out;
  for (std::size_t open = sentence.find('"'); open != std::string::npos;) {
    const std::size_t close = sentence.find('"', open + 1);
    if (close == std::string::npos) break;
    out.push_back(sentence.substr(open + 1, close - open - 1));
    open = sentence.find('"', close + 1);
  }
  return out;
}

// What following the words did: the window in front after each of the window's buttons clicked,
// and the main menu's button clicked last (its object name).
struct Followed {
  std::vector<std::string> through;
  std::string chosen;
};

// Follows the way back that `refusal` ends with, as the planner reads it: the quoted captions
// before the last are buttons of the window in front, clicked in turn; then the main menu must be
// in front, alone, and its button of the last caption is clicked. `choiceHidden`: that button is
// one the main menu creates hidden. Adds a failure and returns false where the words lead nowhere.
bool followWayBack(Forms& forms, const std::string& refusal, bool choiceHidden, Followed& followed) {
  const std::size_t go = refusal.rfind(kGoBack);
  const std::size_t in = refusal.rfind(kBackIn);
  const std::size_t at = go == std::string::npos ? in : in == std::string::npos ? go : std::max(go, in);
  if (at == std::string::npos || !endsWith(refusal, kAgain)) {
    ADD_FAILURE() << "the refusal does not end with a way back to the main menu: " << refusal;
    return false;
  }
  // The way back is the last sentence, after what the step did not do.
  if (at < 2 || refusal.compare(at - 2, 2, ". ") != 0 || refusal.find(". ", at) != std::string::npos) {
    ADD_FAILURE() << "the way back is not the refusal's last sentence: " << refusal;
    return false;
  }
  std::vector<std::string> captions = quoted(refusal.substr(at));
  const bool throughButtons = at == go;
  if (captions.empty() || (captions.size() > 1) != throughButtons) {
    ADD_FAILURE() << "the way back does not name its buttons as it says: " << refusal.substr(at);
    return false;
  }
  const std::string choice = captions.back();
  captions.pop_back();
  for (const std::string& caption : captions) {
    Form* front = windowInFront(forms);
    if (!front) {
      ADD_FAILURE() << "no window is in front to click \"" << caption << "\"";
      return false;
    }
    QPushButton* b = buttonReading(*front, caption);
    if (!b) {
      ADD_FAILURE() << "no button of " << front->formName() << " reads \"" << caption
                    << "\"; it shows:" << captionsShown(*front);
      return false;
    }
    b->click();
    const Form* now = windowInFront(forms);
    followed.through.push_back(now ? now->formName() : "(none)");
  }
  Form* front = windowInFront(forms);
  if (!front || front->formName() != "frmmenu") {
    ADD_FAILURE() << "the way back ends in " << (front ? front->formName() : "no window") << ", not in the main menu";
    return false;
  }
  for (Form* f : forms.openForms())
    if (f != front && f->isVisible()) {
      ADD_FAILURE() << f->formName() << " still stands beside the main menu";
      return false;
    }
  QPushButton* b = buttonReading(*front, choice, choiceHidden);
  if (!b) {
    ADD_FAILURE() << "no button of the main menu reads \"" << choice << "\"; it shows:" << captionsShown(*front);
    return false;
  }
  followed.chosen = b->objectName().toStdString();
  b->click();
  return true;
}

// Whether the box asks for nothing but Enter ("Press Enter", "Tastati Enter", "... type enter").
bool asksOnlyEnter(std::string prompt) {
  while (!prompt.empty() && std::isspace(static_cast<unsigned char>(prompt.back()))) prompt.pop_back();
  std::transform(prompt.begin(), prompt.end(), prompt.begin(), [](unsigned char c) { return std::tolower(c); });
  return endsWith(prompt, "enter");
}

// The data folders the windows need, each made once and copied for every case.
enum class School { Small, Medium, Saved, SavedForPhaseFour };

void copySchool(School school, const fs::path& to) {
  static std::map<School, std::unique_ptr<test::TempFolder>> made;
  std::unique_ptr<test::TempFolder>& once = made[school];
  if (!once) {
    once = std::make_unique<test::TempFolder>();
    switch (school) {
      case School::Small:
        test::makeSampleDataFolder("small", once->path());
        break;
      case School::Medium:
        test::makeSampleDataFolder("medium", once->path());
        break;
      case School::Saved:
        test::makeSavedTimetable("medium", once->path());
        break;
      case School::SavedForPhaseFour:
        // Three hours a day leave phase IV a continuation to build and save.
        test::makeSavedTimetable("medium", once->path(), "5", "3");
        break;
    }
  }
  fs::remove_all(to);
  fs::copy(once->path(), to, fs::copy_options::recursive);
}

// What a step asks once it runs, and what it asks or prints that shows it ran.
struct Run {
  std::function<std::vector<std::string>(const Program&)> answers;
  const char* shows;
};

// A window whose step another program's change refuses, reached as the planner reaches it: the
// main menu's button, the buttons of the windows in front after it, the last one running the step
// (their object names).
struct StepWindow {
  const char* name;
  School school;
  std::vector<const char*> route;
  std::vector<const char*> through;  // the windows in front along the way back's buttons
  Run run;
  bool choiceHidden = false;  // the main menu's button is one it creates hidden
  // The box of the step at which another program changes the tables, with the answers up to it;
  // none: the change comes before the step's button (or at changedAt).
  const char* changeAt = nullptr;
  std::vector<std::string> toTheChange = {};
  // The window at whose activation another program changes the school, inside the run the last
  // button started; none: just before that button (or at changeAt).
  const char* changedAt = nullptr;
};

// Phase I with execution variant 5 and the school's hours a day, not saved; in the unification,
// which saves it without asking and goes on by itself. Either prints its heading once it has read
// the school, before it asks anything.
std::vector<std::string> phaseOneAnswers(const Program& p) { return {"5", std::to_string(p.data.maxorezi), "N"}; }
std::vector<std::string> unificationAnswers(const Program& p) { return {"5", std::to_string(p.data.maxorezi)}; }
const Run kPhaseOne{phaseOneAnswers, "THE EXECUTION OF THE FIRST PHASE"};
const Run kUnification{unificationAnswers, "THE EXECUTION OF THE FIRST PHASE"};
// Through its passes of phases II and III to its report, the variant filed.
const Run kUnificationToItsReport{unificationAnswers, "THE VERSION OF EXECUTION : "};
const Run kPhaseTwo{{}, "EXECUTION TIMETABLE - PHASE  II -"};
const Run kPhaseThree{{}, "before execution of program"};
// Continued, not saved.
const Run kPhaseFour{[](const Program&) { return std::vector<std::string>{"d", "d", "5", "n"}; }, "Salvati ? (d/n)"};
// Its first question, left by the menu key.
const Run kResolve{[](const Program&) { return std::vector<std::string>{"M"}; }, " INSTRUCTOR  :"};
const Run kReduce{[](const Program&) { return std::vector<std::string>{"M"}; }, "INSTRUCTOR :"};
const Run kOptionsStep{{}, "SOLVED"};
// The medium school's 57 instructors: a page box at the 51st, then the code and the answer.
const char* const kAcceptedInTheZone = "Selected instructor accepted in area extended  y/n";
const Run kExtendedZoneList{[](const Program&) { return std::vector<std::string>{"", "3", "y", "0"}; }, "3  - Y"};

// The screenshot's name: the window's, in letters, digits and dashes.
std::string shotName(const std::string& name) {
  std::string out = "way-back-";
  for (char c : name) {
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) != 0;
    if (plain)
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else if (out.back() != '-')
      out += '-';
  }
  while (out.back() == '-') out.pop_back();
  return out;
}

// Another program's write of the school's name in the general data, which every loading pass
// reads: the tables changed, and the school is as sound as before for a step started again.
void renamesTheSchool(const fs::path& folder) {
  const InputTable& general = inputTable("date");
  test::writeFieldElsewhere(general.path(folder), general.table, "The name of the institution", 1, "Another school");
}

void forgetAnswers() {
  InputSource::global().onAsk = nullptr;
  while (InputSource::global().pending()) InputSource::global().ask(nullptr, "", "", "", 0, 0);
}

class WayBack : public ::testing::Test {
 protected:
  ~WayBack() override {
    forgetAnswers();
    test::settle();
  }

  void follow(const StepWindow& w) {
    SCOPED_TRACE(w.name);
    test::TempFolder temp;
    copySchool(w.school, temp.path());
    auto program = std::make_unique<Program>();
    program->folder = temp.path();
    auto forms = std::make_unique<Forms>(*program);
    InputSource& input = InputSource::global();
    input.prompts.clear();

    // What the planner sees: the refusal, the boxes asked, the texts shown. A box that asks only
    // for Enter gets it when nothing is queued; any other box unanswered is a fault of the case.
    std::string refusal;
    std::vector<std::string> seen;
    bool shot = false;
    int unanswered = 0;
    const auto see = [&](const std::string& t) {
      if (std::find(seen.begin(), seen.end(), t) == seen.end()) seen.push_back(t);
    };
    const auto look = [&] {
      for (Form* f : forms->openForms()) {
        for (const std::string& t : f->canvas().wholeTexts()) {
          see(t);
          if (t.find(kTablesRefused) == std::string::npos) continue;
          refusal = t;
          if (!shot) test::screenshot(*f, shotName(w.name));
          shot = true;
        }
        for (const std::string& t : f->canvas().printedTexts()) see(t);
      }
    };
    bool changeArmed = false;
    input.onAsk = [&](const std::string& prompt) {
      if (changeArmed && prompt == w.changeAt) {
        changeArmed = false;
        renamesTheSchool(temp.path());
      }
      see(prompt);
      look();
      if (input.pending() > 0) return;
      if (!asksOnlyEnter(prompt)) {
        ADD_FAILURE() << "nothing answers the box \"" << prompt << "\"";
        if (++unanswered > 3) throw std::runtime_error("the run keeps asking");
      }
      input.queue("");
    };
    // From the main menu's button on, the step run by the last button.
    const auto reachAndStart = [&](const std::function<void()>& beforeStart) -> bool {
      for (std::size_t i = 1; i < w.route.size(); ++i) {
        Form* front = windowInFront(*forms);
        QPushButton* b = front ? front->button(w.route[i]) : nullptr;
        if (!b) {
          ADD_FAILURE() << "no button " << w.route[i] << " in front";
          return false;
        }
        if (i + 1 == w.route.size()) beforeStart();
        b->click();
      }
      look();
      return true;
    };

    const auto answerTheRun = [&] {
      if (w.run.answers)
        for (const std::string& a : w.run.answers(*program)) input.queue(a);
    };
    bool changed = false;
    forms->beforeActivate = [&](Form& f) {
      if (w.changedAt && !changed && f.formName() == w.changedAt) {
        renamesTheSchool(temp.path());
        changed = true;
      }
      return true;
    };
    forms->show<frmmenu>().button(w.route.front())->click();
    ASSERT_TRUE(reachAndStart([&] {
      // A change inside the run lets it answer what it asks before.
      if (w.changedAt) {
        answerTheRun();
        return;
      }
      if (!w.changeAt) {
        renamesTheSchool(temp.path());
        return;
      }
      for (const std::string& a : w.toTheChange) input.queue(a);
      changeArmed = true;
    }));
    EXPECT_FALSE(changeArmed) << "the step did not ask \"" << w.changeAt << "\"";
    EXPECT_TRUE(!w.changedAt || changed) << w.changedAt << " was never activated";
    EXPECT_EQ(input.pending(), 0u);
    ASSERT_NE(refusal, "") << "the step was not refused";
    EXPECT_EQ(std::find(seen.begin(), seen.end(), "SOLVED"), seen.end()) << "a refused step told it solved";

    Followed followed;
    ASSERT_TRUE(followWayBack(*forms, refusal, w.choiceHidden, followed)) << refusal;
    EXPECT_EQ(followed.through, std::vector<std::string>(w.through.begin(), w.through.end())) << refusal;
    EXPECT_EQ(followed.chosen, w.route.front()) << "the way back chooses another button than the one that led there";

    // Started again this way, the step runs on the school as it stands now.
    refusal.clear();
    seen.clear();
    ASSERT_TRUE(reachAndStart(answerTheRun));
    EXPECT_EQ(refusal, "") << "refused again";
    EXPECT_NE(std::find_if(seen.begin(), seen.end(),
                           [&](const std::string& s) { return s.find(w.run.shows) != std::string::npos; }),
              seen.end())
        << "the step did not run; it showed " << ::testing::PrintToString(seen);
    EXPECT_EQ(input.pending(), 0u);

    forgetAnswers();
    program->files.closeAll();
    for (Form* f : std::vector<Form*>(forms->openForms())) f->unload();
    test::settle();
    forms.reset();
    test::settle();
  }
};

TEST_F(WayBack, ThePhasesWindowsLeadToTheirMainMenuChoice) {
  const StepWindow windows[] = {
      {"phase I", School::Small, {"cmdrealizare", "Command1"}, {}, kPhaseOne},
      {"unification", School::Small, {"cmdcomasare", "Command1"}, {}, kUnification},
      // Refused at its pass of phase III: back through phase III's windows, and the unification
      // again, not phase III alone, which would leave its filing of variants.
      {"phase III in the unification", School::Small, {"cmdcomasare", "Command1"}, {"frmfaza3menu", "frmmenu"},
       kUnificationToItsReport, false, nullptr, {}, "frmfaza3"},
      {"phase II", School::Saved, {"cmdneprogramari", "Command3"}, {"frmorfaza2menu", "frmmenu"}, kPhaseTwo},
      {"phase III", School::Saved, {"cmdfaza3", "Command3"}, {"frmfaza3menu", "frmmenu"}, kPhaseThree},
      // Phase IV's button of the main menu is created hidden; it is the way to its window all the same.
      {"phase IV", School::SavedForPhaseFour, {"cmdfaza4", "Command1"}, {}, kPhaseFour, true},
  };
  for (const StepWindow& w : windows) follow(w);
}

// A typed morning case: the window asks for the instructor first.
TEST_F(WayBack, TheRepairWindowsLeadToTheirMainMenuChoice) {
  const StepWindow windows[] = {
      {"resolve", School::Saved, {"cmdreznep", "Command3"}, {"frmmenu"}, kResolve},
      {"reduce", School::Saved, {"cmdschimbari", "Command1"}, {"frmmenu"}, kReduce},
  };
  for (const StepWindow& w : windows) follow(w);
}

// Back through the relay of the options tables' windows, which ends in the options menu.
TEST_F(WayBack, TheOptionsWindowsLeadToTheOptionsMenuAndOnToTheMainMenu) {
  const std::vector<const char*> optionsMenu = {"frmoptiuni", "frmmenu"};
  const std::vector<const char*> listRoute = {"cmdoptiuni", "cmdolc", "cmdprecizare"};
  const std::vector<std::string> toInstructorThree = {"", "3", "y"};  // the page box, then the questions
  const StepWindow windows[] = {
      {"options 6-3", School::Medium, {"cmdoptiuni", "cmdgolireoptiuni", "cmdstart"}, optionsMenu, kOptionsStep},
      {"options 6-4", School::Medium, {"cmdoptiuni", "cmdcuplajesioptionale", "cmdstart"}, optionsMenu, kOptionsStep},
      {"options 6-5 zone", School::Medium, {"cmdoptiuni", "cmdolc", "cmdzonaextinsa"}, optionsMenu, kOptionsStep},
      {"options 6-5 free hours", School::Medium, {"cmdoptiuni", "cmdolc", "cmdamplasare"}, optionsMenu, kOptionsStep},
      {"options 6-6", School::Medium, {"cmdoptiuni", "cmdcupsiop", "cmdstart"}, optionsMenu, kOptionsStep},
      {"options merged run", School::Medium, {"cmdoptiuni", "cmdcomasareop", "cmdstart"}, optionsMenu, kOptionsStep},
      {"options 6-5 extended zone list", School::Medium, listRoute, optionsMenu, kExtendedZoneList},
      // Another program's change while the planner answers for instructor 3.
      {"options 6-5 extended zone list, an answer", School::Medium, listRoute, optionsMenu,
       kExtendedZoneList, false, kAcceptedInTheZone, toInstructorThree},
  };
  for (const StepWindow& w : windows) follow(w);
}

}  // namespace
}  // namespace kv
