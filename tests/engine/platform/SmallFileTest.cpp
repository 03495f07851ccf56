/*
 * Checks that ReadSmallFile returns the whole contents of a regular file within a byte cap, and
 * otherwise returns nothing and puts the reason in its error argument.
 */
#include "engine/platform/SmallFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "TempFolder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

TEST(ReadSmallFile, ReadsRegularFilesUpToTheCap) {
  test::TempFolder temp;
  // The cap is inclusive: 4096 bytes pass with a cap of 4096. An empty file gives an empty string,
  // which differs from no result.
  for (size_t size : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}}) {
    const std::string contents(size, 'q');
#pragma GCC diagnostic push  // GCC 12 sees an overlapping copy in this concatenation (its bug 105651)
#pragma GCC diagnostic ignored "-Wrestrict"
    const fs::path file = temp.WriteFile("f" + std::to_string(size), contents);
#pragma GCC diagnostic pop
    std::string error;
    const auto read = ReadSmallFile(file, 4096, error);
    ASSERT_TRUE(read.has_value()) << size << ": " << error;
    EXPECT_EQ(*read, contents);
  }
}

TEST(ReadSmallFile, RefusesWhatIsNoSmallRegularFileAndSaysWhy) {
  test::TempFolder temp;
  // One byte over the cap used below.
  const fs::path big = temp.WriteFile("big", std::string(4097, 'q'));
  const fs::path fifo = temp / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path link = temp / "zero-link";
  // The target of a link decides, not the link itself, so a link to a device is refused like the
  // device.
  fs::create_symlink("/dev/zero", link);
  const struct {
    fs::path path;
    const char* error;
  } cases[] = {
      {big, "is larger than 4 KB"},         {temp.Path(), "is a folder"},    {"/dev/zero", "is not a regular file"},
      {link, "is not a regular file"},      {fifo, "is not a regular file"},  // and does not wait for a writer
      {temp / "missing", "does not exist"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so no message carries over from the one before.
    std::string error;
    EXPECT_FALSE(ReadSmallFile(c.path, 4096, error).has_value()) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }
}

}  // namespace
}  // namespace qm
