#include "comm/incoming.h"

#include <algorithm>
#include <string>

#include "comm/capture_slots.h"
#include "comm/line_words.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "comm/xmodem_state.h"
#include "platform/keys.h"
#include "settings/config_record.h"
#include "ui/screen.h"

namespace quillon::comm {
namespace {

namespace ch = platform::ch;

constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;
constexpr int kXoffBelow = 1024;
constexpr int kXonAbove = 2048;
constexpr uint8_t kFormFeed = 0x0C;
constexpr uint8_t kOpenQuote = 0xAE;   // «
constexpr uint8_t kCloseQuote = 0xAF;  // »
// Shown in place of the user number and password while they are echoed.
constexpr char kMaskText[] = "SECRET\xFA";
constexpr int kMaskLength = 7;

// XOFF once when the ring's free space falls below its mark, XON once when it is back above
// the other. They go straight to the line: an echo of XOFF into the ring would take the place
// of each byte processed, so that the ring never drained.
void FlowControl() {
  int head = serial.RxHead;
  int tail = serial.RxTail;
  int free = head < tail ? tail - head : tail + kRingSize - head;
  if (serial.FlowOn && free < kXoffBelow) {
    TxRawChar(kXoff);
    serial.FlowOn = false;
  } else if (!serial.FlowOn && free > kXonAbove) {
    TxRawChar(kXon);
    serial.FlowOn = true;
  }
}

void Show(uint8_t c) {
  ui::WriteChar(c);
}

void ShowBracketed(const char* word) {
  Show(kOpenQuote);
  ui::WriteText(word);
  Show(kCloseQuote);
}

// Shows the byte; `at` is where it lay in the receive ring. A byte shown masked is masked in the
// ring too, so that look-back never writes an echoed password to disk.
void Display(uint8_t c, uint16_t at) {
  if (c == ch::kBell) {
    ShowBracketed("beep!");
  } else if (c == ch::kBackspace) {
    ui::WriteText("\b \b");
  } else if (c == ch::kLf) {
    if (session.ShowNextLineFeed || session.ShowAllLineFeeds) {
      Show(c);
      session.ShowNextLineFeed = false;
    }
  } else if (c == kFormFeed) {
    ui::ClearWindow();
  } else if (c == ch::kCr || (c >= 0x20 && c <= 0x7E)) {
    if (session.MaskEcho) {
      uint8_t mask = static_cast<uint8_t>(kMaskText[session.MaskIndex - 1]);
      Show(mask);
      if (c != ch::kCr) serial.ReceiveRing[at] = mask;
      session.MaskIndex = session.MaskIndex % kMaskLength + 1;
    } else {
      Show(c);
    }
  } else if (c == static_cast<uint8_t>(settings::Config.BreakChar)) {
    ShowBracketed("break");
  } else if (c == static_cast<uint8_t>(settings::Config.PromptChar) && c < 0x20) {
    Show(kCloseQuote);
  }
}

void KeepLine(uint8_t c) {
  std::string& line = session.CurrentLine;
  if (c >= 0x20 && c <= 0x7E) {
    if (line.size() >= kMaxLineLength) return;
    if (session.MaskEcho) {
      if (session.MaskedFrom < 0) session.MaskedFrom = static_cast<int>(line.size());
      session.MaskedTo = static_cast<int>(line.size()) + 1;
    }
    line += static_cast<char>(c);
  } else if (c == ch::kBackspace && !line.empty()) {
    line.pop_back();
  }
}

void OpenBannerOnWelcome() {
  if (session.CurrentLine.rfind("Welcome ", 0) != 0) return;
  if (!session.BannerArmed || session.BannerOpen) return;
  session.BannerFailed = false;
  session.BannerOpen = captures.BannerFile.Create(platform::dos::NameBeside(
                           session.BannerFileName, kBannerCaptureFile)) == platform::dos::kOk;
}

// The completed line as the capture files get it: masked characters stay masked.
std::string CaptureText(const std::string& t) {
  if (session.MaskedFrom < 0 || session.MaskedFrom >= static_cast<int>(t.size())) return t;
  auto from = static_cast<size_t>(session.MaskedFrom);
  size_t count = std::min(static_cast<size_t>(session.MaskedTo), t.size()) - from;
  std::string text = t;
  text.replace(from, count, MaskText(count));
  return text;
}

// The sender's last words after a download: its EOT again when our ACK went astray, or a CAN.
// True when the byte is one of them; the first other byte ends the download's tail.
bool AbsorbedAfterDownload(uint8_t c) {
  if (c == kEot) {
    TxRawChar(kAck);
    return true;
  }
  if (c == kCan) return true;
  session.DownloadEnded = false;
  return false;
}

}  // namespace

std::string MaskText(size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += kMaskText[i % kMaskLength];
  return text;
}

void LineCompleted() {
  std::string t = session.CurrentLine;
  t.erase(t.find_last_not_of(' ') + 1);
  std::string captured = CaptureText(t);
  session.MaskedFrom = session.MaskedTo = -1;
  session.ShowNextLineFeed = !t.empty() || !session.BlanksOff;
  if (session.CaptureOn) {
    WriteCaptureLine(captures.CaptureFile, captured);
    session.CaptureBytes += static_cast<int32_t>(captured.size() + 2);
  }
  if (session.ListCaptureOn) WriteCaptureLine(captures.ListCapture, captured);
  if (session.LibraryCaptureOn) {
    session.LibraryCaptureBytes += session.LineBytes;
    const int64_t bound = session.LibraryCaptureBound;
    if ((bound > 0 && session.LibraryCaptureBytes > bound) ||
        WriteCaptureLine(captures.LibraryCapture, captured) != platform::dos::kOk) {
      session.LibraryCaptureFailed = true;
      session.LibraryCaptureOn = false;
    }
  }
  session.LineBytes = 0;
  if (session.BannerArmed && session.BannerOpen &&
      WriteCaptureLine(captures.BannerFile, captured) != platform::dos::kOk) {
    session.BannerFailed = true;
  }
  TestLineWords(session.CurrentLine, FirstWord(t));
  OpenBannerOnWelcome();
  std::string name;
  if (NoticeName(session.CurrentLine, name)) {
    session.NoticeList.push_front(name);
    if (session.NoticeList.size() > kMaxNotices) session.NoticeList.pop_back();
  }
  session.CurrentLine.clear();
  UpdateStatusLine();
}

void ProcessIncomingChar() {
  if (!RxAvailable()) return;
  FlowControl();
  if (session.PrevChar == ch::kCr) LineCompleted();
  uint8_t c = 0;
  const uint16_t at = serial.RxTail;
  RxGetChar(c);
  if (session.DownloadEnded && AbsorbedAfterDownload(c)) return;
  ++session.LineBytes;
  if (c == ch::kCr && session.PrevChar == ch::kCr) return;
  if (session.SevenBit) c &= 0x7F;
  if (session.QuoteFix && c == '\'' && session.PrevChar == '\'') {
    c = '"';
    if (!session.CurrentLine.empty()) session.CurrentLine.pop_back();
    Show(ch::kBackspace);
  }
  session.PrevChar = c;
  Display(c, at);
  KeepLine(c);
}

}  // namespace quillon::comm
