// The operations that create outgoing items: a new item composed in its form (a letter, a reply
// to the message in view, a new topic, an upload, a library search), the forward of a letter
// and a board message sent on by mail; and the list of waiting items. The menus and the reader
// call them.
#pragma once

#include <cstdint>

namespace quillon::mail {

// Creates an item, lets the user compose it, and appends it to the outgoing-items file of the
// current GuildHouse (or of the Mail section). CurrentMessageStart and CurrentMessageEnd name
// the message the item answers, or are 0.
void NewItem(bool isMail, bool isNewTopic, int16_t category, int16_t topic, bool isLibrary);

// Forwards the letter in view by its item number; the item goes to "MAIL.REP".
void ForwardLetter();

// Sends the bulletin-board message in view to someone by mail, from the GuildHouse's own file.
void ForwardByMail();

// The list of waiting items for editing, deleting and undeleting: the library items, or all
// others.
void EditList(bool libraryItems);

}  // namespace quillon::mail
