// Fuzz target: arbitrary service output through the capture engine, in two captures into the
// same message base (the second appends, or starts afresh after the read mark). Nothing may
// crash, and the files must agree: an index of n + 1 entries whose first n start the lines of
// the message file, each ending in CR LF, header entries on lines that hold the header word,
// the last entry the file's size; a topic list rewritten from "Sub:" lines stays in order with
// one record per topic.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "mail/capture_engine.h"
#include "mail/mail_state.h"
#include "mail/message_base.h"
#include "mail/topic_list_file.h"
#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "settings/program_state.h"
#include "support/temp_drive.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace {

using namespace quillon;
namespace dos = platform::dos;

// Bytes of one capture: less than the receive ring holds.
constexpr size_t kMostPerCapture = 4000;

struct Kind {
  const char* headerWord;
  const char* separator1;
  const char* separator2;
};
constexpr Kind kKinds[] = {
    {mail::kTopicHeaderWord, mail::kBoardSeparator, mail::kBoardSeparatorAfterReply},
    {mail::kMailHeaderWord, mail::kMailSeparator, ""},
    {mail::kLibraryHeaderWord, " *********************************", ""}};

platform::FakePlatform& Platform() {
  static platform::FakePlatform* fake = [] {
    auto* p = new platform::FakePlatform();
    static quillon::testing::TempDrive drive(*p, "quillon-capture-fuzz");
    p->SetIdleLimit(1e9);
    platform::SetCurrent(p);
    ui::InitialiseScreen();
    ui::Initialise();
    comm::InitialiseSerialPort();
    settings::SetGuildHouseDefaults(settings::GuildHouses);
    settings::GuildHouses.GuildHouseCount = 1;
    settings::GuildHouses.Entry(1).WorkFileBase = "FUZZ";
    settings::state.CurrentGuildHouse = 1;
    return p;
  }();
  return *fake;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string FileText(const std::string& name) {
  std::string bytes;
  dos::ReadWholeFile(name, bytes);
  return bytes;
}

void CheckBase(const std::string& headerWord) {
  std::string text = FileText("FUZZ.MSG");
  std::string index = FileText("FUZZ.KEY");
  Check(index.size() % mail::kIndexEntrySize == 0 && !index.empty());
  std::vector<int64_t> starts;
  std::vector<bool> headers;
  for (size_t at = 0; at < index.size(); at += mail::kIndexEntrySize) {
    int32_t entry = mail::DecodeIndexEntry(&index[at]);
    starts.push_back(entry < 0 ? -int64_t{entry} : entry);
    headers.push_back(entry < 0);
  }
  Check(!headers.back() && starts.back() == static_cast<int64_t>(text.size()));
  // Byte 0 may be the read mark or an earlier capture's: the lines are checked from the
  // first entry on.
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    Check(starts[k + 1] - starts[k] >= 2);
    std::string line =
        text.substr(static_cast<size_t>(starts[k]), static_cast<size_t>(starts[k + 1] - starts[k]));
    Check(line.ends_with("\r\n"));
    line.resize(line.size() - 2);
    Check(line.find_first_of("\r\n") == std::string::npos);
    if (headers[k]) Check(line.find(headerWord) != std::string::npos);
  }
}

void CheckTopicList() {
  mail::CategoryNameTable names;
  std::vector<mail::TopicRecord> records;
  if (mail::ReadTopicListFile("FUZZ.TOP", names, records) != dos::kOk) return;
  for (size_t i = 1; i < records.size(); ++i) {
    Check(mail::SortsBefore(records[i - 1], records[i].category, records[i].topic));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Platform();
  if (size < 2) return 0;
  // The first byte chooses the kind of base, whether "Sub:" lines update the topic list and
  // whether the base is read between the captures; the second where the first capture ends.
  const uint8_t mode = data[0];
  const Kind& kind = kKinds[mode % 3];
  size_t split = std::min<size_t>(data[1] * 16, size - 2);
  std::string first(reinterpret_cast<const char*>(data + 2), split);
  std::string second(reinterpret_cast<const char*>(data + 2 + split), size - 2 - split);
  dos::DeleteFile("FUZZ.MSG");
  dos::DeleteFile("FUZZ.KEY");
  dos::DeleteFile("FUZZ.TOP");
  comm::InitialiseSession();
  mail::InitialiseMail();
  comm::serial.RxHead = comm::serial.RxTail = 0;
  comm::DrawFreshOnlineScreen();
  settings::Config.TimeoutSeconds = 5;
  mail::state.CaptureTopicSubjects = (mode & 4) != 0;
  for (std::string* text : {&first, &second}) {
    text->resize(std::min(text->size(), kMostPerCapture));
    for (char c : *text) comm::RxInject(static_cast<uint8_t>(c));
    try {
      mail::CaptureMessages("FUZZ", ".MSG", ".KEY", kind.headerWord, kind.separator1,
                            kind.separator2, "1 ?");
    } catch (const platform::ScriptExhausted&) {
    }
    CheckBase(kind.headerWord);
    CheckTopicList();
    if ((mode & 8) != 0) {
      std::string text = FileText("FUZZ.MSG");
      if (!text.empty()) {
        text[0] = static_cast<char>(mail::kReadMark);
        dos::WriteWholeFile("FUZZ.MSG", text);
      }
    }
    comm::serial.RxHead = comm::serial.RxTail = 0;
  }
  return 0;
}
