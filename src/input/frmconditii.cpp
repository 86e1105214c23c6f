/*
 * Builds the conditions menu, a window whose buttons show other forms through forms(). Handlers
 * wrapped in openAndClose show their target and then unload the menu; the bare ones, for the
 * extended area and the six days, show theirs and leave the menu loaded behind it. No table is
 * read or written here, so the menu holds no state of its own.
 */
#include "input/frmconditii.h"

#include "app/frmmenu.h"
#include "guide/frmguidepage.h"
#include "input/frmafisareoz.h"
#include "input/frmafisarezonext.h"
#include "input/frmafiscond1.h"
#include "input/frmafiscond3.h"
#include "platform/qt/wrapped_caption.h"

namespace kv {

namespace {
constexpr Rgb kBack{128, 64, 0};
constexpr Rgb kButton{0, 255, 0};
constexpr Rgb kInk{255, 255, 255};
const Font kButtonFont{"MS Sans Serif", 8.25, true};
const Font kTitleFont{"Arial", 15.75, true};
const Font kLabelFont{"Arial", 9.75, true};
}  // namespace

// The button is created with an empty text, and the caption follows through setWrappedCaption, so
// that a long text can break over several lines inside the rectangle.
QPushButton* frmconditii::addMenuButton(const char* name, const char* caption, TwipsRect r, bool visible) {
  QPushButton* b = addButton(name, "", r, {kButton, {}, kButtonFont, visible});
  setWrappedCaption(b, QString::fromUtf8(caption));
  return b;
}

void frmconditii::load() {
  setCaption(" ");
  setClientTwips(9360, 7200);
  setBackColor(kBack);
  moveToTopLeft();
  // `this` is also the context object of the connection: Qt drops the connection when the form is
  // destroyed, so a handler cannot run on a form that is gone.
  auto onClick = [this](QPushButton* b, auto handler) { connect(b, &QPushButton::clicked, this, handler); };
  // Where the menu closes, the editor opens first.
  auto openAndClose = [this](auto show) {
    // `show` is captured by value because the handler runs at the click, long after openAndClose
    // has returned and its parameter is gone.
    return [this, show] {
      show();
      unload();
    };
  };

  addLabel("Label1", "M E N U   C O N D I T I O N S", {0, 120, 9360, 480}, {{}, kInk, kTitleFont, true})
      ->setAlignment(Qt::AlignCenter);
  onClick(addMenuButton("Command1",
                        "           5 - 1  Junctions                       Fixed options             Free days ",
                        {600, 840, 1800, 1200}),
          openAndClose([this] { forms().show<frmafiscond1>(); }));
  onClick(addMenuButton("Command3",
                        "     5 - 2  Groups of instructors            with teaching  concurrent     in number limited",
                        {3000, 840, 2760, 1200}),
          openAndClose([this] { forms().show<frmafiscond3>(); }));
  onClick(addMenuButton("cmdzonext",
                        " 5 - 3  indication instructors                   placement               in extended area",
                        {6360, 840, 2520, 1200}),
          [this] { forms().show<frmafisarezonext>(); });

  addLabel("Label2", "5 - 4   Free hours requested by instructors for :", {480, 2400, 8400, 360},
           {{}, kInk, kLabelFont, true});
  // The six day buttons are 1320 wide and start 1400 apart, from 480 to 7480, so the last one ends
  // at 8800, inside the 9360 of the window.
  onClick(addMenuButton("cmdluni", "Monday", {480, 2880, 1320, 600}), [this] { forms().show<frmafisareoz1>(); });
  onClick(addMenuButton("cmdmarti", "Tuesday", {1880, 2880, 1320, 600}), [this] { forms().show<frmafisareoz2>(); });
  onClick(addMenuButton("cmdmiercuri", "Wednesday", {3280, 2880, 1320, 600}),
          [this] { forms().show<frmafisareoz3>(); });
  onClick(addMenuButton("cmdjoi", "Thuresday", {4680, 2880, 1320, 600}), [this] { forms().show<frmafisareoz4>(); });
  onClick(addMenuButton("cmdvineri", "Friday", {6080, 2880, 1320, 600}), [this] { forms().show<frmafisareoz5>(); });
  onClick(addMenuButton("cmdsambata", "Saturday", {7480, 2880, 1320, 600}), [this] { forms().show<frmafisareoz6>(); });

  onClick(addMenuButton("Command4", "M E N U", {3420, 5880, 2520, 720}),
          openAndClose([this] { forms().show<frmmenu>(); }));
  // The guide button: created hidden, and nothing shows it.
  connectGuideButton(*this, addMenuButton("ghid", "ghid", {7680, 5880, 1200, 600}, false));
}

}  // namespace kv
