// Fuzz target: arbitrary bytes as an outgoing-items file. The chain read from it holds only
// whole items, each text lying inside the file after its record, in increasing order; the
// tidy-up and an append leave a damaged file as it was; an append to a sound one links the new
// item last, and every item read before keeps its record and text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mail/outgoing_file.h"
#include "mail/outgoing_item.h"
#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/temp_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  namespace dos = platform::dos;
  static platform::FakePlatform fake;
  static quillon::testing::TempDrive drive{fake, "quillon-outgoing-fuzz"};
  platform::SetCurrent(&fake);
  settings::SetGuildHouseDefaults(settings::GuildHouses);
  settings::state.CurrentGuildHouse = settings::kMailEntry;

  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const mail::OutgoingChain chain = mail::ReadOutgoingChain(bytes);
  int64_t previousEnd = 0;
  for (const mail::ChainItem& item : chain.items) {
    if (item.position < previousEnd || item.TextStart() > item.textEnd ||
        item.textEnd > static_cast<int64_t>(size))
      std::abort();
    previousEnd = item.textEnd;
  }

  const std::string name = mail::OutgoingItemsFile();
  if (dos::WriteWholeFile(name, bytes) != dos::kOk) std::abort();
  mail::TidyOutgoingItems();
  std::string after;
  if (dos::ReadWholeFile(name, after) == dos::kOk) {
    if (after != bytes) std::abort();
  } else if (chain.damaged) {
    std::abort();  // a damaged file is never deleted
  }

  if (dos::WriteWholeFile(name, bytes) != dos::kOk) std::abort();
  mail::OutgoingItem item;
  item.isMail = true;
  item.toAddress = "KPL20417";
  int64_t position = 0;
  mail::AppendResult result = mail::AppendItem(item, "\x14\r\nHello\r\n", name, position);
  if (dos::ReadWholeFile(name, after) != dos::kOk) std::abort();
  if (chain.damaged) {
    if (result != mail::AppendResult::Damaged || after != bytes) std::abort();
  } else {
    const mail::OutgoingChain grown = mail::ReadOutgoingChain(after);
    if (result != mail::AppendResult::Appended || grown.damaged ||
        grown.items.size() != chain.items.size() + 1 || grown.items.back().position != position)
      std::abort();
    for (size_t i = 0; i < chain.items.size(); ++i) {
      const mail::ChainItem& old = chain.items[i];
      const mail::ChainItem& now = grown.items[i];
      if (now.position != old.position || now.record.toAddress != old.record.toAddress ||
          after.compare(static_cast<size_t>(now.TextStart()),
                        static_cast<size_t>(now.textEnd - now.TextStart()), bytes,
                        static_cast<size_t>(old.TextStart()),
                        static_cast<size_t>(old.textEnd - old.TextStart())) != 0)
        std::abort();
    }
  }
  dos::DeleteFile(name);
  return 0;
}
