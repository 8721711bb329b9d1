/*
 * Adds exported messages to an mbox file or a Maildir folder, skipping those whose Message-ID the
 * folder already holds. Open gathers the IDs already present (from header lines, and in Maildir
 * also from the hash in file names written here), creates whatever is missing and, for an mbox,
 * opens the file for appending and notes its size. Add then writes each new message and records
 * its ID. Close ends the mbox and cuts it back to its noted size when a write failed; once an Add
 * fails, failed_ turns away every later add.
 */
#include "search/mail_folders.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/host_files.h"
#include "search/message_identity.h"

namespace quillon::search {
namespace {

namespace dos = platform::dos;
namespace host = platform::host;

// Bytes read at a time; a line longer than this is joined across blocks by ReadLines.
constexpr size_t kReadBlock = 1 << 20;
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Our Maildir files carry the hash of their Message-ID between these.
constexpr const char* kNameMark = ".Q";
// NameHash expects this right after the 16 hash characters that follow kNameMark.
constexpr const char* kNameHost = ".quillon";

// Only A to Z in the text are lowered, so word must already be lowercase.
bool StartsWithNoCase(const std::string& text, size_t at, const char* word) {
  size_t n = std::strlen(word);
  if (text.size() < at + n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != word[i]) return false;
  }
  return true;
}

// Reads a file by its host path in blocks, handing on each line without its end.
template <typename Visit>
int ReadLines(const std::string& path, Visit visit) {
  dos::DosFile file;
  if (int error = file.OpenHostPath(path, dos::DosFile::Access::Read); error != dos::kOk)
    return error;
  std::string block(kReadBlock, '\0');
  std::string line;
  for (;;) {
    size_t got = 0;
    if (int error = file.Read(block.data(), block.size(), got); error != dos::kOk) return error;
    if (got == 0) break;
    size_t from = 0;
    for (;;) {
      // A line that has no LF in this block is kept in line and completed by the next read.
      const void* found = std::memchr(block.data() + from, '\n', got - from);
      if (found == nullptr) {
        line.append(block, from, got - from);
        break;
      }
      size_t end = static_cast<size_t>(static_cast<const char*>(found) - block.data());
      line.append(block, from, end - from);
      // A CR before the LF is dropped, so CR LF files give the same lines as LF files.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // A visitor that returns false ends the read early, which still counts as success.
      if (!visit(line)) return dos::kOk;
      line.clear();
      from = end + 1;
    }
  }
  // A last line with no LF after it is handed on as well.
  if (!line.empty()) visit(line);
  return dos::kOk;
}

// The field name is matched case-insensitively; the ID runs from the first '<' to the next '>',
// brackets included: "Message-ID: <a@b>" gives "<a@b>", and without both brackets the result is
// empty.
std::string IdOfHeaderLine(const std::string& line) {
  if (!StartsWithNoCase(line, 0, "message-id:")) return {};
  size_t open = line.find('<');
  size_t close = line.find('>', open);
  return open == std::string::npos || close == std::string::npos
             ? std::string()
             : line.substr(open, close - open + 1);
}

// The hash a file name of ours carries, or empty.
std::string NameHash(const std::string& name) {
  size_t mark = name.find(kNameMark);
  // Needs 16 characters after the mark: "7.Q0123456789abcdef.quillon" gives "0123456789abcdef",
  // and the name must continue with kNameHost at mark + 18.
  if (mark == std::string::npos || name.size() < mark + 2 + 16) return {};
  std::string hash = name.substr(mark + 2, 16);
  return name.compare(mark + 18, std::strlen(kNameHost), kNameHost) == 0 ? hash : std::string();
}

}  // namespace

std::string HeaderMessageId(const std::string& header) {
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find('\n', start);
    if (end == std::string::npos) end = header.size();
    std::string line = header.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first empty line ends the header, so body lines are never searched.
    if (line.empty()) break;
    if (std::string id = IdOfHeaderLine(line); !id.empty()) return id;
    start = end + 1;
  }
  return {};
}

