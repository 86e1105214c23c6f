/*
 * Loads the instructors, the classes and the hours assignment from their tables into the school
 * data. Each loader clears its arrays first, so a failed load leaves them blank, then copies
 * records by position: record i becomes index i. The class and hours loaders rely on nrcolective
 * and nrinstructori, which must be set beforehand, while the instructor loader takes its count
 * from the table itself.
 */
#include <algorithm>

#include "data/loader_support.h"
#include "data/loaders.h"

namespace kv {

LoadResult loadInstructors(SchoolData& d, const std::filesystem::path& folder) {
  d.codinstructori.fill("");
  d.numeinstructori.fill("");
  d.prenumeinstructori.fill("");
  d.disciplineinstructori.fill("");
  d.oreinstructori.fill(0);
  d.nrinregistrari = 0;

  const InputTable& t = inputTable("inst");
  return loadTable(t, folder, t.fields, [&](TableReader& in) {
    // Records past 200 are refused and skipped, which keeps i inside the arrays.
    const std::size_t n = in.capRecords(capacity::instructors, "instructors");
    for (std::size_t i = 1; i <= n; ++i) {
      d.codinstructori(i) = in.text(i, 0);
      d.numeinstructori(i) = in.text(i, 1);
      d.prenumeinstructori(i) = in.text(i, 2);
      d.disciplineinstructori(i) = in.text(i, 3);
      d.oreinstructori(i) = in.wholeField(i, 4, integerMin, integerMax, "").value_or(0);
    }
    // Set last, from the records copied; until then it stays at the 0 given above.
    d.nrinregistrari = static_cast<Integer>(n);
  });
}

LoadResult loadClasses(SchoolData& d, const std::filesystem::path& folder) {
  d.codclase.fill("");
  d.numecolective.fill("");
  d.orecolective.fill(0);
  d.programcolective.fill("");

  const InputTable& t = inputTable("col");
  return loadTable(t, folder, t.fields, [&](TableReader& in) {
    int classes = d.nrcolective;
    // A total of 85 is refused but the first 80 classes are still loaded.
    if (classes > capacity::classes) {
      in.refuse(in.where() + ": \"" + std::string(fld::totalClasses) + "\" is " + std::to_string(classes) +
                ", at most " + std::to_string(capacity::classes) + " classes are loaded.");
      classes = capacity::classes;
    }
    // A record beyond the capacity would never be read: refused, not passed over.
    in.capRecords(capacity::classes, "classes");
    // With a total of 20 and 18 records, the missing two are refused and 18 are loaded; with 25
    // records, the first 20 are loaded.
    const std::size_t n =
        in.requireRecords(static_cast<std::size_t>(std::max(classes, 0)), "\"" + std::string(fld::totalClasses) + "\"");
    for (std::size_t k = 1; k <= n; ++k) {
      d.codclase(k) = in.text(k, 0);
      d.numecolective(k) = in.text(k, 1);
      d.orecolective(k) = in.wholeField(k, 2, integerMin, integerMax, "").value_or(0);
      // Only the exact spellings name a shift; "Mo" or "mo " stay as typed and belong to none.
      std::string shift = in.text(k, 3);
      // The table's "mo" and "an" become "DI" and "DA"; other text, "DI" itself included, passes
      // through unchanged.
      if (shift == "mo" || shift == "MO")
        shift = "DI";
      else if (shift == "an" || shift == "AN")
        shift = "DA";
      d.programcolective(k) = std::move(shift);
    }
  });
}

LoadResult loadHoursAssignment(SchoolData& d, const std::filesystem::path& folder) {
  // Every row, not only the instructors': the steps that count hours down also lower the rows
  // of other codes, and a fresh load must start them from 0 again.
  d.repartizareore.fill(0);

  // Clamped without a message, so the columns asked for stay within the 80 classes.
  const int classes = std::clamp<int>(d.nrcolective, 0, capacity::classes);
  std::vector<std::string> fields;
  for (int k = 1; k <= classes; ++k) fields.push_back(fld::classColumn(k));

  const InputTable& t = inputTable("rep");
  return loadTable(t, folder, fields, [&](TableReader& in) {
    int instructors = d.nrinstructori;
    if (instructors > capacity::instructors) {
      in.refuse(in.where() + ": \"" + std::string(fld::totalInstructors) + "\" is " + std::to_string(instructors) +
                ", at most " + std::to_string(capacity::instructors) + " instructors are loaded.");
      instructors = capacity::instructors;
    }
    // A negative total counts as 0, as the unsigned cast would otherwise demand a huge number of
    // records.
    const std::size_t n = in.requireRecords(static_cast<std::size_t>(std::max(instructors, 0)),
                                            "\"" + std::string(fld::totalInstructors) + "\"");
    for (std::size_t i = 1; i <= n; ++i)
      for (int k = 1; k <= classes; ++k)
        d.repartizareore(i, k) =
            in.wholeField(i, static_cast<std::size_t>(k - 1), integerMin, integerMax, "").value_or(0);
  });
}

}  // namespace kv
