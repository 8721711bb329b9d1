// The File Transfer Area (page 88): a public shelf of files on which members practise XMODEM
// downloads and uploads. What a member uploads stays on the shelf for later calls.
//
//   DIR        lists the files
//   DOW name   asks for the protocol ("1" XMODEM, "2" XMODEM-1K), announces the size with a
//              line "<blocks> XMODEM Blocks ...", says "File is ready." and sends the file
//   UPL name   says "READY FOR INPUT" and takes the file by XMODEM
#pragma once

#include "core/dialogue.h"

namespace quillon::orviad {

class TransferPages : public Module {
 public:
  std::unique_ptr<Page> Open(Call& call, const std::string& number) override;
};

// A file name as the service accepts it: 1 to 12 letters, digits, ".", "-" or "_", not
// beginning with a dot. Returned in upper case; empty when the name is not acceptable.
std::string ServiceFileName(const std::string& name);

}  // namespace quillon::orviad
