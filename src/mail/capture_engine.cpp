#include "mail/capture_engine.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "board/topic_list.h"
#include "comm/online_screen.h"
#include "comm/session_state.h"
#include "comm/status_line.h"
#include "mail/capture_reader.h"
#include "mail/mail_state.h"
#include "mail/message_base.h"
#include "platform/keys.h"
#include "settings/size_limits.h"
#include "ui/text_utils.h"

namespace quillon::mail {
namespace {

using TopicKey = std::pair<int, int>;

// The working state of one capture.
class Capture {
 public:
  Capture(const std::string& headerWord, const std::string& separator1,
          const std::string& separator2)
      : headerWord_(headerWord),
        separator1_(separator1),
        separator2_(separator2),
        previous_(separator1) {}

  MessageBaseWriter writer;
  std::map<TopicKey, board::TopicRecord> subjects;  // from "Sub:" lines, one per topic

  void Examine(const std::string& line);
  void Store(std::string line);
  void NoteLine(const std::string& line) {
    if (!line.empty()) previous_ = line;
  }

 private:
  const std::string& headerWord_;
  const std::string& separator1_;
  const std::string& separator2_;
  std::string previous_;  // the previous non-empty stored line
  int category_ = 0;
  std::string categoryText_;  // the category number as it was received
  int topic_ = 0;
  std::string itemNumber_;
};

// The first blank-delimited word of the line, without copying it.
std::string_view FirstWordOf(const std::string& line) {
  size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  size_t end = line.find(' ', start);
  return std::string_view(line).substr(start, end == std::string::npos ? end : end - start);
}

void Capture::Examine(const std::string& line) {
  // Most lines are message text: only the few first words that matter are looked at further.
  std::string_view firstWord = FirstWordOf(line);
  bool fileLine = !itemNumber_.empty() && line.starts_with("This letter has a file");
  if (firstWord != kMailHeaderWord && firstWord != "Category" && firstWord != "Sub:" && !fileLine) {
    return;
  }
  std::string rest = line;
  std::string first = ui::NextWord(rest);
  if (first == kMailHeaderWord) {
    itemNumber_ = ui::NextWord(rest).substr(0, kItemNumberLength);
  } else if (!itemNumber_.empty() && line.starts_with("This letter has a file")) {
    state.FileLetters.push_front(FileLetterNode{itemNumber_});
    itemNumber_.clear();
  } else if (first == "Category") {
    std::string word = ui::NextWord(rest);
    int32_t k = 0;
    if (!ui::DecimalNumber(word, k) || !board::IsCategoryNumber(k)) return;
    category_ = k;
    categoryText_ = word;
    // A topic number belongs to the category it was seen in.
    topic_ = 0;
    std::string name = ui::Trim(rest);
    if (!name.empty())
      board::topics.CategoryNames[static_cast<size_t>(k)] =
          name.substr(0, board::kCategoryNameLength);
  } else if (state.CaptureTopicSubjects && first == "Sub:" && headerWord_ == kTopicHeaderWord &&
             topic_ != 0) {
    board::TopicRecord record;
    record.name = ui::Trim(rest).substr(0, board::kTopicNameLength);
    record.category = static_cast<uint8_t>(category_);
    record.topic = static_cast<uint16_t>(topic_);
    record.usualMark = board::kNoUsualMark;
    subjects[{category_, topic_}] = record;
  }
}

// The topic number of a "Topic" header line: its second word, 0 when that is not a number.
int TopicNumber(const std::string& line) {
  std::string rest = line;
  ui::NextWord(rest);
  int32_t topic = 0;
  if (!ui::DecimalNumber(ui::NextWord(rest), topic) || topic < 0 || topic > UINT16_MAX) return 0;
  return topic;
}

void Capture::Store(std::string line) {
  bool header = line.find(headerWord_) != std::string::npos &&
                ((headerWord_ == kMailHeaderWord && !state.MessagesCaptured) ||
                 previous_ == separator1_ || (!separator2_.empty() && previous_ == separator2_));
  if (header) state.MessagesCaptured = true;
  // A line's entry carries the header mark in its sign, which an entry of 0 cannot show: a
  // message that would open the file goes after an empty first line instead.
  if (header && writer.Size() == 0) comm::ReportIoError(writer.Store("", false), kWriteStep);
  if (category_ != 0 && headerWord_ == kTopicHeaderWord && line.starts_with(kTopicHeaderWord)) {
    topic_ = TopicNumber(line);
    line = "Category " + categoryText_ + ",  " + line;
  }
  comm::ReportIoError(writer.Store(line, header), kWriteStep);
  NoteLine(line);
}

// The topic list with the subjects seen: each replaces the name of its topic, or joins the
// list in its place. The closed flag and the usual mark of a known topic stay: a "Sub:" line
// tells neither.
std::vector<board::TopicRecord> MergeSubjects(
    const std::map<TopicKey, board::TopicRecord>& subjects) {
  std::vector<board::TopicRecord> merged;
  const std::vector<board::TopicRecord>& table = board::topics.TopicTable;
  merged.reserve(table.size() + subjects.size());
  auto next = table.begin();
  for (const auto& [key, record] : subjects) {
    while (next != table.end() && board::SortsBefore(*next, key.first, key.second))
      merged.push_back(*next++);
    board::TopicRecord entry = record;
    if (next != table.end() && board::SameTopic(*next, key.first, key.second)) {
      entry.closed = next->closed;
      entry.usualMark = next->usualMark;
      ++next;
    }
    merged.push_back(entry);
  }
  merged.insert(merged.end(), next, table.end());
  return merged;
}

}  // namespace

CaptureHooks captureHooks;

bool CaptureMessages(const std::string& stem, const std::string& messageExt,
                     const std::string& indexExt, const std::string& headerWord,
                     const std::string& separator1, const std::string& separator2,
                     const std::string& endPrompt, const std::string& leadLine) {
  using comm::session;
  bool listLoaded = board::LoadTopicList();
  Capture capture(headerWord, separator1, separator2);
  int step = 0;
  comm::ReportIoError(capture.writer.Open(stem + messageExt, stem + indexExt, step), step);
  state.FileLetters.clear();
  state.MessagesCaptured = false;
  if (!leadLine.empty()) {
    capture.Examine(leadLine);
    capture.Store(leadLine);
  }

  // A listing that passes the bound is not stored further, and the capture ends at once: a
  // service that never stops would otherwise never let it end.
  const int64_t bound =
      settings::LimitMegabytes(settings::kCaptureLimitVariable, settings::kDefaultCaptureMegabytes);
  const int64_t boundSize = capture.writer.Size() + bound * settings::kMegabyte;
  CaptureReader reader(endPrompt);
  for (;;) {
    std::string line;
    do {
      reader.ReadOneLine();
      line = session.CurrentLine;
    } while (line == endPrompt && reader.OutputGoesOn());
    if (session.PrevChar == platform::ch::kCr && !reader.Ended()) reader.TakeLineFeed();
    if (reader.Ended() || line == endPrompt) break;
    capture.Examine(line);
    capture.Store(line);
    if (capture.writer.Size() > boundSize) {
      comm::ShowOnlineNote("The listing passed " + std::to_string(bound) + " MB (" +
                           settings::kCaptureLimitVariable + "): the rest of it is not stored.");
      reader.GiveUp();
      break;
    }
  }
  comm::ReportIoError(capture.writer.Finish(), kWriteStep);
  if (capture.writer.Full()) {
    comm::ShowOnlineNote(stem + messageExt +
                         " has reached the largest size it can have: nothing more is stored in "
                         "it until it has been read.");
  }
  reader.RecoverFromTimeOut();
  if (capture.writer.Failed()) state.MessagesCaptured = capture.writer.StoredHeaders() > 0;
  state.MessagesStored += capture.writer.StoredHeaders();
  const bool whole = !capture.writer.Failed() && !reader.Interrupted();

  // Only a list that was read may be written back: one that failed to load would lose every
  // topic not seen now.
  if (!capture.subjects.empty() && listLoaded) {
    board::WriteTopicListFile(board::kTopicListTempFile, board::TopicListFileName(),
                              board::topics.CategoryNames, MergeSubjects(capture.subjects));
  }
  board::FreeTopicList();
  if (captureHooks.Captured && capture.writer.StoredHeaders() > 0)
    captureHooks.Captured(stem + messageExt);
  return whole;
}

}  // namespace quillon::mail
