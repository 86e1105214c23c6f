#pragma once
// What the working files of a saved timetable must agree on, checked before a step reads them:
// every field the readers take holds a number as the program writes it, within its range; the
// counts of DI.txt and B.txt agree with each other and the size of each file with them; the
// timetable files hold cell codes of the school (0, its instructors, couplings and optional
// subjects, the free hour), and V.txt and W.txt the codes of L.txt. A damaged set (a file cut
// short or emptied, a field that no longer holds a number as the program writes it, a number
// beyond its range, a cell that disagrees with its copy) is refused with the file, record and
// field that hold the value out of place (both files where two disagree), before anything is read
// into a step or written. Only what no step of the program writes is refused, and nothing is
// compared with the input tables, which the planner may have changed since the timetable was built.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "records/working_files_step.h"

namespace kv {

struct SavedSetCheck {
  enum class State {
    Sound,
    NothingSaved,  // no timetable saved yet: DI.txt and the files of the set are empty or missing
    Damaged,
  };
  State state = State::Sound;
  std::string problem;  // Damaged: the file and what is wrong with it
  // What the playback of a journal left by a killed step undid first, for the planner; empty when
  // nothing was left.
  std::string undone;
  // Damaged only in that it could not be read now: another process ran a step on the folder for
  // longer than a reading waits (the problem says so, and to try again).
  bool busy = false;

  bool damaged() const { return state == State::Damaged; }
  bool nothingSaved() const { return state == State::NothingSaved; }
};

// Reads DI.txt, B.txt, N.txt, L.txt, V.txt, W.txt, X.txt and Y.txt of the folder whole and
// checks them; creates and writes nothing.
SavedSetCheck checkSavedSet(const std::filesystem::path& folder);
// The same for a step about to read the set: a journal that a killed step left in the folder is
// played back first. One that cannot be refuses this step as a damaged set would, the problem
// saying what became of the journal (one moved aside refuses this step only). The set is read
// under the folder's lock taken for reading (see WorkingFilesReading), and refused as busy when
// another process's step keeps it longer than a reading waits.
SavedSetCheck checkSavedSetBeforeReading(const std::filesystem::path& folder);

// A window's reading of the saved timetable: the reading of the working files begins (the folder's
// lock taken shared, a journal left behind played back) and the set is checked. Keep it while the
// window reads the files, take the snapshot for a later save, and let it go before the window asks
// the planner anything.
class SavedSetReading {
 public:
  explicit SavedSetReading(const std::filesystem::path& folder, std::chrono::milliseconds wait = kReadingWait);
  const SavedSetCheck& check() const { return check_; }
  // The working files as they stand now, for the window's save to compare with.
  WorkingFilesSnapshot snapshot() const;
  void release() { reading_.release(); }

 private:
  std::filesystem::path folder_;
  WorkingFilesReading reading_;
  SavedSetCheck check_;
};

// The reading of a window that tells the planner what a playback undid before it reads on: when
// the playback before the reading undid a step left unfinished and the set is sound, the reading
// is let go while `tellUndone` tells it (the planner is waited for, and no step of another window
// or process waits for him), and taken again, checked anew. The reading returned is held unless
// it was refused; a damaged set's check keeps what was undone, for the window to say with the
// damage.
std::unique_ptr<SavedSetReading> startReading(const std::filesystem::path& folder,
                                              const std::function<void(const std::string& undone)>& tellUndone);

// Why a step that works on the saved timetable refuses a folder where none is saved yet.
inline constexpr const char* kNothingSavedRefusal =
    "no timetable is saved in the folder: DI.txt gives no instructors or no hour rows a day";

// The sentence that tells the planner why a damaged set is not used.
std::string savedSetRefusal(const SavedSetCheck& check);
// For a step that must not go on with a damaged set: checks it before reading and throws
// WorkingFileError with the refusal when it is damaged. Returns what a playback before it undid
// (empty when nothing), for the step to tell the planner.
[[nodiscard]] std::string requireSoundSavedSet(const std::filesystem::path& folder);
// The same, and a folder where nothing is saved yet is refused with kNothingSavedRefusal: for a
// step that has nothing to work on then, and must not make the working files it would open.
[[nodiscard]] std::string requireSavedTimetable(const std::filesystem::path& folder);

}  // namespace kv
