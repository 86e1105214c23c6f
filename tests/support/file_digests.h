#pragma once
// SHA-256 of files, to show that a failed step left every file of a folder byte for byte as it was.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace kv::test {

// The SHA-256 of the bytes, as 64 lower-case hexadecimal digits.
std::string sha256(std::string_view bytes);

// The bytes of a file; empty when it cannot be read.
std::string bytesOfFile(const std::filesystem::path& file);

// The bytes of every regular file under `folder` (recursively), by its path relative to the
// folder: quicker than their digests where both sides stay in one process.
std::map<std::string, std::string> bytesOfFiles(const std::filesystem::path& folder);

// The SHA-256 of every regular file under `folder` (recursively), by its path relative to the folder.
std::map<std::string, std::string> sha256OfFiles(const std::filesystem::path& folder);

// The same files with the date and time that name a backup folder left out of their paths
// ("backup/2026-12-18 10.00.00/inst.db" as "backup/*/inst.db"): two imports of one school, made at
// other moments, keep the same files.
std::map<std::string, std::string> backupStampsLeftOut(const std::map<std::string, std::string>& files);

}  // namespace kv::test
