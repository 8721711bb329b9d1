/*
 * Finds the message files and input archives of the configured GuildHouses and the mail, and hands
 * each message they hold to a visitor. A message base is scanned for its layout and read message
 * by message through the reader's open files. An archive is read in blocks, cut into lines and fed
 * to an ArchiveSplitter, whose state decides where one message ends and the next begins.
 * ReadSource picks between these two paths by the source's Archive flag.
 */
#include "search/message_sources.h"

#include <strings.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mail/capture_engine.h"
#include "mail/message_base_reader.h"
#include "mail/message_layout.h"
#include "platform/dos_files.h"
#include "settings/guildhouse_table.h"
#include "ui/text_utils.h"

namespace quillon::search {
namespace {

namespace dos = platform::dos;

constexpr size_t kReadBlock = 1 << 20;
// The line the reader writes below every message it saves.
const std::string kSaveEnd(10, '-');

bool SameName(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

mail::ReaderMode ModeOf(BaseKind kind) {
  return kind == BaseKind::Mail ? mail::ReaderMode::Mail : mail::ReaderMode::BulletinBoard;
}

// The magnitude of the index entry is taken, since an entry may be stored negative; the result is
// used as a byte offset into the message file.
int64_t LineStart(int32_t k) {
  return std::llabs(int64_t{mail::IndexEntry(k)});
}

// Message j of the open base, read in one piece.
int ReadOpenMessage(const mail::MessageLayout& layout, BaseKind kind, int32_t j,
                    FoundMessage& message) {
  const mail::MessageBounds bounds = mail::BoundsOfMessage(ModeOf(kind), layout, j);
  message.Number = j;
  message.FirstLine = bounds.f;
  message.Offset = LineStart(bounds.f);
  message.Length = LineStart(bounds.e) - message.Offset;
  // A negative length gives an empty buffer, and a short read is kept by cutting the buffer to the
  // bytes got.
  std::string bytes(static_cast<size_t>(std::max<int64_t>(message.Length, 0)), '\0');
  size_t got = 0;
  if (int error = mail::base.CurrentMessageFile.Seek(message.Offset); error != dos::kOk)
    return error;
  if (int error = mail::base.CurrentMessageFile.Read(bytes.data(), bytes.size(), got);
      error != dos::kOk)
    return error;
  bytes.resize(got);
  message.Lines = SplitLines(bytes);
  return dos::kOk;
}

std::string IndexFileOf(const std::string& messageFile) {
  // Replaces the last four characters, so "BOARD.MSG" gives "BOARD.KEY".
  return messageFile.substr(0, messageFile.size() - 4) + ".KEY";
}

int ReadArchive(const Source& source, const MessageVisitor& visit) {
  dos::DosFile file;
  if (int error = file.Open(source.Name, dos::DosFile::Access::Read); error != dos::kOk)
    return error == dos::kFileNotFound ? dos::kOk : error;
  ArchiveSplitter splitter(source.Kind(), settings::GuildHouses.Entry(source.Entry).Name, visit);
  std::string block(kReadBlock, '\0');
  std::string line;
  int64_t offset = 0;  // where the bytes of the block start
  int64_t lineStart = 0;
  for (;;) {
    size_t got = 0;
    if (int error = file.Read(block.data(), block.size(), got); error != dos::kOk) return error;
    if (got == 0) break;
    size_t from = 0;
    for (;;) {
      const void* found = std::memchr(block.data() + from, '\n', got - from);
      if (found == nullptr) {
        // A line whose LF has not come yet runs on into the next block, so it is gathered in
        // `line` across reads.
        line.append(block, from, got - from);
        break;
      }
      size_t end = static_cast<size_t>(static_cast<const char*>(found) - block.data());
      line.append(block, from, end - from);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      splitter.Line(line, lineStart);
      line.clear();
      from = end + 1;
      // The next line starts one byte past the LF: in a block at offset 0 with its LF at 9, the
      // next line starts at 10.
      lineStart = offset + static_cast<int64_t>(from);
    }
    offset += static_cast<int64_t>(got);
  }
  // A last line with no LF is still handed on before the splitter closes any open message at the
  // file's size.
  if (!line.empty()) splitter.Line(line, lineStart);
  splitter.End(offset);
  return dos::kOk;
}

}  // namespace

std::vector<Source> AllSources() {
  std::vector<Source> sources;
  // Blank names and names already listed, compared without case, are skipped, so a file listed as
  // a message base is not added again as an archive.
  auto add = [&sources](const std::string& name, int entry, bool archive) {
    if (ui::Trim(name).empty()) return;
    for (const Source& known : sources) {
      if (SameName(known.Name, name)) return;
    }
    sources.push_back(Source{name, entry, archive});
  };
  const int count = settings::GuildHouses.GuildHouseCount;
  for (int entry = 1; entry <= count; ++entry) {
    add(settings::GuildHouses.Entry(entry).WorkFileBase + ".MSG", entry, false);
  }
  add(settings::GuildHouses.Entry(settings::kMailEntry).WorkFileBase + ".MSG", settings::kMailEntry,
      false);
  for (int entry = 1; entry <= count; ++entry) {
    add(settings::GuildHouses.Entry(entry).InputArchive, entry, true);
  }
  add(settings::GuildHouses.Entry(settings::kMailEntry).InputArchive, settings::kMailEntry, true);
  return sources;
}

bool SelectSources(const std::string& which, std::vector<Source>& sources, std::string& error) {
  const std::string wanted = ui::UpperCaseCopy(ui::Trim(which));
  if (wanted.empty()) return true;
  std::vector<int> entries;
  const int count = settings::GuildHouses.GuildHouseCount;
  if (wanted == "MAIL") {
    entries.push_back(settings::kMailEntry);
  } else if (wanted.size() == 1 && wanted[0] >= 'A' && wanted[0] < 'A' + count) {
    entries.push_back(wanted[0] - 'A' + 1);
  } else {
    for (int entry = 1; entry <= count; ++entry) {
      if (ui::UpperCaseCopy(settings::GuildHouses.Entry(entry).Name).find(wanted) !=
          std::string::npos)
        entries.push_back(entry);
    }
  }
  // The list is filtered even when no entry matched, so a false return leaves it empty.
  std::erase_if(sources, [&entries](const Source& source) {
    return std::find(entries.begin(), entries.end(), source.Entry) == entries.end();
  });
  if (!entries.empty()) return true;
  error =
      "No GuildHouse is called \"" + which + "\": give its letter, a part of its name, or mail.";
  return false;
}

bool SourceOfMessageFile(const std::string& messageFile, Source& source) {
  for (const Source& known : AllSources()) {
    if (!known.Archive && SameName(known.Name, messageFile)) {
      source = known;
      return true;
    }
  }
  return false;
}

int ReadSource(const Source& source, const MessageVisitor& visit) {
  if (source.Archive) return ReadArchive(source, visit);
  if (!mail::OpenMessageBaseFiles(source.Name, IndexFileOf(source.Name))) return dos::kOk;
  int error = ReadOpenBase(source.Kind(), 0, 0, visit);
  mail::CloseMessageBaseFiles();
  return error;
}

int ReadOpenBase(BaseKind kind, int32_t first, int32_t end, const MessageVisitor& visit) {
  mail::MessageLayout layout;
  int error = mail::ScanMessageBase(ModeOf(kind), layout);
  FoundMessage message;
  for (int32_t j = 1; j <= layout.MessageCount(); ++j) {
    // Headers holds the header line of each message; with first set, only messages whose header
    // lies in first .. end - 1 are read.
    const int32_t header = layout.Headers[static_cast<size_t>(j - 1)];
    if (first != 0 && (header < first || header >= end)) continue;
    if (int read = ReadOpenMessage(layout, kind, j, message); read != dos::kOk) return read;
    visit(message);
  }
  // An error from the scan is returned only after the messages it found were visited; a read error
  // stops at once.
  return error;
}

ArchiveSplitter::ArchiveSplitter(BaseKind kind, std::string guildHouseName,
                                 const MessageVisitor& visit)
    : kind_(kind), name_(std::move(guildHouseName)), visit_(visit) {}

bool ArchiveSplitter::IsClosing(const std::string& line) const {
  if (kind_ == BaseKind::Mail) return line == mail::kMailSeparator;
  return line == mail::kBoardSeparator || line == mail::kBoardSeparatorAfterReply;
}

bool ArchiveSplitter::IsBoundary(const std::string& line) const {
  return IsClosing(line) || line == kSaveEnd || (afterBoundary_ && line == name_);
}

bool ArchiveSplitter::StartsMessage(const std::string& line, bool afterName) const {
  if (line == name_) return true;
  std::string rest = line;
  if (kind_ == BaseKind::Mail) return ui::NextWord(rest) == mail::kMailHeaderWord;
  // A line that is itself the name starts a message; otherwise a board line needs the topic word
  // and a name line right before it.
  return afterName && line.find(mail::kTopicHeaderWord) != std::string::npos;
}

void ArchiveSplitter::Line(const std::string& line, int64_t offset) {
  ++lineNumber_;
  if (open_) {
    if (IsClosing(line)) {
      Close(offset);
      afterBoundary_ = true;
      return;
    }
    // The line a saved message ends with, or the GuildHouse's name a saved message starts
    // with, when what follows starts something new.
    if (pendingAt_ >= 0 && !line.empty()) {
      const size_t at = static_cast<size_t>(pendingAt_);
      // The second argument says whether the pending line was the GuildHouse's name, the only case
      // in which a board topic header may follow it.
      if (StartsMessage(line, message_.Lines[at] == name_)) {
        // The pending line and everything after it are cut off, and the message ends where the
        // pending line starts.
        message_.Lines.resize(at);
        Close(offsets_[at]);
        afterBoundary_ = true;
      } else {
        pendingAt_ = -1;
      }
    }
    if (open_) {
      if (line == kSaveEnd || line == name_)
        pendingAt_ = static_cast<int32_t>(message_.Lines.size());
      message_.Lines.push_back(line);
      offsets_.push_back(offset);
      return;
    }
  }
  std::string rest = line;
  const std::string word = ui::NextWord(rest);
  // A letter's header needs a word after the header word; a board header counts only after a
  // boundary.
  const bool header =
      kind_ == BaseKind::Mail
          ? word == mail::kMailHeaderWord && !ui::NextWord(rest).empty()
          : afterBoundary_ && line.find(mail::kTopicHeaderWord) != std::string::npos;
  if (header) {
    open_ = true;
    pendingAt_ = -1;
    message_ = FoundMessage{};
    message_.Number = ++count_;
    message_.FirstLine = lineNumber_;
    message_.Offset = offset;
    message_.Lines.push_back(line);
    offsets_.assign(1, offset);
  } else if (!line.empty()) {
    // Empty lines leave afterBoundary_ as it was, so blank lines between a separator and a header
    // do not hide the header.
    afterBoundary_ = IsBoundary(line);
  }
}

void ArchiveSplitter::Close(int64_t endOffset) {
  if (kind_ == BaseKind::Board) {
    // A category heading right above the separator belongs to the next message.
    size_t last = message_.Lines.size();
    while (last > 1 && message_.Lines[last - 1].empty()) --last;
    std::string rest = last > 1 ? message_.Lines[last - 1] : std::string();
    int32_t number = 0;
    // With the lines header, text, "Category 3" and an empty line, last is 3, so the message ends
    // at the Category line and keeps two lines; the header line itself is never cut.
    if (ui::NextWord(rest) == "Category" && ui::DecimalNumber(ui::NextWord(rest), number)) {
      endOffset = offsets_[last - 1];
      message_.Lines.resize(last - 1);
    }
  }
  message_.Length = endOffset - message_.Offset;
  open_ = false;
  pendingAt_ = -1;
  visit_(message_);
}

void ArchiveSplitter::End(int64_t size) {
  if (!open_) return;
  // A message still waiting on its end line when the file ends is cut there; otherwise it runs to
  // the file's size.
  if (pendingAt_ >= 0) {
    message_.Lines.resize(static_cast<size_t>(pendingAt_));
    Close(offsets_[static_cast<size_t>(pendingAt_)]);
  } else {
    Close(size);
  }
}

}  // namespace quillon::search
