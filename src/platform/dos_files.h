// DOS file services on the host's file system.
//
// A DOS name ("C:\WORK\NOTES.TXT", "notes.txt", "sub/x.dat") is mapped to a host path: the drive
// letter to a host directory (QUILLON_DRIVE_C etc.; by default C: is the directory the program
// was started in, and C: is the current drive), "\" and "/" both separate components, existing
// names are found regardless of case, and new names are created as DOS gives them, in upper
// case. ".." never leads above a drive's directory. Results are DOS error codes (0 = success).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quillon::platform {
struct DosDateTime;
}

namespace quillon::platform::dos {

inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kSharingViolation = 32;   // another program holds the file's lock
inline constexpr int kDiskFull = 101;          // the run time's "disk write error"
inline constexpr int kReadFault = 100;         // the run time's "disk read error"
inline constexpr int kDeviceWriteFault = 160;  // the run time's "device write fault"

// The host path of a DOS name, or an empty string with error set (invalid drive, a name that
// leads outside its drive).
std::string HostPath(const std::string& dosName, int& error);

// An open DOS file (a handle). Closed when destroyed.
//
// The name "PRN" opens the printer (see printer_device.h) for writing; it is never emptied or
// read, and seeking, cutting and its size do nothing there.
//
// A file given a write buffer collects what is written and hands it to the host in batches: when
// the buffer fills, and before anything that depends on the file's contents or position (Read,
// Seek, Truncate), on Flush and on Close. A write error then shows at that call. The buffer is a
// property of the object and stays across Open, Create and Close.
class DosFile {
 public:
  enum class Access { Read, Write, ReadWrite };

  DosFile() = default;
  explicit DosFile(size_t writeBufferSize) : bufferSize_(writeBufferSize) {}
  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  // Opens an existing file.
  int Open(const std::string& dosName, Access access);
  // Creates a file (or empties an existing one) for reading and writing. A file that will hold
  // secrets is created with ownerOnly, readable and writable by its owner alone.
  int Create(const std::string& dosName, bool ownerOnly = false);
  // Opens an existing file by its host path: the files the program ships beside itself, which
  // lie outside the DOS drives.
  int OpenHostPath(const std::string& hostPath, Access access);
  // Writes what is buffered and closes the file; the result is the error of that write.
  int Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Writes what is buffered.
  int Flush();

  // Reads up to size bytes; got is what was read (0 at the end of the file).
  int Read(void* buffer, size_t size, size_t& got);
  int Write(const void* data, size_t size);
  int Seek(int64_t position);
  int64_t Position() const;  // -1 on error; counts what is buffered
  int64_t Size() const;      // -1 on error; counts what is buffered
  // Cuts the file at the current position.
  int Truncate();

 private:
  int WriteThrough(const char* data, size_t size);
  int OpenPrinterDevice();

  int fd_ = -1;
  bool printer_ = false;
  int child_ = -1;  // the print command the printer writes to, or -1
  size_t bufferSize_ = 0;
  std::string pending_;
};

// A lock on a file for as long as the object holds it: another FileLock on the same file, in
// this program or another, cannot take it meanwhile. The host's advisory lock goes with the
// program, however it ends, so a crashed run never leaves it held.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock, creating the file when it does not exist: kOk, kSharingViolation when
  // someone else holds it, or the error of opening the file.
  int Take(const std::string& dosName);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

bool FileExists(const std::string& dosName);
// The date and time the file was last written, in local time.
int FileTimeStamp(const std::string& dosName, DosDateTime& stamp);
int DeleteFile(const std::string& dosName);
int RenameFile(const std::string& from, const std::string& to);
// Puts the file `from` in the place of `to` in one step, replacing an existing `to`: a rewrite
// written whole beside its target replaces it only then. Both names lie in one directory.
int ReplaceFile(const std::string& from, const std::string& to);
// The name tempName in the directory of dosName (its drive and path), so that a file rewritten
// through it is replaced on its own drive.
std::string NameBeside(const std::string& dosName, const std::string& tempName);
// Opens the file for writing at its end, creating it when it does not exist.
int OpenForAppend(DosFile& file, const std::string& dosName);
// Makes the file readable and writable by its owner alone.
int MakeOwnerOnly(const std::string& dosName);
// Reads or writes a whole file.
int ReadWholeFile(const std::string& dosName, std::string& bytes);
int ReadWholeFile(DosFile& file, std::string& bytes);  // from the file's current position
int WriteWholeFile(const std::string& dosName, const std::string& bytes, bool ownerOnly = false);
// Writes a whole file through a temporary file beside it, which replaces the file only once it
// is whole: after an error the file is as it was and the temporary file is gone.
int WriteWholeFileThrough(const std::string& tempName, const std::string& dosName,
                          const std::string& bytes, bool ownerOnly = false);
// Free bytes on the drive of the name ("" or "C:" for the current drive); -1 when unknown.
int64_t FreeDiskSpace(const std::string& dosName);

}  // namespace quillon::platform::dos
