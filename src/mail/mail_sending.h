// Delivering the letters waiting in MAIL.REP: new letters, replies, forwards and letters with
// a file uploaded by XMODEM.
#pragma once

#include "mail/outgoing_item.h"

namespace quillon::mail {

// Writes a letter's heading to the output archive when it is open: a rule, the Mail section's
// name, the addressees and the subject, an empty line. Its text's lines follow as they are sent.
void ArchiveLetterHeading(const OutgoingItem& item);

// Delivers every active item of MAIL.REP in turn; the first that fails ends the pass, and it
// and the items after it stay active for the next call. The caller has shown the on-line
// screen and made the Mail pseudo-entry current; the call is up or is made on the way.
void SendMail();

}  // namespace quillon::mail
