// Feeds arbitrary bytes to the QUILLON.CFG loader; a file that loads must write back and load
// again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "settings/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon::settings;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ConfigRecord config;
  GuildHouseTable table;
  if (!DecodeConfiguration(bytes, config, table)) return 0;
  std::string written = EncodeConfiguration(config, table);
  ConfigRecord again;
  GuildHouseTable againTable;
  if (!DecodeConfiguration(written, again, againTable)) std::abort();
  if (EncodeConfiguration(again, againTable) != written) std::abort();
  return 0;
}
