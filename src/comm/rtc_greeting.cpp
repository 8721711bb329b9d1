#include "comm/rtc_greeting.h"

#include "comm/rtc_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/terminal_state.h"
#include "comm/waits.h"
#include "editor/editor_file.h"
#include "platform/dos_files.h"
#include "settings/config_record.h"
#include "ui/text_utils.h"

namespace quillon::comm {
namespace {

namespace dos = platform::dos;

// Columns of an entry, counted in the part of the line after the job number.
constexpr size_t kPrivateColumn = 25;
constexpr size_t kNameColumn = 27;
constexpr size_t kNameWidth = 24;

// Captures the service's answer to "/STA" into the greeting file; true when the listing was
// seen from its "Job" heading to its "<" end line.
bool CaptureRoomStatus() {
  SendLine("/STA");
  if (captures.ListCapture.Create(kGreetingFile) != dos::kOk) return false;
  session.ListCaptureOn = true;
  session.Aborted = false;
  bool inTable = false;
  bool ended = false;
  std::string line;
  while (!ended && ReadLine(line)) {
    if (!inTable) {
      inTable = line.compare(0, 3, "Job") == 0;
    } else {
      ended = !line.empty() && line[0] == '<';
    }
  }
  session.ListCaptureOn = false;
  captures.ListCapture.Close();
  return ended;
}

// A listing line split into its first word and the rest, which starts at the first non-blank
// character after that word.
void SplitFirstWord(const std::string& line, std::string& word, std::string& rest) {
  word.clear();
  rest.clear();
  size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos) return;
  size_t end = line.find(' ', start);
  word = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (end == std::string::npos) return;
  size_t restStart = line.find_first_not_of(' ', end);
  if (restStart != std::string::npos) rest = line.substr(restStart);
}

// The handle inside "[handle] real name".
std::string Handle(const std::string& name) {
  size_t close = name.rfind(']');
  if (close == std::string::npos || close == 0) return ui::Trim(name.substr(1));
  return ui::Trim(name.substr(1, close - 1));
}

}  // namespace

std::vector<std::string> GreetingNames(const std::string& listing, const std::string& ownAddress) {
  std::vector<std::string> names;
  const std::string own = " " + ownAddress + " ";
  bool inRoom = false;
  size_t pos = 0;
  std::string line, word, rest;
  while (names.size() < kMaxGreetedNames && editor::TakeLine(listing, pos, line)) {
    SplitFirstWord(line, word, rest);
    if (word == "Room") {
      inRoom = true;
      continue;
    }
    if (word.empty()) continue;
    // Without an address of its own, no entry can be the user's.
    if (!ownAddress.empty() && (" " + rest + " ").find(own) != std::string::npos) continue;
    if (word[0] < '1' || word[0] > '9') continue;
    if (rest.size() >= kPrivateColumn && rest[kPrivateColumn - 1] == 'P') continue;
    if (rest.size() < kNameColumn) continue;
    std::string name = ui::Trim(rest.substr(kNameColumn - 1, kNameWidth));
    if (inRoom && !name.empty() && name[0] == '[') name = Handle(name);
    if (name.empty()) continue;
    names.push_back(name.substr(0, kMaxGreetedNameLength));
  }
  return names;
}

std::string GreetingText(const std::vector<std::string>& names) {
  std::string text;
  std::string line = "Hello ";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i == 0) {
      line += names[i];
    } else if (line.size() + 2 + names[i].size() > kGreetingWidth) {
      // The separator stays at the end of the line, so that the joined lines read as one.
      text += line + ", \r\n";
      line = names[i];
    } else {
      line += ", " + names[i];
    }
  }
  return text + line + "\r\n";
}

void BuildGreeting() {
  bool ended = false;
  InConferenceWindow([&ended] { ended = CaptureRoomStatus(); });
  if (!ended) return;
  std::string listing;
  if (dos::ReadWholeFile(kGreetingFile, listing) != dos::kOk) return;
  std::string greeting = GreetingText(GreetingNames(listing, settings::Config.MailAddress));
  if (dos::WriteWholeFile(kGreetingFile, greeting) == dos::kOk) terminal.GreetingReady = true;
}

}  // namespace quillon::comm
