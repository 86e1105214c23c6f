// The guide's windows: paging through every page, the guide buttons of the other windows and
// their red marks, the pages' texts fitting their labels, the working path and the chart.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>

#include "app/frmmenu.h"
#include "display/frmafisarec2.h"
#include "display/frmafisarei1.h"
#include "display/frmafisaremenu.h"
#include "guide/frmafisareschema.h"
#include "guide/frmguidepage.h"
#include "guide/frmh30.h"
#include "guide/guide_texts.h"
#include "input/frmafisarec.h"
#include "input/frmafisarecup.h"
#include "input/frmafisaredg.h"
#include "input/frmafisarei.h"
#include "input/frmafisareopt.h"
#include "input/frmafisarer.h"
#include "input/frmafiscond1.h"
#include "input/frmafiscond3.h"
#include "input/frmconditii.h"
#include "input/frmoptiuni.h"
#include "phases/phase1/frmalgoritmf5.h"
#include "phases/phase2/frmorfaza2menu.h"
#include "phases/phase3/frmfaza3menu.h"
#include "platform/qt/print_note.h"
#include "platform/qt/whole_text.h"
#include "platform/qt/wrapped_caption.h"
#include "support/full_disk.h"
#include "support/qt/window_test.h"
#include "support/temp_folder.h"

namespace kv::test {
namespace {

const QColor kRed(250, 0, 0);

class GuideWindowTest : public ::testing::Test {
 protected:
  GuideWindowTest() : school_("small") {
    program_.folder = school_.path();
    forms_ = std::make_unique<Forms>(program_);
    // The openers' own work is not what these tests look at.
    forms_->beforeActivate = [](Form& f) {
      return dynamic_cast<GuidePageForm*>(&f) != nullptr || f.formName() == "frmafisareschema";
    };
  }
  ~GuideWindowTest() override {
    forms_.reset();
    settle();
  }
  Forms& forms() { return *forms_; }
  Form* open(const std::string& name) { return forms_->find(name); }
  static QColor colourOf(QLabel* l) { return l->palette().color(QPalette::WindowText); }

