#include "data/csv_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "data/input_tables.h"
#include "data/loaders.h"
#include "data/school_data.h"
#include "platform/database.h"
#include "platform/file_journal.h"
#include "platform/folder_lock.h"
#include "platform/folder_names.h"
#include "platform/write_points.h"

namespace kv {

std::optional<CsvTable> parseCsv(std::string_view text, std::string& error) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  CsvTable out;
  std::vector<std::string> record;
  std::string field;
  bool inQuotes = false;
  bool fieldQuoted = false;
  bool recordStarted = false;  // a character of the current record has been seen
  int line = 1;
  int recordLine = 1;
  int quoteLine = 0;

  auto endField = [&] {
    record.push_back(std::move(field));
    field.clear();
    fieldQuoted = false;
  };
  auto endRecord = [&] {
    endField();
    if (out.header.empty())
      out.header = std::move(record);
    else {
      out.rows.push_back(std::move(record));
      out.lines.push_back(recordLine);
    }
    record.clear();
    recordStarted = false;
  };

  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inQuotes) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          inQuotes = false;
        }
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (!recordStarted) {
      recordStarted = true;
      recordLine = line;
    }
    if (c == '"' && field.empty() && !fieldQuoted) {
      inQuotes = true;
      fieldQuoted = true;
      quoteLine = line;
    } else if (c == ',') {
      endField();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // CRLF: the LF ends the record.
    } else if (c == '\n') {
      // A blank line is no record (no input table has a single field).
      if (record.empty() && field.empty() && !fieldQuoted)
        recordStarted = false;
      else
        endRecord();
      ++line;
    } else {
      field += c;
    }
  }
  if (inQuotes) {
    error = "line " + std::to_string(quoteLine) + ": a quoted field is never closed";
    return std::nullopt;
  }
  if (recordStarted) endRecord();
  return out;
}

namespace {

std::optional<std::string> readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string joinQuoted(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "\"" : ", \"") + s + "\"";
  return out;
}

// Where the header differs from the table's fields, in words.
std::string headerDifference(const std::vector<std::string>& header, const std::vector<std::string>& fields) {
  std::size_t n = std::min(header.size(), fields.size());
  for (std::size_t i = 0; i < n; ++i)
    if (header[i] != fields[i])
      return "column " + std::to_string(i + 1) + " is \"" + header[i] + "\", the table's field is \"" + fields[i] +
             "\"";
  if (header.size() < fields.size()) return "the header ends before the field \"" + fields[header.size()] + "\"";
  return "the header has " + std::to_string(header.size()) + " columns, the table " + std::to_string(fields.size()) +
         " fields (first extra column \"" + header[fields.size()] + "\")";
}

std::string lowerCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The names the working files of a saved timetable go by in the data folder.
constexpr const char* kWorkingFileNames[] = {"DI.txt", "B.txt", "nep.txt", "N.txt", "L.txt", "V.txt",
                                             "W.txt",  "X.txt", "Y.txt",   "A.txt", "c.txt", "ipze.txt"};

// Where the new school's tables are built and checked before they are put in place.
constexpr const char* kStaging = ".import";

// A folder under backup/ named for the moment of the import, new: its name in the data folder.
// Nothing, with the reason said, when backup/ cannot be looked into.
std::optional<std::string> newBackupFolder(const std::filesystem::path& dataDir, LoadResult& r) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
  std::string folder = std::string("backup/") + stamp;
  for (int n = 2;; ++n) {
    struct stat st {};
    if (::lstat((dataDir / folder).c_str(), &st) != 0) {
      if (errno == ENOENT) return folder;
      r.refuse("The folder " + (dataDir / "backup").string() + " for the earlier school cannot be looked into: " +
               std::strerror(errno) + "; the school is not imported.");
      return std::nullopt;
    }
    folder = std::string("backup/") + stamp + " (" + std::to_string(n) + ")";
  }
}

