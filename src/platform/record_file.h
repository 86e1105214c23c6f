#pragma once
// Files of fixed-length records numbered from 1, read and written unbuffered so that a write
// through one opening is seen at once through every other opening of the same file.

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/folder_names.h"

namespace kv {

class RecordFile {
 public:
  RecordFile() = default;
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  RecordFile(RecordFile&& o) noexcept;
  RecordFile& operator=(RecordFile&& o) noexcept;

  // Opens for reading and writing; a missing file is created empty, an existing one is never
  // emptied. False (with error() telling why) when the file cannot be opened, and when what
  // stands at the name is no regular file (a link is not followed). A file with a second name (a
  // hard link) is given a name of its own first; one that keeps a second name is never written.
  // That holds for every opening of the process: one whose file was given a name of its own or put
  // back since, that got a second name since, or that a lock taken since (another process may have
  // replaced the file meanwhile) finds no longer at its name, is opened again at its name before it
  // reads or writes.
  bool open(const std::filesystem::path& path, int recordLength);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  int recordLength() const { return length_; }
  const std::filesystem::path& path() const { return path_; }
  const std::string& error() const { return error_; }
  // The file the opening holds now (a read or write may first follow the name, as above); none
  // when it is not open.
  std::optional<FileIdentity> identity() const;

  // Record r (r >= 1), always recordLength() bytes: blanks beyond the end of the file.
  std::string get(long record) const;
  // Writes record r whole (the bytes are cut or padded with blanks to the record length).
  // Records skipped over when the file grows are filled with blanks. False on failure.
  bool put(long record, std::string_view bytes);
  // Whole records the file holds now (a partial last record counts).
  long recordCount() const;

 private:
  bool openAtName() const;
  bool followName(struct stat& st) const;
  // Mutable: a read follows the name too.
  mutable int fd_ = -1;
  // The count of name changes (folder_names.h) when this opening last looked at its name.
  mutable unsigned seen_ = 0;
  int length_ = 0;
  std::filesystem::path path_;
  mutable std::string error_;
  mutable std::string ownError_;  // why the file could not be given a name of its own
};

// The file numbers of the program: each opening takes the next free number, one file may be
// open under several numbers at once, and all can be closed together.
class FileTable {
 public:
  // The number of the new opening, or 0 when the file cannot be opened.
  int open(const std::filesystem::path& path, int recordLength);
  // The opening behind a number; throws std::out_of_range for a number not open.
  RecordFile& file(int number);
  bool isOpen(int number) const { return files_.count(number) != 0; }
  void close(int number);
  void closeAll();
  std::size_t openCount() const { return files_.size(); }
  const std::string& lastError() const { return lastError_; }

 private:
  std::map<int, RecordFile> files_;
  std::string lastError_;
};

}  // namespace kv
