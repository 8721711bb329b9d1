// CRC-16 of XMODEM (polynomial 0x1021, initial value 0, most significant bit first).
#pragma once

#include <cstdint>
#include <string_view>

namespace quillon::orviad {

std::uint16_t Crc16(std::string_view data);

}  // namespace quillon::orviad