// Reads the staged tables along the loaders, so that a school the import accepts loads: the
// capacities and the ranges of every value that becomes an index are theirs.
LoadResult checkWithTheLoaders(const std::filesystem::path& folder) {
  auto data = std::make_unique<SchoolData>();
  LoadResult r;
  r.merge(loadGeneralData(*data, folder));
  r.merge(loadInstructors(*data, folder));
  r.merge(loadClasses(*data, folder));
  r.merge(loadHoursAssignment(*data, folder));
  r.merge(loadConditions(*data, folder));
  r.merge(loadGroups(*data, folder));
  for (int day = 1; day <= 6; ++day) r.merge(loadFreeHours(*data, folder, day));
  for (int day = 1; day <= 6; ++day) r.merge(loadDayOptions(*data, folder, day));
  r.merge(loadCouplings(*data, folder, true));
  r.merge(loadOptionalSubjects(*data, folder, true));
  return r;
}

using Rows = std::vector<std::vector<std::string>>;

// The records of every input table from the folder of CSV files, in the order of the tables;
// what is wrong with a file is refused in `r`.
std::vector<Rows> readSchool(const std::filesystem::path& csvDir, const ImportOptions& options, LoadResult& r) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Every .csv file must belong to a table, so a misspelt name is not silently left out; the
  // names are matched without regard to case (inst.CSV is the instructors' table).
  std::vector<fs::path> entries;
  fs::directory_iterator it(csvDir, ec), end;
  for (; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  if (ec) {
    r.refuse("The folder " + csvDir.string() + " of CSV files cannot be read: " + ec.message() + ".");
    return {};
  }
  std::sort(entries.begin(), entries.end());
  std::map<std::string, fs::path> csvOf;  // base name of the table -> its file
  for (const auto& p : entries) {
    if (lowerCase(p.extension().string()) != ".csv") continue;
    const InputTable* table = nullptr;
    for (const InputTable& t : inputTables())
      if (lowerCase(p.stem().string()) == lowerCase(t.baseName)) table = &t;
    if (!table) {
      r.refuse(p.filename().string() + ": no input table is called " + p.stem().string() + ".");
    } else if (auto [it, added] = csvOf.emplace(table->baseName, p); !added) {
      r.refuse(p.filename().string() + ": the table of " + table->fileName() + " has a file already, " +
               it->second.filename().string() + "; keep only one of them.");
    }
  }

  std::vector<Rows> contents;
  for (const InputTable& t : inputTables()) {
    Rows rows;
    const auto found = csvOf.find(t.baseName);
    if (found == csvOf.end()) {
      r.refuse(t.baseName + ".csv: the file is missing from " + csvDir.string() +
               "; every input table needs its file (the header row alone for an empty table).");
      contents.emplace_back();
      continue;
    }
    const std::string csvName = found->second.filename().string();
    std::optional<std::string> text = readFile(found->second);
    std::string error;
    std::optional<CsvTable> csv;
    if (!text)
      error = "cannot be read";
    else
      csv = parseCsv(*text, error);
    if (!csv) {
      r.refuse(csvName + ": " + error + ".");
    } else if (csv->header != t.fields) {
      r.refuse(csvName + ": the header does not match the fields of the table \"" + t.table + "\" (" +
               headerDifference(csv->header, t.fields) + "). The fields are: " + joinQuoted(t.fields) + ".");
    } else {
      for (std::size_t i = 0; i < csv->rows.size(); ++i) {
        if (csv->rows[i].size() != t.fields.size()) {
          r.refuse(csvName + ", line " + std::to_string(csv->lines[i]) + ": " + std::to_string(csv->rows[i].size()) +
                   " fields, the header has " + std::to_string(t.fields.size()) + ".");
          continue;
        }
        // The program's texts end at a NUL byte: refused here rather than cut short later.
        for (std::size_t f = 0; f < t.fields.size(); ++f)
          if (csv->rows[i][f].find('\0') != std::string::npos)
            r.refuse(csvName + ", line " + std::to_string(csv->lines[i]) + ", field \"" + t.fields[f] +
                     "\": the value holds a NUL byte (character code 0); remove it.");
      }
      rows = std::move(csv->rows);
    }
    int have = static_cast<int>(rows.size());
    if (options.padToDeliveredRows && have < t.deliveredRows) {
      auto pad = blankRecords(t, have + 1, t.deliveredRows - have);
      rows.insert(rows.end(), std::make_move_iterator(pad.begin()), std::make_move_iterator(pad.end()));
    }
    contents.push_back(std::move(rows));
  }
  return contents;
}

