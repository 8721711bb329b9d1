// A Hayes-style modem bank in front of the service, as a terminal server with modem emulation
// gives it: the caller's program talks to a modem in command state, dials any number and is
// then connected to a call of the service, answered when the modem connects.
//
// Command state: lines of AT commands ended by CR ("AT" in either case; LF is ignored,
// backspace takes back a character). What is received is echoed while echo is on (E1, the
// default). Results are verbal (V1, "\r\nOK\r\n") or numeric (V0, "0\r"), or none at all (Q1).
// Accepted: E, V, Q, Z, &F, H, S registers (Sn=v, Sn?) and the ordinary settings a modem can
// take without acting on them (B C F I L M N P T W X Y and the & commands). A line not beginning
// with "AT", an unknown command or a line longer than kMaxCommandLine gives ERROR. D (with T,
// P and any number) dials: after kDialSeconds the modem answers "CONNECT <speed>" and the
// service's call begins. A byte received while dialling abandons the dial ("NO CARRIER").
//
// Online: bytes pass both ways unchanged. There is no escape to command state: "+++" is data
// like any other, which is what the service's line needs for binary transfers. When the
// service hangs up, the modem notices the lost carrier after S10 tenths of a second (1.4 s),
// says "NO CARRIER" and the connection ends. The pause matters on a TCP cable: the caller
// gets the service's last words well before the connection closes, as on a serial line.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>

#include "core/call_options.h"
#include "server/line_peer.h"

namespace quillon::orviad {

class Call;
class Service;

// How long a dial takes from the command to CONNECT: the ring and the modems' handshake.
inline constexpr double kDialSeconds = 2.0;
// The longest command line the modem takes; a longer one gives ERROR.
inline constexpr std::size_t kMaxCommandLine = 80;

class ModemFront : public LinePeer {
 public:
  ModemFront(Service& service, CallOptions options, double now);
  ~ModemFront() override;
  ModemFront(const ModemFront&) = delete;
  ModemFront& operator=(const ModemFront&) = delete;

  void Receive(std::string_view bytes, double now) override;
  void Advance(double now) override;
  double NextWakeTime() const override;
  void TakeOutput(double now, std::string& out) override;
  std::size_t QueuedOutput() const override;
  bool HungUp() const override;

 private:
  enum class State { kCommand, kDialling, kOnline, kLosingCarrier, kGone };
  enum class Result { kOk, kConnect, kNoCarrier, kError };
  struct Out {
    double due;
    char byte;
  };

  void CommandByte(char c);
  void CommandLine();
  // Runs the commands after "AT"; false (nothing answered yet) when it starts a dial.
  bool Execute(const std::string& commands, Result& result);
  void Reset();
  // The speed CONNECT names: ten bits a byte of the call's pace, 1200 when it is not paced.
  long ConnectSpeed() const;
  void Connect();
  // Notices the service's hang-up: the carrier is lost S10 tenths of a second later.
  void CheckHangUp();
  void Emit(const std::string& text);
  void EmitResult(Result result);

  Service& service_;
  CallOptions options_;
  double now_;
  State state_ = State::kCommand;
  std::unique_ptr<Call> call_;
  double connectAt_;
  double carrierLostAt_;

  bool echo_ = true;
  bool verbose_ = true;
  bool quiet_ = false;
  std::array<int, 38> registers_{};
  std::string line_;
  bool overlong_ = false;

  std::deque<Out> output_;
};

}  // namespace quillon::orviad
