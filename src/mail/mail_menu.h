// The Mail menu: reading, sending and writing OV Mail, on line and off line.
#pragma once

namespace quillon::mail {

// The menu of NavigationCode -1; it works on the Mail pseudo-entry of the GuildHouse table.
void MailMenu();

}  // namespace quillon::mail
