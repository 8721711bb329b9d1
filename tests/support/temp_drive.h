// A fresh directory under the system's temporary folder for a test, and the drive C: made of
// one: the directory is created at once and removed with everything in it at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/fake/fake_platform.h"

namespace quillon::testing {

class TempDirectory {
 public:
  explicit TempDirectory(const std::string& prefix = "quillon") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDirectory() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string Root() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The platform's drive C: (QUILLON_DRIVE_C) in a fresh temporary directory.
class TempDrive : public TempDirectory {
 public:
  explicit TempDrive(platform::FakePlatform& platform, const std::string& prefix = "quillon")
      : TempDirectory(prefix) {
    platform.SetEnv("QUILLON_DRIVE_C", Root());
  }
};

}  // namespace quillon::testing
