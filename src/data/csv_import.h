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
  // Import only into a folder that holds no school yet (not there, or holding none of the input
  // tables, working files or the journal of a step): a folder with any of them is left as it is.
  bool onlyIntoANewFolder = false;
};

// Reads every CSV file of csvDir and writes the data folder dataDir (created when missing):
// each input table from its CSV file, or delivered empty when the school has no file for it.
// Refuses, writing nothing, when a header differs from the table's fields, a row has another
// number of fields than the header, or a CSV file belongs to no input table. The tables of a
// school there before are kept under backup/, beside the working files of its timetable.
LoadResult importCsvSchool(const std::filesystem::path& csvDir, const std::filesystem::path& dataDir,
                           const ImportOptions& options = {});

// The files of a school that stand in the data folder: its input tables (and their engine
// journals), the working files of a timetable, the journal of a step. Anything at one of those
// names counts, whatever it is; so does a name that cannot be looked at.
std::vector<std::string> schoolFilesIn(const std::filesystem::path& dataDir);

}  // namespace kv
