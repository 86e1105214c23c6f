#pragma once
// Printing the image of a window: its inner area as it shows, on one page of a PDF in print/ of
// the data folder.

#include <QWidget>
#include <filesystem>
#include <string>

namespace kv {

// Writes <folder>/print/<name>-<n>.pdf (n the first number free, as print_file.h makes it) and
// returns its path; an empty path and the reason in error when it cannot be written whole (no
// file then stays).
std::filesystem::path printWindowImage(QWidget& window, const std::filesystem::path& folder, const std::string& name,
                                       std::string* error = nullptr);

}  // namespace kv
