// Where captured messages lie: the message file of every configured GuildHouse and of the mail,
// and their input archives (the copies the reader saved: whole message files appended as they
// were first read, and single messages saved with S). Each message is handed on with its lines
// and the place it was found, so that it can be shown again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "search/message_facts.h"

namespace quillon::search {

struct Source {
  std::string Name;  // the DOS name of the file
  int Entry = 0;     // the GuildHouse entry (1..11), 0 for the mail
  bool Archive = false;
  BaseKind Kind() const { return Entry == 0 ? BaseKind::Mail : BaseKind::Board; }
};

// One message as it was found.
struct FoundMessage {
  int32_t Number = 0;     // in a message base: its number there (the reader's message c)
  int32_t FirstLine = 0;  // its header's line in the file (1-based)
  int64_t Offset = 0;     // its bytes in the file
  int64_t Length = 0;
  std::vector<std::string> Lines;
};

using MessageVisitor = std::function<void(const FoundMessage&)>;

// The message bases and input archives of the configured GuildHouses and the mail, in the
// order of the GuildHouse table (the mail last), each file once.
std::vector<Source> AllSources();
// The sources of one GuildHouse or of the mail: `which` is a GuildHouse's letter (A..K), a part
// of its name, or "mail"; empty keeps them all. False, with a message, when nothing matches.
bool SelectSources(const std::string& which, std::vector<Source>& sources, std::string& error);
// The message base of the message file named (a GuildHouse's .MSG, MAIL.MSG).
bool SourceOfMessageFile(const std::string& messageFile, Source& source);

// Hands on every message of the source. A DOS error code; a missing file has no messages.
int ReadSource(const Source& source, const MessageVisitor& visit);

// The messages of the message base that the reader has open (mail/message_base_reader.h):
// those whose lines lie in first .. end - 1, or all with first = 0.
int ReadOpenBase(BaseKind kind, int32_t first, int32_t end, const MessageVisitor& visit);

// Splits the text of an input archive, line by line, into messages: a header after a separator,
// a saved message's end line or its GuildHouse's name (a letter's header anywhere between
// letters), up to the next separator, "=END=", or the end line of a saved message.
class ArchiveSplitter {
 public:
  ArchiveSplitter(BaseKind kind, std::string guildHouseName, const MessageVisitor& visit);
  void Line(const std::string& line, int64_t offset);
  void End(int64_t size);

 private:
  void Close(int64_t endOffset);
  bool IsBoundary(const std::string& line) const;
  bool IsClosing(const std::string& line) const;
  // Whether the line after a saved message's end line (or its name line) starts a message.
  bool StartsMessage(const std::string& line, bool afterName) const;

  BaseKind kind_;
  std::string name_;
  const MessageVisitor& visit_;
  bool afterBoundary_ = true;  // the last non-empty line ended a message, or none came yet
  bool open_ = false;
  // The open message's line of ten "-" or its GuildHouse's name, when it may end it.
  int32_t pendingAt_ = -1;
  FoundMessage message_;
  std::vector<int64_t> offsets_;  // where each line of the open message starts
  int32_t lineNumber_ = 0;
  int32_t count_ = 0;
};

}  // namespace quillon::search
