/*
 * Holds the program's GuildHouse table, the lookups of the current entry and of an entry's shown
 * name, the defaults, and the stored layout of one entry. Entries are always written in the
 * current layout, but can be read from it or from the older one. Both readers share ReadEntryHead
 * and differ only in string spaces and trailing fields. The file has no field tags, so
 * WriteGuildHouseEntry and ReadGuildHouseEntry must keep the same order and spaces.
 */
#include "settings/guildhouse_table.h"

namespace quillon::settings {

GuildHouseTable GuildHouses;

bool GuildHouseEntry::HasActivity() const {
  // Starts at 1 because index 0 is unused and stops at flag 6, so flags 7..9 never mark a
  // GuildHouse.
  for (int flag = 1; flag <= kLastActivityFlag; ++flag) {
    if (ActivityFlags[flag]) return true;
  }
  return false;
}

GuildHouseEntry& CurrentEntry() {
  // Needs CurrentGuildHouse within -1..11; Entry shifts it by one to index the array, so -1 is
  // element 0.
  return GuildHouses.Entry(state.CurrentGuildHouse);
}

std::string CurrentWorkFile(const std::string& extension) {
  return CurrentEntry().WorkFileBase + extension;
}

std::string EntryName(const GuildHouseEntry& entry) {
  return entry.Name.empty() ? entry.WorkFileBase : entry.Name;
}

void SetGuildHouseDefaults(GuildHouseTable& table) {
  // Clears every entry and sets GuildHouseCount to 0 before the two pseudo-entries are filled.
  table = GuildHouseTable{};
  GuildHouseEntry& mail = table.Entry(kMailEntry);
  mail.Name = "OV Electronic Mail";
  mail.Page = "200";
  mail.WorkFileBase = "MAIL";
  mail.InputArchive = "INPUT.TXT";
  mail.OutputArchive = "OUTPUT.TXT";
  GuildHouseEntry& terminal = table.Entry(kTerminalEntry);
  terminal.Name = "Quillon Terminal";
  terminal.WorkFileBase = "QUILLON";
}

void WriteGuildHouseEntry(ui::RecordWriter& out, const GuildHouseEntry& entry) {
  out.FixedString(entry.WorkFileBase, kWorkFileBaseLength);
  out.FixedString(entry.Page, kPageLength);
  out.FixedString(entry.Name, kNameLength);
  // All nine stored flags are written, unused ones included, so the record keeps the layout the
  // readers expect.
  for (int flag = 1; flag <= 9; ++flag) out.Bool(entry.ActivityFlags[flag]);
  out.Char(entry.TopicMarkOrigin);
  out.Char(entry.FileMarkOrigin);
  out.I32(entry.LastFileDate);
  out.FixedString(entry.LibraryPath, kLibraryPathLength);
  out.FixedString(entry.PassOneOptions, kPassOneOptionsLength);
  out.FixedString(entry.InputArchive, kArchiveLength);
  out.FixedString(entry.OutputArchive, kArchiveLength);
  out.Bool(entry.AutoSave);
}

namespace {

// The fields both layouts share up to the last file date; the string spaces differ.
void ReadEntryHead(ui::RecordReader& in, GuildHouseEntry& entry, size_t baseSpace) {
  // Only the work-file base has a different stored space (10 bytes in the old layout, 64 in the
  // new); the kept length is 64 either way.
  entry.WorkFileBase = in.FixedString(baseSpace, kWorkFileBaseLength);
  entry.Page = in.FixedString(kPageLength, kPageLength);
  entry.Name = in.FixedString(kNameLength, kNameLength);
  for (int flag = 1; flag <= 9; ++flag) entry.ActivityFlags[flag] = in.Bool();
  entry.TopicMarkOrigin = in.Char();
  entry.FileMarkOrigin = in.Char();
  entry.LastFileDate = in.I32();
}

}  // namespace

GuildHouseEntry ReadGuildHouseEntry(ui::RecordReader& in) {
  GuildHouseEntry entry;
  ReadEntryHead(in, entry, kWorkFileBaseLength);
  entry.LibraryPath = in.FixedString(kLibraryPathLength, kLibraryPathLength);
  entry.PassOneOptions = in.FixedString(kPassOneOptionsLength, kPassOneOptionsLength);
  entry.InputArchive = in.FixedString(kArchiveLength, kArchiveLength);
  entry.OutputArchive = in.FixedString(kArchiveLength, kArchiveLength);
  entry.AutoSave = in.Bool();
  return entry;
}

GuildHouseEntry ReadOldGuildHouseEntry(ui::RecordReader& in) {
  constexpr size_t kOldBaseSpace = 10;
  constexpr size_t kOldArchiveSpace = 50;
  GuildHouseEntry entry;
  ReadEntryHead(in, entry, kOldBaseSpace);
  // The old layout holds two more bytes here, which are skipped unread.
  in.Skip(2);
  entry.LibraryPath = in.FixedString(kLibraryPathLength, kLibraryPathLength);
  entry.PassOneOptions = in.FixedString(kPassOneOptionsLength, kPassOneOptionsLength);
  // Old archive names had 50 bytes of space and are kept to the new 64-character length.
  entry.InputArchive = in.FixedString(kOldArchiveSpace, kArchiveLength);
  entry.OutputArchive = in.FixedString(kOldArchiveSpace, kArchiveLength);
  // The old layout has no AutoSave byte, so it starts off.
  entry.AutoSave = false;
  return entry;
}

}  // namespace quillon::settings
