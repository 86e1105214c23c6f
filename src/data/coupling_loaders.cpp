/*
 * Loads the couplings and the optional subjects into parallel arrays of SchoolData, where one
 * index stands for one record. Each loader clears its arrays and its count, reads a record's
 * numbers against a table of rules, and copies the record only when all of them are accepted. On
 * request it also marks the instructors' days in zilecupopt. Only loadCouplings clears those
 * marks, so when both loaders mark, the couplings must be loaded first.
 */
#include <array>
#include <optional>

#include "data/field_number.h"
#include "data/loader_support.h"
#include "data/loaders.h"

namespace kv {

namespace {

constexpr std::string_view kSkipped = "; the record is not loaded";

// Whole-number bounds of a numeric field of the couplings and optional subjects: each becomes
// an index somewhere (a class column, an instructor row, a day, an hour row, a cell code).
struct NumberRule {
  int lo, hi;
};
constexpr NumberRule kClass{0, capacity::classes};
constexpr NumberRule kInstructor{0, capacity::instructors};
// Day 7 lies past the working week: it is taken, and no timetable has a day to put it in.
constexpr NumberRule kDay{0, capacity::days + 1};
constexpr NumberRule kHour{0, capacity::hourRows};
constexpr NumberRule kCode{0, capacity::maxCode};

// Reads the numeric fields 1.. of record r by their rules; nothing when any is refused.
template <std::size_t N>
std::optional<std::array<double, N>> readNumbers(TableReader& in, std::size_t r,
                                                 const std::array<NumberRule, N>& rules) {
  std::array<double, N> out{};
  bool ok = true;
  // The loop goes on after a refusal, so each field of the record gets its own check. rules[f]
  // belongs to field f + 1, because field 0 is the name, read as text.
  for (std::size_t f = 0; f < N; ++f) {
    std::optional<double> v = in.numberField(r, f + 1, rules[f].lo, rules[f].hi, kSkipped);
    if (v)
      out[f] = *v;
    else
      ok = false;
  }
  if (!ok) return std::nullopt;
  return out;
}

// Instructor 0 leaves no mark. The values arrive as doubles, and nearestWhole turns them into
// array indexes.
void markBusy(SchoolData& d, double instructor, double day) {
  if (instructor > 0) d.zilecupopt(nearestWhole(instructor), nearestWhole(day)) = "d";
}

void clearAll(std::initializer_list<Array1<Variant>*> arrays) {
  for (Array1<Variant>* a : arrays) clearHeld(a->lastDimension(), a->bounds().size());
}

}  // namespace

LoadResult loadCouplings(SchoolData& d, const std::filesystem::path& folder, bool markBusyDays) {
  clearAll({&d.cuplajnume, &d.cuplajcolectiv, &d.cuplajinstr1, &d.cuplajinstr2, &d.cuplajzi, &d.cuplajora1,
            &d.cuplajora2, &d.cuplajcod});
  d.nrcuplaje = Variant::fromNumber(0);
  // Marks of couplings deleted since an earlier pass must not stay in force.
  if (markBusyDays) d.zilecupopt.fill("");

  const InputTable& t = inputTable("tbcup");
  return loadTable(t, folder, t.fields, [&](TableReader& in) {
    const std::size_t n = in.capRecords(capacity::couplings, "couplings");
    // The rules stand in the order of fields 1 to 7, and `targets` below repeats that order: the
    // lists must change together.
    static constexpr std::array<NumberRule, 7> rules{kClass, kInstructor, kInstructor, kDay, kHour, kHour, kCode};
    for (std::size_t k = 1; k <= n; ++k) {
      auto v = readNumbers(in, k, rules);
      // A refused record leaves its slot cleared, and later records keep their own index. With
      // record 2 of 3 refused, slots 1 and 3 are filled and the count is still 3.
      if (!v) continue;
      d.cuplajnume(k) = Variant::fromText(in.text(k, 0));
      Array1<Variant>* targets[] = {&d.cuplajcolectiv, &d.cuplajinstr1, &d.cuplajinstr2, &d.cuplajzi,
                                    &d.cuplajora1,     &d.cuplajora2,   &d.cuplajcod};
      for (std::size_t f = 0; f < rules.size(); ++f) (*targets[f])(k) = Variant::fromNumber((*v)[f]);
      if (markBusyDays) {
        // Values 1 and 2 are the coupling's two instructors, and value 3 is the day they share.
        markBusy(d, (*v)[1], (*v)[3]);
        markBusy(d, (*v)[2], (*v)[3]);
      }
    }
    d.nrcuplaje = Variant::fromNumber(static_cast<double>(n));
  });
}

LoadResult loadOptionalSubjects(SchoolData& d, const std::filesystem::path& folder, bool markBusyDays) {
  clearAll({&d.optionalnume, &d.optionalzi, &d.optionalora1, &d.optionalora2, &d.optionalcod});
  for (int j = 1; j <= 7; ++j) clearAll({&d.optionalcolectiv(j), &d.optionalinstr(j)});
  d.nroptionale = Variant::fromNumber(0);

  const InputTable& t = inputTable("tbopt");
  return loadTable(t, folder, t.fields, [&](TableReader& in) {
    const std::size_t n = in.capRecords(capacity::optionals, "optional subjects");
    // Seven classes stand at 0 to 6, seven instructors at 7 to 13, then the day at 14, the two
    // hours at 15 and 16, and the code at 17.
    static constexpr std::array<NumberRule, 18> rules{
        kClass,      kClass,      kClass,      kClass,      kClass,      kClass, kClass, kInstructor, kInstructor,
        kInstructor, kInstructor, kInstructor, kInstructor, kInstructor, kDay,   kHour,  kHour,       kCode};
    for (std::size_t k = 1; k <= n; ++k) {
      auto v = readNumbers(in, k, rules);
      if (!v) continue;
      d.optionalnume(k) = Variant::fromText(in.text(k, 0));
      // Place j pairs the class at j - 1 with the instructor at j + 6: for j = 3, values 2 and 9.
      for (int j = 1; j <= 7; ++j) {
        d.optionalcolectiv(j)(k) = Variant::fromNumber((*v)[static_cast<std::size_t>(j - 1)]);
        d.optionalinstr(j)(k) = Variant::fromNumber((*v)[static_cast<std::size_t>(j + 6)]);
      }
      d.optionalzi(k) = Variant::fromNumber((*v)[14]);
      d.optionalora1(k) = Variant::fromNumber((*v)[15]);
      d.optionalora2(k) = Variant::fromNumber((*v)[16]);
      d.optionalcod(k) = Variant::fromNumber((*v)[17]);
      if (markBusyDays)
        for (int j = 1; j <= 7; ++j) markBusy(d, (*v)[static_cast<std::size_t>(j + 6)], (*v)[14]);
    }
    d.nroptionale = Variant::fromNumber(static_cast<double>(n));
  });
}

}  // namespace kv
