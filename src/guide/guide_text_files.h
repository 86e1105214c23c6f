#pragma once
// The guide's text files as the build embeds them (the list is generated from src/guide/texts).

#include <cstddef>

namespace kv {

struct EmbeddedTextFile {
  const char* name;  // file name, e.g. "pages_1_6.labels"
  const char* data;
  std::size_t size;
};

extern const EmbeddedTextFile kGuideTextFiles[];
extern const std::size_t kGuideTextFileCount;

}  // namespace kv
