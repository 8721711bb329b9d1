// Where the messages of an open message base lie. The opening reads the line index once in large
// blocks (4 bytes a line, never the message file) to count the messages and find their header
// lines, and checks that the index agrees with the message file: offsets that rise, lie inside
// the file and end at its size. A base whose two files disagree (one cut short, one from another
// capture, an entry past the end) keeps the lines up to the first one that is not whole, and the
// messages whose lines are all among them.
//
// A message runs from its header line to the line before the next message's header block: the
// separator the service prints before a header (a bulletin board's "************" or
// "------------" line, with a category heading right above it; mail's "=END="; the library's
// line of stars), or the line that ends a message (the library's line of dashes), whichever
// comes first; the last message runs to the end of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::mail {

enum class ReaderMode { BulletinBoard, Mail, Library };

// The library's description listing: a line of stars before each description's header, a line
// of dashes after it (a blank and 33 of either).
inline const std::string kLibrarySeparator = " " + std::string(33, '*');
inline const std::string kLibraryEndLine = " " + std::string(33, '-');

struct MessageLayout {
  int32_t LineCount = 0;         // the lines whose text is whole
  std::vector<int32_t> Headers;  // the header line of message j at [j - 1]
  bool Disagrees = false;        // the message file and the index do not agree

  int32_t MessageCount() const { return static_cast<int32_t>(Headers.size()); }
};

// The lines of message j (1-based): header h, first line f = h, end line e (lines f .. e - 1).
struct MessageBounds {
  int32_t h = 0, f = 0, e = 0;
};

// Reads the index of the open message base (message_base_reader.h) and the size of its message
// file. A DOS error code of reading the index; the layout holds what was whole before it.
int ScanMessageBase(ReaderMode mode, MessageLayout& layout);
MessageBounds BoundsOfMessage(ReaderMode mode, const MessageLayout& layout, int32_t j);

// A bulletin-board header line "Category 5,  Topic 12 ...": its category and topic numbers,
// both 0 when the line does not have that form.
struct TopicNumbers {
  int category = 0, topic = 0;
  bool operator==(const TopicNumbers&) const = default;
};
TopicNumbers HeaderTopicNumbers(const std::string& headerLine);

// The author of the message with header line h and end line e in the open base: a board message
// names the address on the first of lines h + 1 .. h + 3 that is not its subject or its
// "Message" line, with the name in brackets behind it (empty without); a letter has a "From:"
// line two after its header with the address and the name. False when there is none.
bool FindAuthor(ReaderMode mode, int32_t h, int32_t e, std::string& address, std::string& name);

// The line before a bulletin board's header of the first message of a topic.
bool IsTopicSeparator(const std::string& line);

}  // namespace quillon::mail
