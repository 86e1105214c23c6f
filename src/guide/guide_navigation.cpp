/*
 * Holds the guide's page order as a table and derives from it one record per window: its size,
 * page label and navigation buttons. The presentation windows are appended with their own layout.
 * A second table tells which guide page a program window opens and which labels get marked there.
 * Both lists are built once, on first use, and are searched by exact window name.
 */
#include "guide/guide_navigation.h"

namespace kv {

namespace {

// Place and height in twips of the guide's button row; the presentation shares the height but has
// its row at 9720.
constexpr int kRowTop = 7320;
constexpr int kRowHeight = 495;

// The neighbours must be "" rather than null when there is none, since pageWindow() looks at their
// first character.
struct PageOrder {
  const char* window;
  int page;
  const char* previous;  // "" for none
  const char* next;      // "" for none
};

// The windows skip the number 10; the page 18 that pages 17 and 1 lead to is frmh19.
const PageOrder kOrder[] = {
    {"frmh1", 1, "", "frmh2"},           {"frmh2", 2, "frmh1", "frmh3"},      {"frmh3", 3, "frmh2", "frmh4"},
    {"frmh4", 4, "frmh3", "frmh5"},      {"frmh5", 5, "frmh4", "frmh6"},      {"frmh6", 6, "frmh5", "frmh7"},
    {"frmh7", 7, "frmh6", "frmh8"},      {"frmh8", 8, "frmh7", "frmh9"},      {"frmh9", 9, "frmh8", "frmh11"},
    {"frmh11", 10, "frmh9", "frmh12"},   {"frmh12", 11, "frmh11", "frmh13"},  {"frmh13", 12, "frmh12", "frmh14"},
    {"frmh14", 13, "frmh13", "frmh15"},  {"frmh15", 14, "frmh14", "frmh16"},  {"frmh16", 15, "frmh15", "frmh17"},
    {"frmh17", 16, "frmh16", "frmh17b"}, {"frmh17b", 17, "frmh17", "frmh19"}, {"frmh19", 18, "frmh17b", "frmh20"},
    {"frmh20", 19, "frmh19", "frmh21"},  {"frmh21", 20, "frmh20", "frmh22"},  {"frmh22", 21, "frmh21", "frmh23"},
    {"frmh23", 22, "frmh22", ""},        {"frmh18", 18, "frmh17b", "frmh19"},
};

// Turns one row of the order into a full record; a button without a neighbour to lead to is left
// out.
GuideWindow pageWindow(const PageOrder& o) {
  GuideWindow w;
  w.window = o.window;
  w.page = o.page;
  w.clientWidth = 11010;
  w.clientHeight = 8055;
  const std::string name = o.window;
  // Names compare as text, so "frmh2" also falls between "frmh19" and "frmh23"; the length test
  // keeps it out. What remains is frmh19 to frmh23, pages 18 to 22, labelled like "-- 18 --" after
  // some blanks.
  const bool pathPage = name >= "frmh19" && name <= "frmh23" && name.size() == 6;
  w.printed = pathPage;
  if (pathPage) w.pageLabel = "      -- " + std::to_string(o.page) + " --";

  const bool spacedMenu = name == "frmh1" || name == "frmh2" || name == "frmh3" || name == "frmh12" ||
                          name == "frmh14" || name == "frmh17b";
  NavButton menu{"cmdmenu", spacedMenu ? "M E N U" : "MENU", 6120, kRowTop, 1215, kRowHeight, "frmmenu"};
  // The narrower button keeps its right edge: 6240 + 1095 and 6120 + 1215 are both 7335.
  if (pathPage) {
    menu.left = 6240;
    menu.width = 1095;
  }
  w.buttons.push_back(menu);
  if (name != "frmh1")
    w.buttons.push_back({"cmdpag1", name == "frmh23" ? "pag1" : "pag.1", 7800, kRowTop, 615, kRowHeight, "frmh1"});
  if (*o.previous) w.buttons.push_back({"cmdst", "<<", 8880, kRowTop, 615, kRowHeight, o.previous});
  // The last value is closesPage. It is false just for frmh18, which therefore stays open when its
  // button shows frmh19.
  if (*o.next)
    // Page 2's "cmddr" is a second ">>" outside the window, without action; its working one is another.
    w.buttons.push_back({name == "frmh2" ? "Command1" : "cmddr", name == "frmh12" ? "> >" : ">>", 9960, kRowTop, 615,
                         kRowHeight, o.next, name != "frmh18"});
  return w;
}

std::vector<GuideWindow> makeWindows() {
  std::vector<GuideWindow> all;
  for (const PageOrder& o : kOrder) all.push_back(pageWindow(o));
  // The presentation: its own size, its row lower down, and no way to page 1 of the guide.
  const char* pres[] = {"frmh25", "frmh26", "frmh27"};
  // The first page gets no page label and no back button, the last no forward button; the middle
  // one reads "-- 2 --" and has both.
  for (int i = 0; i < 3; ++i) {
    GuideWindow w;
    w.window = pres[i];
    w.page = i + 1;
    w.pageLabel = i == 0 ? "" : "-- " + std::to_string(i + 1) + " --";
    w.printed = true;
    w.presentation = true;
    w.clientWidth = 11655;
    w.clientHeight = 10515;
    w.buttons.push_back({"cmdmenu", "MENU", 7200, 9720, 1215, kRowHeight, "frmmenu"});
    if (i > 0) w.buttons.push_back({"cmdst", "<<", 8880, 9720, 615, kRowHeight, pres[i - 1]});
    if (i < 2) w.buttons.push_back({"cmddr", ">>", 9960, 9720, 615, kRowHeight, pres[i + 1]});
    all.push_back(std::move(w));
  }
  return all;
}

}  // namespace

const std::vector<GuideWindow>& guideWindows() {
  // The list is not changed after it is built, so pointers from guideWindow() stay valid while the
  // program runs; each page form keeps one.
  static const std::vector<GuideWindow> all = makeWindows();
  return all;
}

const GuideWindow* guideWindow(std::string_view window) {
  for (const GuideWindow& w : guideWindows())
    if (w.window == window) return &w;
  return nullptr;
}

// An empty label list, as for frmafisarecup, opens the page without marking anything. The labels
// must be names of labels on that page, because markLabel() ignores others.
const std::vector<GuideOpener>& guideOpeners() {
  static const std::vector<GuideOpener> all = {
      {"frmafisaredg", "frmh2", {"Label8"}},
      {"frmafisarei", "frmh3", {"Label1"}},
      {"frmafisarei1", "frmh3", {"Label1"}},
      {"frmafisarec", "frmh3", {"Label8"}},
      {"frmafisarec2", "frmh3", {"Label8"}},
      {"frmafisarer", "frmh4", {"Label1"}},
      {"frmoptiuni", "frmh4", {"Label3"}},
      {"frmconditii", "frmh5", {"Label11"}},
      {"frmafiscond1", "frmh5", {"Label1", "Label2", "Label3"}},
      {"frmafiscond3", "frmh6", {"Label1"}},
      {"frmalgoritmf5", "frmh6", {"Label8"}},
      {"frmorfaza2menu", "frmh6", {"Label9"}},
      {"frmnepromenu", "frmh7", {"Label1"}},
      {"frmredfermenu", "frmh11", {"Label1"}},
      {"frmfaza3menu", "frmh11", {"Label1"}},
      {"frmafisaremenu", "frmh13", {"Label4"}},
      {"frmafisarecup", "frmh14", {}},
      {"frmafisareopt", "frmh14", {}},
  };
  return all;
}

// Returns null for a window that has no row in the table; openGuide() then does nothing.
const GuideOpener* guideOpener(std::string_view window) {
  for (const GuideOpener& o : guideOpeners())
    if (o.opener == window) return &o;
  return nullptr;
}

}  // namespace kv
