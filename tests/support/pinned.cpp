/*
 * Files are reduced to one 64-bit hash in hex, and that text is compared with a stored pin or
 * written as the new one. The hash is threaded through the files in the order given, so a
 * different order of names gives a different digest.
 */
#include "support/pinned.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kv::test {

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t seed) {
  std::uint64_t h = seed;
  // Taken as unsigned, so a byte above 127 is not sign-extended into the high bits of the hash.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string digestFiles(const std::filesystem::path& folder, std::initializer_list<std::string_view> names) {
  std::uint64_t h = fnv1a("");
  for (std::string_view name : names) {
    h = fnv1a(name, h);
    std::ifstream in(folder / std::string(name), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The length parts the name from the contents. A missing file and an empty one both add "0"
    // here.
    h = fnv1a(std::to_string(bytes.size()), h);
    h = fnv1a(bytes, h);
  }
  // Sixteen hex digits and the terminator; leading zeros keep the width fixed.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::string digestTimetableFiles(const std::filesystem::path& folder) {
  return digestFiles(folder, {"DI.txt", "L.txt", "V.txt", "W.txt", "X.txt", "Y.txt", "A.txt", "nep.txt"});
}

void expectPinned(std::string_view group, std::string_view key, const std::string& digest) {
  const std::filesystem::path file =
      std::filesystem::path(KVARTELO_PINNED_DIR) / std::string(group) / (std::string(key) + ".txt");
  // Presence is what counts: set to an empty text or to 0, the variable still renews.
  if (std::getenv("KVARTELO_RENEW_PINS")) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << digest << "\n";
    return;
  }
  std::ifstream in(file);
  std::string pinned;
  // Reading a word leaves out the newline written after the digest; a blank file counts as having
  // no pin.
  if (!(in >> pinned)) {
    ADD_FAILURE() << "no pinned result " << file << " (renew with KVARTELO_RENEW_PINS=1)";
    return;
  }
  EXPECT_EQ(pinned, digest) << "the result of " << group << "/" << key
                            << " changed; if the change is meant, renew with KVARTELO_RENEW_PINS=1";
}

}  // namespace kv::test