// What the import changes, with the bytes to put back: the earlier tables and the names beside
// them where the database engine keeps their journals, the names the earlier tables and the
// working files of a timetable saved before get under backup/, the tables built in the staging
// folder. False, with the reason said, when something there is not a regular file (or cannot be
// read): then nothing changes. `backup` gets the folder the earlier school goes to, `kept` the
// earlier tables moved there, `moved` the working files.
bool earlierSchool(const std::filesystem::path& dataDir, std::vector<JournalEntry>& entries, std::string& backup,
                   std::vector<std::string>& kept, std::vector<std::string>& moved, LoadResult& r) {
  for (const InputTable& t : inputTables()) {
    if (const auto problem = keepDatabaseFile(dataDir, t.fileName(), entries)) {
      r.refuse(t.fileName() + ": cannot be put in place in " + dataDir.string() + ": " + *problem + ".");
      return false;
    }
    // The table's own entry comes last; it holds bytes when an earlier table stands there.
    if (entries.back().bytes) kept.push_back(t.fileName());
  }
  for (const char* name : kWorkingFileNames) {
    NameContents file = contentsAt(dataDir / name);
    if (file.kind == NameKind::None) continue;
    const std::string named = std::string("The working file ") + name + " in " + dataDir.string();
    if (file.kind == NameKind::Other)
      r.refuse(named +
               " is not a regular file (a link, a folder or a pipe stands under its name); the school is not "
               "imported. Move it out of the data folder and try again.");
    else if (!file.bytes)
      r.refuse(named + " cannot be read (" + std::strerror(errno) +
               "), so it could not be put back if the import failed; the school is not imported.");
    if (!r.ok) return false;
    entries.push_back({name, std::move(file.bytes)});
    moved.push_back(name);
  }
  if (!kept.empty() || !moved.empty()) {
    const std::filesystem::path root = dataDir / "backup";
    if (const NameKind k = kindAt(root); k == NameKind::None) {
      entries.push_back({"backup", std::nullopt, true});
    } else if (struct stat st {}; ::lstat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      r.refuse("The folder " + root.string() +
               " for the earlier school cannot be made: what stands under that name is not a folder (a file, a "
               "link or a pipe); move it out of the data folder.");
      return false;
    }
    const std::optional<std::string> folder = newBackupFolder(dataDir, r);
    if (!folder) return false;
    backup = *folder;
    entries.push_back({backup, std::nullopt, true});
    for (const std::string& name : kept) entries.push_back({backup + "/" + name, std::nullopt});
    for (const std::string& name : moved) entries.push_back({backup + "/" + name, std::nullopt});
  }
  for (const InputTable& t : inputTables())
    entries.push_back({std::string(kStaging) + "/" + t.fileName(), std::nullopt});
  entries.push_back({kStaging, std::nullopt, true});
  return true;
}

