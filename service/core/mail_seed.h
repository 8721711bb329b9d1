// OV Mail's part of the seed file:
//
//   [mailbox]   address (an OV Mail address); "user" (a user number) for an account's mailbox,
//               whose name is the account's; otherwise "name", a mailbox of the service
//   [letter]    from, to (addresses separated by blanks or commas), subject, date, text;
//               "cc", "time" (HH:MM, default 09:00), "read: yes" (already read);
//               "attachment" (a file name) with "attachment-text" (lines) or
//               "attachment-bytes" (that many bytes of a fixed pattern)
//   [circular]  from, to, subject, every (days), text: a letter sent on each service date
//               whose day number is a multiple of "every"; "{date}" stands for that date
//
// Mailboxes come before the letters that name them. Accounts without a [mailbox] get one
// named after their user number.
#pragma once

#include <string>

#include "core/database.h"
#include "core/seed.h"

namespace quillon::orviad {

bool IsMailSeedKind(const std::string& kind);
// Stores one record; false with `error`, or with it empty when the database refused it.
bool StoreMailSeed(Database& db, const SeedRecord& record, std::string& error);

}  // namespace quillon::orviad