  SampleDataFolder school_;
  Program program_;
  std::unique_ptr<Forms> forms_;
};

// The page order as the planner meets it: "" where the page has no such button.
struct Row {
  const char* window;
  const char* number;  // the page-number label's text ("" for none)
  const char* menu;
  const char* first;  // caption of the button to page 1
  const char* previous;
  const char* next;
  const char* nextCaption;
};
const Row kPages[] = {
    {"frmh1", "", "M E N U", "", "", "frmh2", ">>"},
    {"frmh2", "-- 2 --", "M E N U", "pag.1", "frmh1", "frmh3", ">>"},
    {"frmh3", "-- 3 --", "M E N U", "pag.1", "frmh2", "frmh4", ">>"},
    {"frmh4", "-- 4 --", "MENU", "pag.1", "frmh3", "frmh5", ">>"},
    {"frmh5", "-- 5 --", "MENU", "pag.1", "frmh4", "frmh6", ">>"},
    {"frmh6", "-- 6 --", "MENU", "pag.1", "frmh5", "frmh7", ">>"},
    {"frmh7", "-- 7 --", "MENU", "pag.1", "frmh6", "frmh8", ">>"},
    {"frmh8", "-- 8 --", "MENU", "pag.1", "frmh7", "frmh9", ">>"},
    {"frmh9", "-- 9 --", "MENU", "pag.1", "frmh8", "frmh11", ">>"},
    {"frmh11", "-- 10 --", "MENU", "pag.1", "frmh9", "frmh12", ">>"},
    {"frmh12", "-- 11 --", "M E N U", "pag.1", "frmh11", "frmh13", "> >"},
    {"frmh13", "-- 12 --", "MENU", "pag.1", "frmh12", "frmh14", ">>"},
    {"frmh14", "-- 13 --", "M E N U", "pag.1", "frmh13", "frmh15", ">>"},
    {"frmh15", "-- 14 --", "MENU", "pag.1", "frmh14", "frmh16", ">>"},
    {"frmh16", "-- 15 --", "MENU", "pag.1", "frmh15", "frmh17", ">>"},
    {"frmh17", "-- 16 --", "MENU", "pag.1", "frmh16", "frmh17b", ">>"},
    {"frmh17b", "-- 17 --", "M E N U", "pag.1", "frmh17", "frmh19", ">>"},
    {"frmh19", "      -- 18 --", "MENU", "pag.1", "frmh17b", "frmh20", ">>"},
    {"frmh20", "      -- 19 --", "MENU", "pag.1", "frmh19", "frmh21", ">>"},
    {"frmh21", "      -- 20 --", "MENU", "pag.1", "frmh20", "frmh22", ">>"},
    {"frmh22", "      -- 21 --", "MENU", "pag.1", "frmh21", "frmh23", ">>"},
    {"frmh23", "      -- 22 --", "MENU", "pag1", "frmh22", "", ""},
    {"frmh18", "-- 18 --", "MENU", "pag.1", "frmh17b", "frmh19", ">>"},
    {"frmh25", "", "MENU", "", "", "frmh26", ">>"},
    {"frmh26", "-- 2 --", "MENU", "", "frmh25", "frmh27", ">>"},
    {"frmh27", "-- 3 --", "MENU", "", "frmh26", "", ""},
};

// The buttons of a page by what they show.
QList<QPushButton*> buttonsOf(Form& page) { return page.findChildren<QPushButton*>(); }
QPushButton* buttonCaptioned(Form& page, const QString& caption) {
  for (QPushButton* b : buttonsOf(page))
    if (captionOf(b) == caption && b->geometry().intersects(page.rect())) return b;
  return nullptr;
}

TEST_F(GuideWindowTest, EveryPageLeadsWhereThePageOrderSays) {
  for (const Row& row : kPages) {
    SCOPED_TRACE(row.window);
    Form* page = showGuideWindow(forms(), row.window);
    ASSERT_NE(page, nullptr);
    // No caption: a blank title, not the program's name.
    EXPECT_EQ(page->windowTitle(), " ");
    // The page number, where the page has one, is a label of its own, shown as written, its
    // leading blanks included.
    bool numberFound = !*row.number;
    for (QLabel* l : page->findChildren<QLabel*>())
      if (captionOf(l) == row.number) {
        numberFound = true;
        EXPECT_EQ(l->text(), row.number);
        // Drawn after its blanks: nothing but the page's grey before them.
        const QString number = QString::fromUtf8(row.number);
        const qsizetype blanks = number.indexOf(QRegularExpression("[^ ]"));
        const QImage image = page->grab(l->geometry()).toImage();
        int firstInk = image.width();
        for (int x = 0; x < image.width() && firstInk == image.width(); ++x)
          for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != QColor(224, 224, 224)) {
              firstInk = x;
              break;
            }
        EXPECT_GE(firstInk, l->fontMetrics().horizontalAdvance(number.left(blanks)) - 1);
      }
    EXPECT_TRUE(numberFound) << row.number;
    EXPECT_EQ(buttonCaptioned(*page, "<<") != nullptr, *row.previous != 0);
    EXPECT_EQ(buttonCaptioned(*page, row.nextCaption ? row.nextCaption : ">>") != nullptr, *row.next != 0);
    EXPECT_EQ(buttonCaptioned(*page, "pag.1") != nullptr || buttonCaptioned(*page, "pag1") != nullptr, *row.first != 0);
    if (*row.first) {
      EXPECT_NE(buttonCaptioned(*page, row.first), nullptr);
    }
    page->unload();
    settle();

    struct Step {
      QString caption;
      std::string target;
    };
    std::vector<Step> steps = {{row.menu, "frmmenu"}};
    if (*row.first) steps.push_back({row.first, "frmh1"});
    if (*row.previous) steps.push_back({"<<", row.previous});
    if (*row.next) steps.push_back({row.nextCaption, row.next});
    for (const Step& s : steps) {
      SCOPED_TRACE(s.caption.toStdString());
      Form* p = showGuideWindow(forms(), row.window);
      QPushButton* b = buttonCaptioned(*p, s.caption);
      ASSERT_NE(b, nullptr);
      b->click();
      settle();
      EXPECT_TRUE(forms().isOpen(s.target));
      // Only the second page 18 stays open when it pages on.
      const bool stays = std::string(row.window) == "frmh18" && s.target == "frmh19";
      EXPECT_EQ(forms().isOpen(row.window), stays);
      if (s.target != "frmmenu") {
        if (Form* t = open(s.target)) t->unload();
      }
      if (Form* self = open(row.window)) self->unload();
      settle();
    }
  }
}

TEST_F(GuideWindowTest, TheIndexAndChapterButtonsLeadToTheirPages) {
  struct Case {
    const char* page;
    std::vector<std::pair<const char*, const char*>> buttons;  // caption and target, in order
  };
  const Case cases[] = {
      {"frmh1",
       {{"pag. 2", "frmh2"},
        {"pag. 6", "frmh6"},
        {"pag. 7", "frmh7"},
        {"pag. 10", "frmh11"},
        {"pag. 12", "frmh13"},
        {"pag. 12", "frmh13"},
        {"pag. 12", "frmh13"},
        {"pag. 13", "frmh14"},
        {"pag. 18", "frmh19"}}},
      {"frmh2",
       {{"pag. 3", "frmh3"}, {"pag. 3", "frmh3"}, {"pag. 4", "frmh4"}, {"pag. 4", "frmh4"}, {"pag. 4", "frmh4"}}},
      {"frmh5", {{"pag. 6", "frmh6"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
      Form* page = showGuideWindow(forms(), c.page);
      std::vector<QPushButton*> matching;
      for (QPushButton* b : buttonsOf(*page))
        if (captionOf(b) == c.buttons[i].first) matching.push_back(b);
      std::size_t nth = 0;
      for (std::size_t k = 0; k < i; ++k)
        if (std::string(c.buttons[k].first) == c.buttons[i].first) ++nth;
      ASSERT_LT(nth, matching.size()) << c.buttons[i].first;
      matching[nth]->click();
      settle();
      EXPECT_TRUE(forms().isOpen(c.buttons[i].second)) << c.buttons[i].first;
      EXPECT_FALSE(forms().isOpen(c.page));
      if (Form* t = open(c.buttons[i].second)) t->unload();
      settle();
    }
  }
  // Page 2's second ">>" lies outside the window and does nothing.
  Form* page2 = showGuideWindow(forms(), "frmh2");
  QPushButton* outside = page2->button("cmddr");
  ASSERT_NE(outside, nullptr);
  EXPECT_FALSE(outside->geometry().intersects(page2->rect()));
  outside->click();
  settle();
  EXPECT_TRUE(forms().isOpen("frmh2"));
  EXPECT_FALSE(forms().isOpen("frmh3"));
}

// The windows whose hidden guide button opens a page, with the headings it marks.
struct OpenerCase {
  std::function<Form&(Forms&)> show;
  const char* page;
  std::vector<const char*> red;
};

TEST_F(GuideWindowTest, GuideButtonsOpenTheirPageWithTheHeadingsRed) {
  const OpenerCase cases[] = {
      {[](Forms& f) -> Form& { return f.show<frmafisaredg>(); }, "frmh2", {"Label8"}},
      {[](Forms& f) -> Form& { return f.show<frmafisarei>(); }, "frmh3", {"Label1"}},
      {[](Forms& f) -> Form& { return f.show<frmafisarei1>(); }, "frmh3", {"Label1"}},
      {[](Forms& f) -> Form& { return f.show<frmafisarec>(); }, "frmh3", {"Label8"}},
      {[](Forms& f) -> Form& { return f.show<frmafisarec2>(); }, "frmh3", {"Label8"}},
      {[](Forms& f) -> Form& { return f.show<frmafisarer>(); }, "frmh4", {"Label1"}},
      {[](Forms& f) -> Form& { return f.show<frmoptiuni>(); }, "frmh4", {"Label3"}},
      {[](Forms& f) -> Form& { return f.show<frmconditii>(); }, "frmh5", {"Label11"}},
      {[](Forms& f) -> Form& { return f.show<frmafiscond1>(); }, "frmh5", {"Label1", "Label2", "Label3"}},
      {[](Forms& f) -> Form& { return f.show<frmafiscond3>(); }, "frmh6", {"Label1"}},
      {[](Forms& f) -> Form& { return f.show<frmalgoritmf5>(); }, "frmh6", {"Label8"}},
      {[](Forms& f) -> Form& { return f.show<frmafisaremenu>(); }, "frmh13", {"Label4"}},
      {[](Forms& f) -> Form& { return f.show<frmafisarecup>(); }, "frmh14", {}},
      {[](Forms& f) -> Form& { return f.show<frmafisareopt>(); }, "frmh14", {}},
  };
  for (const OpenerCase& c : cases) {
    Form& opener = c.show(forms());
    SCOPED_TRACE(opener.formName());
    QPushButton* ghid = opener.button("ghid");
    ASSERT_NE(ghid, nullptr);
    EXPECT_TRUE(ghid->isHidden());
    ghid->click();
    settle();
    Form* page = open(c.page);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(forms().isOpen(opener.formName()));  // the opener stays open behind
    for (QLabel* l : page->findChildren<QLabel*>()) {
      const bool marked = std::find(c.red.begin(), c.red.end(), l->objectName()) != c.red.end();
      EXPECT_EQ(colourOf(l) == kRed, marked) << l->objectName().toStdString();
    }
    // A second click leaves one window of the page, still marked.
    ghid->click();
    settle();
    int pages = 0;
    for (Form* f : forms().openForms()) pages += f->formName() == c.page;
    EXPECT_EQ(pages, 1);
    for (const char* name : c.red) EXPECT_EQ(colourOf(page->label(name)), kRed) << name;
    page->unload();
    opener.unload();
    settle();
  }
}

// The menus of phases II and III and of the two repairs open their pages the same way, through
// the one action every guide button calls.
TEST_F(GuideWindowTest, TheOtherMenusGuidePagesAndMarks) {
  const struct {
    const char* opener;
    const char* page;
    const char* red;
  } cases[] = {
      {"frmorfaza2menu", "frmh6", "Label9"},
      {"frmfaza3menu", "frmh11", "Label1"},
      {"frmnepromenu", "frmh7", "Label1"},
      {"frmredfermenu", "frmh11", "Label1"},
  };
  for (const auto& c : cases) {
    openGuide(forms(), c.opener);
    Form* page = open(c.page);
    ASSERT_NE(page, nullptr) << c.opener;
    ASSERT_NE(page->label(c.red), nullptr) << c.opener;
    EXPECT_EQ(colourOf(page->label(c.red)), kRed) << c.opener;
    page->unload();
    settle();
  }
  openGuide(forms(), "frmmenu");  // a window without a guide page opens nothing
  EXPECT_EQ(forms().openForms().size(), 0u);
}

// The phase menus' own hidden guide buttons reach their pages with the marks of the table.
TEST_F(GuideWindowTest, ThePhaseMenusGuideButtonsOpenTheirPages) {
  const struct {
    std::function<Form&()> show;
    const char* page;
    const char* red;
  } cases[] = {
      {[&]() -> Form& { return forms().show<frmorfaza2menu>(); }, "frmh6", "Label9"},
      {[&]() -> Form& { return forms().show<frmfaza3menu>(); }, "frmh11", "Label1"},
  };
  for (const auto& c : cases) {
    Form& menu = c.show();
    QPushButton* ghid = menu.button("ghid");
    ASSERT_NE(ghid, nullptr) << menu.formName();
    EXPECT_TRUE(ghid->isHidden());
    ghid->click();
    settle();
    Form* page = open(c.page);
    ASSERT_NE(page, nullptr) << menu.formName();
    EXPECT_EQ(colourOf(page->label(c.red)), kRed) << menu.formName();
    page->unload();
    menu.unload();
    settle();
  }
}

TEST_F(GuideWindowTest, ASecondOpenerAddsItsMarkToThoseOfTheOpenPage) {
  forms().show<frmafisarei>().button("ghid")->click();
  forms().show<frmafisarec>().button("ghid")->click();
  settle();
  Form* page3 = open("frmh3");
  ASSERT_NE(page3, nullptr);
  EXPECT_EQ(colourOf(page3->label("Label1")), kRed);
  EXPECT_EQ(colourOf(page3->label("Label8")), kRed);
}

TEST_F(GuideWindowTest, PagingAwayAndBackLosesTheMarks) {
  Form& cond1 = forms().show<frmafiscond1>();
  cond1.button("ghid")->click();
  Form* page5 = open("frmh5");
  ASSERT_NE(page5, nullptr);
  ASSERT_EQ(colourOf(page5->label("Label2")), kRed);
  buttonCaptioned(*page5, ">>")->click();
  settle();
  Form* page6 = open("frmh6");
  ASSERT_NE(page6, nullptr);
  buttonCaptioned(*page6, "<<")->click();
  settle();
  page5 = open("frmh5");
  ASSERT_NE(page5, nullptr);
  for (const char* name : {"Label1", "Label2", "Label3"}) EXPECT_NE(colourOf(page5->label(name)), kRed) << name;
}

TEST_F(GuideWindowTest, TheMainMenusHiddenButtonsOpenTheIndexAndThePresentation) {
  Form& menu = forms().show<frmmenu>();
  for (auto [name, page] : {std::pair{"cmdhelp", "frmh1"}, std::pair{"cmdprezentare", "frmh25"}}) {
    QPushButton* b = menu.button(name);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isHidden());
    b->click();
    settle();
    EXPECT_TRUE(forms().isOpen(page)) << name;
  }
}

// Every label of every page shows its whole text inside the window, above the button row.
TEST_F(GuideWindowTest, EveryLabelShowsItsWholeText) {
  for (const Row& row : kPages) {
    SCOPED_TRACE(row.window);
    Form* page = showGuideWindow(forms(), row.window);
    const GuideWindow* w = guideWindow(row.window);
    ASSERT_NE(w, nullptr);
    const int rowTop = twipsToPixels(w->presentation ? 9720 : 7320);
    for (QLabel* l : page->findChildren<QLabel*>()) {
      if (!l->isVisible() || l->text().isEmpty()) continue;
      SCOPED_TRACE(l->objectName().toStdString());
      // The label's own measure of the room its lines take.
      EXPECT_LE(l->sizeHint().height(), l->height() + 1) << l->text().toStdString();
      EXPECT_LE(l->sizeHint().width(), l->width() + 2) << l->text().toStdString();
      EXPECT_LE(l->geometry().right(), page->width());
      EXPECT_LE(l->geometry().bottom(), page->height());
      // Below the top of the button row only at its left, where no button stands.
      if (l->geometry().bottom() > rowTop) {
        EXPECT_LT(l->geometry().right(), twipsToPixels(w->presentation ? 7200 : 6120));
      }
    }
    for (QPushButton* b : buttonsOf(*page)) {
      if (!b->geometry().intersects(page->rect())) continue;
      EXPECT_LE(b->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), 0, b->text()).height(), b->height())
          << captionOf(b).toStdString();
    }
    page->unload();
    settle();
  }
  EXPECT_TRUE(guideTextErrors().empty()) << guideTextErrors().front();
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

// The text of a PDF as pdftotext lays it out, page after page ("" when the tool is missing).
std::string pdfText(const std::filesystem::path& pdf) {
  const std::filesystem::path txt = pdf.string() + ".txt";
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "' 2> /dev/null";
  if (std::system(cmd.c_str()) != 0) return "";
  std::ifstream in(txt);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}
// With KVARTELO_SCREENSHOTS set, a printed document is kept there too, to be looked at.
void keepPdf(const std::filesystem::path& pdf, const std::string& name) {
  const char* dir = std::getenv("KVARTELO_SCREENSHOTS");
  if (!dir || !*dir) return;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::filesystem::copy_file(pdf, std::filesystem::path(dir) / (name + ".pdf"),
                             std::filesystem::copy_options::overwrite_existing, ec);
}
bool havePdfToText() { return std::system("command -v pdftotext > /dev/null 2>&1") == 0; }

TEST_F(GuideWindowTest, WorkingPathPagesPrintWhenShownAndAfresh) {
  Form* page18 = showGuideWindow(forms(), "frmh19");
  std::vector<std::string> printed = page18->canvas().printedTexts();
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.front(), std::string(33, ' ') + "O VARIANTA POSIBILA DE LUCRU");
  // Shown again while open, it shows the same text once.
  showGuideWindow(forms(), "frmh19");
  EXPECT_EQ(page18->canvas().printedTexts(), printed);
  buttonCaptioned(*page18, ">>")->click();
  settle();
  Form* page19 = open("frmh20");
  ASSERT_NE(page19, nullptr);
  buttonCaptioned(*page19, "<<")->click();
  settle();
  Form* again = open("frmh19");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->canvas().printedTexts(), printed);
  // The lines end above the button row.
  QFontMetrics m(toQFont(Font{"MS Sans Serif", 8.25, true}));
  const std::size_t rows = printedPageText("frmh19")->lines.size();
  EXPECT_LE(static_cast<int>(rows) * m.height(), twipsToPixels(7320));
}

