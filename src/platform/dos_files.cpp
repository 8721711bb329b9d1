/*
 * Maps DOS file names onto host paths and gives DOS-style files, locks and whole-file helpers, all
 * returning DOS error codes. Every name-based call goes through HostPath, which resolves the
 * drive, drops "." and "..", and matches each component against the host directory regardless of
 * case. DosFile wraps a descriptor. Its optional write buffer, pending_, is emptied before Read,
 * Seek, Truncate and Close, so reads and positions see what was written. "PRN" goes to the printer
 * device, whose descriptor and child_ come from OpenPrinter. WriteWholeFileThrough writes a
 * temporary file, closes it, and only then renames it over the target.
 */
#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <ctime>
#include <vector>

#include "platform/platform.h"
#include "platform/printer_device.h"

namespace quillon::platform::dos {
namespace {

// Any errno not listed here, for example EACCES or EISDIR, is reported as kAccessDenied.
int ErrorFromErrno(int e) {
  switch (e) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case EIO:
      return kReadFault;
    default:
      return kAccessDenied;
  }
}

std::string StartDirectory() {
  // The static is set once, on the first call, so a later change of the working directory does not
  // move drive C. If getcwd fails, "." is used, which is relative to whatever directory is current
  // when the path is used.
  static const std::string directory = [] {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
  }();
  return directory;
}

// The host directory of a drive letter; empty when the drive is not mapped.
std::string DriveDirectory(char drive) {
  // The variable name is formed from the letter, for example QUILLON_DRIVE_D. A set variable
  // overrides drive C as well.
  std::string mapped = Current().GetEnv(std::string("QUILLON_DRIVE_") + drive);
  if (!mapped.empty()) return mapped;
  return drive == 'C' ? StartDirectory() : std::string();
}

// The entry of directory whose name equals component regardless of case; the component in
// upper case when there is none (the name a new file gets).
std::string MatchComponent(const std::string& directory, const std::string& component) {
  // An exact match ends the scan at once. The first case-insensitive match is kept while the scan
  // goes on, in case an exact match follows. A directory that cannot be opened, such as one not
  // yet created, gets the upper-case name.
  if (DIR* dir = opendir(directory.c_str())) {
    std::string exact;
    std::string folded;
    while (dirent* entry = readdir(dir)) {
      if (component == entry->d_name) {
        exact = entry->d_name;
        break;
      }
      if (folded.empty() && strcasecmp(component.c_str(), entry->d_name) == 0)
        folded = entry->d_name;
    }
    closedir(dir);
    if (!exact.empty()) return exact;
    if (!folded.empty()) return folded;
  }
  std::string upper = component;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace

std::string HostPath(const std::string& dosName, int& error) {
  error = kOk;
  std::string name = dosName;
  char drive = 'C';
  // A lower-case drive letter is folded to upper case. A name with no drive uses C.
  if (name.size() >= 2 && name[1] == ':') {
    drive = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    name.erase(0, 2);
  }
  // A prefix that is not a letter, such as "1:", or an unmapped drive gives kInvalidDrive.
  std::string root = drive >= 'A' && drive <= 'Z' ? DriveDirectory(drive) : std::string();
  if (root.empty()) {
    error = kInvalidDrive;
    return {};
  }
  std::vector<std::string> parts;
  std::string component;
  // Empty components (from a leading or doubled separator) and "." are skipped. ".." pops one
  // level and fails when none is left. For example, "C:\A\..\..\B" fails with kPathNotFound at the
  // second "..".
  auto flush = [&]() -> bool {
    if (component.empty() || component == ".") {
    } else if (component == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else {
      parts.push_back(component);
    }
    component.clear();
    return true;
  };
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!flush()) {
        error = kPathNotFound;
        return {};
      }
    } else if (c == '\0') {
      error = kPathNotFound;
      return {};
    } else {
      component += c;
    }
  }
  if (!flush()) {
    error = kPathNotFound;
    return {};
  }
  // Each component is matched inside the directory built so far, and every name is relative to the
  // drive root. For example, with an existing "Work" and no notes file, "work\notes.txt" becomes
  // root/Work/NOTES.TXT.
  std::string path = root;
  for (const std::string& part : parts) {
    std::string entry = MatchComponent(path, part);
    path += '/';
    path += entry;
  }
  return path;
}

