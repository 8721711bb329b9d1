// QUILLON.CFG: the settings, the configuration sets, the colour tables and the GuildHouse
// table, read once at start and written back at the end of the program.
#pragma once

#include <string>
#include <string_view>

#include "settings/config_record.h"
#include "settings/guildhouse_table.h"

namespace quillon::settings {

inline constexpr const char* kConfigFileName = "QUILLON.CFG";
inline constexpr const char* kConfigVersion = "1.01";

// The file's bytes for a configuration whose current set already holds the live values.
std::string EncodeConfiguration(const ConfigRecord& config, const GuildHouseTable& table);
// Reads the bytes of a file of version "1.01" or of the older layout (version "1.00" and
// below). False, with config and table unchanged, when the bytes are short or absurd.
bool DecodeConfiguration(std::string_view bytes, ConfigRecord& config, GuildHouseTable& table);

// Reads the file into Config and GuildHouses and puts the colour table of the screen into
// AttributeTable; false when the file is missing or damaged, and then nothing is changed.
bool LoadConfiguration();
// Takes AttributeTable into the colour table of the screen, stores the live values into the
// current set and writes the file, readable by its owner only (it holds the password). Write
// errors are dropped; the old file stays whole when the new one cannot be written.
void SaveConfiguration();
// The default settings and colour tables with one set, no GuildHouses and the two
// pseudo-entries.
void SetDefaults();
// At start: loads the file, or starts with the defaults (their colours in AttributeTable) and
// writes them at once. A file that exists but cannot be loaded is kept as QUILLON.BAK first.
void StartConfiguration();

}  // namespace quillon::settings
