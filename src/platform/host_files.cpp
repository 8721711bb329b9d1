/*
 * Carries out file operations on host paths with POSIX calls and reports each outcome as a DOS
 * error code, so callers handle host files with the same codes as DOS ones. Every failure goes
 * through Error, which reads errno and turns the few values it knows into DOS codes, sending any
 * other to kAccessDenied.
 */
#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos_files.h"

namespace quillon::platform::host {
namespace {

// Must run right after the failing call, before anything else can change errno; an errno not
// listed here, such as EEXIST from an existing name under O_EXCL, gives kAccessDenied.
int Error() {
  switch (errno) {
    case ENOENT:
      return dos::kFileNotFound;
    case ENOTDIR:
      return dos::kPathNotFound;
    case ENOSPC:
    case EDQUOT:
      return dos::kDiskFull;
    case EMFILE:
    case ENFILE:
      return dos::kTooManyOpenFiles;
    default:
      return dos::kAccessDenied;
  }
}

}  // namespace

int StampOf(const std::string& hostPath, FileStamp& stamp) {
  struct stat info {};
  stamp = FileStamp{};
  if (stat(hostPath.c_str(), &info) != 0) return Error();
  // A directory or device that exists still counts as no file, and the stamp keeps Size -1 from
  // the reset above.
  if (!S_ISREG(info.st_mode)) return dos::kFileNotFound;
  stamp.Size = info.st_size;
  // Seconds and nanoseconds joined into one count, so two stamps compare equal only when both
  // parts match.
  stamp.Modified = int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
  return dos::kOk;
}

bool IsDirectory(const std::string& hostPath) {
  struct stat info {};
  return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int MakeDirectory(const std::string& hostPath) {
  if (::mkdir(hostPath.c_str(), 0700) == 0) return dos::kOk;
  // mkdir gives EEXIST for any existing name; only an existing directory counts as done, and
  // anything else goes through Error.
  if (errno == EEXIST && IsDirectory(hostPath)) return dos::kOk;
  return Error();
}

int ListDirectory(const std::string& hostPath, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = opendir(hostPath.c_str());
  if (dir == nullptr) return Error();
  while (dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  }
  closedir(dir);
  // readdir returns entries in no set order; sorting gives callers a stable byte-wise order.
  std::sort(names.begin(), names.end());
  return dos::kOk;
}

int CreateNewFile(const std::string& hostPath) {
  // O_EXCL makes the open fail when the name exists, so no file is ever overwritten; the
  // descriptor is closed at once, since only the empty file is wanted.
  int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Error();
  ::close(fd);
  return dos::kOk;
}

int RenameFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? dos::kOk : Error();
}

int DeleteFile(const std::string& hostPath) {
  return ::unlink(hostPath.c_str()) == 0 ? dos::kOk : Error();
}

int CutFile(const std::string& hostPath, int64_t size) {
  return ::truncate(hostPath.c_str(), size) == 0 ? dos::kOk : Error();
}

}  // namespace quillon::platform::host
