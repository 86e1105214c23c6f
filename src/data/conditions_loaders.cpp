/*
 * Loads the instructors' conditions, the groups of instructors and one day's free-hour requests
 * into SchoolData. Each loader first clears what it fills, so values of an earlier pass do not
 * survive a load that copies nothing. It then gives loadTable the field names and a callback that
 * copies the records. The field positions used in the callback follow the order in which the names
 * were pushed, so the two must change together.
 */
#include <bitset>
#include <optional>
#include <vector>

#include "data/field_number.h"
#include "data/loader_support.h"
#include "data/loaders.h"

namespace kv {

LoadResult loadConditions(SchoolData& d, const std::filesystem::path& folder) {
  d.jonctiuni.fill("");
  d.optiunifixe.fill("");
  d.zilelibere.fill("");
  d.nrconditii1 = 0;

  std::vector<std::string> fields{std::string(fld::junctions), std::string(fld::fixedOptions)};
  for (int day = 1; day <= 6; ++day) fields.emplace_back(fld::dayColumn(day));
  return loadTable(inputTable("cond1"), folder, fields, [&](TableReader& in) {
    const std::size_t n = in.capRecords(capacity::conditions1, "(one per instructor)");
    for (std::size_t i = 1; i <= n; ++i) {
      d.jonctiuni(i) = in.text(i, 0);
      d.optiunifixe(i) = in.text(i, 1);
      // Fields 0 and 1 are the junctions and the fixed options, so day 1 sits at position 2 and
      // day 6 at position 7.
      for (int day = 1; day <= 6; ++day) d.zilelibere(i, day) = in.text(i, static_cast<std::size_t>(day + 1));
    }
    d.nrconditii1 = static_cast<Integer>(n);
  });
}

LoadResult loadGroups(SchoolData& d, const std::filesystem::path& folder) {
  d.grupeconcomitente.fill(0);
  d.maxconcomitenti.fill(0);
  d.nrgrupeconcomitente = 0;

  std::vector<std::string> fields;
  for (int k = 1; k <= capacity::groupMembers; ++k) fields.push_back(fld::groupMemberColumn(k));
  fields.emplace_back(fld::groupMaximum);
  return loadTable(inputTable("cond3"), folder, fields, [&](TableReader& in) {
    const std::size_t n = in.capRecords(capacity::groups, "groups");
    for (std::size_t g = 1; g <= n; ++g) {
      // Positions start at 0: member k is at k - 1, and the maximum follows the last member, at
      // groupMembers. A value that wholeField does not return becomes 0, and the rest of the group
      // is kept.
      for (int k = 1; k <= capacity::groupMembers; ++k)
        d.grupeconcomitente(g, k) =
            in.wholeField(g, static_cast<std::size_t>(k - 1), 0, capacity::instructors, " (instructor codes)")
                .value_or(0);
      d.maxconcomitenti(g) =
          in.wholeField(g, static_cast<std::size_t>(capacity::groupMembers), integerMin, integerMax, "").value_or(0);
    }
    d.nrgrupeconcomitente = static_cast<Integer>(n);
  });
}

LoadResult loadFreeHours(SchoolData& d, const std::filesystem::path& folder, int day) {
  const InputTable& t = freeHoursTable(day);
  // The day's requests start afresh: a deleted record, or one whose instructor changed, no
  // longer blocks anything.
  Array3<Variant>& free = d.disponibilitate;
  // Only the given day is cleared, for every instructor row of the array; the other days keep
  // their requests.
  for (int n = free.lo(0); n <= free.hi(0); ++n) clearHeld(free.lastDimension(n, day), free.bounds(2).size());

  std::vector<std::string> fields{std::string(fld::instructor)};
  for (int h = 1; h <= capacity::freeHourFields; ++h) fields.push_back(fld::hourColumn(h));
  return loadTable(t, folder, fields, [&](TableReader& in) {
    // Every record's instructor is read in order, for the refusals; then each instructor's
    // hours are copied from its last record alone, since that one replaces all fourteen hours
    // of any earlier one (empty ones too).
    std::vector<int> instructorOf(in.count() + 1, -1);
    for (std::size_t r = 1; r <= in.count(); ++r)
      if (std::optional<Integer> k = in.wholeField(r, 0, 0, capacity::maxCode, "; the record is not loaded"))
        instructorOf[r] = *k;
    // Holds the instructor codes already copied. With codes 5, 8 and 5 in records 1 to 3, the
    // backward walk copies records 3 and 2 and skips record 1.
    std::bitset<capacity::maxCode + 1> copied;
    for (std::size_t r = in.count(); r >= 1; --r) {
      const int k = instructorOf[r];
      if (k < 0 || copied.test(static_cast<std::size_t>(k))) continue;
      copied.set(static_cast<std::size_t>(k));
      Variant* hour = free.lastDimension(k, day);
      for (int h = 1; h <= capacity::freeHourFields; ++h)
        hour[h - free.lo(2)] = Variant::fromText(in.text(r, static_cast<std::size_t>(h)));
    }
  });
}

}  // namespace kv
