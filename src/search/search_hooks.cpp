/*
 * Connects search to the capture and the reader through their hook tables. Each capture of a
 * message file updates the index for that base. The reader's export key opens a small window that
 * asks what to export, in which format and where, then runs the export and shows its problem or
 * its summary.
 */
#include "search/search_hooks.h"

#include "mail/capture_engine.h"
#include "mail/offline_reader.h"
#include "platform/dos_files.h"
#include "search/message_export.h"
#include "search/search_index.h"
#include "settings/program_state.h"
#include "ui/colours.h"
#include "ui/field_editors.h"
#include "ui/get_key.h"
#include "ui/menu_screen.h"
#include "ui/menu_state.h"
#include "ui/message_box.h"
#include "ui/windows.h"

namespace quillon::search {
namespace {

namespace dos = platform::dos;

constexpr int kNameLength = 60;
// The last names typed stay here for the next export in the same run, because the file name edit
// changes them in place.
std::string lastMbox = "QUILLON.MBX";
std::string lastMaildir = "MAILDIR";

// Shows the question in the window's second line and waits for one of the keys (upper case);
// 0 for Esc.
uint8_t AskKey(const std::string& question, const std::string& keys) {
  ui::WriteAt(ui::ScreenCursorRow(), ui::state.LeftMargin, ui::Colour(ui::kTextColour), question);
  for (;;) {
    ui::state.HelpTopic = "Exporting messages";
    ui::state.HelpItem = 0;
    uint8_t key = ui::UpperCaseKey(ui::GetKey());
    if (key == ui::kEsc) return 0;
    // A zero key is the first half of an extended key; its second code is read and dropped.
    if (key == 0) {
      ui::ReadKeyCode();
    } else if (keys.find(static_cast<char>(key)) != std::string::npos) {
      return key;
    }
  }
}

}  // namespace

void InstallSearchHooks() {
  mail::captureHooks.Captured = IndexCapturedMessages;
  mail::readerHooks.ExportMessages = ExportFromReader;
}

void IndexCapturedMessages(const std::string& messageFile) {
  Source source;
  if (!SourceOfMessageFile(messageFile, source)) return;
  SearchIndex index;
  index.UpdateSource(source);  // a failure leaves the index to the next search
}

void ExportFromReader(const std::string& messageFile, int32_t first, int32_t end) {
  // The current GuildHouse's entry gives the kind, so entry 0 exports as mail.
  const Source source{messageFile, settings::state.CurrentGuildHouse, false};
  ui::WindowRecord window;
  const int top = ui::state.MidRow - 3;
  ui::OpenWindow(window, top, 8, top + 5, 73, true);
  if (!window.Open) return;
  ui::NextLine();
  uint8_t which = AskKey("Export  M the message in view   B the whole base", "MB");
  uint8_t format = 0;
  // Esc at either question leaves format at 0, so nothing is exported.
  if (which != 0) {
    ui::NextLine();
    format = AskKey("Into    1 an mbox file   2 a Maildir folder", "12");
  }
  std::string problem;
  std::string summary;
  if (format != 0) {
    std::string& name = format == '1' ? lastMbox : lastMaildir;
    ui::NextLine();
    ui::FormLabel(format == '1' ? "File:  " : "Folder:", "");
    ui::state.HelpTopic = "Exporting messages";
    uint8_t key = ui::EditScrollingText(name, 50, ui::state.FieldCount, {ui::kEnter, ui::kEsc}, {},
                                        kNameLength);
    if (key == ui::kEnter && !name.empty()) {
      int error = dos::kOk;
      std::string path = dos::HostPath(name, error);
      ExportCounts counts;
      if (error != dos::kOk) {
        problem = name + " is not a name Quillon can use.";
      } else if (ExportOpenBase(source, which == 'M' ? first : 0, end,
                                format == '1' ? MailFormat::Mbox : MailFormat::Maildir, path,
                                counts, problem)) {
        summary = ExportSummary(counts);
      }
    }
  }
  // Both boxes open only after the window is closed, so they do not draw over it.
  ui::CloseWindow(window);
  if (!problem.empty()) ui::MessageBox(problem);
  if (!summary.empty()) ui::MessageBox(summary);
}

}  // namespace quillon::search
