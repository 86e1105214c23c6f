// What a repair window tells of a save stands whole on its canvas while the planner answers the
// question after it ("CONTINUE?", or Enter where the window ends): broken into lines left of the
// input box, which stands at the window's prompt place, so that the box covers none of it.

#include <gtest/gtest.h>

#include <QRectF>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dialogue_scenes.h"
#include "platform/file_journal.h"
#include "platform/qt/whole_text.h"
#include "repair/dialogue_layout.h"
#include "repair/frmorrfprb2.h"
#include "repair/frmorrfprb32.h"
#include "repair_windows_support.h"
#include "support/file_digests.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class SaveToldWhole : public test::RepairWindowsTest<Form> {};

struct Window {
  RepairMode mode;
  const char* name;
  int caseValue;
  // The answers that save the first case shown: up to the table, its row, A, and the save.
  std::vector<std::string> toSave;
};

struct Meanwhile {
  const char* name;
  const char* shot;  // the screenshot's name after the window's
  // Done in the folder while the window asks whether to save; gives what the save must tell.
  std::function<std::string(const fs::path& folder)> act;
  // The question after the save: "CONTINUE?", or Enter where the window ends.
  bool ends = false;
};

TEST_F(SaveToldWhole, NoInputBoxCoversWhatASaveTells) {
  const Window windows[] = {
      {RepairMode::Resolve, "frmorrfprb2", 3, {"1", "2", "2", "N", "3", "A", "N"}},
      {RepairMode::Reduce, "frmorrfprb32", 1, {"1", "N", "4", "N", "A", "N"}},
  };
  const Meanwhile meanwhile[] = {
      {"another step changed the timetable: the save is refused", "refused",
       [](const fs::path& folder) {
         std::ofstream(folder / "N.txt", std::ios::app) << "another step's record";
         return std::string("NOT SAVED: The timetable was changed by another step");
       },
       true},
      {"a step left unfinished, undone before the save", "undone",
       [](const fs::path& folder) {
         // Its journal keeps the bytes the window read: undone, the timetable is as read.
         { FileJournal killed(folder, {{"N.txt", test::bytesOfFile(folder / "N.txt")}}); }
         return std::string("The last step on the working files did not end");
       }},
  };
  for (const Window& w : windows) {
    for (const Meanwhile& m : meanwhile) {
      SCOPED_TRACE(std::string(w.name) + ": " + m.name);
      test::DialogueFixture f;
      test::sceneOf(w.mode, f);
      f.program().files.closeAll();
      useFolder(f.folder());
      // The hours assignment the resolve window checks a save against.
      program.data = f.program().data;
      queue(w.toSave);
      queue({"N"});
      const DialogueLayout& layout = dialogueLayout(w.mode);
      std::string told;
      int looks = 0;
      InputSource::global().onAsk = [&](const std::string& prompt) {
        Form* shown = forms.find(w.name);
        if (!shown) return;
        if (prompt == layout.undoQuestion && told.empty() && InputSource::global().pending() == 2)
          told = m.act(f.folder());
        if (prompt != (m.ends ? "Press Enter" : layout.continueQuestion)) return;
        ++looks;
        test::screenshot(*shown, std::string(w.name) + "-save-" + m.shot);
        const std::vector<std::string>& whole = shown->canvas().wholeTexts();
        ASSERT_FALSE(whole.empty());
        EXPECT_EQ(whole.front().rfind(told, 0), 0u) << whole.front();
        const QString box = boxText(shown);
        const std::vector<std::string> printed =
            box.isEmpty() ? shown->canvas().printedTexts() : std::vector<std::string>{box.toStdString()};
        for (const std::string& t : whole) EXPECT_TRUE(test::showsWhole(printed, t)) << t;
        // The box stands from the prompt place right and down.
        const QRectF underTheBox(QPointF(layout.promptX, dialogue::kPromptY),
                                 QPointF(shown->width() * kTwipsPerPixel, shown->height() * kTwipsPerPixel));
        std::vector<std::string> covered;
        for (const std::string& t : test::canvasTextsIn(*shown, underTheBox))
          if (t.find_first_not_of(' ') != std::string::npos) covered.push_back(t);
        EXPECT_EQ(covered, std::vector<std::string>{});
      };
      program.results.modneprogramari = static_cast<Integer>(w.caseValue);
      program.results.modferestre = static_cast<Integer>(w.caseValue);
      if (w.mode == RepairMode::Resolve)
        forms.show<frmorrfprb2>();
      else
        forms.show<frmorrfprb32>();
      InputSource::global().onAsk = nullptr;
      EXPECT_FALSE(told.empty()) << "nothing was done at the save question";
      EXPECT_EQ(looks, 1);
      EXPECT_EQ(InputSource::global().pending(), 0u);
      program.files.closeAll();
    }
  }
}

}  // namespace
}  // namespace kv