TEST_F(GuideWindowTest, ThePrintButtonPrintsTheWholeWorkingPath) {
  auto* page22 = dynamic_cast<GuidePageForm*>(showGuideWindow(forms(), "frmh23"));
  ASSERT_NE(page22, nullptr);
  EXPECT_EQ(buttonCaptioned(*page22, ">>"), nullptr);
  QPushButton* print = page22->button("cmdlprint");
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(captionOf(print), "O VARIANTA POSIBILA DE LUCRU afisare la imprimanta");
  print->click();
  settle();
  EXPECT_TRUE(forms().isOpen("frmh23"));
  ASSERT_EQ(page22->printed().size(), 1u);
  EXPECT_EQ(page22->printed()[0], school_.path() / "print" / "working-path-1.pdf");
  EXPECT_EQ(printNote(*page22), "Printed: working-path-1.pdf\nin the folder " + (school_.path() / "print").string());
  ASSERT_NE(page22->label("printNote"), nullptr);
  EXPECT_EQ(controlsOverlapping(*page22, *page22->label("printNote")), std::vector<std::string>{});
  screenshot(*page22, "guide-working-path-print-note");
  keepPdf(page22->printed()[0], "guide-working-path");
  if (!havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  std::string text = pdfText(page22->printed()[0]);
  // Lines as pdftotext gives them, the empty ones kept; page ends (form feeds) removed.
  text.erase(std::remove(text.begin(), text.end(), '\f'), text.end());
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // The leading empty lines have nothing for pdftotext to show; from the title on, every line
  // stands where the listing puts it: the title 5th, the comment heading 80th, step 19 last.
  auto title = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("O VARIANTA POSIBILA DE LUCRU") != std::string::npos;
  });
  ASSERT_NE(title, lines.end()) << text;
  const std::size_t at = static_cast<std::size_t>(title - lines.begin());
  ASSERT_EQ(lines.size() - at, 163u - 4u) << text;
  EXPECT_NE(lines[at + 75].find("UN COMENTARIU:"), std::string::npos) << lines[at + 75];
  EXPECT_TRUE(lines[at + 74].empty()) << lines[at + 74];
  EXPECT_NE(lines[at + 3].find("1 - Se stabileste care colective"), std::string::npos) << lines[at + 3];
  EXPECT_NE(lines.back().find("19 - Se tipareste orarul colectivelor."), std::string::npos) << lines.back();
}

