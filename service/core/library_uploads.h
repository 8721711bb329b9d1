// The upload pages of the Software Libraries: page p + 2 for a GuildHouse at page p, whose
// choice n opens library n for uploads. There "5" starts an upload:
//
//   "File name?"          a plain name of up to 12 characters not yet in the GuildHouse's
//                         libraries; a refused one gets a line beginning "c" ("cannot take
//                         ...") and "Press Enter to go on?", then the page prompt
//   "Short description?"  the line the listing shows
//   ">"                   the long description, a line at each prompt: "*S" ends it, the tenth
//                         line ends it by itself
//   "Keywords?"
//   "Protocol (3 XMODEM CRC)?"  "3" is answered with "READY FOR INPUT" twice, then the
//                         file goes by XMODEM (the service sends "C")
//   "Press Enter to go on?"     after the transfer
//   "Add NAME to library n (Y/N)?"  "Y" adds the file (listed by the next check), "N" drops it
//
// Each upload, and "Q" at the library's prompt, ends at the page prompt again.
#pragma once

#include "core/dialogue.h"

namespace quillon::orviad {

class LibraryUploads : public Module {
 public:
  std::unique_ptr<Page> Open(Call& call, const std::string& number) override;
};

}  // namespace quillon::orviad
