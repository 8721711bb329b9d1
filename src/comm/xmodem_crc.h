// The XMODEM block check: CRC-16 with polynomial 0x1021, register starting at 0, bits taken most
// significant first, no reflection and no final inversion.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quillon::comm {

// Feeds one byte into the CRC register. The result is the register of the shift-register form
// after the byte and two zero bytes, so a sender sends the register's high and low byte after
// its block, and a receiver that feeds the block and the two received bytes gets 0 for a good
// block.
uint16_t CrcUpdate(uint16_t crc, uint8_t byte);
uint16_t CrcBlock(uint16_t crc, const uint8_t* data, size_t size);

}  // namespace quillon::comm
