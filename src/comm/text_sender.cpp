#include "comm/text_sender.h"

#include <string>

#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "comm/waits.h"
#include "settings/config_record.h"

namespace quillon::comm {
namespace {

namespace dos = platform::dos;

constexpr char kCr = '\r';
constexpr char kParagraphMark = '\x14';
constexpr char kTextEnd = '\x04';
const std::string kSingleBlank = " ";

// The item's text from the file's position to its end position, read line by line and
// prepared as the editor at the service wants it.
class ItemText {
 public:
  ItemText(dos::DosFile& f, int64_t endPos) : file_(f), start_(f.Position()) {
    if (endPos == 0) endPos = f.Size();
    if (start_ < 0 || endPos < 0) {
      error_ = dos::kReadFault;
      start_ = 0;
      return;
    }
    if (endPos <= start_) return;
    bytes_.resize(static_cast<size_t>(endPos - start_));
    size_t got = 0;
    error_ = f.Read(bytes_.data(), bytes_.size(), got);
    bytes_.resize(got);
  }

  // The next line to send, or false at the end of the text (its Ctrl-D line or the end
  // position). indent is set when one blank must go first to start a new paragraph.
  bool Next(std::string& line, bool& indent) {
    for (;;) {
      if (pos_ >= bytes_.size()) return false;
      line = ReadLine();
      if (line.size() == 1 && line[0] == kParagraphMark) {
        paragraph_ = true;
        continue;
      }
      if (line.size() == 1 && line[0] == kTextEnd) {
        endLineRead_ = true;
        return false;
      }
      break;
    }
    if (line.empty()) line = kSingleBlank;
    char first = line[0];
    indent =
        paragraph_ && previous_ != kSingleBlank && first != ' ' && first != '\t' && first != '*';
    size_t last = line.find_last_not_of(' ');
    line.erase(last == std::string::npos ? 1 : last + 1);
    return true;
  }

  // The line went out: it is the one a next paragraph looks back to.
  void Sent(const std::string& line) {
    previous_ = line;
    paragraph_ = false;
  }

  // Skips the lines of a counted group that were not sent, up to and with the Ctrl-D line
  // that ends it, so that what follows starts exactly at the next part of the item.
  void SkipPastEnd() {
    while (!endLineRead_ && pos_ < bytes_.size()) {
      std::string line = ReadLine();
      endLineRead_ = line.size() == 1 && line[0] == kTextEnd;
    }
  }

  // Leaves the file just after the last byte read; the first error of the reading, if any.
  int Finish() {
    int seek = file_.Seek(start_ + static_cast<int64_t>(pos_));
    return error_ != dos::kOk ? error_ : seek;
  }

 private:
  // A line runs up to its CR, which is not kept; the byte after the CR (its LF) is dropped.
  // A last line without CR ends at the end of the text.
  std::string ReadLine() {
    size_t cr = bytes_.find(kCr, pos_);
    if (cr == std::string::npos) cr = bytes_.size();
    std::string line = bytes_.substr(pos_, cr - pos_);
    pos_ = cr + 2 < bytes_.size() ? cr + 2 : bytes_.size();
    return line;
  }

  dos::DosFile& file_;
  int64_t start_;
  std::string bytes_;
  size_t pos_ = 0;
  int error_ = dos::kOk;
  bool paragraph_ = false;
  bool endLineRead_ = false;
  std::string previous_ = kSingleBlank;
};

// The line went out: the archive gets it, and the text is no longer blank.
void LineSent(ItemText& text, const std::string& line, int archiveStep) {
  ArchiveLine(line, archiveStep);
  if (line != kSingleBlank) textSender.TextBlank = false;
  text.Sent(line);
}

// The break character ends the block; the line editor's ">" prompt comes back.
bool SendBreak() {
  return SendCommandWithPrompt(std::string(1, settings::Config.BreakChar) + kCr, '>');
}

}  // namespace

TextSenderState textSender;

void InitialiseTextSender() {
  textSender.OutputArchiveFile.Close();
  textSender.TextBlank = true;
  textSender.OutputArchiveOpen = false;
}

void OpenOutputArchive(const std::string& name) {
  textSender.OutputArchiveOpen =
      !name.empty() && dos::OpenForAppend(textSender.OutputArchiveFile, name) == dos::kOk;
}

void CloseOutputArchive() {
  if (textSender.OutputArchiveOpen) {
    ReportIoError(textSender.OutputArchiveFile.Close(), kBlockArchiveStep);
  }
  textSender.OutputArchiveOpen = false;
}

void ArchiveLine(const std::string& line, int step) {
  if (!textSender.OutputArchiveOpen) return;
  const std::string bytes = line + "\r\n";
  ReportIoError(textSender.OutputArchiveFile.Write(bytes.data(), bytes.size()), step);
}

bool SendTextBlock(dos::DosFile& f, int64_t endPos) {
  if (session.Aborted) return false;
  textSender.TextBlank = true;
  ItemText text(f, endPos);
  SendLine("*B");
  bool good = WaitFor("READY");
  bool breakSent = false;
  // Each line goes after the line feed of the one before (the READY line's for the first):
  // the service has taken it.
  std::string line;
  bool indent = false;
  while (good && !session.Aborted && text.Next(line, indent)) {
    good = WaitFor("\n");
    if (!good) break;
    if (indent) SendChar(' ');
    SendLine(line);
    LineSent(text, line, kBlockArchiveStep);
  }
  bool result = false;
  if (good && !session.Aborted && WaitFor("\n")) {
    breakSent = true;
    result = SendBreak();
  }
  // A text the service did not take whole is abandoned, never saved cut short.
  if (!result && !session.Aborted) {
    if (!breakSent) SendBreak();
    SendCommand("*X");
  }
  ReportIoError(text.Finish(), kBlockReadStep);
  return result;
}

std::vector<std::string> TextLinesOf(dos::DosFile& f, int64_t endPos) {
  const int64_t start = f.Position();
  ItemText text(f, endPos);
  std::vector<std::string> lines;
  std::string line;
  bool indent = false;
  while (text.Next(line, indent)) {
    lines.push_back(line);
    text.Sent(line);
  }
  f.Seek(start);
  return lines;
}

bool SendTextLines(dos::DosFile& f, int64_t endPos, int32_t maxLines) {
  if (session.Aborted) return false;
  textSender.TextBlank = true;
  ItemText text(f, endPos);
  bool good = true;
  int32_t sent = 0;
  std::string line;
  bool indent = false;
  while (good && !session.Aborted && (maxLines == 0 || sent < maxLines) &&
         text.Next(line, indent)) {
    if (indent) SendChar(' ');
    // The last line of a counted group brings the service's normal prompt.
    good = sent == maxLines - 1 ? SendCommand(line) : SendCommandWithPrompt(line, '>');
    LineSent(text, line, kLinesArchiveStep);
    ++sent;
    DrainInput();
  }
  text.SkipPastEnd();
  bool result = false;
  if (good && !session.Aborted) {
    result = maxLines == 0 || sent < maxLines ? SendCommand("*S") : true;
  } else if (!session.Aborted) {
    SendCommand("*X");
  }
  ReportIoError(text.Finish(), kLinesReadStep);
  return result;
}

}  // namespace quillon::comm
