#include "platform/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/pipe_guard.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// An environment of a few variables, the rest unset.
EnvironmentLookup environment(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(DataFolderChoice, EnvironmentPicksTheFolder) {
  struct Case {
    std::map<std::string, std::string> vars;
    fs::path folder;
  };
  const Case cases[] = {
      {{{"HOME", "/home/ana"}}, "/home/ana/.local/share/kvartelo"},
      {{{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/srv/data"}}, "/srv/data/kvartelo"},
      {{{"HOME", "/home/ana"}, {"XDG_DATA_HOME", ""}}, "/home/ana/.local/share/kvartelo"},
      // A relative XDG_DATA_HOME is no base directory.
      {{{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "data"}}, "/home/ana/.local/share/kvartelo"},
      {{{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/srv/data"}, {"KVARTELO_DATA", "/school/2024"}}, "/school/2024"},
      {{{"HOME", "/home/ana"}, {"KVARTELO_DATA", ""}}, "/home/ana/.local/share/kvartelo"},
  };
  for (const Case& c : cases) EXPECT_EQ(chosenDataFolder(environment(c.vars)), c.folder) << c.folder;
}

// A source checkout of the project in a temporary folder, reached also through a symbolic link
// from beside it.
class CheckoutFolders : public test::TempFolderTest {
 protected:
  void SetUp() override {
    fs::create_directories(checkout() / "src");
    std::ofstream(checkout() / "CMakeLists.txt")
        << "cmake_minimum_required(VERSION 3.25)\nproject(kvartelo LANGUAGES CXX)\n";
    fs::create_directories(folder() / "elsewhere");
    fs::create_directory_symlink(checkout(), folder() / "elsewhere" / "link");
  }
  fs::path checkout() const { return folder() / "kvartelo"; }
};

TEST_F(CheckoutFolders, AFolderInsideACheckoutIsFound) {
  struct Case {
    fs::path folder;
    bool inside;
  };
  const Case cases[] = {
      {checkout(), true},
      {checkout() / "data", true},  // not there yet
      {checkout() / "src" / "deeper" / "data", true},
      {folder() / "elsewhere" / "link" / "data", true},
      {folder() / "elsewhere" / ".." / "kvartelo" / "data", true},
      {folder() / "elsewhere" / "link" / ".." / "kvartelo" / "src", true},
      {checkout() / "src" / ".." / ".." / "data", false},
      {folder() / "kvartelo-data", false},  // a name that only begins like the checkout's
      {folder() / "elsewhere" / "data", false},
      {folder(), false},
  };
  // Found by its CMakeLists.txt alone, and as the checkout the program was built from, written
  // through the link with a trailing separator.
  for (const fs::path& builtFrom : {fs::path(), folder() / "elsewhere" / "link" / ""}) {
    for (const Case& c : cases) {
      const fs::path found = checkoutHolding(c.folder, builtFrom);
      EXPECT_EQ(found, c.inside ? fs::canonical(checkout()) : fs::path()) << c.folder << " built from " << builtFrom;
    }
  }
  // A clone kept inside the checkout is the one named for a folder inside it.
  const fs::path clone = checkout() / "build" / "clone";
  fs::create_directories(clone);
  fs::copy_file(checkout() / "CMakeLists.txt", clone / "CMakeLists.txt");
  EXPECT_EQ(checkoutHolding(clone / "data", checkout()), fs::canonical(clone));
  EXPECT_EQ(checkoutHolding(clone.parent_path() / "data", checkout()), fs::canonical(checkout()));
  // The checkout the program was built from counts without its CMakeLists.txt (a tree being
  // rebuilt); another folder does not.
  fs::remove(checkout() / "CMakeLists.txt");
  EXPECT_EQ(checkoutHolding(checkout() / "data", checkout()), fs::canonical(checkout()));
  EXPECT_EQ(checkoutHolding(checkout() / "data", folder() / "elsewhere"), fs::path());
}

TEST_F(CheckoutFolders, ADataFolderInsideTheCheckoutIsRefusedAndNotMade) {
  const fs::path data = folder() / "elsewhere" / "link" / "data";
  const fs::path home = folder() / "home";
  const DataFolder refused =
      openDataFolder(environment({{"HOME", home.string()}, {"KVARTELO_DATA", data.string()}}), checkout());
  EXPECT_TRUE(refused.path.empty());
  const fs::path real = fs::canonical(checkout());
  EXPECT_EQ(refused.problem, "The data folder " + data.string() + " (that is " + (real / "data").string() +
                                 ") lies inside the source checkout " + real.string() +
                                 ".\nChoose a folder outside the checkout with the environment variable "
                                 "KVARTELO_DATA, or unset it to keep the data in " +
                                 (home / ".local/share/kvartelo").string() + ".");
  EXPECT_FALSE(fs::exists(checkout() / "data"));

  // The checkout itself, chosen through XDG_DATA_HOME: the default is what was refused, so only
  // KVARTELO_DATA is offered.
  const DataFolder itself =
      openDataFolder(environment({{"HOME", home.string()}, {"XDG_DATA_HOME", real.string()}}), {});
  EXPECT_TRUE(itself.path.empty());
  EXPECT_EQ(itself.problem, "The data folder " + (real / "kvartelo").string() + " lies inside the source checkout " +
                                real.string() +
                                ".\nChoose a folder outside the checkout with the environment "
                                "variable KVARTELO_DATA.");
  EXPECT_EQ(openDataFolder(environment({{"HOME", home.string()}, {"KVARTELO_DATA", real.string()}}), {}).problem,
            "The data folder " + real.string() + " is the source checkout " + real.string() +
                ".\nChoose a folder outside the checkout with the environment variable KVARTELO_DATA, or unset it "
                "to keep the data in " +
                (home / ".local/share/kvartelo").string() + ".");
}

TEST_F(CheckoutFolders, AMissingDataFolderIsMadeOnFirstStart) {
  const fs::path home = folder() / "home";
  const DataFolder made = openDataFolder(environment({{"HOME", home.string()}}), checkout());
  EXPECT_EQ(made.problem, "");
  EXPECT_EQ(made.path, home / ".local/share/kvartelo");
  EXPECT_TRUE(fs::is_directory(made.path));
  // Started again, the same folder, as it is.
  EXPECT_EQ(openDataFolder(environment({{"HOME", home.string()}}), checkout()).path, made.path);

  // A file where the folder should be: said, not taken for a folder.
  std::ofstream(folder() / "taken") << "x";
  const DataFolder blocked =
      openDataFolder(environment({{"KVARTELO_DATA", (folder() / "taken").string()}}), checkout());
  EXPECT_TRUE(blocked.path.empty());
  EXPECT_EQ(blocked.problem.rfind("The data folder " + (folder() / "taken").string() + " cannot be made: ", 0), 0u)
      << blocked.problem;
}

// Only a regular file named CMakeLists.txt is read, and only its head: a pipe of that name in the
// data folder or in any folder above it (anyone may make one in /tmp) would block the start, and
// `kvartelo --data-folder`, for ever.
TEST_F(CheckoutFolders, OnlyTheHeadOfARegularCMakeListsIsRead) {
  const fs::path data = folder() / "school" / "data";
  const auto pipe = [](const fs::path& f) { test::putPipeAt(f); };
  struct Case {
    const char* name;
    fs::path at;
    std::function<void(const fs::path&)> put;
  };
  const Case cases[] = {
      {"a pipe in the data folder", data / "CMakeLists.txt", pipe},
      {"a pipe in a folder above it", data.parent_path() / "CMakeLists.txt", pipe},
      {"the project named past the head", data / "CMakeLists.txt",
       [](const fs::path& f) { std::ofstream(f) << std::string(9000, '#') << "\nproject(kvartelo)\n"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(data);
    c.put(c.at);
    fs::path found = "not looked at";
    DataFolder opened;
    test::endsAtOnce(c.at, [&] {
      found = checkoutHolding(data, {});
      opened = openDataFolder(environment({{"KVARTELO_DATA", data.string()}}), {});
    });
    EXPECT_EQ(found, fs::path());
    EXPECT_EQ(opened.problem, "");
    EXPECT_EQ(opened.path, data);
    fs::remove(c.at);
  }
}

// A data folder the file system will not let be made or read is refused, naming the folder, what
// could not be done and the system's own error; the same start goes on once the folder can be
// reached.
TEST(DataFolderFaults, AFolderThatCannotBeMadeOrReadIsRefusedUntilItCan) {
  test::TempFolder temp;
  const fs::path locked = temp.path() / "locked";
  fs::create_directory(locked);
  struct Case {
    const char* name;
    fs::path data;
    std::string refusal;
  };
  const Case cases[] = {
      {"inside a folder that cannot be searched", locked / "school",
       "The data folder " + (locked / "school").string() + " cannot be made: Permission denied."},
      {"a folder that cannot be read", locked,
       "The data folder " + locked.string() + " cannot be read: Permission denied."},
  };
  test::runUnprivileged(temp.path(), [&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const EnvironmentLookup env = environment({{"KVARTELO_DATA", c.data.string()}});
      ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
      const DataFolder refused = openDataFolder(env, {});
      ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
      EXPECT_TRUE(refused.path.empty());
      EXPECT_EQ(refused.problem, c.refusal);
      const DataFolder opened = openDataFolder(env, {});
      EXPECT_EQ(opened.problem, "");
      EXPECT_EQ(opened.path, c.data);
      EXPECT_TRUE(fs::is_directory(c.data));
    }
  });
}

// However KVARTELO_DATA writes the data folder's name (through a link followed by "..", which
// leads above the link's target; relative; with "." parts, doubled or trailing slashes), the
// program's folder is the one the system reaches by that name, a missing one made there, given as
// one absolute name with the ".." kept, so that every later path built from it reaches it too.
TEST(DataFolderChoice, ANameThroughALinkAndDotDotIsTheFolderTheSystemReaches) {
  test::TempFolder temp;
  const fs::path top = fs::canonical(temp.path()), work = top / "work";
  fs::create_directories(top / "real" / "deep");
  fs::create_directories(top / "real" / "school");
  fs::create_directories(work);
  fs::create_directory_symlink("../real/deep", work / "lnk");
  struct Case {
    const char* name;
    std::string data;  // KVARTELO_DATA, from work/
    fs::path reached;  // the folder the system reaches by it
    fs::path path;     // the program's name of it
  };
  const fs::path school = work / "lnk" / ".." / "school";
  const Case cases[] = {
      {"through the link and \"..\"", school.string(), top / "real" / "school", school},
      {"relative", "lnk/../school", top / "real" / "school", school},
      {"with \".\" parts, doubled and trailing slashes", "./lnk/.//../school//", top / "real" / "school", school},
      {"missing, through the link", (work / "lnk" / ".." / "new").string(), top / "real" / "new",
       work / "lnk" / ".." / "new"},
  };
  const fs::path was = fs::current_path();
  fs::current_path(work);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DataFolder opened = openDataFolder(environment({{"KVARTELO_DATA", c.data}}), {});
    EXPECT_EQ(opened.problem, "");
    EXPECT_EQ(opened.path, c.path);
    struct stat named {};
    ASSERT_EQ(::stat(opened.path.c_str(), &named), 0);
    struct stat reached {};
    ASSERT_EQ(::stat(c.reached.c_str(), &reached), 0);
    EXPECT_EQ(named.st_ino, reached.st_ino);
    std::vector<std::string> inWork;
    for (const auto& e : fs::directory_iterator(work)) inWork.push_back(e.path().filename().string());
    EXPECT_EQ(inWork, std::vector<std::string>{"lnk"});
  }
  fs::current_path(was);
}

// The checkout these tests were built from is the one the program refuses.
TEST(DataFolderChoice, TheProgramsOwnCheckoutIsRefused) {
  const fs::path source = fs::path(KVARTELO_SAMPLES_DIR).parent_path();
  EXPECT_EQ(fs::canonical(builtFromCheckout()), fs::canonical(source));
  const DataFolder refused = openDataFolder(environment({{"KVARTELO_DATA", (source / "data").string()}}));
  EXPECT_TRUE(refused.path.empty());
  EXPECT_NE(refused.problem.find(" lies inside the source checkout " + fs::canonical(source).string() + ".\n"),
            std::string::npos)
      << refused.problem;
  EXPECT_FALSE(fs::exists(source / "data"));
}

}  // namespace
}  // namespace kv
