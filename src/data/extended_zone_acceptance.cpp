#include "data/extended_zone_acceptance.h"

#include <algorithm>

#include "data/input_tables.h"
#include "platform/database.h"

namespace kv {

std::vector<std::string> readExtendedZoneAnswers(const std::filesystem::path& folder) {
  const InputTable& t = inputTable("zonext");
  std::vector<std::string> out;
  Database db;
  if (!std::filesystem::exists(t.path(folder)) || !db.open(t.path(folder))) return out;
  auto rows = db.read(t.table);
  if (!rows) return out;
  for (std::size_t r = 0; r < rows->count(); ++r) out.push_back(rows->text(r, fld::zonextAccepted));
  return out;
}

int answerExtendedZone(const std::vector<std::string>& answers, Array1<std::string>& acceptance) {
  const int rows = std::min<int>(static_cast<int>(answers.size()), capacity::instructors);
  for (int i = 1; i <= rows; ++i) acceptance(i) = answers[static_cast<std::size_t>(i - 1)];
  return rows;
}

bool acceptsExtendedZone(std::string_view answer) { return answer == "y" || answer == "Y"; }

}  // namespace kv
