/*
 * Copies one file onto the end of another so that a failed copy can be rolled back. AppendingFile
 * opens the destination at its end and records its old size, or creates it and notes that it did,
 * and Undo uses that record to restore it. AppendFile checks the names, opens the source and
 * compares the destination drive's free space with the source's size. It then copies in
 * 63,488-byte chunks until a short read, and calls Undo on any read or write error.
 */
#include "mail/file_copy.h"

#include <vector>

#include "platform/dos_files.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;

constexpr size_t kCopyBufferSize = 0xF800;  // 63,488 bytes

}  // namespace

AppendingFile::AppendingFile(const std::string& name) : name_(name) {
  if (file_.Open(name, dos::DosFile::Access::Write) == dos::kOk) {
    start_ = file_.Size();
    // open_ stays false when the size is negative or the end cannot be reached, so nothing is ever
    // written at a wrong offset.
    open_ = start_ >= 0 && file_.Seek(start_) == dos::kOk;
  } else {
    created_ = open_ = file_.Create(name) == dos::kOk;
  }
}

bool AppendingFile::Write(const char* data, size_t size) {
  return file_.Write(data, size) == dos::kOk;
}

bool AppendingFile::Finish() {
  return file_.Close() == dos::kOk;
}

void AppendingFile::Undo() {
  if (created_) {
    file_.Close();
    dos::DeleteFile(name_);
  } else if (file_.Seek(start_) == dos::kOk) {
    file_.Truncate();
  }
}

bool AppendFile(const std::string& source, const std::string& destination) {
  if (source.empty() || destination.empty()) return false;
  dos::DosFile in;
  if (in.Open(source, dos::DosFile::Access::Read) != dos::kOk) return false;
  int64_t free = dos::FreeDiskSpace(destination);
  // A negative free-space value counts as unknown and does not stop the copy.
  if (free >= 0 && free < in.Size()) return false;
  AppendingFile out(destination);
  if (!out.IsOpen()) return false;
  std::vector<char> buffer(kCopyBufferSize);
  for (;;) {
    size_t got = 0;
    if (in.Read(buffer.data(), buffer.size(), got) != dos::kOk ||
        (got > 0 && !out.Write(buffer.data(), got))) {
      out.Undo();
      return false;
    }
    // A short read marks the end of the source. An empty source finishes after a single read of 0
    // bytes.
    if (got < buffer.size()) return out.Finish();
  }
}

bool FileExists(const std::string& name) {
  dos::DosFile file;
  return file.Open(name, dos::DosFile::Access::Read) == dos::kOk;
}

}  // namespace quillon::mail
