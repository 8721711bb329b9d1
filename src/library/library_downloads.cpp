#include "library/library_downloads.h"

#include <vector>

#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/waits.h"
#include "comm/xmodem_receive.h"
#include "library/file_database.h"
#include "library/file_mark_check.h"
#include "library/file_mark_files.h"
#include "library/library_index.h"
#include "library/library_notices.h"
#include "library/library_pages.h"
#include "library/library_state.h"
#include "mail/capture_engine.h"
#include "platform/dos_files.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "settings/size_limits.h"
#include "ui/menu_screen.h"
#include "ui/text_utils.h"

namespace quillon::library {
namespace {

namespace dos = platform::dos;
using comm::session;

// The text of a 7-bit file is captured here, beside its destination, until the listing is whole.
constexpr const char* kCapturingFile = "_LIBTEXT.$$$";

// What became of one marked file.
enum class Outcome {
  kDone,    // it arrived, or the service does not know it: the mark is spent
  kFailed,  // it did not arrive: the mark stays for the next visit
};

// Brings the service from wherever the last file left it to the question for a file's number
// or name. A prompt of none of the kinds the download passes through ends the step.
bool ToFileNumberPrompt(const std::string& libraryPrompt) {
  bool going = true;
  while (going && !session.Aborted && !comm::LineStartsWith("Enter ")) {
    if (comm::LineStartsWith("Try ") || comm::LineStartsWith("Download ")) {
      going = comm::SendCommand("Y");
    } else if (comm::LineStartsWith(libraryPrompt)) {
      going = comm::SendCommand(kDownloadChoice);
    } else {
      going = false;
    }
  }
  return going;
}

// The file's size in bytes as the listing gave it; 0 when it gave none.
int64_t ListedSize(const FileRecord& record) {
  int32_t size = 0;
  return ui::DecimalNumber(ui::Trim(FieldText(record.SIZE)), size) && size > 0 ? size : 0;
}

// Captures the 7-bit text the service lists after the user's Enter. The prompt line is ended
// before the capture begins, so that the file holds the text alone. The text takes its name only
// when every line of it was written and the listing ended at the prompt with as many bytes as
// the file has (when the listing gave its size); otherwise the partial file is removed and
// `problem` says why.
bool CaptureTextFile(const std::string& destination, int64_t size, bool& continueVisit,
                     std::string& problem) {
  comm::SendLine("");
  if (!comm::WaitFor("\n")) return false;
  // A file left under the name from an earlier run is emptied.
  const std::string capturing = dos::NameBeside(destination, kCapturingFile);
  bool open = comm::captures.LibraryCapture.Create(capturing) == dos::kOk;
  const int64_t bound =
      settings::LimitMegabytes(settings::kCaptureLimitVariable, settings::kDefaultCaptureMegabytes);
  session.LibraryCaptureFailed = false;
  session.LibraryCaptureBytes = 0;
  session.LibraryCaptureBound = bound * settings::kMegabyte;
  session.LibraryCaptureOn = open;
  continueVisit = comm::WaitForPrompt();
  session.LibraryCaptureOn = false;
  const int closed = comm::captures.LibraryCapture.Close();
  const bool written = open && !session.LibraryCaptureFailed && closed == dos::kOk;
  const int64_t received = session.LibraryCaptureBytes;
  if (received > session.LibraryCaptureBound) {
    problem =
        "it passed " + std::to_string(bound) + " MB (" + settings::kCaptureLimitVariable + ")";
  } else if (!written) {
    problem = "it could not be written to the disk";
  } else if (!continueVisit || session.Aborted) {
    problem = "the listing broke off";
  } else if (size > 0 && received != size) {
    problem = std::to_string(received) + " bytes came of its " + std::to_string(size);
  } else if (dos::ReplaceFile(capturing, destination) != dos::kOk) {
    problem = "it could not be stored as " + destination;
  }
  if (!problem.empty()) {
    dos::DeleteFile(capturing);
    return false;
  }
  settings::state.DownloadedFiles.Push(destination);
  return true;
}

// One file whose identifier the service has just been given: "D", then the text or the
// transfer into the path the mark names. A file that did not arrive says why in `problem`.
Outcome DownloadFile(const std::string& markText, const FileRecord& record, bool& continueVisit,
                     std::string& problem) {
  // The identifier was not accepted: the service has no such file.
  if (comm::LineStartsWith("Try ")) return Outcome::kDone;
  continueVisit = false;
  session.ExpectedBlocks = -1;
  std::string destination = markText;
  ui::NextWord(destination);
  comm::SendLine("D");
  if (session.SevenBitTextSeen) {
    continueVisit = comm::WaitForPrompt();
    if (!continueVisit || session.Aborted) return Outcome::kFailed;
    return CaptureTextFile(destination, ListedSize(record), continueVisit, problem)
               ? Outcome::kDone
               : Outcome::kFailed;
  }
  continueVisit = comm::WaitForPrompt();
  comm::SendLine(settings::Config.UseXmodem1K ? "2" : "1");
  if (!continueVisit) return Outcome::kFailed;
  if (!comm::WaitFor("File is ready.") || !comm::WaitFor("\n")) {
    continueVisit = false;
    return Outcome::kFailed;
  }
  bool received = settings::Config.UseXmodem1K ? comm::XmodemReceive1K(destination)
                                               : comm::XmodemReceive128(destination);
  // A failed transfer does not end the call. Its cancel discards what the line held, the
  // service's question with it: the question is asked again before the next file.
  session.Aborted = false;
  if (received) {
    continueVisit = comm::WaitForPrompt() && comm::SendCommand("");
    return Outcome::kDone;
  }
  problem = "the transfer failed";
  continueVisit = comm::ResumeAtPrompt();
  return Outcome::kFailed;
}

// The file a mark names: a free-form record, or a database record through the index.
bool ReadMarkedFile(dos::DosFile& freeForm, int16_t fileRef, FileRecord& record) {
  if (fileRef < 0) return ReadFreeFormRecord(freeForm, -fileRef, record);
  if (fileRef > state.LibraryIndexCount()) return false;
  return ReadDatabaseRecord(state.Database, state.LibraryIndex[static_cast<size_t>(fileRef - 1)],
                            record);
}

// The identifier the service takes: the file's number, or its name when it has none.
std::string FileIdentifier(const FileRecord& record) {
  std::string number = ui::Trim(FieldText(record.NUMBER));
  return number.empty() ? ui::Trim(FieldText(record.NAME)) : number;
}

bool AnyDatabaseMark(dos::DosFile& marks, int32_t count) {
  FileMarkRecord record;
  for (int32_t n = 1; n <= count; ++n) {
    if (ReadFileMark(marks, n, record) && record.fileRef > 0) return true;
  }
  return false;
}

// Leaves the download choice for the library page.
void LeaveDownloads(bool& continueVisit) {
  if (comm::LineStartsWith("Download ") || comm::LineStartsWith("Try ")) {
    continueVisit = comm::SendCommand("N");
  } else if (comm::LineStartsWith("Enter ")) {
    continueVisit = comm::SendCommand("");
  }
  if (continueVisit && !session.Aborted && !comm::LineStartsWith("P ")) {
    continueVisit = comm::SendCommand("Q");
  }
}

}  // namespace

void DownloadMarkedFiles(bool& continueVisit) {
  settings::GuildHouseEntry& entry = settings::CurrentEntry();
  std::string libraryPage;
  if (!LibraryPage(entry.Page, libraryPage)) return;
  dos::DosFile marks, texts, freeForm;
  if (marks.Open(settings::CurrentWorkFile(".FMK"), dos::DosFile::Access::ReadWrite) != dos::kOk)
    return;
  if (texts.Open(settings::CurrentWorkFile(".FMS"), dos::DosFile::Access::Read) != dos::kOk) {
    marks.Close();
    return;
  }
  const std::string tableName = settings::CurrentWorkFile(".DBF");
  std::string problem;
  bool haveDatabase =
      OpenFileDatabase(state.Database, tableName, dos::DosFile::Access::Read, problem) == dos::kOk;
  if (!problem.empty()) NoteProblem(ui::DamagedFileNotice(tableName, problem));
  const std::string freeFormName = settings::CurrentWorkFile(".FFM");
  if ((!haveDatabase && AnyDatabaseMark(marks, RecordCount(marks, kFileMarkRecordSize))) ||
      (freeForm.Open(freeFormName, dos::DosFile::Access::Read) != dos::kOk &&
       freeForm.Create(freeFormName) != dos::kOk)) {
    state.Database.File.Close();
    marks.Close();
    texts.Close();
    ShowNoticesOnline();
    return;
  }
  LoadLibraryIndex();
  CheckFileMarkList(marks, texts, freeForm, haveDatabase);
  ShowNoticesOnline();
  const int32_t count = RecordCount(marks, kFileMarkRecordSize);

  const std::string libraryPrompt = "P " + libraryPage + settings::Config.PromptChar;
  bool atLibrary = false;
  // Every mark has been carried out: none is left for a later visit.
  bool allDone = true;
  int32_t n = 1;
  for (; n <= count && continueVisit && !session.Aborted; ++n) {
    FileMarkRecord mark;
    if (!ReadFileMark(marks, n, mark)) break;
    if (mark.markRef == kKeepMark) continue;
    if (!atLibrary) {
      continueVisit = comm::GoToPage(libraryPage + ";" + kDownloadChoice);
      atLibrary = continueVisit;
      if (!atLibrary) break;
    }
    FileRecord record;
    std::string markText = ReadMarkText(texts, mark.markRef);
    if (!ReadMarkedFile(freeForm, mark.fileRef, record) || markText.empty()) {
      allDone = false;  // the mark cannot be read: leave it to the user
      continue;
    }
    continueVisit = ToFileNumberPrompt(libraryPrompt);
    if (!continueVisit || session.Aborted) break;
    session.SevenBitTextSeen = false;
    comm::SendLine(FileIdentifier(record));
    Outcome outcome = Outcome::kDone;
    if (markText[0] == 'B') {
      mail::CaptureMessages(entry.WorkFileBase, ".BRO", ".BKY", mail::kLibraryHeaderWord,
                            " " + std::string(33, '*'), "",
                            std::string(1, settings::Config.PromptChar));
      entry.FileMarkOrigin = kBrowseOrigin;
      entry.ActivityFlags[settings::kNewFilesFlag] = true;
      if (continueVisit && !session.Aborted && !comm::LineStartsWith("Try "))
        continueVisit = comm::SendCommand("");
    } else {
      continueVisit = comm::WaitForPrompt();
      std::string problem;
      if (markText[0] == 'D' && continueVisit) {
        outcome = DownloadFile(markText, record, continueVisit, problem);
      }
      if (outcome == Outcome::kFailed && !session.Aborted && comm::CarrierDetect()) {
        comm::NoteFailedStep("Not downloaded: " + ui::Trim(FieldText(record.NAME)) +
                             (problem.empty() ? "" : ", " + problem) +
                             "; its mark stays for the next call.");
      }
    }
    if (outcome == Outcome::kFailed || !continueVisit || session.Aborted) {
      allDone = false;
      if (outcome == Outcome::kFailed) continue;
      break;
    }
    if (WriteFileMark(marks, n, FileMarkRecord{mark.fileRef, kKeepMark}) != dos::kOk) {
      allDone = false;
      break;
    }
  }
  if (n <= count) allDone = false;

  FreeLibraryIndex();
  state.Database.File.Close();
  marks.Close();
  texts.Close();
  freeForm.Close();
  // The browsed descriptions start a list of their own once every mark has been carried out;
  // marks still waiting keep the list.
  if (entry.FileMarkOrigin == kBrowseOrigin && allDone) {
    dos::DeleteFile(settings::CurrentWorkFile(".FMK"));
    dos::DeleteFile(settings::CurrentWorkFile(".FMS"));
    dos::DeleteFile(freeFormName);
  }
  if (atLibrary && continueVisit && !session.Aborted) {
    if (allDone) entry.ActivityFlags[settings::kFilesMarkedFlag] = false;
    LeaveDownloads(continueVisit);
  } else if (atLibrary && !session.Aborted) {
    // The step failed with the service's question open: it is answered, so that what comes
    // next is not typed into it. The visit's later steps are still left out.
    bool back = comm::ResumeAtPrompt();
    if (back) LeaveDownloads(back);
  }
}

}  // namespace quillon::library
