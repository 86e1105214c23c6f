#pragma once
// The way back to the main menu, for a window whose school's tables another program changed since
// they were read: only a pass the main menu starts reads the school again (a window's own menu
// keeps what it read). Told in the planner's words: the window's buttons that lead back to the
// main menu, and the main menu's button to choose again.

#include <initializer_list>
#include <string>

namespace kv {

// The main menu's buttons that read the school, their captions as they stand.
namespace menu {
inline constexpr const char* kOptions = "6 - options";
inline constexpr const char* kPhaseOne = "execution timetable  phase - I -";
inline constexpr const char* kPhaseTwo = "execution timetable  phase - II -";
inline constexpr const char* kPhaseThree = "execution timetable  phase - III -";
inline constexpr const char* kPhaseFour = "realizare orar      faza - IV -";
inline constexpr const char* kUnification = "   7 -  or unification           of phases          I, II and III ";
inline constexpr const char* kResolve = "    8 - resolve     the non programmed hours";
inline constexpr const char* kReduce = "9 -  reduce breaks             and           individual hours";
}  // namespace menu

// The buttons that lead a refusing window back towards the main menu, captions as they stand (the
// windows show them, the refusals name them).
namespace back {
inline constexpr const char* kPhaseTwoWindow = "MENU  PHASE  II";    // phase II's run, to its menu
inline constexpr const char* kPhaseTwoMenu = "M E N U";              // phase II's menu
inline constexpr const char* kPhaseThreeWindow = "MENU PHASE III";   // phase III's pass, to its menu
inline constexpr const char* kPhaseThreeMenu = "M  E  N  U";         // phase III's menu
inline constexpr const char* kResolveMenu = "M E N U";               // the resolve window's menu
inline constexpr const char* kReduceMenu = "M  E  N  U";             // the reduce window's menu
inline constexpr const char* kOptionsMenu = "menu";                  // the options menu
inline constexpr const char* kEmptying = "MENU OPTIONS";             // 6-3, to the options menu
inline constexpr const char* kOptionsStep = "     OPTIONS     MENU"; // 6-4 and 6-6
inline constexpr const char* kFreeHours = "OPTIONS MENU";            // 6-5
inline constexpr const char* kMergedRun = "       MENU         OPTIUNI";
}  // namespace back

// The titles of the repair windows' menus, as their title bars show them.
namespace title {
inline constexpr const char* kResolveMenu = "   RESOLVE THE NON PROGRAMMED HOURS ";
inline constexpr const char* kReduceMenu = "   REDUCE  BREAKS  AND INDIVIDUAL  HOURS";
}  // namespace title

// The last sentence of a refusal: "Go back to the main menu ("MENU PHASE II", then "M E N U") and
// choose "execution timetable phase - II -" there again: it reads the school's tables as they are
// now." With no buttons the window itself goes back to the main menu. A caption is quoted as the
// planner reads it on its button: the runs of blanks that break it into lines read as one.
std::string wayBack(std::initializer_list<const char*> buttons, const char* choice);

// The last sentence of a repair window's refusal when another step changed the timetable since the
// window read it: the window goes back to its menu, whose case button reads the timetable anew.
// "Back in the menu "RESOLVE THE NON PROGRAMMED HOURS", choose "3" again: it reads the timetable as
// it is now."
std::string caseAgain(const char* menuTitle, int caseCaption);

// A caption as its button shows it, in one line: blanks and line breaks at its ends dropped, runs
// of them one blank.
std::string captionRead(const std::string& caption);

}  // namespace kv