std::string MboxFromLine(const MailMessage& message) {
  const Moment& when = message.When;
  // Days since 1970 with the time of day left out; the double modulo keeps days before 1970 in
  // 0..6 with Sun = 0. For 2 January 1970, day 1 gives (1 + 4) % 7 = 5, Fri.
  int64_t days = UnixTime(Moment{when.Year, when.Month, when.Day, 0, 0, 0}) / 86400;
  int weekday = static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1 January 1970 was a Thursday
  char text[64];
  // (Month + 11) % 12 maps months 1..12 to indexes 0..11.
  std::snprintf(text, sizeof text, " %s %s %2d %02d:%02d:%02d %04d", kDays[weekday],
                kMonths[(when.Month + 11) % 12], when.Day, when.Hour, when.Minute, when.Second,
                when.Year);
  return "From " + message.Sender + text;
}

// Closing on destruction cuts back a failed mbox even when Close was never called.
MailFolder::~MailFolder() {
  Close();
}

int MailFolder::Open() {
  // Everything learned by an earlier Open is dropped, so opening again starts fresh.
  ids_.clear();
  nameHashes_.clear();
  failed_ = false;
  return format_ == MailFormat::Mbox ? OpenMbox() : OpenMaildir();
}

int MailFolder::OpenMbox() {
  lead_.clear();
  bool inHeader = false;
  // Only lines between a "From " line and the next empty line count as header, so a Message-ID
  // line inside a body is not taken.
  int error = ReadLines(path_, [this, &inHeader](const std::string& line) {
    if (line.starts_with("From ")) {
      inHeader = true;
    } else if (line.empty()) {
      inHeader = false;
    } else if (inHeader) {
      if (std::string id = IdOfHeaderLine(line); !id.empty()) ids_.insert(id);
    }
    return true;
  });
  // A missing mbox is created empty and then opened like any other.
  if (error == dos::kFileNotFound) error = host::CreateNewFile(path_);
  if (error != dos::kOk) return error;
  if ((error = file_.OpenHostPath(path_, dos::DosFile::Access::ReadWrite)) != dos::kOk)
    return error;
  // Close cuts the file back to this size when the export fails.
  startSize_ = file_.Size();
  if (startSize_ < 0) return dos::kAccessDenied;
  if ((error = file_.Seek(startSize_)) != dos::kOk) return error;
  // A message added after one that does not end in an empty line would join it.
  if (startSize_ > 0) {
    char last[2] = {0, 0};
    size_t got = 0;
    // Reads the last two bytes, or the only byte of a one-byte file: "\n\n" needs nothing, a
    // single final "\n" needs one more, and anything else needs two, so the first new message
    // always follows a blank line.
    int64_t from = startSize_ >= 2 ? startSize_ - 2 : 0;
    if ((error = file_.Seek(from)) != dos::kOk) return error;
    if ((error = file_.Read(last, sizeof last, got)) != dos::kOk) return error;
    // The position is set back to the end so that writes append.
    if ((error = file_.Seek(startSize_)) != dos::kOk) return error;
    const bool lineEnded = got > 0 && last[got - 1] == '\n';
    const bool blankAfter = got == 2 && last[0] == '\n' && last[1] == '\n';
    lead_ = blankAfter ? "" : lineEnded ? "\n" : "\n\n";
  }
  return error;
}

int MailFolder::OpenMaildir() {
  // Any error while making these directories stops the open.
  for (const char* part : {"", "/tmp", "/new", "/cur"}) {
    if (int error = host::MakeDirectory(path_ + part); error != dos::kOk) return error;
  }
  for (const char* part : {"/new", "/cur"}) {
    std::vector<std::string> names;
    if (int error = host::ListDirectory(path_ + part, names); error != dos::kOk) return error;
    for (const std::string& name : names) {
      // Files named by this class give their hash without being read; other files are read up to
      // the end of their header.
      if (std::string hash = NameHash(name); !hash.empty()) {
        nameHashes_.insert(hash);
        continue;
      }
      std::string header;
      ReadLines(path_ + part + "/" + name, [&header](const std::string& line) {
        // Returning false at the blank line stops the read before the body; a file that cannot be
        // read adds no ID.
        if (line.empty()) return false;
        header += line + "\n";
        return true;
      });
      if (std::string id = HeaderMessageId(header); !id.empty()) ids_.insert(id);
    }
  }
  return dos::kOk;
}

