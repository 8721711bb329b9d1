#include "server/modem_front.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/call.h"
#include "core/dialogue.h"
#include "core/service.h"

namespace quillon::orviad {
namespace {

constexpr char kBackspace = 0x08;
constexpr char kDelete = 0x7F;
constexpr long kUnpacedSpeed = 1200;
constexpr int kMaxRegisterValue = 255;
// Ordinary settings (speaker, dialling, result sets, flow control...) the modem takes without
// acting on them: the line is the same whatever they say.
constexpr std::string_view kIgnoredSettings = "BCFILMNPTWXY";

// Reads the decimal number at `at` (moving past it); `absent` when there is none. Long runs
// of digits stay at a value no setting accepts.
long Number(const std::string& text, std::size_t& at, long absent) {
  if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return absent;
  long value = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    value = std::min(value * 10 + (text[at] - '0'), 100000L);
    ++at;
  }
  return value;
}

char Upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

ModemFront::ModemFront(Service& service, CallOptions options, double now)
    : service_(service),
      options_(std::move(options)),
      now_(now),
      connectAt_(kNever),
      carrierLostAt_(kNever) {
  Reset();
}

ModemFront::~ModemFront() = default;

long ModemFront::ConnectSpeed() const {
  if (options_.bytesPerSecond <= 0) return kUnpacedSpeed;
  return std::lround(options_.bytesPerSecond * 10);
}

void ModemFront::Reset() {
  echo_ = true;
  verbose_ = true;
  quiet_ = false;
  registers_.fill(0);
  registers_[2] = '+';  // the escape character
  registers_[3] = '\r';
  registers_[4] = '\n';
  registers_[5] = kBackspace;
  registers_[6] = 2;    // seconds to wait for a dial tone
  registers_[7] = 50;   // seconds to wait for the carrier
  registers_[8] = 2;    // the comma's pause
  registers_[10] = 14;  // tenths of a second of lost carrier before hanging up
  registers_[12] = 50;  // the escape's guard time, in fiftieths of a second
}

void ModemFront::Receive(std::string_view bytes, double now) {
  now_ = std::max(now_, now);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (state_ == State::kOnline) {
      call_->Receive(bytes.substr(i), now_);
      break;
    }
    if (state_ == State::kDialling && bytes[i] != '\n') {
      // A byte from the caller abandons a dial, as on a real modem; the LF of a CR LF line
      // ending is not counted as one.
      state_ = State::kCommand;
      connectAt_ = kNever;
      EmitResult(Result::kNoCarrier);
      continue;
    }
    if (state_ == State::kCommand) CommandByte(bytes[i]);
  }
  CheckHangUp();
}

void ModemFront::Advance(double now) {
  now_ = std::max(now_, now);
  if (state_ == State::kDialling && now_ >= connectAt_) Connect();
  if (state_ == State::kOnline) call_->Advance(now_);
  CheckHangUp();
  if (state_ == State::kLosingCarrier && now_ >= carrierLostAt_) {
    state_ = State::kGone;
    EmitResult(Result::kNoCarrier);
  }
}

double ModemFront::NextWakeTime() const {
  double wake = output_.empty() ? kNever : output_.front().due;
  if (state_ == State::kDialling) wake = std::min(wake, connectAt_);
  if (state_ == State::kOnline) wake = std::min(wake, call_->NextWakeTime());
  if (state_ == State::kLosingCarrier) wake = std::min(wake, carrierLostAt_);
  return wake;
}

void ModemFront::TakeOutput(double now, std::string& out) {
  // The modem's own output (CONNECT) is due no later than what the call gives after it.
  auto takeOwn = [&] {
    while (!output_.empty() && output_.front().due <= now) {
      out.push_back(output_.front().byte);
      output_.pop_front();
    }
  };
  takeOwn();
  if (state_ != State::kOnline) return;
  call_->TakeOutput(now, out);
  now_ = std::max(now_, now);
  CheckHangUp();
}

std::size_t ModemFront::QueuedOutput() const {
  return output_.size() + (call_ ? call_->QueuedOutput() : 0);
}

bool ModemFront::HungUp() const {
  return state_ == State::kGone && output_.empty();
}

