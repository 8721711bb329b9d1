// The member's new letters, as READ (at every page), LIST and READ at the mail command prompt
// and choice 1 of page 200 print them:
//
//   You have 2 new letters.
//   Item 0000042
//   Date: 911208 09:12
//   From: A.WHITCOMBE Ada Whitcombe
//   Sub: Black Krim seeds
//   This letter has a file: SEEDS.TXT (1234 bytes), sent to your file queue.
//   To: J.DOE
//       M.PENHALE
//
//   cc: T.MEMBER
//
//   (the text)
//   =END=
//
// Every letter opens with its "Item" line and ends with "=END="; the first line is never a
// letter's. "To:" and "cc:" list one address a line, each list ended by an empty line; the
// file line is there only for a letter with a file. A line of the text that could be taken
// for one of these (its first word "Item", "Date:", "From:", "Sub:", "To:" or "cc:" in any
// case, "=END=", or a line beginning "This letter has a file") is listed with ">" in front.
// A listing holds at most 256 KB of text; the letters left out come with the next READ.
//
// The letters listed are marked read once the listing has gone out on the line; the prompt
// follows then. A call that ends before that leaves them unread.
#pragma once

#include <string>

#include "core/mail_store.h"

namespace quillon::orviad {

class Call;

// Lists the new letters of the logged-on member.
void ShowNewLetters(Call& call);

// The lines of a listed letter, each ending in "\n".
std::string ListedLetter(const Letter& letter);

}  // namespace quillon::orviad
