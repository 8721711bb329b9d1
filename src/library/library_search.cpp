#include "library/library_search.h"

#include "comm/log_on.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/waits.h"
#include "library/file_mark_files.h"
#include "library/library_pages.h"
#include "library/library_state.h"
#include "library/listing_line.h"
#include "mail/outgoing_file.h"
#include "platform/dos_files.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "ui/menu_screen.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;
using comm::session;

// A search may list many files: its results get this much longer than the time-out.
constexpr double kSearchExtraSeconds = 600;

// The words the service ends its results with: "End" after the files, "No" when none.
bool EndsResults(const std::string& line) {
  std::string word = FirstListingWord(line);
  return word == "End" || word == "No";
}

// Reads the result lines into the mark list. True when the read ended at the service's prompt
// (no second wait for it is needed).
bool ReadResults(dos::DosFile& marks, dos::DosFile& records, int32_t& found) {
  settings::GuildHouseEntry& entry = settings::CurrentEntry();
  FileRecord pending;
  bool expectDesc = false;
  bool ended = false;
  std::string received;
  for (;;) {
    if (!comm::ReadLine(received)) {
      return !session.Aborted &&
             session.PrevChar == static_cast<uint8_t>(settings::Config.PromptChar);
    }
    if (session.Aborted || ended) return false;
    std::string line = ListingLine(received);
    int32_t number = 0;
    if (expectDesc && TakeDescription(line, pending)) {
      expectDesc = false;
      ++found;
      std::string mark = EncodeFileMark({static_cast<int16_t>(-found), kKeepMark});
      marks.Write(mark.data(), mark.size());
      AppendFreeFormRecord(records, pending);
      entry.FileMarkOrigin = kSearchOrigin;
      entry.ActivityFlags[settings::kNewFilesFlag] = true;
    } else if (IsFileLine(line, number)) {
      pending = RecordFromFileLine(line);
      expectDesc = true;
    } else {
      expectDesc = false;
      ended = EndsResults(line);
    }
  }
}

// Runs one search item at the library's search choice.
bool RunSearch(const mail::OutgoingItem& item, const std::string& libraryPage, dos::DosFile& marks,
               dos::DosFile& records, int32_t& found) {
  ui::ShowStatus("Searching library");
  bool going = comm::LineStartsWith("P " + libraryPage + settings::Config.PromptChar)
                   ? comm::SendCommand(kSearchChoice)
                   : comm::GoToPage(libraryPage + ";" + kSearchChoice);
  if (!going || session.Aborted) return false;
  if (!comm::SendCommand(item.toAddress) || !comm::SendCommand(item.firstTo)) return false;
  settings::Config.TimeoutSeconds += kSearchExtraSeconds;
  comm::SendLine(item.ccList);
  bool atPrompt = false;
  if (comm::WaitFor("Days") && comm::WaitFor("Libr")) atPrompt = ReadResults(marks, records, found);
  settings::Config.TimeoutSeconds -= kSearchExtraSeconds;
  // The results end at the prompt; only a read that stopped short of it waits for it.
  return !session.Aborted && (atPrompt || comm::WaitForPrompt());
}

}  // namespace

void SearchLibrary(bool& continueVisit) {
  const std::string fileName = mail::OutgoingItemsFile();
  mail::OutgoingChain chain;
  if (mail::LoadOutgoingChain(fileName, chain) != dos::kOk) return;
  std::string libraryPage;
  bool anySearch = false;
  for (const mail::ChainItem& item : chain.items) {
    anySearch = anySearch ||
                (item.record.active && mail::KindOf(item.record) == mail::ItemKind::LibrarySearch);
  }
  if (!anySearch || !LibraryPage(settings::CurrentEntry().Page, libraryPage)) return;
  dos::DosFile marks, records;
  if (records.Create(settings::CurrentWorkFile(".FFM")) != dos::kOk) return;
  if (marks.Create(settings::CurrentWorkFile(".FMK")) != dos::kOk) {
    records.Close();
    return;
  }
  int32_t found = 0;
  for (const mail::ChainItem& item : chain.items) {
    if (!continueVisit || session.Aborted) break;
    if (!item.record.active || mail::KindOf(item.record) != mail::ItemKind::LibrarySearch) continue;
    continueVisit = RunSearch(item.record, libraryPage, marks, records, found);
    if (continueVisit && !session.Aborted && !mail::SetItemActive(fileName, item.position, false)) {
      continueVisit = false;
    }
  }
  marks.Close();
  records.Close();
  mail::TidyOutgoingItems();
}

}  // namespace quillon::library
