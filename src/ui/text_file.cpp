/*
 * Reads and writes a DOS file through one 4096-byte buffer: count_ is how many bytes it holds and
 * next_, when reading, the next one to hand out. Reading refills the buffer block by block through
 * Fill, which AtEnd calls when next_ reaches count_; writing fills it and Flush writes it out when
 * it is full or at Close. Fail keeps the first DOS error in error_. The position functions derive
 * the byte offset from the DOS position and these two counters.
 */
#include "ui/text_file.h"

#include <algorithm>

namespace quillon::ui {

using platform::dos::DosFile;
using platform::dos::kOk;

int TextFile::OpenRead(const std::string& dosName) {
  // Closing first flushes and releases any file already open, so one object can be reused.
  Close();
  error_ = file_.Open(dosName, DosFile::Access::Read);
  if (error_ == kOk) mode_ = Mode::Reading;
  return error_;
}

int TextFile::Create(const std::string& dosName, bool ownerOnly) {
  Close();
  error_ = file_.Create(dosName, ownerOnly);
  if (error_ == kOk) mode_ = Mode::Writing;
  return error_;
}

int TextFile::Append(const std::string& dosName) {
  Close();
  error_ = file_.Open(dosName, DosFile::Access::Write);
  // A missing file is created instead, so appending to a new name works.
  if (error_ == platform::dos::kFileNotFound) return Create(dosName);
  if (error_ == kOk) {
    int64_t size = file_.Size();
    // A negative size is reported as a read fault; otherwise writing starts at the old end.
    error_ = size < 0 ? platform::dos::kReadFault : file_.Seek(size);
  }
  if (error_ != kOk) {
    // On failure the handle is released and the mode stays Closed, as the Close above set it.
    file_.Close();
    return error_;
  }
  mode_ = Mode::Writing;
  return kOk;
}

int TextFile::Close() {
  int result = mode_ == Mode::Writing ? Flush() : kOk;
  file_.Close();
  mode_ = Mode::Closed;
  count_ = next_ = 0;
  return result;
}

int TextFile::Fail(int error) {
  // Only the first error is kept; the one given is returned either way, so callers can pass it
  // straight on.
  if (error_ == kOk) error_ = error;
  return error;
}

bool TextFile::Fill() {
  if (mode_ != Mode::Reading) return false;
  size_t got = 0;
  int error = file_.Read(buffer_, sizeof buffer_, got);
  count_ = got;
  next_ = 0;
  if (error != kOk) Fail(error);
  return got > 0;
}

bool TextFile::AtEnd() {
  // True only when the buffer is used up and a refill gives nothing, so a call may load the next
  // block.
  return next_ >= count_ && !Fill();
}

bool TextFile::ReadChar(char& c) {
  if (AtEnd()) return false;
  c = buffer_[next_++];
  return true;
}

bool TextFile::ReadLine(std::string& line) {
  line.clear();
  // A last line with no line end is still returned; only reading past it gives false.
  if (AtEnd()) return false;
  char c;
  while (ReadChar(c)) {
    if (c == '\n') break;
    if (c == '\r') {
      // CR LF counts as one line end; AtEnd may load the next block when the CR was the buffer's
      // last byte, so the LF is found across the boundary.
      if (!AtEnd() && buffer_[next_] == '\n') ++next_;
      break;
    }
    line += c;
  }
  return true;
}

int TextFile::Write(std::string_view text) {
  if (mode_ != Mode::Writing) return Fail(platform::dos::kInvalidHandle);
  while (!text.empty()) {
    if (count_ == sizeof buffer_) {
      if (int error = Flush(); error != kOk) return error;
    }
    size_t n = std::min(text.size(), sizeof buffer_ - count_);
    text.copy(buffer_ + count_, n);
    count_ += n;
    text.remove_prefix(n);
  }
  return kOk;
}

int TextFile::WriteLine(std::string_view text) {
  int error = Write(text);
  return error != kOk ? error : Write("\r\n");
}

int TextFile::Flush() {
  if (mode_ != Mode::Writing || count_ == 0) return kOk;
  int error = file_.Write(buffer_, count_);
  count_ = 0;
  return error == kOk ? kOk : Fail(error);
}

int32_t TextFilePosition(TextFile& file) {
  if (file.mode_ == TextFile::Mode::Closed) return -1;
  int64_t p = file.file_.Position();
  if (p < 0) return -1;
  if (file.mode_ == TextFile::Mode::Writing) return static_cast<int32_t>(p + file.count_);
  // Reading: the DOS position lies past the whole buffer, so the unread bytes are taken off; a
  // 4096-byte block read from 0 with next_ 10 gives 4096 - 4086 = 10.
  return static_cast<int32_t>(p - static_cast<int64_t>(file.count_ - file.next_));
}

bool SeekTextFile(TextFile& file, int32_t position) {
  if (file.mode_ != TextFile::Mode::Reading || position < 0) return false;
  int64_t p = file.file_.Position();
  if (p < 0) return false;
  int64_t bufferStart = p - static_cast<int64_t>(file.count_);
  // The buffer holds the bytes from bufferStart up to p; a position in that range moves only
  // next_, with no DOS call.
  if (position >= bufferStart && position < p) {
    file.next_ = static_cast<size_t>(position - bufferStart);
    return true;
  }
  if (file.file_.Seek(position) != kOk) return false;
  // The buffer is emptied so the next read fills it from the new position.
  file.count_ = file.next_ = 0;
  return true;
}

int ReadLines(const std::string& dosName, const std::function<void(const std::string&)>& take) {
  TextFile file;
  if (int error = file.OpenRead(dosName)) return error;
  std::string line;
  while (file.ReadLine(line)) take(line);
  // A read error that ended the loop early is reported here; 0 when every line was read.
  return file.Error();
}

}  // namespace quillon::ui
