// The board's commands that take text, and the ignoring of topics. Texts are typed into the
// service's line editor (core/text_entry.h: a line at each ">" or "*B" and a block, "*S" saves,
// "*X" abandons).
//
//   REP t        "Reply to topic t: title", then the line editor. On "*S" the messages other
//                members wrote meanwhile are added first (board_chatter.h), then the reply:
//                "Message m added to topic t." and, when others wrote, after an empty line
//                "There are n new messages in this topic since you began your reply." (or
//                "There is 1 new message ..."). A closed topic: "Topic t is closed; it takes no
//                more replies."
//   STA          "Title of the new topic?", then up to three header lines, each at ">" (after
//                the third, or after "*S", comes "Is the header complete (Y/N)?"; N takes it
//                again), then the first message in the line editor. "*S" starts the topic:
//                "Topic t started in Category n." and "Message 1 added to topic t."
//   SEND         a letter by OV Mail from the member (core/mail_compose.h): "To:", "CC:" (may
//                be empty), "Subject:", then the line editor.
//   IGN t [PER]  (also t-u) marks the topics' messages read; with PER their new messages
//                are not shown as new again.
#pragma once

#include <string>

#include "core/dialogue.h"

namespace quillon::orviad {

class BoardPage;

// REP, STA, SEND or IGN (`word`, in upper case) with the rest of the line; kUnknown for any
// other word.
Reply PostingCommand(Call& call, BoardPage& page, const std::string& word, const std::string& rest);

}  // namespace quillon::orviad
