/*
 * Turns a captured message into the text of an Internet mail message. FormatMessage reads the
 * message's facts, takes its date from them or from the fallback, and builds the header one line
 * at a time. It uses helpers that strip control characters from values, quote or encode names and
 * addresses, and format the date. The header ends in a blank line, and the body follows as UTF-8.
 * DateHeader and UnixTime both count days with ui::DayNumber.
 */
#include "search/mail_format.h"

#include <cstdio>

#include "search/message_identity.h"
#include "settings/guildhouse_table.h"
#include "ui/dates.h"

namespace quillon::search {
namespace {

constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// There is no check that the characters are digits; the callers pass positions inside a
// six-character date.
int TwoDigitsAt(const std::string& text, size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// The message's own date and time, when it gives one.
bool MessageMoment(const MessageFacts& facts, Moment& when) {
  // Date is YYMMDD; a Day of 0 counts as no date.
  if (facts.Date.size() != 6 || facts.Day == 0) return false;
  int year = TwoDigitsAt(facts.Date, 0);
  // "87" gives 1987 and "05" gives 2005.
  when.Year = year < 80 ? 2000 + year : 1900 + year;
  when.Month = TwoDigitsAt(facts.Date, 2);
  when.Day = TwoDigitsAt(facts.Date, 4);
  int parts[3] = {0, 0, 0};
  int part = 0;
  // The time is read as up to three colon-separated numbers: "12:34" gives 12, 34 and 0, and any
  // text after a third colon is ignored.
  for (char c : facts.Time) {
    if (c == ':') {
      if (++part > 2) break;
    } else {
      parts[part] = parts[part] * 10 + (c - '0');
    }
  }
  // Out-of-range values become 0: hour 25 gives 0, not the next day.
  when.Hour = parts[0] < 24 ? parts[0] : 0;
  when.Minute = parts[1] < 60 ? parts[1] : 0;
  when.Second = parts[2] < 60 ? parts[2] : 0;
  return true;
}

// A header value without control characters: nothing read from the line can start a header.
std::string Clean(const std::string& text) {
  std::string clean = ToUtf8(text);
  for (char& c : clean) {
    // Bytes from 0x80 up, which UTF-8 uses for its sequences, are kept; newlines are among the
    // bytes replaced, so a value stays on its header line.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return clean;
}

bool IsAscii(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// An unstructured header text: as it is in ASCII, otherwise an RFC 2047 encoded word.
std::string Unstructured(const std::string& text) {
  std::string clean = Clean(text);
  // Only non-ASCII text is encoded, all of it as a single base64 encoded word.
  if (IsAscii(clean)) return clean;
  static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string encoded;
  for (size_t i = 0; i < clean.size(); i += 3) {
    uint32_t n = static_cast<unsigned char>(clean[i]) << 16;
    if (i + 1 < clean.size()) n |= static_cast<unsigned char>(clean[i + 1]) << 8;
    if (i + 2 < clean.size()) n |= static_cast<unsigned char>(clean[i + 2]);
    encoded += kBase64[(n >> 18) & 63];
    encoded += kBase64[(n >> 12) & 63];
    // A group of fewer than three bytes is padded with '=': one byte left gives two characters and
    // "==".
    encoded += i + 1 < clean.size() ? kBase64[(n >> 6) & 63] : '=';
    encoded += i + 2 < clean.size() ? kBase64[n & 63] : '=';
  }
  return "=?utf-8?B?" + encoded + "?=";
}

bool IsAtext(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

// A service address as the local part of an addr-spec: a dot-atom when it is one, otherwise a
// quoted string.
std::string AddrSpec(const std::string& address) {
  // An empty address is written as "unknown".
  const std::string clean = Clean(address.empty() ? std::string("unknown") : address);
  // A dot-atom is ASCII atext in dot-separated runs, with no leading, trailing or double dot.
  bool dotAtom = IsAscii(clean) && clean.front() != '.' && clean.back() != '.' &&
                 clean.find("..") == std::string::npos;
  for (char c : clean) dotAtom = dotAtom && (IsAtext(c) || c == '.');
  std::string local = clean;
  if (!dotAtom) {
    local = "\"";
    for (char c : clean) {
      // "A B" becomes "\"A B\"" before the domain; quotes and backslashes inside it are escaped.
      if (c == '"' || c == '\\') local += '\\';
      local += c;
    }
    local += "\"";
  }
  return local + "@" + kServiceDomain;
}

// "Jane Doe" <J.DOE@orvia.invalid>, or the address alone without a name.
std::string Mailbox(const std::string& address, const std::string& name) {
  std::string clean = Clean(name);
  // A name of only blanks gives the bare addr-spec.
  if (clean.find_first_not_of(' ') == std::string::npos) return AddrSpec(address);
  std::string phrase;
  if (IsAscii(clean)) {
    phrase = "\"";
    for (char c : clean) {
      if (c == '"' || c == '\\') phrase += '\\';
      phrase += c;
    }
    phrase += "\"";
  } else {
    // The raw name is passed because Unstructured cleans it itself.
    phrase = Unstructured(name);
  }
  return phrase + " <" + AddrSpec(address) + ">";
}

std::string AddressList(const std::vector<std::string>& addresses) {
  std::string list;
  for (const std::string& address : addresses) {
    // Only addr-specs are written, separated by ", "; names are not carried.
    list += (list.empty() ? "" : ", ") + AddrSpec(address);
  }
  return list;
}

}  // namespace

std::string DateHeader(const Moment& when) {
  int32_t day = ui::DayNumber(when.Year, when.Month, when.Day);
  // Days since ui::kFirstDay, shifted by 2 and folded into 0..6 to index kDays, where Sun = 0; the
  // double modulo handles negative counts.
  int weekday = static_cast<int>(((day - ui::kFirstDay + 2) % 7 + 7) % 7);
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d -0000", kDays[weekday],
                when.Day, kMonths[(when.Month + 11) % 12], when.Year, when.Hour, when.Minute,
                when.Second);
  return text;
}

int64_t UnixTime(const Moment& when) {
  // The difference is taken in 64 bits so that multiplying by 86400 does not overflow.
  int64_t days =
      int64_t{ui::DayNumber(when.Year, when.Month, when.Day)} - ui::DayNumber(1970, 1, 1);
  return days * 86400 + when.Hour * 3600 + when.Minute * 60 + when.Second;
}

MailMessage FormatMessage(const Source& source, const FoundMessage& found, const Moment& fallback) {
  const MessageFacts facts = ReadFacts(source.Kind(), found.Lines);
  const settings::GuildHouseEntry& entry = settings::GuildHouses.Entry(source.Entry);
  MailMessage mail;
  mail.Id = MessageId(source, facts, found.Lines);
  mail.Sender = AddrSpec(facts.Address);
  for (char& c : mail.Sender) {
    if (c == ' ') c = '_';  // the mbox "From " line ends the address at a blank
  }
  // A message without its own date gets the fallback, which the Date header and the mbox line then
  // both use.
  if (!MessageMoment(facts, mail.When)) mail.When = fallback;

  std::string& text = mail.Text;
  text = "From: " + Mailbox(facts.Address, facts.Name) + "\n";
  if (!facts.To.empty()) text += "To: " + AddressList(facts.To) + "\n";
  if (!facts.Cc.empty()) text += "Cc: " + AddressList(facts.Cc) + "\n";
  text += "Date: " + DateHeader(mail.When) + "\n";
  std::string subject = facts.Subject;
  // An empty subject falls back to "Topic 12" for topic 12; with neither a subject nor a topic,
  // the Subject header is empty.
  if (subject.empty() && facts.Topic > 0) subject = "Topic " + std::to_string(facts.Topic);
  text += "Subject: " + Unstructured(subject) + "\n";
  text += "Message-ID: " + mail.Id + "\n";
  // The parent's ID goes into both In-Reply-To and References.
  if (std::string parent = ParentMessageId(source, facts); !parent.empty()) {
    text += "In-Reply-To: " + parent + "\n";
    text += "References: " + parent + "\n";
  }
  // Boards get the GuildHouse name and the nonzero category and topic; other kinds get the item
  // when there is one.
  if (source.Kind() == BaseKind::Board) {
    text += "X-Orvia-GuildHouse: " + Unstructured(entry.Name) + "\n";
    if (facts.Category > 0) text += "X-Orvia-Category: " + std::to_string(facts.Category) + "\n";
    if (facts.Topic > 0) text += "X-Orvia-Topic: " + std::to_string(facts.Topic) + "\n";
  } else if (!facts.Item.empty()) {
    text += "X-Orvia-Item: " + Clean(facts.Item) + "\n";
  }
  text += "MIME-Version: 1.0\n";
  text += "Content-Type: text/plain; charset=utf-8\n";
  text += "Content-Transfer-Encoding: 8bit\n";
  // AddToMbox treats the first "\n\n" as the end of the header, which this blank line supplies.
  text += "\n";
  for (const std::string& line : facts.Body) text += ToUtf8(line) + "\n";
  return mail;
}

}  // namespace quillon::search
