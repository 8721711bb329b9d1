#include "library/library_check.h"

#include <vector>

#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/waits.h"
#include "library/file_database.h"
#include "library/file_mark_files.h"
#include "library/library_index.h"
#include "library/library_notices.h"
#include "library/library_pages.h"
#include "library/library_state.h"
#include "library/listing_line.h"
#include "mail/capture_reader.h"
#include "platform/dos_files.h"
#include "platform/keys.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "ui/dates.h"
#include "ui/menu_screen.h"
#include "ui/text_utils.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;
using comm::session;

// The listing has no prompt line of its own to end at: no received line equals this.
const std::string kNoEndPrompt = "\r";

// How a listing ended.
enum class ListingEnd {
  kAtPrompt,  // the prompt came instead of a line: it is found
  kStopped,   // "End", or the break the check sent: the prompt follows
  kFailed,    // Esc, the time-out, the loss of the carrier
};

// One run of the listing: the files it adds and where they go in the index.
class ListingReader {
 public:
  ListingReader(OpenDatabase& db, int32_t lastKnown)
      : db_(db), lastKnown_(lastKnown), insertAt_(state.LibraryIndexCount()) {}

  ListingEnd Read();
  // Positions of the added files in the index, in the order they were added.
  const std::vector<int32_t>& Added() const { return added_; }

 private:
  // Takes one listing line; false when it ends the listing.
  bool Take(const std::string& received);
  void AddFile();

  OpenDatabase& db_;
  int32_t lastKnown_;
  size_t insertAt_;  // index of the fixed insert position
  FileRecord pending_;
  bool expectDesc_ = false;
  bool stop_ = false;
  std::vector<int32_t> added_;
};

ListingEnd ListingReader::Read() {
  mail::CaptureReader reader(kNoEndPrompt);
  for (;;) {
    reader.ReadOneLine();
    if (session.PrevChar != platform::ch::kCr) {
      if (!reader.Ended()) continue;
      return reader.PromptSeen() && !session.Aborted ? ListingEnd::kAtPrompt : ListingEnd::kFailed;
    }
    if (!Take(session.CurrentLine)) return ListingEnd::kStopped;
    reader.TakeLineFeed();
  }
}

bool ListingReader::Take(const std::string& received) {
  std::string line = ListingLine(received);
  if (FirstListingWord(line) == kListingEndWord) return false;
  if (expectDesc_ && TakeDescription(line, pending_)) {
    expectDesc_ = false;
    AddFile();
    return true;
  }
  int32_t number = 0;
  if (!IsFileLine(line, number)) {
    expectDesc_ = false;
    return true;
  }
  settings::GuildHouseEntry& entry = settings::CurrentEntry();
  pending_ = RecordFromFileLine(line);
  if (number <= lastKnown_) {
    stop_ = true;
    ui::ServiceDateToDay(pending_.ULDATE, entry.LastFileDate);
  }
  // Dates compare as days, so that a file of 2001 is newer than one of 1999; a line without a
  // date counts as older.
  int32_t uploaded = 0;
  if (!ui::ServiceDateToDay(pending_.ULDATE, uploaded) || uploaded < entry.LastFileDate) {
    stop_ = true;
  }
  expectDesc_ = true;
  if (!stop_) return true;
  // The service stops the listing at the break character.
  comm::SendChar(static_cast<uint8_t>(settings::Config.BreakChar));
  return false;
}

void ListingReader::AddFile() {
  settings::GuildHouseEntry& entry = settings::CurrentEntry();
  entry.ActivityFlags[settings::kNewFilesFlag] = true;
  if (AppendDatabaseRecord(db_, pending_) != dos::kOk) return;
  state.LibraryIndex.insert(state.LibraryIndex.begin() + static_cast<std::ptrdiff_t>(insertAt_),
                            static_cast<uint16_t>(db_.RecordCount));
  added_.push_back(state.LibraryIndexCount());
  entry.FileMarkOrigin = kCheckOrigin;
}

// The NUMBER of the file the last index entry names; -1 when there is none or it is not a
// number.
int32_t LastKnownFileNumber(OpenDatabase& db) {
  if (state.LibraryIndex.empty()) return -1;
  FileRecord record;
  int32_t number = -1;
  if (!ReadDatabaseRecord(db, state.LibraryIndex.back(), record) || !FileNumber(record, number)) {
    return -1;
  }
  return number;
}

// Writes the fresh file mark list: one "KEEP" mark for each added file, at its position as the
// trimmed index has it.
void WriteFileMarks(dos::DosFile& marks, const std::vector<int32_t>& positions, int32_t dropped) {
  std::string bytes;
  for (int32_t position : positions) {
    if (position - dropped < 1) continue;
    bytes += EncodeFileMark({static_cast<int16_t>(position - dropped), kKeepMark});
  }
  marks.Write(bytes.data(), bytes.size());
}

}  // namespace

void CheckLibraryForNewFiles() {
  settings::GuildHouseEntry& entry = settings::CurrentEntry();
  const std::string tableName = settings::CurrentWorkFile(".DBF");
  OpenDatabase db;
  std::string problem;
  int error = OpenFileDatabase(db, tableName, dos::DosFile::Access::ReadWrite, problem);
  if (error == dos::kFileNotFound) {
    if (CreateFileDatabase(tableName) != dos::kOk) return;
    dos::DeleteFile(settings::CurrentWorkFile(".IDX"));
    error = OpenFileDatabase(db, tableName, dos::DosFile::Access::ReadWrite, problem);
  }
  if (!problem.empty()) NoteProblem(ui::DamagedFileNotice(tableName, problem));
  if (error != dos::kOk) return;

  dos::DosFile marks;
  if (marks.Create(settings::CurrentWorkFile(".FMK")) != dos::kOk) {
    db.File.Close();
    return;
  }
  // The marks of the earlier list are gone with it.
  entry.ActivityFlags[settings::kFilesMarkedFlag] = false;

  LoadLibraryIndex();
  ListingReader listing(db, LastKnownFileNumber(db));

  session.NoPromptWait = true;
  ui::ShowStatus(entry.WorkFileBase + " libraries");
  std::string page;
  if (LibraryPage(entry.Page, page) && comm::GoToPage(page + ";" + kListingChoice) &&
      comm::WaitFor(kListingHeading)) {
    // A listing that ended at the prompt has found it: no second wait. After the break or the
    // listing's end the prompt follows; a listing that fell silent or lost the line has failed.
    ListingEnd end = listing.Read();
    if (end == ListingEnd::kFailed ||
        (end == ListingEnd::kStopped && !session.Aborted && !comm::WaitForPrompt())) {
      session.Aborted = true;
    }
  }

  int32_t dropped = TrimLibraryIndex(state.LibraryIndex);
  SaveLibraryIndex();
  FreeLibraryIndex();
  session.NoPromptWait = false;
  if (session.Aborted) settings::state.NavigationCode = settings::kToTerminalMode;
  db.File.Close();
  UpdateDatabaseHeader(tableName);
  WriteFileMarks(marks, listing.Added(), dropped);
  bool empty = marks.Size() <= 0;
  marks.Close();
  if (empty) dos::DeleteFile(settings::CurrentWorkFile(".FMK"));
  ui::ShowStatus("");
}

void LibraryCheckCommand() {
  session.Aborted = false;
  comm::BeginOnlineScreen();
  CheckLibraryForNewFiles();
  if (!session.Aborted && !comm::LogOff()) session.Aborted = true;
  comm::EndOnlineScreen();
  if (session.Aborted) settings::state.NavigationCode = settings::kToTerminalMode;
  ShowNotices();
}

}  // namespace quillon::library
