// Feeds arbitrary bytes from a telnet peer to the modem's telnet layer, in pieces the first
// byte sizes: the replies are whole three-byte option commands, and the data decoded is what a
// peer that encodes it the telnet way gets across (the input's data taken as the payload).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/modem_telnet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using quillon::platform::TelnetCodec;
  if (size == 0) return 0;
  const size_t piece = data[0] % 16 + 1;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

  TelnetCodec codec;
  codec.Offers();
  std::string decoded, replies;
  for (size_t at = 0; at < input.size(); at += piece) {
    codec.Decode(input.substr(at, piece), decoded, replies);
  }
  if (replies.size() % 3 != 0) std::abort();
  for (size_t at = 0; at < replies.size(); at += 3) {
    const auto iac = static_cast<uint8_t>(replies[at]);
    const auto verb = static_cast<uint8_t>(replies[at + 1]);
    if (iac != TelnetCodec::kIac || verb < TelnetCodec::kWill) std::abort();
  }

  // The same bytes as payload, encoded by one side and decoded by the other, arrive whole
  // (a CR is followed by NUL on the wire, which the decoder takes out again).
  TelnetCodec sender, receiver;
  std::string wire;
  for (char c : input) wire += sender.Encode(static_cast<uint8_t>(c));
  std::string payload, answers;
  for (size_t at = 0; at < wire.size(); at += piece) {
    receiver.Decode(wire.substr(at, piece), payload, answers);
  }
  if (payload != input || !answers.empty()) std::abort();
  return 0;
}
