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
// current set and writes the file, readable by its owner only (it holds the password). The new
// file is written beside the old one and replaces it only when whole. Returns the DOS error (0
// when saved); a file that could not be read or set aside at start is never written over, and
// the result is then the error that kept it.
int SaveConfiguration();
// The default settings and colour tables with one set, no GuildHouses and the two
// pseudo-entries.
void SetDefaults();

// What StartConfiguration found, for the message at start.
struct ConfigStart {
  enum class Outcome {
    Loaded,
    Created,      // there was no file: the defaults were written (SaveError when that failed)
    Damaged,      // the file was not understood; it is kept as KeptAs
    Unreadable,   // the file could not be read (Error); it stays as it is
    NotSetAside,  // damaged, but it could not be renamed (Error); it stays as it is
  };
  Outcome Found = Outcome::Loaded;
  int Error = 0;
  int SaveError = 0;
  std::string KeptAs;
};

// At start: loads the file, or starts with the defaults (their colours in AttributeTable). A
// file that was read but not understood is kept under the first free name of QUILLON.BAK,
// QUILLON.BA1 .. QUILLON.BA9, for its owner only (it may hold the password), and the defaults
// are written at once, as on a first start. A file that cannot be read (no permission, a
// directory of that name) is no damage: it stays as it is and is never written over, nor is
// a damaged file that could not be renamed.
ConfigStart StartConfiguration();

}  // namespace quillon::settings
