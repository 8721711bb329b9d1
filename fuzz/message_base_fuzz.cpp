// Fuzz target: a message file and a line index of arbitrary bytes, laid out as the off-line
// reader lays them out in each mode. The first two input bytes give the index's length; the
// rest of the index bytes and the message file follow. Every message kept must lie among the
// whole lines, and every whole line must end inside the message file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mail/message_base_reader.h"
#include "mail/message_layout.h"
#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  namespace dos = platform::dos;
  if (size < 2) return 0;
  static platform::FakePlatform fake;
  static quillon::testing::TempDrive drive{fake, "quillon-base-fuzz"};
  platform::SetCurrent(&fake);
  const size_t indexSize = std::min<size_t>(size - 2, data[0] | (data[1] << 8));
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::string message = bytes.substr(indexSize);
  if (dos::WriteWholeFile("F.KEY", bytes.substr(0, indexSize)) != dos::kOk ||
      dos::WriteWholeFile("F.MSG", message) != dos::kOk ||
      !mail::OpenMessageBaseFiles("F.MSG", "F.KEY"))
    std::abort();
  for (mail::ReaderMode mode :
       {mail::ReaderMode::BulletinBoard, mail::ReaderMode::Mail, mail::ReaderMode::Library}) {
    mail::MessageLayout layout;
    mail::ScanMessageBase(mode, layout);
    // The last whole line ends inside the message file; with no whole line, the index's first
    // entry may lie anywhere, since nothing is read through it.
    if (layout.LineCount > 0 && std::llabs(int64_t{mail::IndexEntry(layout.LineCount + 1)}) >
                                    static_cast<int64_t>(message.size()))
      std::abort();
    int32_t previous = 0;
    for (int32_t j = 1; j <= layout.MessageCount(); ++j) {
      mail::MessageBounds bounds = mail::BoundsOfMessage(mode, layout, j);
      if (bounds.h <= previous || bounds.e <= bounds.h || bounds.e > layout.LineCount + 1)
        std::abort();
      for (int32_t k = bounds.f; k < bounds.e; ++k) mail::MessageLine(k);
      mail::HeaderTopicNumbers(mail::MessageLine(bounds.h));
      previous = bounds.h;
    }
  }
  mail::CloseMessageBaseFiles();
  return 0;
}
