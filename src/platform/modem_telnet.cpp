/*
 * Filters a telnet byte stream and negotiates its options. Offers proposes binary and
 * suppress-go-ahead in both directions and marks them as asked. Decode runs a state machine over
 * arriving bytes: it passes data through, undoubles IAC IAC, drops the NUL after CR when the peer
 * is not binary, skips subnegotiations, and hands WILL/WONT/DO/DONT to Negotiate, which appends
 * any answers to replies. Encode escapes outgoing bytes according to the local options that have
 * been settled.
 */
#include "platform/modem_telnet.h"

namespace quillon::platform {
namespace {

std::string Command(uint8_t verb, uint8_t option) {
  return std::string{static_cast<char>(TelnetCodec::kIac), static_cast<char>(verb),
                     static_cast<char>(option)};
}

bool WeMay(uint8_t option) {
  return option == TelnetCodec::kBinary || option == TelnetCodec::kSuppressGoAhead;
}
bool PeerMay(uint8_t option) {
  return WeMay(option) || option == TelnetCodec::kEcho;
}

}  // namespace

std::string TelnetCodec::Offers() {
  std::string out;
  for (uint8_t option : {kBinary, kSuppressGoAhead}) {
    asked_local_[option] = true;
    asked_remote_[option] = true;
    out += Command(kWill, option) + Command(kDo, option);
  }
  return out;
}

std::string TelnetCodec::Encode(uint8_t byte) const {
  if (byte == kIac) return std::string(2, static_cast<char>(kIac));
  // Outside binary mode a bare CR goes as CR NUL.
  if (byte == '\r' && !local_[kBinary]) return std::string("\r\0", 2);
  return std::string(1, static_cast<char>(byte));
}

// After Offers, a peer's DO BINARY finds asked set, turns local binary on and sends nothing back;
// an unasked DO ECHO is refused with WONT, because WeMay rejects echo.
void TelnetCodec::Negotiate(uint8_t verb, uint8_t option, std::string& replies) {
  bool want_on = verb == kWill || verb == kDo;
  bool peer_side = verb == kWill || verb == kWont;
  auto& state = peer_side ? remote_ : local_;
  auto& asked = peer_side ? asked_remote_ : asked_local_;
  bool allowed = peer_side ? PeerMay(option) : WeMay(option);
  bool answered = asked[option];
  asked[option] = false;
  if (want_on && !allowed) {
    replies += Command(peer_side ? kDont : kWont, option);
    return;
  }
  // Answer only a change that we did not ask for ourselves, so no negotiation loops.
  if (state[option] == want_on) return;
  state[option] = want_on;
  // This was the answer to our own offer, so it needs no reply.
  if (answered) return;
  uint8_t reply = peer_side ? (want_on ? kDo : kDont) : (want_on ? kWill : kWont);
  replies += Command(reply, option);
}

void TelnetCodec::Decode(const std::string& in, std::string& data, std::string& replies) {
  for (char c : in) {
    uint8_t byte = static_cast<uint8_t>(c);
    switch (parse_) {
      case Parse::Data:
        if (byte == kIac) {
          parse_ = Parse::Command;
          break;
        }
        // Outside binary mode the peer sends CR as CR NUL.
        if (!(byte == 0 && after_cr_ && !remote_[kBinary])) data += c;
        after_cr_ = byte == '\r';
        break;
      case Parse::Command:
        parse_ = Parse::Data;
        after_cr_ = false;
        if (byte == kIac) {
          data += c;
        } else if (byte >= kWill) {
          verb_ = byte;
          parse_ = Parse::Option;
        } else if (byte == kSb) {
          parse_ = Parse::Sub;
        }
        break;
      case Parse::Option:
        Negotiate(verb_, byte, replies);
        parse_ = Parse::Data;
        break;
      case Parse::Sub:
        if (byte == kIac) parse_ = Parse::SubCommand;
        break;
      case Parse::SubCommand:
        // Only IAC SE ends a subnegotiation; any other byte after IAC, including a doubled IAC,
        // goes back to skipping.
        parse_ = byte == kSe ? Parse::Data : Parse::Sub;
        break;
    }
  }
}

}  // namespace quillon::platform
