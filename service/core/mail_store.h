// OV Mail's stored world: the mailboxes (every account's OV Mail address, and a few mailboxes
// of the service itself), the letters with a copy for each addressee and its read mark, the
// files attached to letters and each addressee's file queue, and the circulars that the
// service sends now and then.
//
// A letter is known by its item number, the same for all of its addressees; a member reaches
// only the letters sent to one of the member's addresses. Files live in the database only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/database.h"

namespace quillon::orviad {

inline constexpr std::size_t kMaxAddress = 12;
inline constexpr std::size_t kMaxLetterSubject = 60;
inline constexpr std::size_t kMaxAddressees = 20;
inline constexpr std::size_t kMaxLetterFile = 1024 * 1024;

// Creates the tables when missing and gives every account without a mailbox one named after
// its user number; true on success.
bool CreateMailSchema(Database& db);
bool OpenMissingMailboxes(Database& db);

// An OV Mail address as it is stored: 1 to 12 letters, digits, ".", "-" or "_", in upper
// case; empty when `text` is no such address.
std::string MailAddressText(const std::string& text);

struct Mailbox {
  std::string address;
  std::string name;
};

// The mailbox `text` names: an OV Mail address or the user number of its account, in any case.
std::optional<Mailbox> FindMailbox(Database& db, const std::string& text);
// The OV Mail address of the account `userId`; empty when it has none.
std::string AddressOf(Database& db, const std::string& userId);
// Stores a mailbox; `userId` empty for a mailbox of the service.
bool AddMailbox(Database& db, const std::string& address, const std::string& userId,
                const std::string& name);

// A letter to be stored. Addresses are mailbox addresses.
struct LetterDraft {
  std::string sender;
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::string subject;
  std::string body;      // lines joined with "\n"
  std::string sent;      // YYMMDD
  std::string time;      // HH:MM
  std::string fileName;  // empty: no file
  std::string file;
};

// Stores the letter with a copy for every addressee (an address given twice gets one copy)
// and, when it carries a file, an entry in every addressee's file queue; all or nothing. The
// item number, 0 when nothing was stored.
std::int64_t StoreLetter(Database& db, const LetterDraft& draft);
// Marks the copies of a stored seed letter read.
bool MarkLetterRead(Database& db, std::int64_t item);

struct Letter {
  std::int64_t item = 0;
  std::string sender;
  std::string senderName;
  std::string subject;
  std::string sent;
  std::string time;
  std::string body;
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::string fileName;  // empty: no file
  std::size_t fileSize = 0;
};

// The letter `item` when a copy of it went to `address`.
std::optional<Letter> LetterFor(Database& db, const std::string& address, std::int64_t item);
// The file of letter `item` (empty when it has none).
std::string LetterFile(Database& db, std::int64_t item);
// The letters to `address` not yet read, oldest first, as many as fit in `maxBytes` of text
// (at least one); `more` tells how many are left out.
std::vector<Letter> UnreadLetters(Database& db, const std::string& address, std::size_t maxBytes,
                                  std::size_t& more);
std::int64_t CountUnread(Database& db, const std::string& address);
// Marks the copies of these letters to `address` read.
bool MarkRead(Database& db, const std::string& address, const std::vector<std::int64_t>& items);

struct QueuedFile {
  std::int64_t entry = 0;
  std::int64_t item = 0;
  std::string sender;
  std::string sent;
  std::string subject;
  std::string fileName;
  std::size_t size = 0;
};

// The files waiting in the queue of `address`, oldest first, at most `limit`.
std::vector<QueuedFile> FileQueue(Database& db, const std::string& address, std::size_t limit);
std::int64_t CountQueued(Database& db, const std::string& address);
// The content of queue entry `entry` of `address`; nullopt when it is not (or no longer) there.
std::optional<std::string> QueuedContent(Database& db, const std::string& address,
                                         std::int64_t entry);
bool RemoveFromQueue(Database& db, const std::string& address, std::int64_t entry);

// A letter the service sends on every service date whose day number is a multiple of
// `every`; "{date}" in its subject and body stands for that date.
struct Circular {
  std::string sender;
  std::vector<std::string> to;
  std::string subject;
  int every = 1;
  std::string body;
};
bool AddCircular(Database& db, const Circular& circular);
// Sends the circulars due on the service date `today` that have not gone out that day.
void SendDueCirculars(Database& db, const std::string& today, const std::string& time);

// At log-on: sends the circulars due today, then counts the member's unread letters.
std::int64_t LettersWaitingAtLogOn(Database& db, const std::string& userId,
                                   const std::string& today, const std::string& time);

// Item numbers are shown with seven digits ("0000042"); ParseItem takes one to seven digits.
std::string ItemText(std::int64_t item);
std::optional<std::int64_t> ParseItem(const std::string& text);

}  // namespace quillon::orviad
