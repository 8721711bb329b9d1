// Feeds arbitrary bytes as the address list (ADDRESS.TXT): it is read into entries, an address
// is saved into it and found again, and the rewritten list reads back with every address it
// held before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "mail/address_list.h"
#include "platform/dos_files.h"
#include "settings/config_record.h"
#include "support/temp_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon;
  namespace dos = platform::dos;
  static platform::FakePlatform fake;
  static quillon::testing::TempDrive drive{fake, "quillon-address-fuzz"};
  platform::SetCurrent(&fake);
  settings::Config = settings::ConfigRecord{};
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (dos::WriteWholeFile(settings::Config.AddressFile, bytes) != dos::kOk) std::abort();
  std::vector<mail::AddressEntry> before;
  if (!mail::ReadAddressList(settings::Config.AddressFile, before)) std::abort();
  if (mail::SaveAddress("FZZ00001", "Fuzz Tester", "  Found by the fuzzer")) {
    std::vector<mail::AddressEntry> after;
    if (!mail::ReadAddressList(settings::Config.AddressFile, after)) std::abort();
    std::set<std::string> addresses;
    for (const mail::AddressEntry& entry : after) addresses.insert(entry.address);
    if (!addresses.contains("FZZ00001")) std::abort();
    for (const mail::AddressEntry& entry : before) {
      if (!entry.address.empty() && !addresses.contains(entry.address)) std::abort();
    }
    if (mail::FindOtherInfo("FZZ00001").empty()) std::abort();
  }
  platform::SetCurrent(nullptr);
  return 0;
}