// Puts the tables built in the staging folder in place of the earlier ones, which move to a new
// folder under backup/ with the working files of a timetable saved before, as one step of the
// data folder's journal: a failure here, or a kill anywhere, leaves the whole earlier school (the
// journal played back, here or by the next start or step), the commit the whole new one and the
// whole earlier one under backup/.
void putInPlace(const std::filesystem::path& dataDir, bool toDisk, LoadResult& r) {
  std::string backup;
  std::vector<std::string> kept, moved;
  std::unique_ptr<FileJournal> journal;
  {
    std::vector<JournalEntry> entries;
    if (!earlierSchool(dataDir, entries, backup, kept, moved, r)) return;
    try {
      journal = std::make_unique<FileJournal>(dataDir, entries, JournalStep::Import, toDisk);
    } catch (const JournalError& e) {
      r.refuse(std::string("The school is not imported: ") + e.what());
      return;
    }
  }
  // One change of the folder; false, with the reason said, when it fails.
  auto change = [&](int result, const std::string& what) {
    if (result == 0) return true;
    r.refuse(what + ": " + std::strerror(errno) + ".");
    return false;
  };
  const std::filesystem::path staging = dataDir / kStaging;
  // Every change is made in the folder the import locked, whatever stands at its path meanwhile.
  const int locked = anchorOf(dataDir);
  const auto at = [&](const std::string& name) {
    return locked >= 0 ? Place{locked, name} : Place{AT_FDCWD, (dataDir / name).string()};
  };
  bool ok = true;
  // What a change stopped half-way left beside an earlier table was settled into it and is kept
  // in the journal: it goes, so that it never reaches the new table.
  for (const InputTable& t : inputTables())
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
      const std::filesystem::path beside = t.path(dataDir).string() + suffix;
      if (!ok || kindAt(beside) != NameKind::Regular) continue;
      passWritePoint(beside.c_str());
      const Place b = at(beside.filename().string());
      ok = change(::unlinkat(b.folder, b.name.c_str(), 0), beside.filename().string() + ": cannot be removed");
    }
  const std::filesystem::path to = dataDir / backup;
  if (!backup.empty())
    for (const std::string& name : {std::string("backup"), backup}) {
      if (!ok) break;
      const std::filesystem::path folder = dataDir / name;
      const Place f = at(name);
      if (struct stat st {}; ::fstatat(f.folder, f.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode)) continue;
        errno = ENOTDIR;
        ok = change(-1, "The folder " + folder.string() + " for the earlier school cannot be made");
        break;
      }
      if (errno != ENOENT) {
        ok = change(-1, "The folder " + folder.string() + " for the earlier school cannot be looked at");
        break;
      }
      passWritePoint(folder.c_str());
      ok = change(::mkdirat(f.folder, f.name.c_str(), 0755),
                  "The folder " + folder.string() + " for the earlier school cannot be made");
    }
  std::vector<std::string> names;
  // Moves a file of the earlier school into the backup folder, the name it gets there noted.
  const auto keep = [&](const std::string& name) {
    passWritePoint((to / name).c_str());
    const Place from = at(name), into = at(backup + "/" + name);
    names.push_back(backup + "/" + name);
    return change(::renameat(from.folder, from.name.c_str(), into.folder, into.name.c_str()),
                  name + ": cannot be moved to " + to.string());
  };
  for (const InputTable& t : inputTables()) {
    if (!ok) break;
    if (std::find(kept.begin(), kept.end(), t.fileName()) != kept.end()) ok = keep(t.fileName());
    if (!ok) break;
    passWritePoint(t.path(dataDir).c_str());
    const Place from = at(std::string(kStaging) + "/" + t.fileName()), into = at(t.fileName());
    ok = change(::renameat(from.folder, from.name.c_str(), into.folder, into.name.c_str()),
                t.fileName() + ": cannot be put in place in " + dataDir.string());
  }
  for (const std::string& name : moved) {
    if (!ok) break;
    ok = keep(name);
  }
  if (ok) {
    passWritePoint(staging.c_str());
    const Place emptied = at(kStaging);
    // Emptied by the moves; anything else in it goes with the rest below.
    ::unlinkat(emptied.folder, emptied.name.c_str(), AT_REMOVEDIR);
    try {
      journal->commit(names, true);
    } catch (const std::exception& e) {
      r.refuse(e.what());
      ok = false;
    }
  }
  if (!ok) {
    const Playback undone = journal->rollback();
    if (!undone.done)
      r.refuse("The earlier school could not be put back whole: " + undone.problem +
               ". The journal in the data folder keeps it, and the next start or step puts it back.");
    return;
  }
  if (!kept.empty())
    r.note("The tables of the earlier school (" + fewNames(kept) + ") were kept in " + to.string() +
           ", as they stood before the import.");
  if (!moved.empty())
    r.note("The timetable saved before belongs to the earlier school: its working files (" + joinedNames(moved) +
           ") were moved to " + to.string() + ".");
}

