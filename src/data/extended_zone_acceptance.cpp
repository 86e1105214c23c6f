#include "data/extended_zone_acceptance.h"

#include <algorithm>
#include <system_error>

#include "data/input_tables.h"
#include "platform/database.h"

namespace kv {

std::optional<std::vector<std::string>> readExtendedZoneAnswers(const std::filesystem::path& folder,
                                                                std::string& message) {
  TableRead read;
  return readExtendedZoneAnswers(folder, message, read);
}

std::optional<std::vector<std::string>> readExtendedZoneAnswers(const std::filesystem::path& folder,
                                                                std::string& message, TableRead& read) {
  const InputTable& t = inputTable("zonext");
  const std::filesystem::path file = t.path(folder);
  // A name that cannot be looked at is not a missing file, which would answer for nobody.
  std::error_code ec;
  const bool there = std::filesystem::exists(file, ec);
  if (ec) {
    message = "The file " + file.string() + " cannot be looked at: " + ec.message() + ".";
    return std::nullopt;
  }
  TableUnread unread;
  read = tableAsItStands(file, t.table, &unread);
  if (there && !read.identity && unread.problem.empty()) {
    // What stands there is no regular file (a folder, a pipe, a link to a device): the opening,
    // which refuses it unopened, says what.
    Database db;
    if (!db.open(file)) unread.problem = db.problem();
  }
  if (!unread.problem.empty()) {
    message = unread.opened ? t.place() + ": the table cannot be read: " + unread.problem + "."
                            : t.fileName() + ": " + unread.problem + ".";
    return std::nullopt;
  }
  // A missing file, and one without the table, answer for nobody.
  std::vector<std::string> out;
  if (read.rows)
    for (std::size_t r = 0; r < read.rows->count(); ++r) out.push_back(read.rows->text(r, fld::zonextAccepted));
  return out;
}

int answerExtendedZone(const std::vector<std::string>& answers, Array1<std::string>& acceptance) {
  const int rows = std::min<int>(static_cast<int>(answers.size()), capacity::instructors);
  for (int i = 1; i <= rows; ++i) acceptance(i) = answers[static_cast<std::size_t>(i - 1)];
  return rows;
}

bool acceptsExtendedZone(std::string_view answer) { return answer == "y" || answer == "Y"; }

}  // namespace kv
