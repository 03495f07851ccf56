/*
 * Checks how the data folder is chosen, created and locked. Resolve picks a path from an explicit
 * folder and an Environment built from a map, so the tester's own variables play no part. Open
 * then creates the folder and holds it for one DataFolder object at a time: a second Open throws
 * PlatformError, in this process or another, until the holder is gone. The tests that open a
 * folder each work in a temporary one.
 */
#include "engine/platform/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include "TempFolder.h"
#include "engine/platform/PlatformError.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// An empty explicitDir means that no folder was given. In env a variable may be missing or present
// but empty, and both are tried.
struct ResolveCase {
  const char* name;
  std::optional<fs::path> explicitDir;
  std::map<std::string, std::string> env;
  fs::path expected;
};

TEST(DataFolderResolve, FollowsExplicitThenXdgThenHome) {
  // An explicit folder is used as it stands, while the paths from XDG_DATA_HOME and HOME get the
  // program's own folder appended.
  const std::vector<ResolveCase> cases = {
      {"explicit wins over everything", fs::path("/srv/qm"), {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/srv/qm"},
      {"xdg data home", std::nullopt, {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/h"}}, "/x/data/quillmarsh"},
      {"empty xdg falls back to home",
       std::nullopt,
       {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
       "/h/.local/share/quillmarsh"},
      {"relative xdg is ignored",
       std::nullopt,
       {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}},
       "/h/.local/share/quillmarsh"},
      {"home only", std::nullopt, {{"HOME", "/home/p"}}, "/home/p/.local/share/quillmarsh"},
  };
  for (const ResolveCase& c : cases) {
    EXPECT_EQ(DataFolder::Resolve(c.explicitDir, Environment::FromMap(c.env)), c.expected) << c.name;
  }
  // A relative explicit folder is taken from the working directory.
  EXPECT_EQ(DataFolder::Resolve(fs::path("rel/dir"), Environment::FromMap({})),
            (fs::current_path() / "rel/dir").lexically_normal());
}

TEST(DataFolderResolve, NoHomeAndNoXdgIsAnError) {
  try {
    // A relative HOME counts as no home at all, and the message has to point the player to the
    // option that solves it.
    DataFolder::Resolve(std::nullopt, Environment::FromMap({{"HOME", "relative"}}));
    FAIL() << "expected an error";
  } catch (const PlatformError& e) {
    EXPECT_NE(std::string(e.what()).find("--data-dir"), std::string::npos) << e.what();
  }
}

TEST(DataFolderOpen, CreatesMissingParents) {
  test::TempFolder temp;
  const fs::path dir = temp / "a/b/c";
  DataFolder folder = DataFolder::Open(dir);
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_EQ(folder.Path(), dir);
  EXPECT_EQ(folder.File("x.txt"), dir / "x.txt");
}

TEST(DataFolderOpen, UnusableFolderNamesIt) {
  test::TempFolder temp;
  const fs::path file = temp.WriteFile("occupied", "not a folder");
  // Tries a path that is a plain file and one that lies below it. Neither can become a folder.
  for (const fs::path& dir : {file, file / "below"}) {
    try {
      DataFolder::Open(dir);
      FAIL() << "expected an error for " << dir;
    } catch (const PlatformError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("data folder " + dir.string() + " is not usable"), std::string::npos) << message;
    }
  }
}

TEST(DataFolderOpen, SecondUserInSameProcessIsRefusedUntilReleased) {
  test::TempFolder temp;
  // The optional lets the test destroy this object at a chosen point.
  std::optional<DataFolder> first(DataFolder::Open(temp.Path()));
  try {
    DataFolder::Open(temp.Path());
    FAIL() << "expected the folder to be in use";
  } catch (const PlatformError& e) {
    EXPECT_EQ(std::string(e.what()), "another Quillmarsh is already using " + temp.Path().string());
  }
  DataFolder moved = std::move(*first);  // the lock moves with the object
  // Destroys the moved-from object, which must not release the lock that now belongs to moved.
  first.reset();
  EXPECT_THROW(DataFolder::Open(temp.Path()), PlatformError);
  { DataFolder released = std::move(moved); }
  // The block above moved the lock into released and ended its life, so the folder is free
  // although moved still exists.
  EXPECT_NO_THROW(DataFolder::Open(temp.Path()));
}

// Runs DataFolder::Open in a child process and returns what it reported.
std::string OpenInChild(const fs::path& dir) {
  // The child writes its report to fds[1] and the parent reads it from fds[0].
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string report;
    try {
      // Closed again at the end of the try block, before the report is sent.
      DataFolder folder = DataFolder::Open(dir);
      report = "opened";
    } catch (const std::exception& e) {
      report = e.what();
    }
    // After this _exit ends the child on the spot, so it never returns into its copy of the
    // running test or runs exit handlers.
    [[maybe_unused]] ssize_t n = ::write(fds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  // The parent has to close its write end before this loop: read returns 0 only when no write end
  // is open, so it would otherwise wait forever.
  std::string report;
  char buffer[512];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return report;
}

TEST(DataFolderOpen, SecondProcessIsRefusedWithMessage) {
  test::TempFolder temp;
  {
    DataFolder held = DataFolder::Open(temp.Path());
    EXPECT_EQ(OpenInChild(temp.Path()), "another Quillmarsh is already using " + temp.Path().string());
  }
  // Leaving the block destroyed held, so the same call now succeeds, which ties the earlier
  // refusal to the lock.
  EXPECT_EQ(OpenInChild(temp.Path()), "opened");
}

}  // namespace
}  // namespace qm
