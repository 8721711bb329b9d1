#include "comm/xmodem_crc.h"

#include <array>

namespace quillon::comm {
namespace {

// The register's change for each value of its top byte, eight shifts at a time.
constexpr std::array<uint16_t, 256> MakeTable() {
  std::array<uint16_t, 256> table{};
  for (int top = 0; top < 256; ++top) {
    uint16_t crc = static_cast<uint16_t>(top << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    table[top] = crc;
  }
  return table;
}
constexpr std::array<uint16_t, 256> kTable = MakeTable();

}  // namespace

uint16_t CrcUpdate(uint16_t crc, uint8_t byte) {
  return static_cast<uint16_t>((crc << 8) ^ kTable[((crc >> 8) ^ byte) & 0xFF]);
}

uint16_t CrcBlock(uint16_t crc, const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) crc = CrcUpdate(crc, data[i]);
  return crc;
}

}  // namespace quillon::comm
