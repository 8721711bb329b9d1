// The last steps of every download the service offers: the protocol question ("1" XMODEM,
// "2" XMODEM-1K, "Q" to quit), the announcement "<blocks> XMODEM Blocks of <size> bytes,
// <bytes> bytes in all." with "File is ready.", and the transfer itself. The dialogue below it
// gets the line back once the transfer has ended.
#pragma once

#include <memory>
#include <string>

#include "core/dialogue.h"

namespace quillon::orviad {

std::unique_ptr<Dialogue> MakeProtocolQuestion(std::string content);

}  // namespace quillon::orviad
