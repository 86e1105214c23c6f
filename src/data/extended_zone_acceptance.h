#pragma once
// Who may teach on the extended hour row of a shift. The table "zona extinsa" answers for the
// instructors it lists, row i for instructor i; a flag kept elsewhere (the list of ipze.txt, or
// what acceptzonext holds) decides only for the instructors beyond its rows. Only "y" or "Y"
// accepts: an empty answer, "n" or any other text refuses.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/school_data.h"
#include "data/tables_as_read.h"

namespace kv {

// The answers of the table "zona extinsa", row i for instructor i; a missing or empty table
// gives none. Nothing, with the reason in `message`, when the file cannot be looked at or, being
// there, cannot be read: no instructor is taken for one who refuses because of that.
std::optional<std::vector<std::string>> readExtendedZoneAnswers(const std::filesystem::path& folder,
                                                                std::string& message);
// The same, `read` getting the table as it was read, for a step to check later that it stands as
// read. Both read it through the process's copies.
std::optional<std::vector<std::string>> readExtendedZoneAnswers(const std::filesystem::path& folder,
                                                                std::string& message, TableRead& read);

// Puts the answers over entries 1..N of `acceptance` (N the table's rows, at most 200); the
// entries beyond keep the flags they hold. Returns the rows taken.
int answerExtendedZone(const std::vector<std::string>& answers, Array1<std::string>& acceptance);

// True when an answer or a flag accepts the extended zone: "y" or "Y".
bool acceptsExtendedZone(std::string_view answer);

}  // namespace kv