// A print that cannot be written whole (a full disk) is said in the window that printed it, and
// nothing is passed off as printed.
TEST_F(GuideWindowTest, APrintThatCannotBeWrittenIsSaidInTheWindowThatPrintedIt) {
  struct Case {
    const char* window;
    std::function<Form*(Forms&)> show;
    const char* button;
    const char* file;
    std::function<std::vector<std::filesystem::path>(Form&)> printed;
  };
  const Case cases[] = {
      {"frmh23", [](Forms& f) { return showGuideWindow(f, "frmh23"); }, "cmdlprint", "working-path-1.pdf",
       [](Form& f) { return dynamic_cast<GuidePageForm&>(f).printed(); }},
      {"frmafisareschema", [](Forms& f) -> Form* { return &f.show<frmafisareschema>(); }, "cmdafisare(0)",
       "chart-1.pdf", [](Form& f) { return dynamic_cast<frmafisareschema&>(f).printed(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    Form* w = c.show(forms());
    ASSERT_NE(w, nullptr);
    const std::filesystem::path file = school_.path() / "print" / c.file;
    const std::string error = "The document was not printed: the file " + file.string() +
                              " could not be written whole (" + std::strerror(EFBIG) +
                              "), so it was removed. Print the document again once the disk can take it.";
    InputSource::global().queue("");  // the planner's Enter to the box that tells it
    {
      FullDisk full(512);
      w->button(c.button)->click();
      settle();
    }
    EXPECT_EQ(InputSource::global().pending(), 0u);
    ASSERT_FALSE(InputSource::global().prompts.empty());
    EXPECT_EQ(InputSource::global().prompts.back(), error + "\nPress Enter");
    EXPECT_EQ(c.printed(*w), std::vector<std::filesystem::path>{});
    EXPECT_EQ(printNote(*w), "");
    EXPECT_FALSE(std::filesystem::exists(file));
    screenshot(*w, std::string(c.window) + "-print-not-written");
  }
}

TEST_F(GuideWindowTest, TheChartPrintsFromBothButtonsAndReturnsToTheMenu) {
  auto& chart = forms().show<frmafisareschema>();
  EXPECT_EQ(chart.windowTitle(), "2");
  const std::size_t before = forms().shownLog.size();
  // A dummy copy does nothing.
  for (QPushButton* b : chart.findChildren<QPushButton*>())
    if (captionOf(b) == "1 - general data" || captionOf(b) == "START") b->click();
  settle();
  EXPECT_EQ(forms().shownLog.size(), before);
  for (const char* name : {"cmdafisare(0)", "cmdafisare(1)"}) {
    QPushButton* b = chart.button(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
    settle();
  }
  ASSERT_EQ(chart.printed().size(), 2u) << chart.printError();
  EXPECT_EQ(chart.printed()[0], school_.path() / "print" / "chart-1.pdf");
  EXPECT_EQ(chart.printed()[1], school_.path() / "print" / "chart-2.pdf");
  keepPdf(chart.printed()[0], "guide-chart-button");
  keepPdf(chart.printed()[1], "guide-chart-copy");
  EXPECT_EQ(forms().shownLog.back(), "frmafisareschema");  // shown again, in front
  EXPECT_TRUE(forms().isOpen("frmafisareschema"));
  // The copy below the window's designed height is not on the page.
  EXPECT_FALSE(chart.button("cmdafisare(1)")->geometry().intersects(chart.rect()));
  if (havePdfToText()) {
    for (const auto& pdf : chart.printed()) {
      // Compared without blanks: pdftotext spaces spaced-out captions its own way.
      std::string text = pdfText(pdf);
      text.erase(
          std::remove_if(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
          text.end());
      for (const char* words : {"SCHEME", "DISPLAYPRINTER", "MENUCONDITIONS", "MENUOPTIONS", "1-generaldata", "kvartel",
                                "6-7individualtimetables"})
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
      EXPECT_EQ(text.find("individualtimetablas"), std::string::npos);  // drawn below the window's area
    }
  }
  for (const char* name : {"Command3(0)", "Command3(1)"}) {
    auto& c = forms().show<frmafisareschema>();
    QPushButton* b = c.button(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
    settle();
    EXPECT_FALSE(forms().isOpen("frmafisareschema")) << name;
    EXPECT_EQ(forms().shownLog.back(), "frmmenu") << name;
  }
}

// After a print the chart names the PDF and its folder as every other print does: in the corner
// below its left column, whole there or, where the corner cannot hold it, in the window's box. The
// note is the window's, not the chart's: the next print leaves it out.
TEST_F(GuideWindowTest, TheChartsPrintIsToldWithItsFileAndFolder) {
  auto& chart = forms().show<frmafisareschema>();
  for (const char* name : {"chart-1.pdf", "chart-2.pdf"}) {
    SCOPED_TRACE(name);
    chart.button("cmdafisare(0)")->click();
    settle();
    const std::filesystem::path file = school_.path() / "print" / name;
    ASSERT_FALSE(chart.printed().empty()) << chart.printError();
    ASSERT_EQ(chart.printed().back(), file);
    const std::string note = printNote(chart);
    EXPECT_EQ(note.rfind(std::string("Printed: ") + name, 0), 0u) << note;
    const std::string box = boxText(&chart).toStdString();
    EXPECT_TRUE(showsWhole({box.empty() ? note : box}, printNoteText({file}))) << note << "\n" << box;
    const QLabel* label = printNoteOf(chart);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(chart.rect().contains(label->geometry()));
    EXPECT_EQ(controlsOverlapping(chart, *label), std::vector<std::string>{});
    EXPECT_EQ(labelsCutShort(chart), std::vector<std::string>{});
    screenshot(chart, std::string("guide-chart-printed-") + name);
  }
  if (havePdfToText()) {
    EXPECT_EQ(pdfText(chart.printed().back()).find("Printed"), std::string::npos);
  }
}

// Every copy in the chart's visible area shows its whole caption, and none hangs over the edge;
// every tag and text shows whole too (the tags of the day boxes of 5 - 4 among them).
TEST_F(GuideWindowTest, TheChartsCopiesShowTheirWholeCaptions) {
  auto& chart = forms().show<frmafisareschema>();
  EXPECT_EQ(labelsCutShort(chart), std::vector<std::string>{});
  for (QPushButton* b : chart.findChildren<QPushButton*>()) {
    if (!b->geometry().intersects(chart.rect())) continue;
    SCOPED_TRACE(captionOf(b).toStdString());
    EXPECT_TRUE(chart.rect().contains(b->geometry()));
    const QStringList lines = b->text().split('\n');
    const QFontMetrics m = b->fontMetrics();
    EXPECT_LE(static_cast<int>(lines.size()) * m.height(), b->height());
    for (const QString& l : lines) EXPECT_LE(m.horizontalAdvance(l), b->width()) << l.toStdString();
  }
}

TEST_F(GuideWindowTest, TheWorkingPathReturnsToTheMenu) {
  auto& path = forms().show<frmh30>();
  EXPECT_EQ(path.windowTitle(), " ");
  forms().show<frmh30>();
  int open = 0;
  for (Form* f : forms().openForms()) open += f->formName() == "frmh30";
  EXPECT_EQ(open, 1);
  EXPECT_EQ(captionOf(path.label("Label21")), QString::fromUtf8("6 - 1 ---------------- / couplings\u2019 table"));
  EXPECT_EQ(path.pos(), QPoint(0, 0));
  path.button("Command1")->click();
  settle();
  EXPECT_FALSE(forms().isOpen("frmh30"));
  EXPECT_EQ(forms().shownLog.back(), "frmmenu");
}

// With KVARTELO_SCREENSHOTS set: every page, the working path and the chart as the planner sees them.
TEST_F(GuideWindowTest, Screenshots) {
  for (const Row& row : kPages) {
    Form* page = showGuideWindow(forms(), row.window);
    screenshot(*page, std::string("guide-") + row.window);
    page->unload();
    settle();
  }
  screenshot(forms().show<frmh30>(), "guide-frmh30");
  screenshot(forms().show<frmafisareschema>(), "guide-frmafisareschema");
}

}  // namespace
}  // namespace kv::test
