// Feeds arbitrary bytes from a caller to orviad: to a call of the service directly or through
// its modem bank (AT commands, then the call), logged on first when the first byte says so, the
// input sent a line at a time half a second apart on a virtual clock. The service's parsers (the
// log-on, page commands, the line editor, the mail and library dialogues, XMODEM, the modem's
// commands) take whatever comes; nothing may crash, and the output each call queues stays
// within what the server allows one caller.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/call.h"
#include "core/service.h"
#include "server/line_peer.h"
#include "server/modem_front.h"
#include "server/server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quillon::orviad;
  if (size == 0) return 0;
  static Service service(":memory:", QUILLON_SOURCE_DIR "/service/seed/orvia_world.seed");
  if (!service.Ok()) std::abort();
  CallOptions options;
  options.bytesPerSecond = 0;
  double now = 0;
  std::unique_ptr<LinePeer> peer;
  std::string input;
  if (data[0] & 1) {
    peer = std::make_unique<ModemFront>(service, options, now);
    input = "ATDT5551212\r";
  } else {
    peer = DirectLine(service.Answer(now, options));
  }
  if (data[0] & 2) input += "HHHHRQ93861,MOSSFERN\r";
  input.append(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::string output;
  size_t at = 0;
  for (int step = 0; step < 200 && !peer->HungUp(); ++step) {
    if (at < input.size()) {
      size_t end = input.find('\r', at);
      end = end == std::string::npos ? input.size() : end + 1;
      peer->Receive(std::string_view(input).substr(at, end - at), now);
      at = end;
    }
    now += 0.5;
    peer->Advance(now);
    peer->TakeOutput(now, output);
    if (peer->QueuedOutput() > kMaxQueuedOutput) std::abort();
    output.clear();
    if (at >= input.size() && peer->NextWakeTime() > now + 60) break;
  }
  return 0;
}
