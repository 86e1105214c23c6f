/*
 * Runs the inventory window against a real c.txt in a temporary folder, with its questions
 * answered from the global InputSource. A test records a variant where it needs one, queues the
 * answers, then shows the window through Forms. The queueing comes first because the whole
 * exchange is over when show returns, and the checks follow at once. They compare the texts drawn
 * on the canvas, the prompts asked, the bytes left in c.txt and the windows open afterwards.
 */
#include "records/frmgolire.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "app/frmmenu.h"
#include "data/csv_import.h"
#include "platform/qt/wrapped_caption.h"
#include "records/inventory.h"
#include "records/working_files.h"
#include "support/file_digests.h"
#include "support/qt/window_test.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

class FrmgolireTest : public test::TempFolderTest {
 protected:
  FrmgolireTest() {
    program.folder = folder();
    // The input source is shared by the tests of this process, so prompts logged by an earlier one
    // would spoil the exact comparisons below.
    InputSource::global().prompts.clear();
  }
  // Uses up answers that were queued but not asked for, so that a test which ended early does not
  // hand them to the next one.
  ~FrmgolireTest() override {
    while (InputSource::global().pending()) InputSource::global().ask(nullptr, "", "", "", 0, 0);
  }
  // Reads in binary, so the padding and length of the records are compared exactly. A file that
  // cannot be opened gives an empty string.
  std::string inventoryBytes() const {
    std::ifstream in(folder() / "c.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Files row 5 of the table. Its totals are worked out when it is recorded: 12 + 3 = 15, then 15
  // + 7 = 22 with the individual hours, then 22 + 10 = 32 with the gaps. The working files are
  // closed before a window or a test opens c.txt itself.
  void recordVariantFive() {
    WorkingFiles wf(program);
    VariantTable t = makeVariantTable();
    VariantOutcome o;
    o.varianta = "5";
    o.neprogramaridi = 12;
    o.neprogramarida = 3;
    o.individualHours = 7;
    o.gaps = 10;
    o.orezifaza1 = "6";
    o.maxorezi = 7;
    std::string undone;
    recordVariant(wf, t, o, undone);
    wf.closeAll();
  }
  // The window is hidden and waits for its deferred deletion: picture it before that happens.
  void picture(QWidget& w, const std::string& name) {
    // Pictures are made only on request: with the variable unset or empty, nothing is written.
    const char* dir = std::getenv("KVARTELO_SCREENSHOTS");
    if (!dir || !*dir) return;
    QDir().mkpath(dir);
    w.grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
  }

  // Lives in the fixture, so it outlasts the Forms that each test builds on it as a local.
  Program program;
};

TEST_F(FrmgolireTest, ShowsTheInventoryAsksAndEmptiesItOnD) {
  recordVariantFive();
  Forms forms(program);
  InputSource::global().queue("d");
  frmgolire& w = forms.show<frmgolire>();

  // The table as stored, variant 5 in its row, before the question.
  const std::vector<std::string> texts = w.canvas().printedTexts();
  // The 11 rows of 10 values are printed first, row by row, and the 11 row numbers after them,
  // which makes 121 texts. Field b of row a is therefore at (a - 1) * 10 + b - 1: the total 32,
  // field 8 of row 5, is at 47. The exact count is asserted because the fixed indexes below rely
  // on it.
  ASSERT_EQ(texts.size(), 11u * 10 + 11);
  EXPECT_EQ(texts[4 * 10 + 0], "5");
  EXPECT_EQ(texts[4 * 10 + 7], "32");
  EXPECT_EQ(texts[4 * 10 + 9], "7");
  EXPECT_EQ(texts[0], "0");
  EXPECT_EQ(texts[110], " 1 ");
  // Each row number stands beside its row's first value, not over it: it ends, in the window's
  // own font, where column 1 starts.
  const auto placed = w.canvas().placedTexts();
  for (int a = 1; a <= 11; ++a) {
    // Row 11, for example, has its number at index 120 and its first value at index 100.
    const auto& number = placed[110 + static_cast<std::size_t>(a - 1)];
    const auto& first = placed[static_cast<std::size_t>((a - 1) * 10)];
    SCOPED_TRACE(number.text);
    EXPECT_EQ(number.text, " " + std::to_string(a) + " ");
    EXPECT_EQ(number.y, first.y);
    EXPECT_EQ(first.x, 1560);
    // The half unit allows for rounding in the measured width. The next check keeps the gap to at
    // most 15 twips, one pixel at 96 dpi, so a number cannot pass by standing far to the left.
    EXPECT_LE(number.x + number.width, first.x + 0.5);
    EXPECT_GE(number.x + number.width, first.x - 15) << "the number stands right beside the value";
  }
  EXPECT_EQ(InputSource::global().prompts, std::vector<std::string>{" empty inventory of variants? (d/n)"});
  picture(w, "records-frmgolire");

  std::string zeros;
  // Emptying keeps the file's full size: 110 fields of six characters, 660 bytes with no line
  // breaks, each holding a padded zero.
  for (int k = 0; k < 110; ++k) zeros += "0     ";
  EXPECT_EQ(inventoryBytes(), zeros);
  EXPECT_EQ(forms.shownLog, (std::vector<std::string>{"frmgolire", "frmmenu"}));
  EXPECT_FALSE(forms.isOpen("frmgolire"));
  EXPECT_TRUE(forms.isOpen("frmmenu"));
  test::settle();
}

TEST_F(FrmgolireTest, AnyOtherAnswerLeavesTheInventory) {
  recordVariantFive();
  // Taken once, before the loop, so a change made after one answer would also show in the later
  // rounds.
  const std::string before = inventoryBytes();
  for (const char* answer : {"N", "n", "", "x"}) {
    Forms forms(program);
    InputSource::global().queue(answer);
    forms.show<frmgolire>();
    EXPECT_EQ(inventoryBytes(), before) << answer;
    EXPECT_TRUE(forms.isOpen("frmmenu"));
    test::settle();
  }
}

// Another program imports another school while the window asks whether to empty the inventory:
// the import moves c.txt into backup/, and the emptying writes nothing (backup/ keeps the rows as
// the window showed them). The window says why in red, whole, and goes back to the menu once read.
TEST_F(FrmgolireTest, AnEmptyingAfterAnImportOfAnotherSchoolWritesNothingAndSaysWhy) {
  recordVariantFive();
  std::map<std::string, std::string> imported;
  // The hook runs for the refusal's prompt as well, so it acts on the first question only.
  // Otherwise the import would run a second time.
  InputSource::global().onAsk = [&](const std::string& prompt) {
    if (prompt != " empty inventory of variants? (d/n)") return;
    ImportOptions quick;
    quick.syncToDisk = false;
    const LoadResult r = importCsvSchool(test::sampleCsvFolder("small"), folder(), quick);
    EXPECT_TRUE(r.ok) << r.text();
    // Digests taken right after the import, while the question is still open, so whatever the
    // window writes later shows up as a difference.
    imported = test::sha256OfFiles(folder());
  };
  Forms forms(program);
  InputSource::global().queue("d");
  // The second answer is the Enter that dismisses the refusal, which is itself asked as a prompt.
  InputSource::global().queue("");
  frmgolire& w = forms.show<frmgolire>();
  // The hook holds references to this test's locals while the input source is global, so it must
  // be gone before they are.
  InputSource::global().onAsk = nullptr;
  const std::string refusal = "The inventory of variants was not emptied: c.txt is no longer in the data folder " +
                              folder().string() +
                              ": another step (an import of a school, say, in another kvartelo window or program) "
                              "moved it away since it was read; nothing was written. Open the inventory again to see "
                              "it as it is now.";
  EXPECT_EQ(InputSource::global().prompts,
            (std::vector<std::string>{" empty inventory of variants? (d/n)", refusal + "\nPress Enter for the menu."}));
  EXPECT_TRUE(test::showsWhole(w.canvas().printedTexts(), refusal)) << w.canvas().printedTexts().back();
  EXPECT_FALSE(std::filesystem::exists(folder() / "c.txt"));
  EXPECT_EQ(test::sha256OfFiles(folder()), imported) << "backup/ keeps the rows as they were shown";
  EXPECT_TRUE(forms.isOpen("frmmenu"));
  test::settle();
}

TEST_F(FrmgolireTest, LayoutOfTheHeads) {
  Forms forms(program);
  // Built directly and only loaded, not shown through Forms, so the heads can be checked without
  // queueing an answer.
  frmgolire w(forms);
  w.load();
  // No caption, and no program name in its place either.
  EXPECT_EQ(w.windowTitle(), " ");
  // Positions are in twips and go through twipsToPixels before the comparison; at 15 twips to the
  // pixel, 600 and 240 become 40 and 16.
  struct Case {
    const char* name;
    const char* caption;
    int left, top;
  } heads[] = {
      {"Label1", "THE VERSION OF EXECUTION", 600, 240},
      {"Label2", "   HOURS NO       PROGRAMING     MO           AN", 2400, 240},
      {"Label3", "TOTAL   2 + 3", 4440, 240},
      {"Label4", "INDIVIDUAL     HOURS", 5280, 240},
      {"t", "TOTAL  4 + 5", 6600, 240},
      {"Label6", " BREAKS", 7440, 360},
      {"Label7", "TOTAL  6 + 7", 8760, 240},
      {"Label5", "NO. INSTRUCTOR      HOURS/DAY       IN PHASE I   MAX", 9720, 120},
      {"Label8", "", 1080, 1080},
  };
  for (const Case& c : heads) {
    QLabel* l = w.label(c.name);
    ASSERT_NE(l, nullptr) << c.name;
    EXPECT_EQ(captionOf(l).toStdString(), c.caption);
    EXPECT_EQ(l->pos(), QPoint(twipsToPixels(c.left), twipsToPixels(c.top))) << c.name;
  }
  EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0, 255, 255));
}

TEST_F(FrmgolireTest, AnInventoryThatCannotBeOpenedIsReported) {
  // Names a subfolder that was not created, so c.txt can be neither found nor made there.
  program.folder = folder() / "missing";
  Forms forms(program);
  InputSource::global().queue("");
  frmgolire& w = forms.show<frmgolire>();
  // Asserted rather than expected, since the next line indexes the first prompt.
  ASSERT_EQ(InputSource::global().prompts.size(), 1u);
  EXPECT_NE(InputSource::global().prompts[0].find("c.txt"), std::string::npos);
  EXPECT_NE(w.canvas().printedTexts().back().find("cannot be created: the data folder " + program.folder.string() +
                                                  " is missing."),
            std::string::npos)
      << w.canvas().printedTexts().back();
  EXPECT_TRUE(forms.isOpen("frmmenu"));
  test::settle();
}

}  // namespace
}  // namespace kv
