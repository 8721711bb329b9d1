// The board's listings of messages: BRO (the new messages of every category) and REA (chosen
// messages of chosen topics). Each message is listed as
//
//    ************
//   Topic 2  Message 3 of 5  911206 17:55
//   KPL20417 [Ada Whitcombe]
//   Sub: Best targets for a first night out
//   (the topic's header lines, before its first message)
//   (a blank line)
//   (the text)
//   (a blank line)
//
// after a heading "Category n  name" whenever the listing enters a category (BRO always; REA
// when CAT= names the categories). One more blank line ends the listing. With NOR the
// messages follow one another; without it the listing stops after each one with a question.
// What is listed is marked read for the member.
#pragma once

#include <string>

#include "core/dialogue.h"

namespace quillon::orviad {

class BoardPage;

// BRO [NOR] [CAT=a-b]: the new messages of the categories a to b (all when not given) that
// the member may use, leaving out the topics ignored for good.
Reply Browse(Call& call, BoardPage& page, const std::string& arguments);

// REA topics [what...] [MAR] [NOR] [CAT=a-b]: topics is a topic number, a range t-u or ALL
// (every topic not ignored for good); what is NEW, ALL (the default), LAST, a message number
// or a range n-m, DAT<yymmdd, DAT=yymmdd, DAT>yymmdd, AUT=address (or its beginning), several
// of them together; MAR keeps the topics the member wrote in. The topics are the current
// category's, or those of the categories a to b. A single topic that does not exist is
// answered "Topic t is not available, press <CR>?".
Reply Read(Call& call, BoardPage& page, const std::string& arguments);

}  // namespace quillon::orviad
