#include "options/frmfaza0.h"

#include "app/frmalgoritmd.h"
#include "app/frmmenu.h"
#include "options/frmorelibere.h"
#include "platform/qt/wrapped_caption.h"

namespace kv {

namespace {
const Font kTitleFont{"Arial", 15.75, true};
const Font kButtonFont{"Arial", 9.75, true};
constexpr Rgb kButton{255, 192, 128};
}  // namespace

void frmfaza0::load() {
  // No load handler moves it: it opens where it was designed.
  setCaption(" ");
  setClientTwips(8400, 4200);
  addLabel("Label1", "F A Z A   - 0 -", {1800, 240, 4800, 480}, {{}, {}, kTitleFont})->setAlignment(Qt::AlignCenter);
  auto button = [this](const char* name, const char* caption, TwipsRect r) {
    QPushButton* b = addButton(name, "", r, {kButton, {}, kButtonFont});
    setWrappedCaption(b, caption);
    return b;
  };
  // Step 6-4 or 6-6 through a reload. Unlike the options menu's 6-4 the button used to leave the
  // chain flag alone, so that after the chain it opened the chain's end window instead of the
  // step; it clears it, so that it always opens the step its caption names.
  auto startStep = [this](std::int16_t stare) {
    frmalgoritmd::start(forms(), [stare](ControlState& control) {
      control.comasarefaze = 0;
      control.comasareinlant = 0;
      control.stare = stare;
      applyContinuationRule(control);
    });
  };
  QPushButton* Command1 =
      button("Command1", "        Complectare             cuplaje  si optionale in optiuni", {360, 1080, 2400, 1500});
  connect(Command1, &QPushButton::clicked, this, [startStep] { startStep(starecupsiop); });
  QPushButton* Command2 = button("Command2", "        Complectare                     ore libere           in optini",
                                 {3000, 1080, 2400, 1500});
  connect(Command2, &QPushButton::clicked, this, [this] { forms().show<frmorelibere>(); });
  QPushButton* Command3 = button("Command3",
                                 "Complectare  optiuni        cu cod instructori                    din              "
                                 "      cuplaje si optionale",
                                 {5640, 1080, 2400, 1500});
  connect(Command3, &QPushButton::clicked, this, [startStep] { startStep(starecodidincupsiop); });
  QPushButton* Command4 = button("Command4", "M E N U", {3000, 2940, 2400, 600});
  connect(Command4, &QPushButton::clicked, this, [this] { forms().show<frmmenu>(); });
}

}  // namespace kv
