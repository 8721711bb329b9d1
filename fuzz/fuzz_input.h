// What the fuzz targets share: an input cut into the files it stands for, and a GuildHouse set
// up on the fake platform whose work files a target writes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/pc_programmers.h"

namespace quillon::fuzz {

// Cuts an input into `count` parts: each part but the last is a 2-byte little-endian length and
// that many bytes (fewer where the input ends); the last part is the rest.
inline std::vector<std::string> InputParts(const uint8_t* data, size_t size, size_t count) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (size_t k = 0; k + 1 < count; ++k) {
    size_t length = at + 2 <= size ? size_t{data[at]} | size_t{data[at + 1]} << 8 : 0;
    at = std::min(at + 2, size);
    length = std::min(length, size - at);
    parts.emplace_back(reinterpret_cast<const char*>(data) + at, length);
    at += length;
  }
  parts.emplace_back(reinterpret_cast<const char*>(data) + at, size - at);
  return parts;
}

// The fake platform current, with PC Programmers (PCPROG, page 615) the one GuildHouse and the
// current one, as the call tests have it.
inline void StartWithPcProgrammers(platform::FakePlatform& fake) {
  platform::SetCurrent(&fake);
  settings::SetGuildHouseDefaults(settings::GuildHouses);
  settings::state = settings::State{};
  testing::UsePcProgrammers();
}

}  // namespace quillon::fuzz