int MailFolder::Add(const MailMessage& message, bool& added) {
  added = false;
  // After one failed write, every later add fails too.
  if (failed_) return dos::kAccessDenied;
  // Maildir is checked twice: by the IDs read from headers and by the hashes in the names of files
  // from earlier exports.
  if (ids_.count(message.Id) > 0) return dos::kOk;
  if (format_ == MailFormat::Maildir && nameHashes_.count(HashText(message.Id)) > 0)
    return dos::kOk;
  int error = format_ == MailFormat::Mbox ? AddToMbox(message) : AddToMaildir(message);
  if (error != dos::kOk) {
    failed_ = true;
    return error;
  }
  // Recording the ID makes a second copy of the same message in this export be skipped.
  ids_.insert(message.Id);
  added = true;
  return dos::kOk;
}

int MailFolder::AddToMbox(const MailMessage& message) {
  // lead_ is used once, before the first message, and then cleared.
  std::string text = lead_ + MboxFromLine(message) + "\n";
  lead_.clear();
  const std::string& mail = message.Text;
  // The header is copied unchanged up to and including the first blank line; a text without a
  // blank line is treated as all header.
  size_t body = mail.find("\n\n");
  body = body == std::string::npos ? mail.size() : body + 2;
  text.append(mail, 0, body);
  // mboxrd: ">From " lines, after any number of ">", get one more ">".
  for (size_t start = body; start < mail.size();) {
    size_t end = mail.find('\n', start);
    end = end == std::string::npos ? mail.size() : end + 1;
    // Leading '>' are skipped before looking for "From ": ">>From x" becomes ">>>From x", and a
    // line of only '>' is left alone.
    size_t quotes = start;
    while (quotes < end && mail[quotes] == '>') ++quotes;
    if (mail.compare(quotes, 5, "From ") == 0) text += '>';
    text.append(mail, start, end - start);
    start = end;
  }
  // Ending each message with a blank line lets the next one follow with no lead.
  if (!text.ends_with("\n")) text += "\n";
  text += "\n";
  return file_.Write(text.data(), text.size());
}

int MailFolder::AddToMaildir(const MailMessage& message) {
  // The name carries the ID's hash between kNameMark and kNameHost, and NameHash reads it back at
  // the next Open.
  const std::string name =
      std::to_string(UnixTime(message.When)) + kNameMark + HashText(message.Id) + kNameHost;
  const std::string temporary = path_ + "/tmp/" + name;
  host::DeleteFile(temporary);  // left by an export that stopped
  if (int error = host::CreateNewFile(temporary); error != dos::kOk) return error;
  dos::DosFile file;
  int error = file.OpenHostPath(temporary, dos::DosFile::Access::Write);
  if (error == dos::kOk) error = file.Write(message.Text.data(), message.Text.size());
  // An error from closing counts only when the write went well.
  if (int closed = file.Close(); error == dos::kOk) error = closed;
  // The file reaches new/ only after it is fully written and closed; on any error the tmp copy is
  // removed.
  if (error == dos::kOk) error = host::RenameFile(temporary, path_ + "/new/" + name);
  if (error != dos::kOk) host::DeleteFile(temporary);
  nameHashes_.insert(HashText(message.Id));
  return error;
}

int MailFolder::Close() {
  // A Maildir keeps no file open, so only an mbox has anything to end.
  if (format_ != MailFormat::Mbox || !file_.IsOpen()) return dos::kOk;
  int error = file_.Close();
  // Cutting back to startSize_ drops everything this export appended.
  if (error != dos::kOk || failed_) {
    host::CutFile(path_, startSize_);
    // A close that succeeds after a failed add still reports kAccessDenied.
    return error != dos::kOk ? error : dos::kAccessDenied;
  }
  return dos::kOk;
}

}  // namespace quillon::search
