/*
 * Runs the off-line reader. ReadMessagesOffline picks the mode from the library flag and the
 * current GuildHouse entry, opens the library file marks when browsing, and passes the work-file
 * names to ReadBase. ReadBase opens and scans the base, warns when the message and index files
 * disagree, shows the first message, and enters ReadKeys, which reads keys until Esc. A zero byte
 * is followed by a scan code that goes to ExtendedKey; any other key is upper-cased and goes to
 * OrdinaryKey. Both map keys onto the reader's scrolling, stepping, saving and searching routines.
 * After ReadBase returns, the base files are closed, and in library mode the marks as well.
 */
#include "mail/offline_reader.h"

#include <cstdint>

#include "mail/message_base_reader.h"
#include "mail/reader_run.h"
#include "platform/keys.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "ui/field_editors.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "ui/text_utils.h"

namespace quillon::mail {
namespace {

namespace scan = platform::scan;

constexpr int kLinesPerStep = 5;       // 8 and 2
constexpr int kMessagesPerStep = 10;   // 4 and 6
constexpr int32_t kMostMarks = 32767;  // file marks number their descriptions in 16 bits
constexpr uint8_t kCtrlL = 12;

// Looked up afresh on each call, so it follows whatever CurrentGuildHouse holds at that moment.
settings::GuildHouseEntry& CurrentEntry() {
  return settings::GuildHouses.Entry(settings::state.CurrentGuildHouse);
}

// The extension depends on both flags. For example, libraryMode true with index false gives
// ".BRO", and false with true gives ".KEY". CurrentWorkFile supplies the base name for the current
// GuildHouse.
std::string WorkFile(bool libraryMode, bool index) {
  const char* extension = libraryMode ? (index ? ".BKY" : ".BRO") : (index ? ".KEY" : ".MSG");
  return settings::CurrentWorkFile(extension);
}

// The wording is chosen by run.m(): one text for 0, one for 1, and for any other value the number
// written in digits.
std::string DisagreementText(const ReaderRun& run, const std::string& messageFile,
                             const std::string& indexFile) {
  std::string shown = run.m() == 0 ? "no message in them is whole."
                      : run.m() == 1
                          ? "the one whole message is shown."
                          : "the " + ui::IntToText(run.m()) + " whole messages are shown.";
  return messageFile + " and " + indexFile + " do not agree; " + shown;
}

// Handles the scan code that follows a zero key byte, and ignores unlisted codes. Left/Right and
// Home/End do the same as B/Enter and T/E in OrdinaryKey, so those pairs must be kept in step.
void ExtendedKey(ReaderRun& run, uint8_t code) {
  switch (code) {
    case scan::kLeft:
      StepMessages(run, -1);
      break;
    case scan::kRight:
      StepMessages(run, 1);
      break;
    case scan::kHome:
      ShowMessageNumber(run, 1);
      break;
    case scan::kEnd:
      ShowMessageNumber(run, run.m());
      break;
    case scan::kUp:
      ScrollLineUp(run);
      break;
    case scan::kDown:
      ScrollLineDown(run);
      break;
    case scan::kPgUp:
      PageUp(run);
      break;
    case scan::kPgDn:
      PageDown(run);
      break;
    case scan::kCtrlPgUp:
      MessageTop(run);
      break;
    case scan::kCtrlPgDn:
      MessageBottom(run);
      break;
    case scan::kCtrlLeft:
      JumpTopic(run, -1);
      break;
    case scan::kCtrlRight:
      JumpTopic(run, 1);
      break;
    default:
      break;
  }
}

// ReadKeys upper-cases the key before calling this, so a lower-case letter reaches the same case.
// Unlisted keys are ignored.
void OrdinaryKey(ReaderRun& run, uint8_t key) {
  switch (key) {
    case 'B':
      StepMessages(run, -1);
      break;
    case ui::kEnter:
      StepMessages(run, 1);
      break;
    case 'T':
      ShowMessageNumber(run, 1);
      break;
    case 'E':
      ShowMessageNumber(run, run.m());
      break;
    case '4':
      StepMessages(run, -kMessagesPerStep);
      break;
    case '6':
      StepMessages(run, kMessagesPerStep);
      break;
    case '8':
      for (int i = 0; i < kLinesPerStep; ++i) ScrollLineUp(run);
      break;
    case '2':
      for (int i = 0; i < kLinesPerStep; ++i) ScrollLineDown(run);
      break;
    case ' ':
      PageOrNextMessage(run);
      break;
    case 'R':
      ReplyToMessage(run);
      break;
    case 'F':
      ForwardMessage(run);
      break;
    case kCtrlL:
      AddAuthorToAddressList(run);
      break;
    case 'S':
      // Saves to the InputArchive of run.Entry, the entry recorded when the run began, rather than
      // going through CurrentEntry().
      SaveMessage(run, settings::GuildHouses.Entry(run.Entry).InputArchive);
      break;
    case ui::kCtrlS:
      SaveMessageSpecial(run);
      break;
    case 'P':
      // "PRN" is the DOS printer device, so P sends the message to the printer through the same
      // save path as S.
      SaveMessage(run, "PRN");
      break;
    case 'K':
      // K and D act only in library mode; in the other modes they do nothing.
      if (run.Library()) MarkKeep(run);
      break;
    case 'D':
      if (run.Library()) MarkDownload(run);
      break;
    case '/':
      AskAndSearchMessages(run);
      break;
    case 'N':
      SearchMessagesAgain(run);
      break;
    case 'X':
      // Export is offered only outside library mode, and only once a hook is installed. It always
      // passes the .MSG file name, and afterwards the view is redrawn through ShowMessageNumber.
      if (!run.Library() && readerHooks.ExportMessages) {
        readerHooks.ExportMessages(WorkFile(false, false), run.Bounds.f, run.Bounds.e);
        ShowMessageNumber(run, run.c, run.t);
      }
      break;
    default:
      break;
  }
}

// Loops until Esc. The help topic is set again before each key, and the status line is cleared
// after each key, Esc included, before the key is acted on.
void ReadKeys(ReaderRun& run) {
  for (;;) {
    ui::state.HelpTopic = "Reading messages off-line";
    ui::state.HelpItem = 0;
    uint8_t key = ui::GetKey();
    ClearReaderStatus(run);
    if (key == ui::kEsc) return;
    if (key == 0) {
      ExtendedKey(run, ui::ReadKeyCode());
    } else {
      OrdinaryKey(run, static_cast<uint8_t>(ui::UpperCaseCopy(std::string(1, key))[0]));
    }
  }
}

// Opens the base and shows its messages until the user leaves.
void ReadBase(ReaderRun& run, const std::string& messageFile, const std::string& indexFile,
              int32_t firstMessage) {
  // If the files cannot be opened, the function returns at once; ReadMessagesOffline still calls
  // CloseMessageBaseFiles afterwards.
  if (!OpenMessageBaseFiles(messageFile, indexFile)) return;
  // Marking the base read happens right after opening and before the scan, so it happens even when
  // nothing turns out to be shown.
  AutoSaveAndMarkRead(run, messageFile);
  int error = ScanMessageBase(run.Mode, run.Layout);
  // Headers past kMostMarks are dropped, so in library mode the messages beyond that count are
  // never shown.
  if (run.Library() && run.m() > kMostMarks) run.Layout.Headers.resize(kMostMarks);
  // A layout disagreement and a DOS error from the scan give the same warning; reading still goes
  // on with whatever the scan produced.
  if (run.Layout.Disagrees || error != platform::dos::kOk)
    ui::MessageBox(DisagreementText(run, messageFile, indexFile));
  // Runs after the cut above, so it sees the trimmed header list.
  if (run.Library() && run.Marks.Fresh) CreateBrowseMarks(run);
  // When run.m() is zero, the key loop is skipped; the warning above may already have been shown.
  if (run.m() == 0) return;
  ShowMessageNumber(run, firstMessage);
  ReadKeys(run);
}

}  // namespace

std::string ReaderMessageFile(bool libraryMode) {
  return WorkFile(libraryMode, false);
}

ReaderHooks readerHooks;

// The new-messages flag is cleared before anything is opened, so it stays cleared even when
// opening fails.
void ReadMessagesOffline(bool libraryMode, int32_t firstMessage) {
  settings::GuildHouseEntry& entry = CurrentEntry();
  entry.ActivityFlags[settings::kNewMessagesFlag] = false;
  ReaderRun run;
  run.Entry = settings::state.CurrentGuildHouse;
  // Library mode takes priority; otherwise the Mail entry reads as mail and every other entry as a
  // bulletin board.
  run.Mode = libraryMode                         ? ReaderMode::Library
             : run.Entry == settings::kMailEntry ? ReaderMode::Mail
                                                 : ReaderMode::BulletinBoard;
  run.p = ui::state.ScreenRows - 8;
  // When the marks cannot be opened, the base is not opened either, so there is nothing to close.
  if (libraryMode && !OpenLibraryMarks(run)) {
    ui::MessageBox("The file marks of " + entry.WorkFileBase + " cannot be opened.");
    return;
  }
  ReadBase(run, WorkFile(libraryMode, false), WorkFile(libraryMode, true), firstMessage);
  CloseMessageBaseFiles();
  if (libraryMode) entry.ActivityFlags[settings::kFilesMarkedFlag] = CloseLibraryMarks(run);
}

}  // namespace quillon::mail
