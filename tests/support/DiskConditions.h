#pragma once
// Real disk conditions for storage tests: a small disk that can be filled up, and file permissions
// that hold even when the tests run as root.
#include <linux/capability.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace qm::test {

// A tmpfs of a few hundred kilobytes mounted on a fresh folder, so a write past its end fails with
// ENOSPC as on a full phone. Mounting needs root (CAP_SYS_ADMIN); Mounted() is false otherwise and
// the test skips.
class SmallDisk {
 public:
  explicit SmallDisk(size_t bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-disk-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      reason_ = "mkdtemp failed";
      return;
    }
    path_ = pattern;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!mounted_) reason_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Reason() const { return reason_; }
  const std::filesystem::path& Path() const { return path_; }

  // Takes every free byte of the disk with a filler file.
  void Fill() {
    std::ofstream filler(Filler(), std::ios::binary | std::ios::app);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) filler.flush();
  }
  // Gives the space of the filler back.
  void Free() {
    std::error_code ec;
    std::filesystem::remove(Filler(), ec);
  }

 private:
  std::filesystem::path Filler() const { return path_ / "filler"; }

  std::filesystem::path path_;
  bool mounted_ = false;
  std::string reason_;
};

// While alive, the process's file permission checks apply even to root: root normally writes a
// read-only file regardless, which would hide what a player's read-only profile does. Clears the
// capabilities that bypass permissions from the effective set and puts them back at the end.
class PermissionsApply {
 public:
  PermissionsApply() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) lowered[0].effective &= ~(1u << cap);
    changed_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~PermissionsApply() {
    if (changed_) ::syscall(SYS_capset, &header_, saved_);
  }
  PermissionsApply(const PermissionsApply&) = delete;
  PermissionsApply& operator=(const PermissionsApply&) = delete;

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool changed_ = false;
};

}  // namespace qm::test
