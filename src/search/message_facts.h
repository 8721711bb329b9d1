// What a captured message tells about itself: its topic and number on the board or its item
// number in the mail, its author, date and subject, its addressees, and its text below the
// header lines. Read from the message's lines as the capture stored them (header line first);
// pure text work, no files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::search {

enum class BaseKind { Board, Mail };

struct MessageFacts {
  int Category = 0;  // 0 when not known
  int Topic = 0;
  int Number = 0;             // the board's message number in its topic; 0 when not known
  std::string Item;           // a letter's item number
  std::string Address, Name;  // the author: the service address and the name, if given
  std::string Date;           // YYMMDD, empty when the message names none
  int32_t Day = 0;            // its day number; 0 when not known
  std::string Time;           // "HH:MM" or "HH:MM:SS", empty when not known
  std::string Subject;
  std::vector<std::string> To, Cc;  // a letter's addressees
  // The text below the header lines; header lines that say nothing the facts above hold (a
  // topic's opening text, a note of an attached file) stand first.
  std::vector<std::string> Body;
};

MessageFacts ReadFacts(BaseKind kind, const std::vector<std::string>& lines);

// The lines of a message's bytes as the message base stores them (each ended by CR LF; a last
// line without an end is kept).
std::vector<std::string> SplitLines(const std::string& bytes);

// A message's text (code page 437) as UTF-8.
std::string ToUtf8(const std::string& text);

}  // namespace quillon::search
