#include "board/new_message_check.h"

#include <string>
#include <vector>

#include "board/new_message_summary.h"
#include "board/topic_list.h"
#include "board/topic_marks_file.h"
#include "comm/capture_slots.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "comm/waits.h"
#include "platform/dos_files.h"
#include "settings/config_record.h"
#include "settings/guildhouse_table.h"
#include "ui/menu_screen.h"
#include "ui/text_file.h"
#include "ui/text_utils.h"

namespace quillon::board {
namespace {

namespace dos = platform::dos;
using comm::captures;
using comm::session;

// The service may take long to sum up the news of a large GuildHouse.
constexpr double kNewAllExtraSeconds = 600;
constexpr const char* kCheckMarkTempFile = "_TEMP_.$$$";

// Raises the time-out for one command.
class LongerTimeout {
 public:
  explicit LongerTimeout(double extra) : saved_(settings::Config.TimeoutSeconds) {
    settings::Config.TimeoutSeconds += extra;
  }
  ~LongerTimeout() { settings::Config.TimeoutSeconds = saved_; }

 private:
  double saved_;
};

// "NEW ALL" into the capture file: the categories with news.
bool AskForCategories(CategoriesWithNews& news) {
  comm::ReportIoError(captures.ListCapture.Create(kCheckCaptureFile), comm::kCaptureWriteStep);
  session.ListCaptureOn = true;
  bool ok;
  {
    LongerTimeout longer(kNewAllExtraSeconds);
    ok = comm::SendCommand("NEW ALL");
  }
  session.ListCaptureOn = false;
  comm::ReportIoError(captures.ListCapture.Close(), comm::kCaptureWriteStep);
  if (!ok || session.Aborted) return false;
  ui::ReadLines(kCheckCaptureFile, [&news](const std::string& line) { news.AddLine(line); });
  return true;
}

// "NEW" in category k, its summary appended to the capture file after a "Category k" line.
bool AskForTopics(int k) {
  std::string number = ui::IntToText(k);
  bool ok = true;
  if (!comm::LineStartsWith(number + " " + settings::Config.PromptChar)) {
    ok = comm::SendCommand("SET " + number);
    ReadCategoryName(k);
  }
  if (!ok || session.Aborted) return false;
  settings::CurrentEntry().ActivityFlags[settings::kCheckResultFlag] = true;
  return comm::RepeatWhileRejected([&number] {
    comm::SendLine("NEW");
    comm::WriteCaptureLine(captures.ListCapture, "Category " + number);
    bool found = comm::WaitFor("\n");
    session.ListCaptureOn = true;
    if (found && !session.Aborted) found = comm::WaitForPrompt();
    session.ListCaptureOn = false;
    return found;
  });
}

// The topic list with the topics found and the fresh mark file, each written through a
// temporary file, so that a file error leaves the old one.
bool Rebuild() {
  ui::ShowStatus("Updating topics");
  CategoryNameTable oldNames;
  std::vector<TopicRecord> known;
  int error = ReadTopicListFile(TopicListFileName(), oldNames, known);
  if (error == dos::kFileNotFound) error = dos::kOk;
  settings::CurrentEntry().TopicMarkOrigin = 'M';
  SummaryMerge merge(known, settings::Config.UseUsualMarks);
  if (error == dos::kOk) {
    error = ui::ReadLines(kCheckCaptureFile,
                          [&merge](const std::string& line) { merge.AddLine(line); });
  }
  dos::DeleteFile(kCheckCaptureFile);
  if (error == dos::kOk) {
    error = WriteTopicListFile(kCheckTopicListFile, TopicListFileName(), topics.CategoryNames,
                               merge.Topics());
  }
  if (error == dos::kOk) {
    error = dos::WriteWholeFileThrough(kCheckMarkTempFile, TopicMarkFileName(),
                                       EncodeTopicMarks(merge.Marks()));
  }
  comm::ReportIoError(error, kCheckRebuildStep);
  return error == dos::kOk;
}

}  // namespace

void ReadCategoryName(int k) {
  std::string rest = comm::RxLineBack(1);
  std::string word;
  do {
    word = ui::NextWord(rest);
  } while (word != "Category" && !rest.empty());
  if (word != "Category") return;
  ui::NextWord(rest);
  topics.CategoryNames[static_cast<size_t>(k)] = rest.substr(0, kCategoryNameLength);
}

bool CheckNewMessages() {
  bool resultWaiting = settings::CurrentEntry().ActivityFlags[settings::kCheckResultFlag];
  LoadTopicList();
  ui::ShowStatus("Checking " + settings::CurrentEntry().WorkFileBase);
  ReadCategoryName(1);
  CategoriesWithNews news;
  bool ok = AskForCategories(news);
  comm::ReportIoError(captures.ListCapture.Create(kCheckCaptureFile), comm::kCaptureWriteStep);
  for (int k = 1; k <= kCategoryCount && ok && !session.Aborted; ++k) {
    if (news.Has(k)) ok = AskForTopics(k);
  }
  comm::ReportIoError(captures.ListCapture.Close(), comm::kCaptureWriteStep);
  // A summary cut short would drop the marks of every category not heard: the old files stay.
  if (!ok || session.Aborted) {
    session.Aborted = true;
    settings::CurrentEntry().ActivityFlags[settings::kCheckResultFlag] = resultWaiting;
    dos::DeleteFile(kCheckCaptureFile);
    FreeTopicList();
    return false;
  }
  FreeTopicList();
  return Rebuild();
}

}  // namespace quillon::board