DosFile::~DosFile() {
  Close();
}

int DosFile::OpenPrinterDevice() {
  Close();
  // OpenPrinter fills fd_ and child_, and printer_ is set only when it succeeds.
  int error = OpenPrinter(fd_, child_);
  printer_ = error == kOk;
  return error;
}

int DosFile::Open(const std::string& dosName, Access access) {
  if (IsPrinterName(dosName)) {
    if (access == Access::Read) return kAccessDenied;
    return OpenPrinterDevice();
  }
  int error;
  std::string path = HostPath(dosName, error);
  if (error != kOk) {
    // A failed Open still leaves the object closed, as OpenHostPath does.
    Close();
    return error;
  }
  return OpenHostPath(path, access);
}

int DosFile::OpenHostPath(const std::string& path, Access access) {
  Close();
  struct stat info {};
  // Directories are refused. When stat fails, open still runs, so its errno decides the code
  // (ENOENT gives kFileNotFound).
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return kAccessDenied;
  int flags = access == Access::Read ? O_RDONLY : access == Access::Write ? O_WRONLY : O_RDWR;
  fd_ = ::open(path.c_str(), flags | O_CLOEXEC);
  return fd_ >= 0 ? kOk : ErrorFromErrno(errno);
}

int DosFile::Create(const std::string& dosName, bool ownerOnly) {
  // Creating "PRN" opens the printer, and ownerOnly plays no part there.
  if (IsPrinterName(dosName)) return OpenPrinterDevice();
  Close();
  int error;
  std::string path = HostPath(dosName, error);
  if (error != kOk) return error;
  mode_t mode = ownerOnly ? 0600 : 0644;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd_ < 0) return ErrorFromErrno(errno);
  if (ownerOnly) fchmod(fd_, 0600);  // an existing file keeps no wider rights
  return kOk;
}

int DosFile::Close() {
  // The flush error is reported first, and a close error only when the flush succeeded. All handle
  // state is reset either way, while bufferSize_ is kept.
  int error = Flush();
  if (printer_) {
    int closed = ClosePrinter(fd_, child_);
    if (error == kOk) error = closed;
  } else if (fd_ >= 0 && ::close(fd_) != 0 && error == kOk) {
    error = ErrorFromErrno(errno);
  }
  fd_ = -1;
  printer_ = false;
  child_ = -1;
  return error;
}

int DosFile::Flush() {
  if (pending_.empty()) return kOk;
  // What could not be written is dropped, as an unbuffered write would have lost it.
  int error = WriteThrough(pending_.data(), pending_.size());
  // The buffer is emptied even when the write failed.
  pending_.clear();
  return error;
}

