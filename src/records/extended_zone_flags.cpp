/*
 * Carries one instructor's letter between its ipze record and acceptzonext, in either direction,
 * through the shared buffer recipze.
 */
#include "records/extended_zone_flags.h"

#include <string>

namespace kv {

char loadExtendedZoneFlag(WorkingFiles& wf, SchoolData& data, int instructor) {
  wf.get(WorkingFile::ipze, instructor);
  const char letter = wf.recipze.raw(1)[0];
  // A "y" stays in lower case here, while storeExtendedZoneFlag writes "Y", so users of
  // acceptzonext must take both.
  if (letter != 'y' && letter != 'Y') wf.recipze.setRaw(1, "n");
  const char kept = wf.recipze.raw(1)[0];
  data.acceptzonext(instructor) = std::string(1, kept);
  return kept;
}

bool storeExtendedZoneFlag(WorkingFiles& wf, SchoolData& data, int instructor, std::string_view answer) {
  if (instructor < 1 || instructor > capacity::instructors) return false;
  const char* letter = answer == "y" || answer == "Y" ? "Y" : "n";
  data.acceptzonext(instructor) = letter;
  wf.recipze.setRaw(1, letter);
  wf.put(WorkingFile::ipze, instructor);
  return true;
}

}  // namespace kv