// A folder this import made on the way to the data folder: the very one, by its device and
// inode, so that a folder another process made or put at the name is never taken for it.
struct MadeFolder {
  std::filesystem::path path;
  dev_t device = 0;
  ino_t inode = 0;
  bool dataFolder = false;  // the folder the data folder's name reaches
};

bool stillThere(const MadeFolder& made) {
  struct stat st {};
  return ::lstat(made.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == made.device &&
         st.st_ino == made.inode;
}

// True when the lock is held on the very folder made.
bool locks(const FolderLock& lock, const MadeFolder& made) {
  struct stat st {};
  return lock.held() && ::fstat(lock.descriptor(), &st) == 0 && st.st_dev == made.device && st.st_ino == made.inode;
}

// Makes the missing folders of the path to `folder`, the outermost first, each exclusively: one
// that another process made meanwhile (another import of the same name) is used as it stands and
// is not this import's. The path is taken part by part as the system takes it, ".." after a link
// leading above the link's target: "n7/x/../n8" with n7 missing needs n7, n7/x and n7/n8. `made`
// gets those made here; false, with errno telling why, when one cannot be made.
bool makeMissingFolders(const std::filesystem::path& folder, std::vector<MadeFolder>& made) {
  namespace fs = std::filesystem;
  std::vector<fs::path> missing;
  std::error_code ec;
  // Only a folder that is truly not there is made (one that cannot be looked at is not).
  for (fs::path p = folder; !p.empty() && fs::symlink_status(p, ec).type() == fs::file_type::not_found;
       p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto p = missing.rbegin(); p != missing.rend(); ++p) {
    passWritePoint(p->c_str());
    if (::mkdir(p->c_str(), 0777) != 0) {
      // A ".." part names a folder there already.
      if (errno == EEXIST) continue;
      return false;
    }
    if (struct stat st {}; ::lstat(p->c_str(), &st) == 0) made.push_back({*p, st.st_dev, st.st_ino});
  }
  // The data folder is the last one made, unless its name ends in "..".
  if (struct stat st {}; !made.empty() && ::stat(folder.c_str(), &st) == 0)
    for (MadeFolder& f : made) f.dataFolder = st.st_dev == f.device && st.st_ino == f.inode;
  return true;
}

}  // namespace

std::vector<std::string> schoolFilesIn(const std::filesystem::path& dataDir) {
  std::vector<std::string> names;
  for (const InputTable& t : inputTables())
    for (const char* suffix : {"", "-journal", "-wal"}) names.push_back(t.fileName() + suffix);
  for (const char* name : kWorkingFileNames) names.push_back(name);
  names.push_back(kJournalName);
  std::vector<std::string> found;
  for (const std::string& name : names)
    if (struct stat st{}; ::lstat((dataDir / name).c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR))
      found.push_back(name);
  return found;
}