int DosFile::Read(void* buffer, size_t size, size_t& got) {
  got = 0;
  if (fd_ < 0) return kInvalidHandle;
  if (printer_) return kAccessDenied;
  // Read first flushes, so it sees bytes still held in the buffer. The loop retries EINTR and
  // stops early only at the end of the file.
  if (int error = Flush()) return error;
  auto* out = static_cast<char*>(buffer);
  while (got < size) {
    ssize_t n = ::read(fd_, out + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return kReadFault;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return kOk;
}

int DosFile::Write(const void* data, size_t size) {
  if (fd_ < 0) return kInvalidHandle;
  const auto* in = static_cast<const char*>(data);
  // With bufferSize_ 4096 and 4000 bytes pending, a 200-byte write flushes the 4000 and buffers
  // the 200, while a 5000-byte write flushes and then goes straight through. With the default size
  // 0, every non-empty write goes straight through.
  if (pending_.size() + size <= bufferSize_) {
    pending_.append(in, size);
    return kOk;
  }
  if (int error = Flush()) return error;
  if (size < bufferSize_) {
    pending_.append(in, size);
    return kOk;
  }
  return WriteThrough(in, size);
}

int DosFile::WriteThrough(const char* in, size_t size) {
  size_t done = 0;
  while (done < size) {
    // The printer's child_ marks a socket. send with MSG_NOSIGNAL turns a closed reader into an
    // EPIPE error instead of a signal. A zero-byte write counts as kDiskFull.
    ssize_t n = child_ >= 0 ? ::send(fd_, in + done, size - done, MSG_NOSIGNAL)
                            : ::write(fd_, in + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0 ? kDiskFull : ErrorFromErrno(errno);
    done += static_cast<size_t>(n);
  }
  return kOk;
}

int DosFile::Seek(int64_t position) {
  if (fd_ < 0) return kInvalidHandle;
  if (position < 0) return kAccessDenied;
  if (int error = Flush()) return error;
  // On the printer, a seek succeeds without moving.
  if (printer_) return kOk;
  return ::lseek(fd_, position, SEEK_SET) < 0 ? ErrorFromErrno(errno) : kOk;
}

int64_t DosFile::Position() const {
  if (fd_ < 0) return -1;
  if (printer_) return 0;
  int64_t position = ::lseek(fd_, 0, SEEK_CUR);
  // Pending bytes will land at the descriptor's offset, so they are counted in the position.
  return position < 0 ? -1 : position + static_cast<int64_t>(pending_.size());
}

int64_t DosFile::Size() const {
  struct stat info {};
  // A closed file returns -1 before the printer check is reached.
  if (fd_ < 0 || fstat(fd_, &info) != 0) return -1;
  if (printer_) return 0;
  // Buffered bytes are written at the position, and may reach beyond the end.
  return std::max<int64_t>(info.st_size, Position());
}

int DosFile::Truncate() {
  if (fd_ < 0) return kInvalidHandle;
  if (int error = Flush()) return error;
  if (printer_) return kOk;
  // After the flush, Position is the descriptor's own offset.
  int64_t position = Position();
  if (position < 0) return kInvalidHandle;
  return ::ftruncate(fd_, position) == 0 ? kOk : ErrorFromErrno(errno);
}

namespace {

// The host paths of two names, or the error of the first that has none.
int HostPaths(const std::string& from, const std::string& to, std::string& source,
              std::string& target) {
  int error;
  source = HostPath(from, error);
  // The target is not looked up when the source name already fails.
  if (error != kOk) return error;
  target = HostPath(to, error);
  return error;
}

}  // namespace

FileLock::~FileLock() {
  Release();
}

int FileLock::Take(const std::string& dosName) {
  // Release comes first, so one object never holds two locks. The flock lives as long as fd_ stays
  // open, and LOCK_NB means Take never waits.
  Release();
  int error;
  std::string path = HostPath(dosName, error);
  if (error != kOk) return error;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return ErrorFromErrno(errno);
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    error = errno == EWOULDBLOCK ? kSharingViolation : ErrorFromErrno(errno);
    ::close(fd);
    return error;
  }
  fd_ = fd;
  return kOk;
}

void FileLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool FileExists(const std::string& dosName) {
  int error;
  std::string path = HostPath(dosName, error);
  struct stat info {};
  // A directory, an invalid name or a missing entry all give false.
  return error == kOk && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int FileTimeStamp(const std::string& dosName, DosDateTime& stamp) {
  int error;
  std::string path = HostPath(dosName, error);
  if (error != kOk) return error;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return ErrorFromErrno(errno);
  std::tm local{};
  // Modification times have whole seconds only, so hundredths is 0. dayOfWeek follows tm_wday,
  // which counts from Sunday as 0.
  if (localtime_r(&info.st_mtime, &local) == nullptr) return kFileNotFound;
  stamp.year = local.tm_year + 1900;
  stamp.month = local.tm_mon + 1;
  stamp.day = local.tm_mday;
  stamp.hour = local.tm_hour;
  stamp.minute = local.tm_min;
  stamp.second = local.tm_sec;
  stamp.hundredths = 0;
  stamp.dayOfWeek = local.tm_wday;
  return kOk;
}

int DeleteFile(const std::string& dosName) {
  int error;
  std::string path = HostPath(dosName, error);
  if (error != kOk) return error;
  return ::unlink(path.c_str()) == 0 ? kOk : ErrorFromErrno(errno);
}

int RenameFile(const std::string& from, const std::string& to) {
  std::string source, target;
  if (int error = HostPaths(from, to, source, target)) return error;
  struct stat info {};
  if (stat(target.c_str(), &info) == 0) return kAccessDenied;  // DOS never renames over a file
  return ::rename(source.c_str(), target.c_str()) == 0 ? kOk : ErrorFromErrno(errno);
}

int ReplaceFile(const std::string& from, const std::string& to) {
  std::string source, target;
  if (int error = HostPaths(from, to, source, target)) return error;
  // rename replaces an existing target in one step. Across file systems it fails, and EXDEV maps
  // to kAccessDenied.
  return ::rename(source.c_str(), target.c_str()) == 0 ? kOk : ErrorFromErrno(errno);
}

std::string NameBeside(const std::string& dosName, const std::string& tempName) {
  // For example, "C:\WORK\NOTES.TXT" with "TEMP.TMP" gives "C:\WORK\TEMP.TMP". A name without a
  // drive or path gives tempName alone.
  const size_t cut = dosName.find_last_of(":\\/");
  return (cut == std::string::npos ? std::string() : dosName.substr(0, cut + 1)) + tempName;
}

int OpenForAppend(DosFile& file, const std::string& dosName) {
  int error = file.Open(dosName, DosFile::Access::Write);
  // Only a missing file is created. Any other open error is returned unchanged.
  if (error == kFileNotFound) return file.Create(dosName);
  if (error != kOk) return error;
  int64_t size = file.Size();
  error = size < 0 ? kAccessDenied : file.Seek(size);
  // A file that cannot be positioned at its end is closed, so the caller never writes at offset 0.
  if (error != kOk) file.Close();
  return error;
}

int MakeOwnerOnly(const std::string& dosName) {
  int error;
  std::string path = HostPath(dosName, error);
  if (error != kOk) return error;
  return ::chmod(path.c_str(), 0600) == 0 ? kOk : ErrorFromErrno(errno);
}

int ReadWholeFile(const std::string& dosName, std::string& bytes) {
  bytes.clear();
  DosFile file;
  if (int error = file.Open(dosName, DosFile::Access::Read)) return error;
  return ReadWholeFile(file, bytes);
}

int ReadWholeFile(DosFile& file, std::string& bytes) {
  bytes.clear();
  int64_t size = file.Size(), position = file.Position();
  // Reading flushes pending bytes, so the reserve covers the rest of the file from here. The loop
  // ends at the first read that returns nothing.
  if (size > position && position >= 0) bytes.reserve(static_cast<size_t>(size - position));
  char buffer[65536];
  for (;;) {
    size_t got = 0;
    if (int error = file.Read(buffer, sizeof buffer, got)) return error;
    if (got == 0) return kOk;
    bytes.append(buffer, got);
  }
}

int WriteWholeFile(const std::string& dosName, const std::string& bytes, bool ownerOnly) {
  DosFile file;
  if (int error = file.Create(dosName, ownerOnly)) return error;
  // This DosFile has no write buffer, so Write reaches the host before returning, and the
  // destructor's Close only closes.
  return file.Write(bytes.data(), bytes.size());
}

int WriteWholeFileThrough(const std::string& tempName, const std::string& dosName,
                          const std::string& bytes, bool ownerOnly) {
  DosFile file;
  int error = file.Create(tempName, ownerOnly);
  if (error == kOk) error = file.Write(bytes.data(), bytes.size());
  // The temporary file is closed, with its flush result counted, before it may replace dosName.
  // After any error it is deleted and dosName stays untouched.
  int closed = file.Close();
  if (error == kOk) error = closed;
  if (error == kOk) error = ReplaceFile(tempName, dosName);
  if (error != kOk) DeleteFile(tempName);
  return error;
}

int64_t FreeDiskSpace(const std::string& dosName) {
  int error;
  std::string path = HostPath(
      dosName.size() >= 2 && dosName[1] == ':' ? dosName.substr(0, 2) : std::string(), error);
  struct statvfs info {};
  if (error != kOk || statvfs(path.c_str(), &info) != 0) return -1;
  return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

}  // namespace quillon::platform::dos
