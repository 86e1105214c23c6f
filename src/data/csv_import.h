#pragma once
// Turning a school written as CSV files (one per input table, named after the table's file:
// inst.csv for inst.db; UTF-8; header row = the table's exact field names) into a data folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/load_result.h"

namespace kv {

struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::vector<int> lines;  // line of the file where each row starts
};

// Parses CSV text: comma-separated, fields optionally in double quotes (a doubled quote inside
// stands for one, line breaks allowed inside), lines ended by LF or CRLF, a leading UTF-8 byte
// order mark ignored. nullopt with `error` set when a quoted field is never closed.
std::optional<CsvTable> parseCsv(std::string_view text, std::string& error);

struct ImportOptions {
  // Fill each table up to its delivered record count with empty records (label numbered on),
  // so the imported school can be edited like a delivered data folder.
  bool padToDeliveredRows = true;
  // Flush each file to disk before it replaces the old one; a throwaway folder can skip it.
  bool syncToDisk = true;
};

// Reads every CSV file of csvDir and writes the data folder dataDir (created when missing):
// each input table from its CSV file, or delivered empty when the school has no file for it.
// Refuses, writing nothing, when a header differs from the table's fields, a row has another
// number of fields than the header, or a CSV file belongs to no input table.
LoadResult importCsvSchool(const std::filesystem::path& csvDir, const std::filesystem::path& dataDir,
                           const ImportOptions& options = {});

}  // namespace kv
