#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/platform/Environment.h"

namespace qm {

// The player's data folder: preferences, the device id and the local score server's database live
// here. Opening it creates it if needed and takes an exclusive lock for the life of the object, so a
// second game started on the same folder stops with a clear message instead of interleaving writes.
class DataFolder {
 public:
  // Where the data folder is: the explicit path (--data-dir) if given, else
  // $XDG_DATA_HOME/quillmarsh (only when that is an absolute path, as the XDG rules ask),
  // else $HOME/.local/share/quillmarsh. Throws PlatformError when none of them is known.
  static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& explicitDir, const Environment& env);

  // Creates the folder (with its parents) and locks it. Throws PlatformError naming the folder
  // when it cannot be created or written, or "another Quillmarsh is already using DIR" when
  // another process (or another DataFolder in this one) holds it.
  static DataFolder Open(const std::filesystem::path& dir);

  DataFolder(DataFolder&& other) noexcept;
  DataFolder& operator=(DataFolder&& other) noexcept;
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  ~DataFolder();

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path File(std::string_view name) const { return path_ / name; }

  static constexpr std::string_view kLockFileName = "quillmarsh.lock";

 private:
  DataFolder(std::filesystem::path path, int lockFd) : path_(std::move(path)), lockFd_(lockFd) {}
  void Release() noexcept;

  std::filesystem::path path_;
  int lockFd_ = -1;
};

}  // namespace qm
