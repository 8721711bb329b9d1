#include "mail/file_copy.h"

#include <vector>

#include "platform/dos_files.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;

constexpr size_t kCopyBufferSize = 0xF800;  // 63,488 bytes

}  // namespace

void AppendFile(const std::string& source, const std::string& destination) {
  if (source.empty() || destination.empty()) return;
  dos::DosFile in;
  if (in.Open(source, dos::DosFile::Access::Read) != dos::kOk) return;
  int64_t free = dos::FreeDiskSpace(destination);
  if (free >= 0 && free < in.Size()) return;
  dos::DosFile out;
  if (dos::OpenForAppend(out, destination) != dos::kOk) return;
  std::vector<char> buffer(kCopyBufferSize);
  for (;;) {
    size_t got = 0;
    if (in.Read(buffer.data(), buffer.size(), got) != dos::kOk) return;
    if (got > 0 && out.Write(buffer.data(), got) != dos::kOk) return;
    if (got < buffer.size()) return;
  }
}

bool FileExists(const std::string& name) {
  dos::DosFile file;
  return file.Open(name, dos::DosFile::Access::Read) == dos::kOk;
}

}  // namespace quillon::mail
