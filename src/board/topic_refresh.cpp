/*
 * Goes on-line to refresh the topic list and the category names of the current GuildHouse's board.
 * UpdateTopicList creates the index capture file, reaches the board's page, captures the "IND"
 * listing, logs off and, unless the session was aborted, rebuilds the topic list file from the
 * capture. UpdateCategoryList sends "CAT", parses the captured names into mail::topics and writes
 * them over the topic list file's header. Both capture through session.ListCaptureOn, which makes
 * each completed received line go to captures.ListCapture, and both delete their capture files
 * afterwards.
 */
#include "board/topic_refresh.h"

#include "board/topic_index.h"
#include "comm/capture_slots.h"
#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "comm/waits.h"
#include "mail/topic_list.h"
#include "platform/dos_files.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "ui/menu_screen.h"
#include "ui/text_file.h"

namespace quillon::board {
namespace {

namespace dos = platform::dos;
using comm::captures;
using comm::session;

std::string BoardPage() {
  return settings::CurrentEntry().Page + ";1";
}

// "IND", the index captured until the board's prompt comes back; false when it did not.
bool CaptureTopicIndex() {
  // The attempt runs inside comm::RepeatWhileRejected, and its result is what the caller gets.
  return comm::RepeatWhileRejected([] {
    // The line showing when "IND" is sent is taken as the board's prompt. Prompts in the listing
    // whose line differs keep the loop capturing.
    std::string prompt = session.CurrentLine;
    comm::SendLine("IND");
    // Capture is switched on only once a line end has arrived after the command.
    if (!comm::WaitFor("\n")) return false;
    session.ListCaptureOn = true;
    bool found;
    do {
      found = comm::WaitForPrompt();
    } while (found && session.CurrentLine != prompt);
    // Capture is switched off whether or not the prompt came back, so no later line goes into the
    // list capture.
    session.ListCaptureOn = false;
    return found;
  });
}

// "CAT", the names of the categories listed; false when the prompt did not come back.
bool ReadCategoryList() {
  return comm::RepeatWhileRejected([] {
    comm::SendLine("CAT");
    if (!comm::WaitFor("\n")) return false;
    // Unlike "IND", this routine creates its own capture file, once per attempt. A create error is
    // reported but does not stop the attempt.
    comm::ReportIoError(captures.ListCapture.Create(kCategoryCaptureFile), comm::kCaptureWriteStep);
    session.ListCaptureOn = true;
    bool found = comm::WaitForPrompt();
    session.ListCaptureOn = false;
    comm::ReportIoError(captures.ListCapture.Close(), comm::kCaptureWriteStep);
    if (found) {
      mail::CategoryNameTable names;
      // The names are parsed only when the prompt came back, and the whole table is then replaced.
      ui::ReadLines(kCategoryCaptureFile,
                    [&names](const std::string& line) { ReadCategoryListLine(line, names); });
      mail::topics.CategoryNames = names;
    }
    // The capture is deleted on success and failure alike.
    dos::DeleteFile(kCategoryCaptureFile);
    return found;
  });
}

// The names over the first 2040 bytes of an existing topic list file.
void WriteCategoryNames() {
  dos::DosFile file;
  // The file is opened for reading and writing rather than created, so the topic records after the
  // header survive. Without an existing file, nothing is written.
  if (file.Open(mail::TopicListFileName(), dos::DosFile::Access::ReadWrite) != dos::kOk) return;
  std::string header = mail::EncodeCategoryNames(mail::topics.CategoryNames);
  file.Write(header.data(), header.size());
}

}  // namespace

void UpdateTopicList() {
  // If the capture file cannot be created, the routine returns before going on-line.
  if (captures.ListCapture.Create(kTopicIndexCaptureFile) != dos::kOk) return;
  // Cleared so that an abort from an earlier call does not block this rebuild.
  session.Aborted = false;
  comm::BeginOnlineScreen();
  ui::ShowStatus(settings::CurrentEntry().WorkFileBase + " topics");
  // The capture is tried only when the page was reached.
  bool ok = comm::GoToPage(BoardPage()) && CaptureTopicIndex();
  comm::ReportIoError(captures.ListCapture.Close(), comm::kCaptureWriteStep);
  // A log-off is tried only when not already aborted. A failed log-off counts as an abort, which
  // skips the rebuild and sends the program to terminal mode.
  if (!session.Aborted && !comm::LogOff()) session.Aborted = true;
  if (ok && !session.Aborted) {
    comm::ReportIoError(RebuildTopicListFromIndex(kTopicIndexCaptureFile), kTopicIndexStep);
  }
  dos::DeleteFile(kTopicIndexCaptureFile);
  ui::ShowStatus("");
  comm::EndOnlineScreen();
  if (session.Aborted) settings::state.NavigationCode = settings::kToTerminalMode;
}

// The names are written at the end even when the page or the list was not reached, so the table's
// current names go into the header.
void UpdateCategoryList() {
  session.Aborted = false;
  comm::BeginOnlineScreen();
  if (comm::GoToPage(BoardPage())) {
    ReadCategoryList();
    comm::LogOff();
  }
  comm::EndOnlineScreen();
  WriteCategoryNames();
}

int RebuildTopicListFromIndex(const std::string& captureName) {
  TopicIndexReader index;
  // A read error returns before anything is written, so the old list file stays.
  int error =
      ui::ReadLines(captureName, [&index](const std::string& line) { index.AddLine(line); });
  if (error != dos::kOk) return error;
  // The list is written to the temporary file first and then takes the topic list file's name.
  error = mail::WriteTopicListFile(mail::kTopicListTempFile, mail::TopicListFileName(),
                                   index.Names(), index.Records());
  if (error != dos::kOk) return error;
  // The names change in memory only after the file was written.
  mail::topics.CategoryNames = index.Names();
  // A table loaded before holds the old list.
  mail::FreeTopicList();
  return dos::kOk;
}

}  // namespace quillon::board
