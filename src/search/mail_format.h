// A captured message as an Internet mail message (RFC 5322): From (the author at the service's
// domain), To and Cc for a letter, Date from the message's own date, Subject (the topic or the
// letter's subject), a Message-ID that stays the same (message_identity.h), In-Reply-To where
// the message answers another, the GuildHouse, category, topic or item in headers of their own,
// and the text as UTF-8 (the service's code page converted). Lines end in LF, as mbox files and
// Maildir folders keep them.
#pragma once

#include <cstdint>
#include <string>

#include "search/message_facts.h"
#include "search/message_sources.h"

namespace quillon::search {

// A date and time of day.
struct Moment {
  int Year = 1980, Month = 1, Day = 1;
  int Hour = 0, Minute = 0, Second = 0;
};

struct MailMessage {
  std::string Id;      // the Message-ID, with its angle brackets
  std::string Sender;  // the author's address (addr-spec), for an mbox "From " line
  Moment When;
  std::string Text;  // header, empty line, body
};

// The message found in the source; `fallback` is its date when the message names none (the
// date of the file that holds it).
MailMessage FormatMessage(const Source& source, const FoundMessage& found, const Moment& fallback);

// "Thu, 01 Mar 1987 12:34:00 -0000"; the zone is unknown: the service gives its local time.
std::string DateHeader(const Moment& when);
// Seconds since 1 January 1970, taking the time as UTC.
int64_t UnixTime(const Moment& when);

}  // namespace quillon::search
