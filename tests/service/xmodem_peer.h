// The caller's side of an XMODEM transfer with the service, plain and well-behaved: blocks
// built with their CRC, a whole upload and a whole download over a driven line.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "core/crc16.h"
#include "core/xmodem.h"
#include "service/call_driver.h"

namespace quillon::orviad::testing {

// Block `number` (taken mod 256) holding `data`, filled with Ctrl-Z to `size` bytes.
inline std::string Packet(unsigned number, std::string data, std::size_t size = 128) {
  data.resize(size, xmodem::kFill);
  std::uint16_t crc = Crc16(data);
  std::string packet(1, size == 1024 ? xmodem::kStx : xmodem::kSoh);
  packet.push_back(static_cast<char>(number & 0xFF));
  packet.push_back(static_cast<char>(~number & 0xFF));
  packet += data;
  packet.push_back(static_cast<char>(crc >> 8));
  packet.push_back(static_cast<char>(crc & 0xFF));
  return packet;
}

// Sends `data` in 128-byte blocks once the service has asked with "C", each after the ACK of
// the one before, then EOT; true when every block and the EOT were acknowledged.
template <class Peer>
bool XmodemUpload(LineDriver<Peer>& line, const std::string& data) {
  line.Take();
  unsigned number = 1;
  for (std::size_t at = 0; at < data.size(); at += 128, ++number) {
    line.Send(Packet(number, data.substr(at, 128)));
    if (!line.WaitFor(std::string(1, xmodem::kAck), 5)) return false;
    line.Take();
  }
  line.Send(std::string(1, xmodem::kEot));
  return line.WaitFor(std::string(1, xmodem::kAck), 5);
}

// Asks with "C" and takes 128-byte blocks until EOT; the data received (with the sender's
// fill), or "<failed>" when a block did not come whole.
template <class Peer>
std::string XmodemDownload(LineDriver<Peer>& line) {
  line.Take();
  line.Send("C");
  std::string data;
  for (;;) {
    line.Run(0.5);
    std::string got = line.Take();
    if (got == std::string(1, xmodem::kEot)) break;
    if (got.size() != 133 || got[0] != xmodem::kSoh) return "<failed>";
    data += got.substr(3, 128);
    line.Send(std::string(1, xmodem::kAck));
  }
  line.Send(std::string(1, xmodem::kAck));
  return data;
}

}  // namespace quillon::orviad::testing
