#pragma once
// ipze.txt: one letter per instructor code, "Y" when the instructor is accepted in the extended
// zone and "n" when not; "y" read from the file counts as accepted too.

#include <string_view>

#include "data/school_data.h"
#include "records/working_files.h"

namespace kv {

// Reads record i into recipze; a letter other than "y" or "Y" becomes "n" in the buffer (the
// file is not changed), and acceptzonext(i) takes the buffer's letter, which is returned.
char loadExtendedZoneFlag(WorkingFiles& wf, SchoolData& data, int instructor);

// acceptzonext(i) becomes "Y" for the answer "y" or "Y" and "n" for any other (an empty one
// included), and the letter is written as record i. An instructor code outside 1..200 is
// refused: false, and nothing changes. Throws WorkingFileError when the file cannot be written.
bool storeExtendedZoneFlag(WorkingFiles& wf, SchoolData& data, int instructor, std::string_view answer);

}  // namespace kv
