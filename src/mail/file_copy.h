// Small file operations of the message base's users: appending a whole file or a text to another
// file (the reader's automatic saving of new messages, saving and printing a message) and
// testing whether a file can be read (the script interpreter).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos_files.h"

namespace quillon::mail {

// A file opened for appending, created when missing ("PRN" is the printer). When writing
// fails, Undo puts it back as it was: cut back to its old size, or removed when it was created.
class AppendingFile {
 public:
  explicit AppendingFile(const std::string& name);
  bool IsOpen() const { return open_; }
  bool Write(const char* data, size_t size);
  // Closes the file; false when what was written could not be completed.
  bool Finish();
  void Undo();

 private:
  std::string name_;
  platform::dos::DosFile file_;
  int64_t start_ = 0;
  bool open_ = false;
  bool created_ = false;
};

// Appends a copy of source to destination, creating it when missing. False, with the
// destination as it was, when a name is empty, the source cannot be read, the destination's
// drive has too little room, or a read or write fails.
bool AppendFile(const std::string& source, const std::string& destination);
// True when the file can be opened for reading.
bool FileExists(const std::string& name);

}  // namespace quillon::mail