LoadResult importCsvSchool(const std::filesystem::path& csvDir, const std::filesystem::path& dataFolder,
                           const ImportOptions& options) {
  namespace fs = std::filesystem;
  LoadResult r;
  std::error_code ec;
  if (const fs::file_status st = fs::status(csvDir, ec); !fs::is_directory(st)) {
    if (st.type() == fs::file_type::not_found || (!ec && st.type() != fs::file_type::none))
      r.refuse("The folder " + csvDir.string() + " of CSV files does not exist.");
    else
      r.refuse("The folder " + csvDir.string() + " of CSV files cannot be looked at: " + ec.message() + ".");
    return r;
  }
  // Absolute and clean once: every path of the import is built from it and looked up as it stands.
  const fs::path dataDir = folderName(dataFolder);
  // Asked for an import into a new folder alone, one that holds a school is left as it is.
  const auto holdsASchool = [&] {
    if (!options.onlyIntoANewFolder) return false;
    const std::vector<std::string> files = schoolFilesIn(dataDir);
    if (files.empty()) return false;
    r.note("The data folder " + dataDir.string() + " holds a school already (" + fewNames(files) +
           "): nothing was imported into it, and it is left as it is.");
    return true;
  };
  if (holdsASchool()) return r;
  const std::vector<Rows> contents = readSchool(csvDir, options, r);
  if (!r.ok) return r;

  // The folders the import makes go again when it is refused, and only those: a refused import
  // leaves nothing it made and removes nothing it did not make.
  std::vector<MadeFolder> made;
  const auto madeData = [&] {
    return std::find_if(made.begin(), made.end(), [](const MadeFolder& f) { return f.dataFolder; });
  };
  auto refused = [&](LoadResult& result) -> LoadResult& {
    // Another import that found the data folder made may be working in it: it goes only under its
    // lock, taken here if it is not held yet, before any folder on the way to it goes.
    std::optional<FolderLock> held;
    if (madeData() != made.end()) held.emplace(dataDir);
    for (auto f = made.rbegin(); f != made.rend(); ++f) {
      if (f->dataFolder && !held->held()) break;
      if (!stillThere(*f) || ::rmdir(f->path.c_str()) != 0) break;
    }
    return result;
  };
  if (!makeMissingFolders(dataDir, made)) {
    r.refuse("The data folder " + dataDir.string() + " cannot be created: " + std::strerror(errno) + ".");
    return refused(r);
  }
  if (!fs::is_directory(dataDir, ec)) {
    r.refuse("The data folder " + dataDir.string() + " cannot be created: " +
             (ec ? ec.message() + "." : "what stands under that name is not a folder; move it away and try again."));
    return refused(r);
  }
  if (::access(dataDir.c_str(), W_OK | X_OK) != 0) {
    r.refuse("The data folder " + dataDir.string() + " cannot be written: " + std::strerror(errno) + ".");
    return refused(r);
  }

  // One step at a time on the folder: the lock is taken before the import reads the earlier
  // school or touches the staging folder, and kept to its end.
  const FolderLock lock(dataDir);
  if (!lock.held()) {
    r.refuse("The school is not imported: " + lock.refusal());
    return refused(r);
  }
  // The folder made here may have been taken away and another put at its name before the lock.
  if (const auto data = madeData(); data != made.end() && !locks(lock, *data)) {
    r.refuse("The school is not imported: The data folder " + dataDir.string() +
             " was being moved or replaced while the step began; nothing was written.");
    return refused(r);
  }
  // Another run may have made the school here since the folder was first looked at.
  if (holdsASchool()) return r;
  // A step that a killed run left unfinished is undone first: an import's puts the earlier
  // school back, and one on the earlier timetable leaves its working files whole for the backup.
  const Playback undone = playBackJournal(dataDir);
  if (const auto why = undone.refusal()) {
    r.refuse((undone.step == JournalStep::WorkingFiles ? "The timetable saved before cannot be moved aside: "
                                                       : "The school is not imported: ") +
             *why);
    return refused(r);
  }
  if (const std::string told = undone.told(); !told.empty()) r.note(told);

  // Every table is built in a staging folder and read there along the loaders first, so a
  // failure or a refusal leaves the data folder as it was.
  const fs::path staging = dataDir / kStaging;
  fs::remove_all(staging, ec);
  for (std::size_t i = 0; i < inputTables().size() && r.ok; ++i)
    r.merge(writeInputTable(staging, inputTables()[i], contents[i], options.syncToDisk));
  if (r.ok) {
    LoadResult loaded = checkWithTheLoaders(staging);
    if (!loaded.ok) {
      r.refuse("The school is not imported: the program could not load it as it stands.");
      r.merge(loaded);
    }
  }
  if (r.ok) putInPlace(dataDir, options.syncToDisk, r);
  fs::remove_all(staging, ec);
  return r.ok ? r : refused(r);
}

}  // namespace kv
