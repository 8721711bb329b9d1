// A buffered text file on a DOS file: lines end in CR LF when written; CR LF, LF or CR end a
// line when read. TextFilePosition and SeekTextFile let a reader come back to a line it has
// seen, as indexes of line positions need.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace quillon::ui {

inline constexpr size_t kTextBufferSize = 4096;

class TextFile {
 public:
  enum class Mode { Closed, Reading, Writing };

  TextFile() = default;
  ~TextFile() { Close(); }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Results are DOS error codes (0 = success).
  int OpenRead(const std::string& dosName);
  // Creates (or empties) the file; ownerOnly for a file that holds secrets.
  int Create(const std::string& dosName, bool ownerOnly = false);
  // Opens for writing at the end, creating the file when it is missing.
  int Append(const std::string& dosName);
  // Writes what waits in the buffer and closes the file.
  int Close();

  Mode GetMode() const { return mode_; }
  // Reading: the next line without its end; false at the end of the file or on an error.
  bool ReadLine(std::string& line);
  // Reading: the next character, false at the end of the file or on an error.
  bool ReadChar(char& c);
  bool AtEnd();
  // Writing.
  int Write(std::string_view text);
  int WriteLine(std::string_view text);
  int Flush();
  // The first error met since the file was opened (0 = none).
  int Error() const { return error_; }

 private:
  friend int32_t TextFilePosition(TextFile& file);
  friend bool SeekTextFile(TextFile& file, int32_t position);

  bool Fill();  // reading: loads the next block; false at the end or on an error
  int Fail(int error);

  platform::dos::DosFile file_;
  Mode mode_ = Mode::Closed;
  char buffer_[kTextBufferSize];
  size_t count_ = 0;  // bytes in the buffer
  size_t next_ = 0;   // reading: the next byte of the buffer to give
  int error_ = 0;
};

// Hands every line of a text file to take, in order. A DOS error code: opening or reading.
int ReadLines(const std::string& dosName, const std::function<void(const std::string&)>& take);

// The byte position of the next character to be read or written; -1 for a closed file or on a
// DOS error.
int32_t TextFilePosition(TextFile& file);
// Moves a file open for reading to a byte position; false when it is not open for reading or
// DOS fails. A position inside the buffer moves only the buffer's read position.
bool SeekTextFile(TextFile& file, int32_t position);

}  // namespace quillon::ui
