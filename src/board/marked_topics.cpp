// Carrying out the topic mark file: the marked topics are downloaded through the capture
// engine, ignored topics go out as IGN commands, consecutive ones of a category as one range.
// A record is rewritten "KEEP" only once its work is done on the service, so that an
// interrupted pass goes on where it stopped, and the file is deleted after a whole pass.
#include <string>
#include <vector>

#include "board/board_state.h"
#include "board/damaged_file_notice.h"
#include "board/pending_visit.h"
#include "board/topic_marks_file.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "comm/waits.h"
#include "platform/dos_files.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"

namespace quillon::board {
namespace {

namespace dos = platform::dos;
using comm::session;

// Rewriting a record of the topic mark file.
constexpr int kMarkRewriteStep = 22;
// An IGN command may take long on a large board.
constexpr double kIgnoreTimeoutSeconds = 600;
const std::string kKeep = "KEEP";

class MarkFile {
 public:
  explicit MarkFile(const std::string& name) {
    std::string bytes;
    opened_ = file_.Open(name, dos::DosFile::Access::ReadWrite) == dos::kOk &&
              dos::ReadWholeFile(file_, bytes) == dos::kOk;
    if (opened_) records = DecodeTopicMarks(bytes);
  }
  bool Opened() const { return opened_; }
  // The record k now reads "KEEP"; false when that could not be written.
  bool Keep(size_t k) {
    records[k].mark = kKeep;
    int error = file_.Seek(static_cast<int64_t>(k * kTopicMarkRecordSize));
    if (error == dos::kOk) {
      const std::string bytes = EncodeTopicMarks({records[k]});
      error = file_.Write(bytes.data(), bytes.size());
    }
    comm::ReportIoError(error, kMarkRewriteStep);
    return error == dos::kOk;
  }
  void Close() { comm::ReportIoError(file_.Close(), kMarkRewriteStep); }

  std::vector<TopicMarkRecord> records;

 private:
  dos::DosFile file_;
  bool opened_ = false;
};

// A pending range of topics to ignore (first, last): (0, 0) empty, last 0 a single topic; with
// the records it stands for, which read "KEEP" once the command went through.
class IgnoreRange {
 public:
  IgnoreRange(MarkFile& marks, bool forGood) : marks_(marks), forGood_(forGood) {}

  void Add(uint16_t topic, size_t record) {
    if (first_ != 0 && topic != (last_ == 0 ? first_ : last_) + 1) Flush();
    if (first_ == 0) {
      first_ = topic;
    } else {
      last_ = topic;
    }
    records_.push_back(record);
  }

  void Flush() {
    if (first_ != 0 && state.ContinueVisit) {
      std::string command = "IGN " + std::to_string(first_);
      if (last_ != 0) command += "-" + std::to_string(last_);
      if (forGood_) command += " PER";
      double saved = settings::Config.TimeoutSeconds;
      settings::Config.TimeoutSeconds = kIgnoreTimeoutSeconds;
      state.ContinueVisit = comm::SendCommand(command);
      settings::Config.TimeoutSeconds = saved;
      for (size_t k : records_) {
        if (state.ContinueVisit && !session.Aborted) state.ContinueVisit = marks_.Keep(k);
      }
    }
    first_ = last_ = 0;
    records_.clear();
  }

 private:
  MarkFile& marks_;
  bool forGood_;
  uint16_t first_ = 0;
  uint16_t last_ = 0;
  std::vector<size_t> records_;
};

// Goes to the category when the prompt does not show it already.
void ChooseCategory(int category) {
  if (state.ContinueVisit && !AtCategory(category)) state.ContinueVisit = SetCategory(category);
}

// The topic's messages into the message base. A listing that was not stored whole keeps its
// mark, and ends the visit: the service is no longer known to be at its prompt.
void DownloadTopic(const TopicMarkRecord& record) {
  const std::string endPrompt = session.CurrentLine;
  comm::SendLine("REA " + std::to_string(record.topic) + " " + record.mark + " NOR");
  state.ContinueVisit = comm::WaitFor("\n");
  if (!state.ContinueVisit || session.Aborted) return;
  if (!CaptureTopicMessages(endPrompt, record.category)) {
    state.ContinueVisit = false;
    if (!session.Aborted && comm::CarrierDetect()) {
      comm::NoteFailedStep("The messages of topic " + std::to_string(record.topic) +
                           " in category " + std::to_string(record.category) +
                           " were not all stored: its mark stays for the next call.");
    }
    return;
  }
  if (session.CurrentLine.find("not available") != std::string::npos) {
    state.ContinueVisit = comm::SendCommand("");
  }
}

}  // namespace

void DownloadMarkedTopics() {
  const std::string name = TopicMarkFileName();
  ShowDamagedFile(name, CheckTopicMarkFile(), true);
  MarkFile marks(name);
  if (!marks.Opened() || !state.ContinueVisit) return;
  IgnoreRange ignore(marks, false);
  IgnoreRange ignoreForGood(marks, true);
  auto flushBoth = [&ignore, &ignoreForGood] {
    ignore.Flush();
    ignoreForGood.Flush();
  };
  bool entered = false;
  for (size_t k = 0; k < marks.records.size() && state.ContinueVisit && !session.Aborted; ++k) {
    const TopicMarkRecord record = marks.records[k];
    if (record.topic == 0) continue;
    const std::string& mark = record.mark;
    if (mark.starts_with("K")) continue;
    state.ContinueVisit = EnterBulletinBoard(entered);
    if (mark.starts_with("I")) {
      // An ignore joins its range; the record reads "KEEP" once the range went out.
      if (!AtCategory(record.category)) {
        flushBoth();
        ChooseCategory(record.category);
      }
      if (state.ContinueVisit) (mark == "IGN PER" ? ignoreForGood : ignore).Add(record.topic, k);
      continue;
    }
    flushBoth();
    ChooseCategory(record.category);
    if (state.ContinueVisit) DownloadTopic(record);
    if (state.ContinueVisit && !session.Aborted) state.ContinueVisit = marks.Keep(k);
  }
  if (!session.Aborted) flushBoth();
  marks.Close();
  if (state.ContinueVisit && !session.Aborted) {
    settings::CurrentEntry().ActivityFlags[settings::kTopicsMarkedFlag] = false;
    dos::DeleteFile(name);
  }
}

}  // namespace quillon::board
