// Delivering the letters waiting in MAIL.REP: new letters, replies, forwards and letters with
// a file uploaded by XMODEM.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "mail/outgoing_item.h"

namespace quillon::mail {

// Writes a letter's heading to the output archive when it is open: a rule, the Mail section's
// name, the addressees and the subject, an empty line. Its text's lines follow as they are sent.
void ArchiveLetterHeading(const OutgoingItem& item);

// How the last step of an item ended: the step that makes the service store it.
enum class Stored {
  kYes,      // the service confirmed it, and the item is marked sent
  kNo,       // it did not go: the item could not be marked in doubt first
  kInDoubt,  // the service's answer did not come (or the item could not be marked sent)
};

// The last step of the item at position of the outgoing-items file. The item is marked in
// doubt before the step, and sent as soon as the step succeeded, so that a call lost in between
// (or a run ended) leaves the mark: the next call does not simply send it again.
Stored StoreItem(const std::string& fileName, int64_t position,
                 const std::function<bool()>& lastStep);

// An item left in doubt by an earlier call, which cannot be looked for on the service: the
// user at the keyboard says whether it is sent again; with nobody there it is kept.
enum class Doubt { kSendAgain, kReached, kKeep };
Doubt AskAboutDoubt(const std::string& described);

// Delivers every active item of MAIL.REP in turn; the first that fails ends the pass, and it
// and the items after it stay active for the next call. The caller has shown the on-line
// screen and made the Mail pseudo-entry current; the call is up or is made on the way.
void SendMail();

}  // namespace quillon::mail
