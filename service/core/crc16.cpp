/*
 * Feeds each byte into the top of a 16-bit register and runs eight shift steps on it, giving the
 * XMODEM checksum.
 */
#include "core/crc16.h"

namespace quillon::orviad {

std::uint16_t Crc16(std::string_view data) {
  std::uint16_t crc = 0;
  for (char ch : data) {
    crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(ch) << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<std::uint16_t>(crc << 1);
    }
  }
  return crc;
}

}  // namespace quillon::orviad
