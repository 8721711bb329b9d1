// The telnet side of a modem call to a telnet host: binary mode (and suppress-go-ahead)
// offered and accepted both ways so 8-bit data crosses intact, the byte 0xFF doubled both ways,
// every other telnet command and subnegotiation taken out of the data.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quillon::platform {

class TelnetCodec {
 public:
  // What the caller says first: WILL and DO binary and suppress-go-ahead.
  std::string Offers();
  // A byte of the caller as it goes on the wire.
  std::string Encode(uint8_t byte) const;
  // Takes bytes from the peer: the data goes to `data`, answers to its requests to `replies`.
  void Decode(const std::string& in, std::string& data, std::string& replies);

  static constexpr uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251;
  static constexpr uint8_t kSb = 250, kSe = 240;
  static constexpr uint8_t kBinary = 0, kEcho = 1, kSuppressGoAhead = 3;

 private:
  void Negotiate(uint8_t verb, uint8_t option, std::string& replies);

  enum class Parse { Data, Command, Option, Sub, SubCommand };
  Parse parse_ = Parse::Data;
  uint8_t verb_ = 0;
  bool after_cr_ = false;
  // Options in force on our side (we WILL) and on the peer's (it WILL), and our requests that
  // are still unanswered.
  std::array<bool, 256> local_{}, remote_{}, asked_local_{}, asked_remote_{};
};

}  // namespace quillon::platform
