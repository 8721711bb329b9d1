// The built-in Hayes-compatible modem behind COM1 by default. In command state it takes "AT"
// command lines (E, V, Q, H, O, Z, &F, S registers, D/DT/DP and the usual settings it can
// accept without acting on them), echoes what it is sent and answers with result codes. In the
// online state it carries data between the program and the far end, paced at the line speed
// (10 bits a byte at the divisor's speed) on the platform clock, until the +++ escape with its
// guard time, a dropped DTR or the far end's hang-up.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>

#include "platform/modem_far_end.h"
#include "platform/serial_backend.h"

namespace quillon::platform {

class HayesModem : public SerialBackend {
 public:
  HayesModem();
  ~HayesModem() override;

  void SetDtr(bool on, double now) override;
  void SetSpeed(long bitsPerSecond) override { speed_ = bitsPerSecond; }
  void Send(uint8_t byte, double now) override;
  bool Receive(uint8_t& byte, double now) override;
  bool Carrier() const override { return mode_ == Mode::Online || mode_ == Mode::OnlineCommand; }
  double NextReceiveTime() const override;

  int PollFd() const override { return far_ ? far_->PollFd() : -1; }
  short PollEvents() const override;
  double NextEventTime() const override;
  void Service(double now) override;

 private:
  enum class Mode { Command, Dialling, Online, OnlineCommand };
  enum class Result { Ok, Connect, NoCarrier, Error, NoDialtone, Busy };
  struct Timed {
    uint8_t byte;
    double time;
  };

  double ByteTime() const { return 10.0 / static_cast<double>(speed_); }
  double GuardTime() const { return registers_[12] / 50.0; }
  void Reset();
  void CommandByte(uint8_t byte, double now);
  void OnlineByte(uint8_t byte, double now);
  // Runs a command line (after "AT"); false when the modem answers later (a dial).
  bool Execute(const std::string& line, double now, Result& result);
  void StartDial(const std::string& number, double now);
  void EndCall();
  void Emit(uint8_t byte, double time);
  void EmitText(const std::string& text, double now);
  void EmitResult(Result result, double now);
  void TakeFromFarEnd(double now);

  Mode mode_ = Mode::Command;
  long speed_ = 1200;
  bool dtr_ = false;
  bool echo_ = true, verbose_ = true, quiet_ = false;
  std::array<int, 38> registers_{};
  std::unique_ptr<FarEnd> far_;
  double dial_deadline_ = kForever;
  double last_service_ = 0;     // when Service last ran
  double call_end_ = kForever;  // the far end hung up; carrier drops when its data is out

  // The command line being typed: 0 waiting for "A", 1 after "A", 2 collecting after "AT".
  int prompt_ = 0;
  std::string line_;

  std::deque<Timed> to_program_, to_far_;
  double last_to_program_ = 0, last_to_far_ = 0;  // when the last queued byte arrives

  // The +++ escape: pluses counted, when the last one or other data came, when it completes.
  int pluses_ = 0;
  double last_data_ = -kForever, last_plus_ = 0, escape_due_ = kForever;
};

}  // namespace quillon::platform
