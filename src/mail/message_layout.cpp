#include "mail/message_layout.h"

#include <algorithm>
#include <cstdlib>

#include "board/topic_list_file.h"
#include "mail/capture_engine.h"
#include "mail/message_base.h"
#include "mail/message_base_reader.h"
#include "platform/dos_files.h"
#include "ui/text_utils.h"

namespace quillon::mail {
namespace {

namespace dos = platform::dos;

constexpr int32_t kEntriesPerRead = 1 << 18;  // 1 MB of the index at a time
constexpr size_t kCheckBlock = 1 << 20;       // bytes of the message file read at a time
constexpr int64_t kLineEndLength = 2;

// The lines that close the message above them in this mode.
std::vector<std::string> ClosingLines(ReaderMode mode) {
  switch (mode) {
    case ReaderMode::BulletinBoard:
      return {kBoardSeparator, kBoardSeparatorAfterReply};
    case ReaderMode::Mail:
      return {kMailSeparator};
    case ReaderMode::Library:
      return {kLibrarySeparator, kLibraryEndLine};
  }
  return {};
}

// Whether line k is one of the lines; its length, known from the index, spares reading most.
bool IsOneOf(int32_t k, const std::vector<std::string>& lines) {
  const int64_t length =
      std::llabs(int64_t{IndexEntry(k + 1)}) - std::llabs(int64_t{IndexEntry(k)}) - kLineEndLength;
  std::string text;
  for (const std::string& line : lines) {
    if (length != static_cast<int64_t>(line.size())) continue;
    if (text.empty()) text = MessageLine(k);
    if (text == line) return true;
  }
  return false;
}

// "Category 3 Star Parties": the heading the board prints before a category's first topic.
bool IsCategoryHeading(const std::string& line) {
  std::string rest = line;
  int32_t number = 0;
  return ui::NextWord(rest) == "Category" && ui::DecimalNumber(ui::NextWord(rest), number) &&
         board::IsCategoryNumber(number);
}

// The line ends of lines 1..LineCount, read from the message file in blocks: every line must end
// in CR LF where the index says. LineCount becomes the number of lines before the first that
// does not.
int CheckLineEnds(MessageLayout& layout) {
  std::vector<char> block(kCheckBlock);
  int64_t blockStart = 0;
  int64_t blockEnd = 0;  // nothing read yet
  for (int32_t k = 1; k <= layout.LineCount; ++k) {
    int64_t end = std::llabs(int64_t{IndexEntry(k + 1)});
    int64_t at = end - kLineEndLength;
    if (at < blockStart || end > blockEnd) {
      size_t got = 0;
      if (int error = base.CurrentMessageFile.Seek(at); error != dos::kOk) return error;
      if (int error = base.CurrentMessageFile.Read(block.data(), block.size(), got);
          error != dos::kOk)
        return error;
      blockStart = at;
      blockEnd = at + static_cast<int64_t>(got);
    }
    const char* ending = block.data() + (at - blockStart);
    if (end > blockEnd || ending[0] != '\r' || ending[1] != '\n') {
      layout.LineCount = k - 1;
      return dos::kOk;
    }
  }
  return dos::kOk;
}

// Entries past the whole lines name no message.
void DropHeadersPastTheLines(MessageLayout& layout) {
  while (!layout.Headers.empty() && layout.Headers.back() > layout.LineCount)
    layout.Headers.pop_back();
}

}  // namespace

int ScanMessageBase(ReaderMode mode, MessageLayout& layout) {
  layout = MessageLayout{};
  const int64_t fileSize = base.CurrentMessageFile.Size();
  const int64_t indexSize = base.CurrentIndexFile.IsOpen() ? base.CurrentIndexFile.Size() : 0;
  const int32_t entries = base.IndexEntryCount;
  int32_t wholeEntries = 0;  // entries 1..wholeEntries rise by a line end and lie in the file
  int64_t previous = 0;
  int32_t lastEntry = 0;
  bool broken = false;
  int error = dos::kOk;
  std::string bytes;
  for (int32_t first = 1; first <= entries && !broken && error == dos::kOk;
       first += kEntriesPerRead) {
    int32_t count = std::min(kEntriesPerRead, entries - first + 1);
    bytes.resize(static_cast<size_t>(count) * kIndexEntrySize);
    size_t got = 0;
    error = base.CurrentIndexFile.Seek(int64_t{first - 1} * kIndexEntrySize);
    if (error == dos::kOk) error = base.CurrentIndexFile.Read(bytes.data(), bytes.size(), got);
    count = std::min(count, static_cast<int32_t>(got / kIndexEntrySize));
    if (count == 0) break;
    for (int32_t i = 0; i < count; ++i) {
      int32_t entry = DecodeIndexEntry(bytes.data() + static_cast<size_t>(i) * kIndexEntrySize);
      int64_t offset = std::llabs(int64_t{entry});
      int32_t k = first + i;
      bool rises = k == 1 || offset >= previous + kLineEndLength;
      if (!rises || offset > fileSize) {
        broken = true;
        break;
      }
      if (entry < 0) layout.Headers.push_back(k);
      previous = offset;
      lastEntry = entry;
      wholeEntries = k;
    }
  }
  // The last whole entry ends the last whole line.
  layout.LineCount = std::max(wholeEntries - 1, 0);
  DropHeadersPastTheLines(layout);
  const bool firstAtStart = wholeEntries == 0 || std::llabs(int64_t{IndexEntry(1)}) == 0;
  layout.Disagrees = broken || wholeEntries < entries || indexSize % kIndexEntrySize != 0 ||
                     lastEntry < 0 || previous != fileSize || !firstAtStart || error != dos::kOk;
  if (!layout.Disagrees) return dos::kOk;

  if (int checked = CheckLineEnds(layout); checked != dos::kOk && error == dos::kOk)
    error = checked;
  DropHeadersPastTheLines(layout);
  // Nothing shows where the last message of a damaged base ended unless a line closed it.
  if (!layout.Headers.empty() &&
      BoundsOfMessage(mode, layout, layout.MessageCount()).e > layout.LineCount)
    layout.Headers.pop_back();
  return error;
}

MessageBounds BoundsOfMessage(ReaderMode mode, const MessageLayout& layout, int32_t j) {
  MessageBounds bounds;
  bounds.h = bounds.f = layout.Headers[static_cast<size_t>(j - 1)];
  const int32_t next =
      j < layout.MessageCount() ? layout.Headers[static_cast<size_t>(j)] : layout.LineCount + 1;
  bounds.e = next;
  const std::vector<std::string> closing = ClosingLines(mode);
  for (int32_t k = bounds.h + 1; k < next; ++k) {
    if (IsOneOf(k, closing)) {
      bounds.e = k;
      break;
    }
  }
  if (mode == ReaderMode::BulletinBoard && bounds.e < next) {
    // A category heading right above the separator belongs to the next message's header.
    int32_t above = bounds.e - 1;
    while (above > bounds.h && MessageLine(above).empty()) --above;
    if (above > bounds.h && IsCategoryHeading(MessageLine(above))) bounds.e = above;
  }
  return bounds;
}

TopicNumbers HeaderTopicNumbers(const std::string& headerLine) {
  std::string rest = headerLine;
  if (ui::NextWord(rest) != "Category") return {};
  std::string word = ui::NextWord(rest);
  int32_t category = 0;
  if (word.empty() || !ui::DecimalNumber(word.substr(0, word.size() - 1), category) ||
      ui::NextWord(rest) != kTopicHeaderWord)
    return {};
  int32_t topic = 0;
  if (!ui::DecimalNumber(ui::NextWord(rest), topic)) topic = 0;
  return TopicNumbers{category, topic};
}

bool IsTopicSeparator(const std::string& line) {
  return line == kBoardSeparator;
}

namespace {

// Line k when it belongs to the message ending before line e; empty otherwise.
std::string MessageTextLine(int32_t k, int32_t e) {
  return k < e ? MessageLine(k) : std::string();
}

}  // namespace

bool FindAuthor(ReaderMode mode, int32_t h, int32_t e, std::string& address, std::string& name) {
  name.clear();
  address.clear();
  if (mode == ReaderMode::Mail) {
    std::string rest = MessageTextLine(h + 2, e);
    if (ui::NextWord(rest) != "From:") return false;
    address = ui::NextWord(rest);
    name = rest;
  } else {
    std::string rest;
    for (int32_t k = h + 1; k <= h + 3; ++k) {
      rest = MessageTextLine(k, e);
      address = ui::NextWord(rest);
      if (address != "Sub:" && address != "Message") break;
      address.clear();
    }
    size_t close = rest.rfind(']');
    if (rest.starts_with("[") && close != std::string::npos) name = rest.substr(0, close + 1);
  }
  return !address.empty();
}

}  // namespace quillon::mail
