#include "data/csv_import.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "data/input_tables.h"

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

}  // namespace

LoadResult importCsvSchool(const std::filesystem::path& csvDir, const std::filesystem::path& dataDir,
                           const ImportOptions& options) {
  LoadResult r;
  std::error_code ec;
  if (!std::filesystem::is_directory(csvDir, ec)) {
    r.refuse("The folder " + csvDir.string() + " of CSV files does not exist.");
    return r;
  }
  // Every .csv file must belong to a table, so a misspelt name is not silently left out.
  std::vector<std::filesystem::path> entries;
  for (const auto& e : std::filesystem::directory_iterator(csvDir, ec)) entries.push_back(e.path());
  std::sort(entries.begin(), entries.end());
  for (const auto& p : entries) {
    if (p.extension() != ".csv") continue;
    bool known = false;
    for (const InputTable& t : inputTables()) known = known || p.stem() == t.baseName;
    if (!known) r.refuse(p.filename().string() + ": no input table is called " + p.stem().string() + ".");
  }

  std::vector<std::vector<std::vector<std::string>>> contents;
  for (const InputTable& t : inputTables()) {
    const std::string csvName = t.baseName + ".csv";
    const std::filesystem::path csvPath = csvDir / csvName;
    std::vector<std::vector<std::string>> rows;
    if (std::filesystem::exists(csvPath, ec)) {
      std::optional<std::string> text = readFile(csvPath);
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
        for (std::size_t i = 0; i < csv->rows.size(); ++i)
          if (csv->rows[i].size() != t.fields.size())
            r.refuse(csvName + ", line " + std::to_string(csv->lines[i]) + ": " + std::to_string(csv->rows[i].size()) +
                     " fields, the header has " + std::to_string(t.fields.size()) + ".");
        rows = std::move(csv->rows);
      }
    }
    int have = static_cast<int>(rows.size());
    if (options.padToDeliveredRows && have < t.deliveredRows) {
      auto pad = blankRecords(t, have + 1, t.deliveredRows - have);
      rows.insert(rows.end(), std::make_move_iterator(pad.begin()), std::make_move_iterator(pad.end()));
    }
    contents.push_back(std::move(rows));
  }
  if (!r.ok) return r;

  // Every table is built in a staging folder first, so a failure leaves the data folder as it was.
  const std::filesystem::path staging = dataDir / ".import";
  std::filesystem::remove_all(staging, ec);
  for (std::size_t i = 0; i < inputTables().size() && r.ok; ++i)
    r.merge(writeInputTable(staging, inputTables()[i], contents[i], options.syncToDisk));
  for (std::size_t i = 0; i < inputTables().size() && r.ok; ++i) {
    const InputTable& t = inputTables()[i];
    std::filesystem::rename(t.path(staging), t.path(dataDir), ec);
    if (ec) r.refuse(t.fileName() + ": cannot be put in place in " + dataDir.string() + ": " + ec.message());
  }
  std::filesystem::remove_all(staging, ec);
  return r;
}

}  // namespace kv
