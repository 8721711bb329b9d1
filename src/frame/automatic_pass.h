// The automatic passes: one call that does the routine work of the mail and of every configured
// GuildHouse. Pass 1 sends and downloads everything waiting and fetches what each GuildHouse's
// option letters ask for; pass 2 only carries out what is waiting. Each goes on line with its
// first operation that needs the service and logs off at the end, reading waiting mail. After
// an abort (Esc, a lost carrier, a failed step) the rest is skipped and the user lands in
// terminal mode with the call as it is.
#pragma once

namespace quillon::frame {

void RunAutomaticPassOne();
void RunAutomaticPassTwo();

}  // namespace quillon::frame
