#pragma once
// Results pinned as test data: a digest per case, kept in tests/pinned/<group>/<key>.txt. A test
// compares what it built with the pinned digest; a reviewer renews the pins on purpose by running
// the tests with KVARTELO_RENEW_PINS=1, which writes the files instead of comparing (and the
// change shows in the diff).

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kv::test {

// FNV-1a, 64 bits, over bytes; chain calls by passing the previous value as `seed`.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t seed = 14695981039346656037ull);

// A digest of the named files of `folder`, each one's name and bytes in order; a missing file
// counts as a name with no bytes.
std::string digestFiles(const std::filesystem::path& folder, std::initializer_list<std::string_view> names);

// The working files that hold a saved timetable: L, V, W, X, Y, A, nep and DI.
std::string digestTimetableFiles(const std::filesystem::path& folder);

// Checks `digest` against the pin of group/key (a failed expectation when it differs or is
// missing), or writes it when KVARTELO_RENEW_PINS is set.
void expectPinned(std::string_view group, std::string_view key, const std::string& digest);

}  // namespace kv::test
