// Files and folders named by host paths rather than DOS names: the mail files and folders a
// user exports into may lie anywhere on the host, and the search index keeps the size and
// modification time of each file it has read, to notice one that changed since.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::platform::host {

// What a file looks like now: its size and its last modification, in nanoseconds.
struct FileStamp {
  int64_t Size = -1;
  int64_t Modified = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of a regular file; a DOS error code (kFileNotFound when there is none).
int StampOf(const std::string& hostPath, FileStamp& stamp);
bool IsDirectory(const std::string& hostPath);
// Makes the directory; done too when it already is one.
int MakeDirectory(const std::string& hostPath);
// The names in the directory, without "." and "..", sorted.
int ListDirectory(const std::string& hostPath, std::vector<std::string>& names);
// Creates a new empty file, never one that exists (kAccessDenied then).
int CreateNewFile(const std::string& hostPath);
// Gives the file `from` the name `to`, replacing a file of that name.
int RenameFile(const std::string& from, const std::string& to);
int DeleteFile(const std::string& hostPath);
// Cuts the file to size bytes.
int CutFile(const std::string& hostPath, int64_t size);

}  // namespace quillon::platform::host
