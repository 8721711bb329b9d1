/*
 * Runs the Terminal menu operations that use the line or files. Each operation that uses the line
 * is wrapped in BeginOnlineScreen and EndOnlineScreen. session.Aborted is cleared first so an
 * earlier Esc does not stop the new operation. The bool results tell the menu whether to go on to
 * terminal mode.
 */
#include "comm/terminal_actions.h"

#include <string>

#include "comm/log_on.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "comm/waits.h"
#include "comm/xmodem_receive.h"
#include "comm/xmodem_send.h"
#include "editor/editor_file.h"
#include "platform/dos_files.h"
#include "ui/ask_file_name.h"
#include "ui/menu_screen.h"

namespace quillon::comm {
namespace {

namespace dos = platform::dos;

// The sending of a text file reports its read errors as step 13.
constexpr int kSendFileStep = 13;

}  // namespace

bool PlainLogOn() {
  session.Aborted = false;
  BeginOnlineScreen();
  ui::ShowStatus("Plain log-on");
  bool ok = LogOn();
  EndOnlineScreen();
  // An aborted log-on also returns true, so Esc during log-on also goes to terminal mode.
  return ok || session.Aborted;
}

bool LogOffFromMenu() {
  BeginOnlineScreen();
  ui::ShowStatus("Logging off");
  // Aborted is set when LogOff fails, and that value is returned, so only a failed log-off goes to
  // terminal mode.
  session.Aborted = !LogOff();
  EndOnlineScreen();
  return session.Aborted;
}

bool BeginAsciiCapture(const std::string& name) {
  // When the file cannot be opened, CaptureOn and the byte count stay as they were.
  if (dos::OpenForAppend(captures.CaptureFile, name) != dos::kOk) return false;
  session.CaptureOn = true;
  // The status line count restarts at zero for each capture, even when it appends to an existing
  // file.
  session.CaptureBytes = 0;
  UpdateStatusLine();
  return true;
}

void EndAsciiCapture() {
  captures.CaptureFile.Close();
  session.CaptureOn = false;
  UpdateStatusLine();
}

void ToggleAsciiCapture() {
  if (session.CaptureOn) {
    EndAsciiCapture();
    return;
  }
  std::string name;
  if (ui::AskFileName(name, false, true)) BeginAsciiCapture(name);
}

bool SendAsciiFile() {
  session.Aborted = false;
  std::string name;
  if (!ui::AskFileName(name, true, false)) return false;
  std::string bytes;
  int error = dos::ReadWholeFile(name, bytes);
  BeginOnlineScreen();
  ui::ShowStatus("Sending text");
  size_t pos = 0;
  std::string line;
  // After a read error no line is sent, but the online screen still opens and closes before the
  // error is shown. The function returns true either way.
  bool sending = error == dos::kOk;
  while (sending && !session.Aborted && editor::TakeLine(bytes, pos, line)) {
    // An empty line is sent as one blank, so every line carries at least one character.
    if (line.empty()) line.push_back(' ');
    // The service gets the line, a line feed and a CR, and answers with a line feed.
    line.push_back('\n');
    SendLine(line);
    // The next line goes out only after the echoed line feed arrives; if it never comes, the
    // sending stops.
    sending = WaitFor("\n");
  }
  EndOnlineScreen();
  ReportIoError(error, kSendFileStep);
  return true;
}

void XmodemDownload(bool largeBlocks) {
  std::string name;
  if (!ui::AskFileName(name, false, false)) return;
  session.Aborted = false;
  BeginOnlineScreen();
  if (largeBlocks) {
    XmodemReceive1K(name);
  } else {
    XmodemReceive128(name);
  }
  EndOnlineScreen();
}

void XmodemUpload(bool largeBlocks) {
  std::string name;
  if (!ui::AskFileName(name, true, false)) return;
  session.Aborted = false;
  BeginOnlineScreen();
  // The upload starts only after the receiver's "C" arrives; without it nothing is sent.
  if (WaitFor("C")) {
    if (largeBlocks) {
      XmodemSend1K(name);
    } else {
      XmodemSend128(name);
    }
  }
  EndOnlineScreen();
}

}  // namespace quillon::comm
