// The GuildHouse table: the configured GuildHouses 1..GuildHouseCount and the two
// pseudo-entries in front of them, 0 for OV Mail and -1 for the terminal.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/program_state.h"
#include "ui/record_codec.h"

namespace quillon::settings {

inline constexpr int kMailEntry = 0;
inline constexpr int kTerminalEntry = -1;

inline constexpr size_t kWorkFileBaseLength = 64;
inline constexpr size_t kPageLength = 3;
inline constexpr size_t kNameLength = 30;
inline constexpr size_t kLibraryPathLength = 50;
inline constexpr size_t kPassOneOptionsLength = 2;
inline constexpr size_t kArchiveLength = 64;

inline constexpr size_t kGuildHouseEntrySize = 300;
inline constexpr size_t kOldGuildHouseEntrySize = 219;  // files of version "1.00" and older

// A page of exactly this marks a GuildHouse without a Software Library.
inline constexpr const char* kNoLibraryPage = "420";

// The ActivityFlags: what waits at a GuildHouse; the menus mark a GuildHouse with any of them.
inline constexpr int kNewMessagesFlag = 1;   // new messages captured and not yet read
inline constexpr int kOutgoingFlag = 2;      // outgoing items waiting
inline constexpr int kTopicsMarkedFlag = 3;  // topics marked for download
inline constexpr int kCheckResultFlag = 4;   // a new-message check result waiting
inline constexpr int kFilesMarkedFlag = 5;   // files marked for download
inline constexpr int kNewFilesFlag = 6;      // a new file list waiting
inline constexpr int kLastActivityFlag = kNewFilesFlag;

struct GuildHouseEntry {
  std::string WorkFileBase;
  std::string Page;
  std::string Name;
  // Flags 1..9 (index 0 unused), named above; 7..9 are unused and kept false.
  std::array<bool, 10> ActivityFlags{};
  char TopicMarkOrigin = 0;
  char FileMarkOrigin = 0;
  int32_t LastFileDate = 0;
  std::string LibraryPath;
  std::string PassOneOptions;
  std::string InputArchive;
  std::string OutputArchive;
  bool AutoSave = false;

  // True when any of flags 1..6 is set: the lists mark the GuildHouse.
  bool HasActivity() const;
};

struct GuildHouseTable {
  std::array<GuildHouseEntry, kMaxGuildHouses + 2> Entries;
  int GuildHouseCount = 0;

  // Entries -1 .. 11.
  GuildHouseEntry& Entry(int index) { return Entries[static_cast<size_t>(index + 1)]; }
  const GuildHouseEntry& Entry(int index) const { return Entries[static_cast<size_t>(index + 1)]; }
};

// The table of the program.
extern GuildHouseTable GuildHouses;

// The entry CurrentGuildHouse selects.
GuildHouseEntry& CurrentEntry();
// A work file of the current GuildHouse: its work-file base followed by the extension.
std::string CurrentWorkFile(const std::string& extension);
// The entry's name as messages show it: its Name, or its work-file base when it has none.
std::string EntryName(const GuildHouseEntry& entry);

// Puts in the two pseudo-entries and no configured GuildHouses.
void SetGuildHouseDefaults(GuildHouseTable& table);

void WriteGuildHouseEntry(ui::RecordWriter& out, const GuildHouseEntry& entry);
GuildHouseEntry ReadGuildHouseEntry(ui::RecordReader& in);
// The older 219-byte layout, converted; AutoSave is false.
GuildHouseEntry ReadOldGuildHouseEntry(ui::RecordReader& in);

}  // namespace quillon::settings
