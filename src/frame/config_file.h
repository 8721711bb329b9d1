// QUILLON.CFG: the settings, the configuration sets, the colour tables and the GuildHouse
// table, read once at start and written back at the end of the program.
#pragma once

#include <string>
#include <string_view>

#include "frame/config_record.h"
#include "frame/guildhouse_table.h"

namespace quillon::frame {

inline constexpr const char* kConfigFileName = "QUILLON.CFG";
inline constexpr const char* kConfigVersion = "1.01";

// The file's bytes for a configuration whose current set already holds the live values.
std::string EncodeConfiguration(const ConfigRecord& config, const GuildHouseTable& table);
// Reads the bytes of a file of version "1.01" or of the older layout (version "1.00" and
// below). False, with config and table unchanged, when the bytes are short or absurd.
bool DecodeConfiguration(std::string_view bytes, ConfigRecord& config, GuildHouseTable& table);

// Reads the file into Config and GuildHouses; false when it is missing or damaged, and then
// nothing is changed.
bool LoadConfiguration();
// Stores the live values into the current set and writes the file, readable by its owner
// only (it holds the password). Write errors are dropped.
void SaveConfiguration();
// The default settings with one set, no GuildHouses and the two pseudo-entries; the colour
// tables are kept.
void SetDefaults();

}  // namespace quillon::frame
