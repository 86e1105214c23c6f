#include "data/csv_import.h"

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
#include <sstream>
#include <system_error>

#include "data/input_tables.h"
#include "data/loaders.h"
#include "data/school_data.h"
#include "platform/file_journal.h"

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

// Where the files of a table's earlier version wait while the new ones are put in place.
struct Move {
  std::filesystem::path from, to;
};

// Undoes the moves made so far, the last first; true when every one went back.
bool undo(std::vector<Move>& done) {
  bool ok = true;
  std::error_code ec;
  for (auto it = done.rbegin(); it != done.rend(); ++it) {
    std::filesystem::rename(it->to, it->from, ec);
    ok = ok && !ec;
  }
  done.clear();
  return ok;
}

// A folder under backup/ named for the moment of the import, new.
std::filesystem::path newBackupFolder(const std::filesystem::path& dataDir) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
  std::filesystem::path folder = dataDir / "backup" / stamp;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(folder, ec); ++n)
    folder = dataDir / "backup" / (std::string(stamp) + " (" + std::to_string(n) + ")");
  return folder;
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

}  // namespace

LoadResult importCsvSchool(const std::filesystem::path& csvDir, const std::filesystem::path& dataDir,
                           const ImportOptions& options) {
  namespace fs = std::filesystem;
  LoadResult r;
  std::error_code ec;
  if (!fs::is_directory(csvDir, ec)) {
    r.refuse("The folder " + csvDir.string() + " of CSV files does not exist.");
    return r;
  }
  // Every .csv file must belong to a table, so a misspelt name is not silently left out; the
  // names are matched without regard to case (inst.CSV is the instructors' table).
  std::vector<fs::path> entries;
  for (const auto& e : fs::directory_iterator(csvDir, ec)) entries.push_back(e.path());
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

  std::vector<std::vector<std::vector<std::string>>> contents;
  for (const InputTable& t : inputTables()) {
    std::vector<std::vector<std::string>> rows;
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
  if (!r.ok) return r;

  // The folders the import makes go again when it is refused: a refused import leaves nothing.
  const fs::path folder = (dataDir.lexically_normal() / "").parent_path();
  fs::path made;
  for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    made = p;
    if (p == p.parent_path()) break;
  }
  auto refused = [&](LoadResult& result) -> LoadResult& {
    for (fs::path p = folder; !made.empty(); p = p.parent_path()) {
      if (!fs::is_directory(p, ec) || !fs::is_empty(p, ec) || !fs::remove(p, ec) || p == made) break;
    }
    return result;
  };
  fs::create_directories(dataDir, ec);
  if (ec || !fs::is_directory(dataDir, ec)) {
    r.refuse("The data folder " + dataDir.string() + " cannot be created: " + ec.message() + ".");
    return refused(r);
  }
  if (::access(dataDir.c_str(), W_OK | X_OK) != 0) {
    r.refuse("The data folder " + dataDir.string() + " cannot be written: " + std::strerror(errno) + ".");
    return refused(r);
  }

  // Every table is built in a staging folder and read there along the loaders first, so a
  // failure or a refusal leaves the data folder as it was.
  const fs::path staging = dataDir / ".import";
  const fs::path earlier = dataDir / ".import-earlier";
  fs::remove_all(staging, ec);
  fs::remove_all(earlier, ec);
  for (std::size_t i = 0; i < inputTables().size() && r.ok; ++i)
    r.merge(writeInputTable(staging, inputTables()[i], contents[i], options.syncToDisk));
  if (r.ok) {
    LoadResult loaded = checkWithTheLoaders(staging);
    if (!loaded.ok) {
      r.refuse("The school is not imported: the program could not load it as it stands.");
      r.merge(loaded);
    }
  }

  // A step that a killed run left unfinished on the earlier timetable is undone first, so that
  // its working files go to the backup whole.
  if (r.ok) {
    if (const auto refused = playBackJournal(dataDir).refusal())
      r.refuse("The timetable saved before cannot be moved aside: " + *refused);
  }

  // Putting in place: the earlier tables are moved aside, the new ones moved in, and the working
  // files of a timetable saved before go to a dated folder under backup/. Any failure moves
  // everything back, so the folder holds either the whole earlier school or the whole new one.
  std::vector<Move> done;
  fs::path backup;
  std::vector<std::string> backedUp;
  auto move = [&](const fs::path& from, const fs::path& to, const std::string& what) {
    fs::rename(from, to, ec);
    if (ec) {
      r.refuse(what + ": " + ec.message() + ".");
      return false;
    }
    done.push_back({from, to});
    return true;
  };
  if (r.ok) {
    fs::create_directories(earlier, ec);
    for (const InputTable& t : inputTables()) {
      if (!fs::is_regular_file(t.path(dataDir), ec)) continue;
      if (!move(t.path(dataDir), t.path(earlier), t.fileName() + ": the earlier table cannot be moved aside")) break;
    }
  }
  for (std::size_t i = 0; i < inputTables().size() && r.ok; ++i) {
    const InputTable& t = inputTables()[i];
    move(t.path(staging), t.path(dataDir), t.fileName() + ": cannot be put in place in " + dataDir.string());
  }
  if (r.ok) {
    for (const char* name : kWorkingFileNames) {
      const fs::path file = dataDir / name;
      if (!fs::is_regular_file(file, ec)) continue;
      if (backup.empty()) {
        backup = newBackupFolder(dataDir);
        fs::create_directories(backup, ec);
        if (ec) {
          r.refuse("The folder " + backup.string() + " for the earlier timetable cannot be made: " + ec.message() +
                   ".");
          break;
        }
      }
      if (!move(file, backup / name, std::string(name) + ": cannot be moved to " + backup.string())) break;
      backedUp.push_back(name);
    }
  }
  if (!r.ok) {
    // Back as it was: what came in goes back to the staging folder, the earlier files to their place.
    if (!undo(done)) r.refuse("Some files could not be put back: look in " + earlier.string() + ".");
    if (!backup.empty()) {
      fs::remove(backup, ec);
      if (fs::is_directory(backup.parent_path(), ec) && fs::is_empty(backup.parent_path(), ec))
        fs::remove(backup.parent_path(), ec);
    }
  } else if (!backedUp.empty()) {
    std::string names;
    for (const std::string& n : backedUp) names += (names.empty() ? "" : ", ") + n;
    r.note("The timetable saved before belongs to the earlier school: its working files (" + names +
           ") were moved to " + backup.string() + ".");
  }
  fs::remove_all(staging, ec);
  if (r.ok || fs::is_empty(earlier, ec)) fs::remove_all(earlier, ec);
  return r.ok ? r : refused(r);
}

}  // namespace kv
