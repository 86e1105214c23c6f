#include "options/extended_zone_marks.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "data/field_number.h"
#include "data/ways_back.h"
#include "options/options_work.h"
#include "records/extended_zone_flags.h"
#include "records/working_files.h"
#include "records/working_files_step.h"

namespace kv {

namespace {
constexpr double kBoxX = 13000, kBoxY = 8000;
const char* const kCodePrompt =
    "enter the code instructor for  placement opportunity in the area extended\r\n0 (zero) to exit";

// The list is opened from the free hours' window (6-5); only the main menu reads the school anew.
std::string listWayBack() { return optionsWayBack(back::kFreeHours); }

// What the list says when it is refused, what a playback undid first, where its first line stands.
void tellRefused(Screen& screen, const std::string& undone, const std::string& why) {
  std::vector<std::string> told;
  if (!undone.empty()) told.push_back(undone);
  told.push_back(why);
  screen.cls();
  screen.pset(250, 200);
  screen.printWhole(told);
}
}  // namespace

bool markExtendedZoneInstructors(Program& program, Screen& screen) {
  SchoolData& d = program.data;
  WorkingFiles wf(program);
  try {
    const int instructors = std::clamp<int>(d.nrinstructori, 0, capacity::instructors);
    // The flags are read under the folder's lock, taken for reading, so that the list is one whole
    // file, never half of another step's save; the lock is let go before the list waits for the
    // planner, and so is the file: an answer is stored into the file listed, at its name, or nowhere.
    std::vector<char> flags(static_cast<std::size_t>(instructors) + 1);
    std::string undone;
    WorkingFileRead listed;
    {
      WorkingFilesReading reading(program.folder);
      // A data folder that is not there is named by the opening of ipze.txt below, as every step
      // names it.
      std::error_code ec;
      if (!reading.held() && (reading.busy() || std::filesystem::is_directory(program.folder, ec)))
        throw WorkingFileError("The list of the instructors accepted in the extended zone cannot be read: " +
                               reading.refusal());
      undone = reading.undone();
      // The names listed are those the options menu read: the school in the folder while its tables
      // stand. So a list opened again, as a refused answer tells, reads ipze.txt anew for the
      // school in the folder; once another program changed the tables, only the main menu reads it.
      if (const std::optional<std::string> refused =
              program.tablesRead.refusal(Withheld::ComputedOrSaved, listWayBack())) {
        tellRefused(screen, undone, *refused);
        return false;
      }
      wf.open(WorkingFile::ipze);
      for (int i = 1; i <= instructors; ++i) flags[static_cast<std::size_t>(i)] = loadExtendedZoneFlag(wf, d, i);
      // An answer writes only the flag it names, whatever another list stored beside it since: the
      // file counts, not its other bytes.
      listed = WorkingFileRead(wf, WorkingFile::ipze, false);
      wf.close(WorkingFile::ipze);
    }
    screen.cls();
    if (!undone.empty()) {
      // What the playback undid, read before the list is drawn over it.
      screen.printWhole({undone});
      screen.inputBox("To continue type the ENTER", "", "", kBoxX, kBoxY);
      screen.cls();
    }
    int line = 0;
    for (int i = 1; i <= instructors; ++i) {
      const char flag = flags[static_cast<std::size_t>(i)];
      ++line;
      if (i == 51 || i == 101 || i == 151) {
        screen.inputBox("To continue type the ENTER", "", "", kBoxX, kBoxY);
        line = 1;
        screen.cls();
      }
      screen.pset(250, 200.0 * line);
      screen.print({i, " - ", d.numeinstructori(i), " ", d.prenumeinstructori(i), " - ", d.disciplineinstructori(i),
                    " = ", std::string(1, flag)});
    }
    for (;;) {
      const std::string answer = screen.inputBox(kCodePrompt, "", "", kBoxX, kBoxY);
      const double code = numericValue(answer);
      if (code == 0) break;
      // Only a whole number that names a record of the file is taken.
      if (!(code >= 1 && code <= capacity::instructors && code == std::floor(code))) {
        screen.cls();
        screen.print({answer + "  - the code must be a whole number from 1 to 200"});
        continue;
      }
      const int n = static_cast<int>(code);
      const std::string yesNo =
          screen.inputBox("Selected instructor accepted in area extended  y/n", "", "", kBoxX, kBoxY);
      WorkingFilesStep step(program.folder);
      // The answer is for an instructor of the school listed: after another program's change to the
      // tables (its import of another school, say) it is stored nowhere, and the way out is the
      // main menu's, as a list opened again would list the same school.
      if (const std::optional<std::string> refused = program.tablesRead.refusal(Withheld::Saved, listWayBack())) {
        tellRefused(screen, step.undone(),
                    "The answer for instructor " + std::to_string(n) + " was not stored. " + *refused);
        return false;
      }
      if (const std::optional<std::string> refused = listed.openToStore(wf)) {
        tellRefused(screen, step.undone(),
                    "The answer for instructor " + std::to_string(n) + " was not stored: " + *refused +
                        "; nothing was written. Open the list again to work on the file as it is now.");
        return false;
      }
      storeExtendedZoneFlag(wf, d, n, yesNo);
      // The next answer is stored into the file as this one left it.
      listed = WorkingFileRead(wf, WorkingFile::ipze, false);
      wf.close(WorkingFile::ipze);
      step.commit();
      screen.cls();
      // What the playback undid, said before the change and kept in view with the next question.
      if (!step.undone().empty()) screen.printWhole({step.undone()});
      screen.print({answer + "  - " + d.acceptzonext(n)});
    }
  } catch (const WorkingFileError& e) {
    screen.printWhole({e.what()});
    wf.close(WorkingFile::ipze);
    return false;
  }
  wf.close(WorkingFile::ipze);
  return true;
}

}  // namespace kv
