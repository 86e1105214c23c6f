/*
 * Draws a fixed chart of the program's menus and windows out of buttons, framed labels and lines,
 * all placed by load() in twips. The helpers dummy, box, text and join create the pieces and
 * number the unnamed ones from one shared counter. load() measures captions as it goes, and the
 * tops, heights and bottoms it finds place the later sections and the lines that join them. Most
 * buttons are mere pictures; the few that act lead to printChart, which prints the window and
 * records the file or the error, or to backToMenu, which closes the chart.
 */
#include "guide/frmafisareschema.h"

#include <algorithm>

#include "app/frmmenu.h"
#include "platform/qt/print_note.h"
#include "platform/qt/window_print.h"
#include "platform/qt/wrapped_caption.h"

namespace kv {

namespace {

const Font kDefault{"MS Sans Serif", 8.25, false};
const Font kCopy{"Arial", 9.75, true};
const Font kCopySmall{"Arial", 8.25, true};
const Font kTitle{"Arial", 13.5, false};
const Font kHeading{"Arial", 12, false};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kActive{255, 192, 128};

// The main menu's buttons as the chart copies them, with the font each copy takes.
struct MenuCopy {
  const char* caption;
  const Font* font;
};
// The order matters: load() finds copies by index. Entries 0 to 3 get editor boxes, 4 leads to the
// conditions menu, 5 to the options menu, and 6 to 14 pair with the nine entries of windows[].
const MenuCopy kMenuCopies[] = {
    {"1 - general data", &kCopy},
    {"2 - instructor's table", &kCopy},
    {"3 - the table of classes", &kCopy},
    {"4 - hours assignment", &kCopy},
    {"5 - conditions", &kCopy},
    {"6 - options", &kCopy},
    {"execution timetable phase I", &kCopy},
    {"execution timetable phase II", &kCopy},
    {"execution timetable phase III ", &kCopy},
    {" 7 - or unification       of phases       I, II and III ", &kCopy},
    {"8 - resolve the non programmed hours", &kCopy},
    {"9 - reduce breaks and individual hours", &kCopySmall},
    {" 10 - direct changes in the timetable", &kCopySmall},
    {" 11 - display timetable", &kCopy},
    {"recommended working  path", &kCopy},
};

// Height a caption needs in a button of the given width, in twips.
int neededHeight(const QString& caption, int widthTwips, const Font& f) {
  // The caption is wrapped 8 pixels narrower than the button, and an empty caption still counts as
  // one line. Two lines at a spacing of 16 pixels need 2 * 16 + 4 = 36 pixels, or 540 twips at 15
  // twips a pixel.
  QFontMetrics m(toQFont(f));
  const int lines = std::max<qsizetype>(1, wrapCaption(caption, twipsToPixels(widthTwips) - 8, m, true).size());
  return (lines * m.lineSpacing() + 4) * static_cast<int>(kTwipsPerPixel);
}

// Width of a small button that shows its caption on one line, in twips.
int fittingWidth(const char* caption, const Font& f) {
  // Text 40 pixels wide gives (40 + 12) * 15 = 780 twips; a single digit of 6 pixels would give
  // 270 and is raised to 300.
  return std::max(300, (QFontMetrics(toQFont(f)).horizontalAdvance(QString::fromUtf8(caption)) + 12) * 15);
}

}  // namespace

QPushButton* frmafisareschema::dummy(const char* name, const char* caption, TwipsRect r, const Font& f) {
  // The counter moves only when no name is given, and box, text and join share it, so a generated
  // number is not used twice. Starting at 100 keeps clear of the explicit names Label1 to Label8.
  std::string n = name ? name : "Command" + std::to_string(100 + names_++);
  QPushButton* b = addButton(n.c_str(), "", r, {kWhite, {}, f, true});
  // A copy is drawn with a thin edge, so that the small ones keep room for their captions.
  b->setStyleSheet("QPushButton { background-color: #ffffff; border: 1px solid #808080; padding: 0px; }");
  setWrappedCaption(b, QString::fromUtf8(caption));
  return b;
}

QLabel* frmafisareschema::box(const char* name, const char* tag, TwipsRect r) {
  std::string n = name ? name : "Label" + std::to_string(100 + names_++);
  QLabel* l = addLabel(n.c_str(), QString::fromUtf8(tag), r, {{}, {}, kDefault, true});
  l->setFrameStyle(QFrame::Box | QFrame::Plain);
  l->setLineWidth(1);
  l->setWordWrap(false);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Sent behind its siblings, so a box never hides the buttons lying on it, whichever was created
  // first.
  l->lower();
  return l;
}

QLabel* frmafisareschema::text(const char* name, const char* caption, TwipsRect r, const Font& f, bool centred) {
  std::string n = name ? name : "Label" + std::to_string(100 + names_++);
  QLabel* l = addLabel(n.c_str(), "", r, {{}, kInk, f, true});
  setWrappedCaption(l, QString::fromUtf8(caption), centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
  return l;
}

void frmafisareschema::join(int x1, int y1, int x2, int y2) {
  addLine(("Line" + std::to_string(100 + names_++)).c_str(), x1, y1, x2, y2, kInk, 2);
}

void frmafisareschema::load() {
  setCaption("2");
  // The window is 10890 twips high, but the last sections are placed from 11160 down, beyond this
  // height.
  setClientTwips(11880, 10890);
  setBackColor(kWhite);
  moveToTopLeft();

  // Title, the print button, the menu heading and the legend.
  box("Label1", "", {840, 240, 6255, 1620});
  text("Label2", "SCHEME", {960, 300, 3600, 330}, kTitle);
  text("Label3", "WITH WINDOWS WORK", {960, 660, 3600, 330}, kTitle);
  text("Label4", "FOR PROGRAM kvartel", {960, 1020, 3600, 330}, kTitle);
  QPushButton* print0 =
      addButton("cmdafisare(0)", "", {4560, 360, 2415, 855}, {kActive, {}, Font{"Arial", 12, false}, true});
  setWrappedCaption(print0, "DISPLAY  PRINTER SCHEME");
  QPushButton* menu0 =
      addButton("Command3(0)", "", {5040, 1320, 1455, 495}, {kActive, {}, Font{"Arial", 12, false}, true});
  setWrappedCaption(menu0, "M E N U");
  text("Label5", "-C- completing the table", {840, 1920, 3000, 240}, kDefault);
  text("Label6", "-AE- automatic execution", {840, 2160, 3000, 240}, kDefault);
  text("Label7", "-S- solving various situations", {840, 2400, 3000, 240}, kDefault);

  // The cover.
  join(840, 2760, 3360, 2760);
  join(840, 5040, 3360, 5040);
  join(840, 2760, 840, 5040);
  join(3360, 2760, 3360, 5040);
  text("Label8", "kvartel", {960, 3000, 2280, 600}, Font{"Arial", 24, false}, true);
  dummy(nullptr, "M E N U", {1320, 4080, 1455, 495}, Font{"Arial", 12, false});

  // The main menu: its copies stacked as high as their captions need.
  const int menuLeft = 3690, menuWidth = 1860;
  // Kept for the whole of load(): the editor boxes reuse these tops and heights, and mid() derives
  // the ends of the connecting lines from them.
  std::vector<int> tops, heights;
  int y = 2160;
  for (const MenuCopy& c : kMenuCopies) {
    const int h = neededHeight(QString::fromUtf8(c.caption), menuWidth, *c.font);
    tops.push_back(y);
    heights.push_back(h);
    dummy(nullptr, c.caption, {menuLeft, y, menuWidth, h}, *c.font);
    y += h + 30;
  }
  // The frame grows with the copies when fonts need more room, but its bottom is never above
  // 10800.
  const int menuBottom = std::max(10800, y);
  join(3600, 2040, 5640, 2040);
  join(3600, 2040, 3600, menuBottom);
  join(5640, 2040, 5640, menuBottom);
  join(3600, menuBottom, 5640, menuBottom);
  auto mid = [&](int i) { return tops[i] + heights[i] / 2; };
  // Runs from the right edge of the cover's button, 1320 + 1455 = 2775, at its middle height, 4080
  // + 495 / 2 = 4327, to the left side of the menu frame.
  join(2775, 4327, 3600, 4327);

  // Editors of the buttons 1 to 4.
  for (int i = 0; i < 4; ++i) {
    box(nullptr, " -C-", {5760, tops[i], 1455, heights[i]});
    // The button is 255 high and starts 285 above the bottom of the box, which leaves a margin of
    // 30.
    dummy(nullptr, "MENU", {6240, tops[i] + heights[i] - 285, 900, 255}, kDefault);
    // The copies end at 3690 + 1860 = 5550, so the line starts 30 twips inside them and meets the
    // editor box at 5760.
    join(5520, mid(i), 5760, mid(i));
  }

  // The windows that the other main-menu buttons open, in a column at the left.
  struct Window {
    const char* tag;
    std::vector<const char*> buttons;
  };
  // Entry w belongs to menu copy 6 + w. A window added or moved here needs the same change in
  // kMenuCopies and in the loop bound of 9.
  const Window windows[] = {
      {"-AE-", {"START", "MENU"}},
      {" -AE-", {"1", "2", "3", "4", "MENU"}},
      {" -AE-", {"1", "2", "MENU"}},
      {" -AE-", {"START", "MENU"}},
      {" - S-", {"1", "2", "3", "4", "5", "6", "7", "8", "MENU"}},
      {"-S-",
       {"1", "Command69", "Command70", "Command71", "Command72", "Command73", "Command74", "Command75", "Command76"}},
      {"-C-", {}},
      {"", {"1", "..................", "12", "13", "MENU"}},
      {"", {"MENU"}},
  };
  const Font kSmall{"MS Sans Serif", 7, false};
  int boxTop = 5160;
  for (int w = 0; w < 9; ++w) {
    const int i = 6 + w;
    const Window& win = windows[w];
    // The buttons flow in rows right of the tag.
    struct Placed {
      const char* caption;
      TwipsRect r;
      const Font* font;
    };
    // The buttons are laid out before any is created, because the height of the box depends on the
    // number of rows they fill.
    std::vector<Placed> placed;
    int x = 1320, row = 0;
    for (const char* cap : win.buttons) {
      // f has to stay a reference: its address is stored in placed, and a local copy would be gone
      // before the buttons are drawn.
      const Font& f = std::string_view(cap).starts_with("Command") ? kSmall : kDefault;
      const int bw = fittingWidth(cap, f);
      // The box ends at 840 + 2535 = 3375, so rows stop 30 twips short of it. The test on x keeps
      // a button too wide for any row from leaving an empty row before it.
      if (x + bw > 3345 && x > 1320) {
        x = 1320;
        ++row;
      }
      placed.push_back({cap, {x, row * 270, bw, 255}, &f});
      x += bw + 30;
    }
    const int rows = win.buttons.empty() ? 0 : row + 1;
    // Two rows give 2 * 270 + 60 = 600 twips and one gives 330; a window without buttons keeps the
    // minimum of 300.
    const int h = std::max(300, rows * 270 + 60);
    const int top = boxTop;
    box(nullptr, win.tag, {840, top, 2535, h});
    for (const Placed& p : placed)
      dummy(nullptr, p.caption, {p.r.left, top + 45 + p.r.top, p.r.width, p.r.height}, *p.font);
    // The line may slant, since the boxes on the left and the menu copies are stacked with
    // different heights.
    join(3375, top + h / 2, menuLeft, mid(i));
    boxTop = top + h + 60;
  }
  // The chart fills the window: the note of a print takes the corner below the left column.
  printNote_ = {120, boxTop, 3375 - 120, 10890 - boxTop};

  // The conditions menu.
  join(7320, 120, 11640, 120);
  join(7320, 5280, 11640, 5280);
  join(7320, 120, 7320, 5280);
  join(11640, 120, 11640, 5280);
  join(5520, mid(4), 7320, mid(4));
  text(nullptr, "M E N U  C O N D I T I O N S", {7440, 240, 4080, 330}, kHeading, true);
  const char* conditions[] = {
      "   5 - 1  Junctions                          Fixed option          Free days ",
      "      5 - 2  Groups of               instructors   with           teaching  concurrent   in number limited",
      "       5 - 3  indication            instructors placement   in extended area"};
  int cy = 600;
  for (int c = 0; c < 3; ++c) {
    const int h = neededHeight(QString::fromUtf8(conditions[c]), 2160, kCopy);
    // The middle copy takes the name Command3(1), beside Command3(0) at the top of the chart, and
    // is the only one of the three wired to a click.
    QPushButton* b = dummy(c == 1 ? "Command3(1)" : nullptr, conditions[c], {7440, cy, 2160, h}, kCopy);
    box(nullptr, " -C-", {9720, cy, 1800, h});
    dummy(nullptr, "MENU CONDITIONS", {9780, cy + h - 300, 1680, 255}, kDefault);
    join(9600, cy + h / 2, 9720, cy + h / 2);
    if (c == 1) connect(b, &QPushButton::clicked, this, [this] { backToMenu(); });
    cy += h + 45;
  }
  const Font k12b{"Arial", 12, true};
  const char* freeHours = "5 - 4   Free hours requested by instructors for :";
  // Measured so that the day rows start below the heading however many lines it wraps to.
  const int fh = neededHeight(QString::fromUtf8(freeHours), 4080, k12b);
  text(nullptr, freeHours, {7440, cy, 4080, fh}, k12b);
  cy += fh;
  const char* days[] = {"Monday", "Tuesday", "Wednesday", "Thuresday", "Friday", "Saturday"};
  // Each day's box as high as its tag needs inside its border.
  const int dayRow = std::max(225, (QFontMetrics(toQFont(kDefault)).height() + 4) * 15 + 15);
  // dayRow includes a gap of 15 twips, so buttons and boxes are dayRow - 15 high. A font height of
  // 13 pixels gives (13 + 4) * 15 + 15 = 270, hence boxes of 255.
  for (int d = 0; d < 6; ++d) {
    const int top = cy + d * dayRow;
    dummy(nullptr, days[d], {7440, top, 1335, dayRow - 15}, kDefault);
    box(nullptr, " -C-", {9360, top, 2160, dayRow - 15});
    dummy(nullptr, "menu conditions", {9960, top + 8, 1500, dayRow - 30}, kDefault);
    join(8775, top + dayRow / 2, 9360, top + dayRow / 2);
  }
  // The options menu is placed from this value, so taller captions or day rows push it down as
  // well.
  const int conditionsBottom = std::max(5280, cy + 6 * dayRow + 60);
  join(7320, 120, 11640, 120);
  join(7320, conditionsBottom, 11640, conditionsBottom);
  join(7320, 120, 7320, conditionsBottom);
  join(11640, 120, 11640, conditionsBottom);

  // The options menu.
  const int optionsTop = conditionsBottom + 45;
  // Joins the right side of the main menu frame, level with copy 5, to the left side of the
  // options frame near its heading.
  join(5640, mid(5), 6240, optionsTop + 165);
  text(nullptr, "M E N U  O P T I O N S", {6360, optionsTop + 60, 5160, 330}, kHeading, true);
  struct Option {
    const char* caption;
    const Font* font;
    const char* tag;
    std::vector<const char*> buttons;
  };
  const Option options[] = {
      {"6 - 1 couplings\u2019 table", &kCopy, "-C-", {"to printer", "menu optiunons"}},
      {"6 - 2  optional subjects table ", &kCopy, "-C-", {"to printer", "menu optiunons"}},
      {" 6 - 3   empty          tables         with options", &kCopy, " -AE-", {"start", "menu optiunons"}},
      {"6-4  adding couplings  and optional subjects   to options", &kCopy, " -AE-", {"start", "menu optiunons"}},
      {" 6 - 5   complecting     extended area and free hours in options",
       &kCopy,
       "",
       {"completing extended area", "placing free hours in tables with option", "to prnter", "menu options"}},
      {"6 - 6 adding options with instructors code from couplings and optional subjects",
       &kCopySmall,
       "-AE-",
       {"start", "menu options"}},
      {"or merging execution for the buttons 6-3  6-4  6-5  6-6", &kCopySmall, "-AE-", {"start", "menu options"}},
      {" 6 - 7 individual timetables", nullptr, "", {}},
  };
  const Font k9{"Arial", 9, true};
  int oy = optionsTop + 330;
  for (const Option& o : options) {
    // An entry without a font of its own, the last one here, falls back to k9.
    const Font& f = o.font ? *o.font : k9;
    const int h = neededHeight(QString::fromUtf8(o.caption), 2640, f);
    dummy(nullptr, o.caption, {6360, oy, 2640, h}, f);
    int used = h;
    if (!o.buttons.empty()) {
      // The number of buttons picks the layout. The stacked one takes buttons 0 and 1 as the steps
      // and needs exactly two more, the printer and the menu button, for the line below; a third
      // button added to a two-button entry would switch it to this layout.
      const bool stacked = o.buttons.size() > 2;
      std::vector<int> heights;
      if (stacked) {
        // The two steps one under the other, the printer and menu buttons side by side below them.
        int sum = 60 + 255;
        for (std::size_t k = 0; k < 2; ++k) {
          // Measured at 1920, the width the step buttons are created with below; the two figures
          // have to change together.
          heights.push_back(neededHeight(QString::fromUtf8(o.buttons[k]), 1920, kDefault) - 15);
          sum += heights.back();
        }
        // The 60 in sum is a margin of 30 above and below. Steps of 270 and 465 give 60 + 255 +
        // 735 = 1050: the lower pair starts 765 under oy and ends at 1020.
        used = std::max(h, sum);
      } else {
        used = std::max(h, 540);  // the tag on its own line above the buttons
      }
      box(nullptr, o.tag, {9120, oy, 2400, used});
      int by = oy + 30, bx = 11490;
      // Finds the start of a right-aligned row; only the two-button layout uses it. Widths of 900
      // and 1200 give 11490 - 930 - 1230 = 9330, so the buttons span 9330 to 10230 and 10260 to
      // 11460.
      for (const char* cap : o.buttons) bx -= fittingWidth(cap, kDefault) + 30;
      for (std::size_t k = 0; k < o.buttons.size(); ++k) {
        if (stacked && k < 2) {
          dummy(nullptr, o.buttons[k], {9180, by, 1920, heights[k]}, kDefault);
          by += heights[k];
        } else if (stacked) {
          const int bw = fittingWidth(o.buttons[k], kDefault);
          dummy(nullptr, o.buttons[k], {k == 2 ? 9180 : 9180 + fittingWidth(o.buttons[2], kDefault) + 30, by, bw, 255},
                kDefault);
        } else {
          const int bw = fittingWidth(o.buttons[k], kDefault);
          dummy(nullptr, o.buttons[k], {bx, oy + used - 285, bw, 255}, kDefault);
          bx += bw + 30;
        }
      }
      if (stacked) {
        // Each step gets its own tag to its right, past the end of the step buttons at 9180 + 1920
        // = 11100. heights is filled only for the stacked layout, hence the condition.
        text(nullptr, "-AE-", {11130, oy + 30, 390, 240}, kDefault);
        text(nullptr, "-AE-", {11130, oy + 30 + heights[0], 390, 240}, kDefault);
      }
      // Uses the height of the copy, not of the box, so the line leaves the middle of the copy
      // even when the box is taller.
      join(9000, oy + h / 2, 9120, oy + h / 2);
    }
    // used is at least h, so the next entry clears both the copy and its box.
    oy += used;
  }
  const int optionsBottom = std::max(10800, oy + 30);
  join(6240, optionsTop, 11640, optionsTop);
  join(6240, optionsTop, 6240, optionsBottom);
  join(11640, optionsTop, 11640, optionsBottom);
  join(6240, optionsBottom, 11640, optionsBottom);

  // Below the window's designed height: a second set of main-menu copies and their windows.
  const int lowLeft = 3720;
  struct Low {
    const char* caption;
    const char* tag;
    std::vector<const char*> buttons;
  };
  // The entry at index 2 is the one wired to print, so reordering this list would move the action
  // to another caption.
  const Low lows[] = {
      {"9 -  reduce breaks  and       individual hours", " - S-", {"1", "2", "3", "4", "5", "6", "7", "8", "MENU"}},
      {"10 - direct changes   in the timetable", " -C-", {}},
      {"11 - display timetable",
       "",
       {"1", "..............................", "12", "13", "1", "............", "11", "MENU"}},
      {"recommended working path", "", {"MENU"}},
  };
  int ly = 11760;
  for (std::size_t k = 0; k < 4; ++k) {
    const Low& l = lows[k];
    QPushButton* b;
    if (k == 2) {
      b = dummy("cmdafisare(1)", l.caption, {lowLeft, ly, 1800, 615}, kCopy);
      connect(b, &QPushButton::clicked, this, [this] { printChart(); });
    } else {
      b = dummy(nullptr, l.caption, {lowLeft, ly, 1800, 615}, kCopy);
    }
    // Boxes are 855 high but repeat every 840, so neighbours overlap by 15 twips and their borders
    // fall together.
    box(nullptr, l.tag, {840, ly - 120, 2535, 855});
    int x = 1320, row = 0;
    for (const char* cap : l.buttons) {
      const int bw = std::max(375, static_cast<int>(QFontMetrics(toQFont(kDefault)).horizontalAdvance(cap) + 12) * 15);
      // At the minimum width the buttons start 405 apart: the fifth runs from 2940 to 3315, and
      // the sixth would end at 3720 and moves to the next row. Nine such buttons fill two rows.
      if (x + bw > 3360) {
        x = 1320;
        ++row;
      }
      dummy(nullptr, cap, {x, ly - 60 + row * 285, bw, 270}, kDefault);
      x += bw + 30;
    }
    join(3375, ly + 300, lowLeft, ly + 300);
    ly += 840;
  }
  dummy(nullptr, "6 - 6 adding options     with instructors code      from couplings   and optional subjects",
        {6360, 11160, 2280, 1035}, kCopy);
  dummy(nullptr,
        "       or  merging                   execution                 for  the  buttons   6-3  6-4  6-5  6-6",
        {6360, 12300, 2280, 1035}, kCopy);
  box(nullptr, " -AE-", {8880, 11160, 2640, 1035});
  dummy(nullptr, "start", {9000, 11520, 1035, 270}, kDefault);
  dummy(nullptr, "menu optiunons", {10080, 11520, 1335, 270}, kDefault);
  box(nullptr, " -AE-", {8880, 12300, 2640, 1035});
  dummy(nullptr, "plasare ore libere in optiuni", {9000, 12360, 2400, 270}, kDefault);
  dummy(nullptr, "afisare la imprimanta", {9000, 12660, 1800, 270}, kDefault);
  text(nullptr, " -EA-", {10860, 12660, 600, 240}, kDefault);
  dummy(nullptr, "start", {9000, 12960, 1035, 270}, kDefault);
  dummy(nullptr, "menu optiunons", {10080, 12960, 1335, 270}, kDefault);
  text(nullptr, "6 - 7  individual timetablas in options   - C -", {6360, 13560, 5160, 330}, kHeading);
  dummy(nullptr, "Monday", {6360, 14040, 1335, 300}, kDefault);
  dummy(nullptr, "..................................", {7800, 14040, 2280, 300}, kDefault);
  dummy(nullptr, "Saturday", {10200, 14040, 1335, 300}, kDefault);
  // The line leaves the copy at 6360 + 2280 = 8640, at half its height: 11160 + 1035 / 2 = 11677.
  // The line below does the same for the copy at 12300.
  join(8640, 11677, 8880, 11677);
  join(8640, 12817, 8880, 12817);

  connect(print0, &QPushButton::clicked, this, [this] { printChart(); });
  connect(menu0, &QPushButton::clicked, this, [this] { backToMenu(); });
}

void frmafisareschema::printChart() {
  // The note of an earlier print is the window's, not the chart's: left out of the image.
  QLabel* note = printNoteOf(*this);
  // Visibility is remembered so that a note already hidden before the print is not brought up by
  // it.
  const bool noted = note && note->isVisible();
  if (noted) note->hide();
  std::string error;
  // An empty path means failure, with the reason in error. The note is shown again before the
  // result is examined, so it returns in both cases.
  const std::filesystem::path file = printWindowImage(*this, program().folder, "chart", &error);
  if (noted) note->show();
  if (file.empty()) {
    // Holds the latest failure; a later successful print adds to printed_ but does not clear it.
    printError_ = error;
    showPrintFailure(*this, error);
  } else {
    printed_.push_back(file);
  }
  forms().show<frmafisareschema>();
  // Once the window is in front again, so that a box telling the note whole stands over it.
  if (!file.empty()) showPrintNoteWhole(*this, {file}, printNote_);
}

// The menu is shown before the chart is unloaded, and nothing uses the form after unload().
void frmafisareschema::backToMenu() {
  forms().show<frmmenu>();
  unload();
}

}  // namespace kv
