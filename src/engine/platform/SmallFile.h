#pragma once
// Reading a small file whose path came from outside (command line, settings, the data folder) with
// a cap on its size, so a path pointing at /dev/zero, a folder or a huge file is a clear error
// instead of an empty text or a process that reads until memory runs out.
//
//   std::string error;
//   auto text = ReadSmallFile(path, kMaxScriptBytes, error);
//   if (!text) fail("script " + path.string() + " " + error);
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace qm {

// The whole file when it is a regular file of at most maxBytes bytes. Otherwise nothing, and
// `error` says what is wrong, worded to follow the file's name: "does not exist", "is a folder",
// "is not a regular file", "is larger than 64 KB", "cannot be read: <reason>".
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& error);

// "64 KB", "1 MB", "64 bytes": a size as the errors above write it.
std::string DescribeSize(std::size_t bytes);

}  // namespace qm
