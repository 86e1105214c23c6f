// The readings of the data folder when the file system will not let them look there: each is
// refused, naming the file, what could not be done to it and the system's own error, instead of
// throwing; once the folder can be read again, the same reading goes through.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "data/extended_zone_acceptance.h"
#include "data/input_tables.h"
#include "data/loaders.h"
#include "data/options_tables.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  bool ok = false;
  std::string message;
};

Outcome of(const LoadResult& r) {
  std::string text = r.text();
  if (!text.empty()) text.pop_back();  // the last line's end
  return {r.ok, text};
}

TEST(UnreadableDataFolder, EachReadingIsRefusedNamingTheFileAndGoesOnOnceTheFolderCanBeRead) {
  test::TempFolder temp;
  const fs::path folder = temp.path() / "data";
  ASSERT_TRUE(createInputDatabase(folder).ok);
  struct Case {
    const char* name;
    std::string file;  // the first file the reading looks at
    std::function<Outcome(const fs::path&)> read;
  };
  const Case cases[] = {
      {"the extended zone's answers", inputTable("zonext").fileName(),
       [](const fs::path& f) {
         std::string message;
         const auto answers = readExtendedZoneAnswers(f, message);
         return Outcome{answers.has_value(), message};
       }},
      {"the snapshot of the options tables", optionsTable(1).fileName(),
       [](const fs::path& f) {
         const OptionsTablesSnapshot snapshot(f);
         return Outcome{snapshot.problem().empty(), snapshot.problem()};
       }},
      {"a loader's table", inputTable("inst").fileName(),
       [](const fs::path& f) {
         SchoolData d;
         return of(loadInstructors(d, f));
       }},
      {"the tables a start makes when missing", inputTables().front().fileName(),
       [](const fs::path& f) { return of(createInputDatabase(f)); }},
  };
  test::runUnprivileged(temp.path(), [&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ASSERT_EQ(::chmod(folder.c_str(), 0), 0);
      const Outcome refused = c.read(folder);
      ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
      EXPECT_FALSE(refused.ok);
      EXPECT_EQ(refused.message, "The file " + (folder / c.file).string() + " cannot be looked at: Permission denied.");
      const Outcome again = c.read(folder);
      EXPECT_TRUE(again.ok) << again.message;
    }
  });
}

}  // namespace
}  // namespace kv