void ModemFront::CheckHangUp() {
  if (state_ != State::kOnline || !call_->HungUp()) return;
  state_ = State::kLosingCarrier;
  call_.reset();
  carrierLostAt_ = now_ + registers_[10] / 10.0;
}

// ---- Command state ----

void ModemFront::CommandByte(char c) {
  if (c == '\n') return;
  if (echo_) Emit(std::string(1, c));
  if (c == '\r') {
    CommandLine();
  } else if (c == kBackspace || c == kDelete) {
    if (!line_.empty()) line_.pop_back();
  } else if (line_.size() < kMaxCommandLine) {
    line_.push_back(c);
  } else {
    overlong_ = true;
  }
}

void ModemFront::CommandLine() {
  std::string line;
  line.swap(line_);
  bool overlong = overlong_;
  overlong_ = false;
  if (line.empty() && !overlong) return;  // a bare CR: nothing to answer
  if (overlong || line.size() < 2 || Upper(line[0]) != 'A' || Upper(line[1]) != 'T') {
    EmitResult(Result::kError);
    return;
  }
  Result result = Result::kOk;
  if (Execute(line.substr(2), result)) EmitResult(result);
}

bool ModemFront::Execute(const std::string& commands, Result& result) {
  auto error = [&result] {
    result = Result::kError;
    return true;
  };
  std::size_t at = 0;
  while (at < commands.size()) {
    char command = Upper(commands[at++]);
    long value = 0;
    if (command == ' ') continue;
    if (command == 'D') {
      // The rest of the line is the number (with T, P, W, commas...): any number answers.
      state_ = State::kDialling;
      connectAt_ = now_ + kDialSeconds;
      return false;
    }
    if (command == 'E' || command == 'V' || command == 'Q') {
      value = Number(commands, at, 0);
      if (value > 1) return error();
      (command == 'E' ? echo_ : command == 'V' ? verbose_ : quiet_) = value == 1;
    } else if (command == 'Z') {
      Number(commands, at, 0);
      Reset();
    } else if (command == 'H') {
      if (Number(commands, at, 0) > 1) return error();
    } else if (command == 'S') {
      long reg = Number(commands, at, -1);
      if (reg < 0 || reg >= static_cast<long>(registers_.size()) || at >= commands.size())
        return error();
      char how = commands[at++];
      if (how == '=') {
        value = Number(commands, at, 0);
        if (value > kMaxRegisterValue) return error();
        registers_[static_cast<std::size_t>(reg)] = static_cast<int>(value);
      } else if (how == '?') {
        char text[8];
        std::snprintf(text, sizeof text, "%03d", registers_[static_cast<std::size_t>(reg)]);
        Emit(std::string("\r\n") + text + "\r\n");
      } else {
        return error();
      }
    } else if (command == '&') {
      if (at >= commands.size() || !std::isalpha(static_cast<unsigned char>(commands[at])))
        return error();
      char setting = Upper(commands[at++]);
      Number(commands, at, 0);
      if (setting == 'F') Reset();
    } else if (command == 'A' || command == 'O') {
      result = Result::kNoCarrier;  // no call is ringing and none to go back to
      return true;
    } else if (kIgnoredSettings.find(command) != std::string_view::npos) {
      Number(commands, at, 0);
    } else {
      return error();
    }
  }
  return true;
}

void ModemFront::Connect() {
  state_ = State::kOnline;
  connectAt_ = kNever;
  EmitResult(Result::kConnect);
  call_ = service_.Answer(now_, options_);
}

// ---- Output ----

void ModemFront::Emit(const std::string& text) {
  for (char c : text) output_.push_back(Out{now_, c});
}

void ModemFront::EmitResult(Result result) {
  if (quiet_) return;
  if (!verbose_) {
    constexpr const char* kCodes[] = {"0", "1", "3", "4"};
    Emit(std::string(kCodes[static_cast<int>(result)]) + "\r");
    return;
  }
  std::string text;
  switch (result) {
    case Result::kOk:
      text = "OK";
      break;
    case Result::kConnect:
      text = "CONNECT " + std::to_string(ConnectSpeed());
      break;
    case Result::kNoCarrier:
      text = "NO CARRIER";
      break;
    case Result::kError:
      text = "ERROR";
      break;
  }
  Emit("\r\n" + text + "\r\n");
}

}  // namespace quillon::orviad
