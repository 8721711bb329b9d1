#include "platform/modem_hayes.h"

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "platform/modem_dial.h"

namespace quillon::platform {
namespace {

// S registers after a reset: escape character, CR, LF, backspace, seconds to wait for the
// carrier, escape guard time in fiftieths of a second.
constexpr int kEscapeChar = 2, kCr = 3, kLf = 4, kBackspace = 5, kCarrierWait = 7, kGuard = 12;
constexpr int kMaxLine = 255;
// The modem's buffer towards the program: it takes no more from the far end while this much
// waits, so that an XOFF from the program holds the far end back within a few characters.
constexpr size_t kBufferSize = 256;
// Received bytes the program is woken for at once: a 16550's FIFO.
constexpr size_t kReceiveBatch = 16;

int ConnectCode(long speed) {
  switch (speed) {
    case 1200:
      return 5;
    case 2400:
      return 10;
    case 4800:
      return 11;
    case 9600:
      return 12;
    default:
      return 1;
  }
}

}  // namespace

HayesModem::HayesModem() {
  Reset();
}

HayesModem::~HayesModem() {
  EndCall();
}

void HayesModem::Reset() {
  echo_ = true;
  verbose_ = true;
  quiet_ = false;
  registers_.fill(0);
  registers_[kEscapeChar] = '+';
  registers_[kCr] = '\r';
  registers_[kLf] = '\n';
  registers_[kBackspace] = 8;
  registers_[6] = 2;
  registers_[kCarrierWait] = 50;
  registers_[8] = 2;
  registers_[9] = 6;
  registers_[10] = 14;
  registers_[11] = 95;
  registers_[kGuard] = 50;
}

void HayesModem::SetDtr(bool on, double now) {
  dtr_ = on;
  if (on) return;
  prompt_ = 0;
  // DTR dropped: the modem hangs up and forgets what it had not yet passed on.
  if (mode_ != Mode::Command) {
    to_program_.clear();
    EndCall();
    EmitResult(Result::NoCarrier, now);
  }
}

void HayesModem::Send(uint8_t byte, double now) {
  if (!dtr_) return;  // a modem ignores its terminal while DTR is down
  switch (mode_) {
    case Mode::Command:
    case Mode::OnlineCommand:
      CommandByte(byte, now);
      break;
    case Mode::Dialling:
      // Any character stops the dial.
      EndCall();
      EmitResult(Result::NoCarrier, now);
      break;
    case Mode::Online:
      OnlineByte(byte, now);
      break;
  }
}

void HayesModem::CommandByte(uint8_t byte, double now) {
  if (echo_) Emit(byte, now);
  int upper = std::toupper(byte);
  if (prompt_ == 0) {
    if (upper == 'A') prompt_ = 1;
  } else if (prompt_ == 1) {
    if (upper == 'T') {
      prompt_ = 2;
      line_.clear();
    } else if (upper != 'A') {
      prompt_ = 0;
    }
  } else if (byte == registers_[kCr]) {
    prompt_ = 0;
    Result result = Result::Ok;
    if (Execute(line_, now, result)) EmitResult(result, now);
  } else if (byte == registers_[kBackspace]) {
    if (!line_.empty()) line_.pop_back();
  } else if (line_.size() <= kMaxLine) {
    line_ += static_cast<char>(byte);
  }
}

void HayesModem::OnlineByte(uint8_t byte, double now) {
  // The escape is three escape characters, each within the guard time of the one before, after
  // a guard time without data; the guard time after the third is watched by Service.
  bool plus = registers_[kEscapeChar] < 128 && byte == registers_[kEscapeChar];
  bool counts = plus && (pluses_ == 0 ? now - last_data_ >= GuardTime()
                                      : pluses_ < 3 && now - last_plus_ <= GuardTime());
  if (counts) {
    last_plus_ = now;
    if (++pluses_ == 3) escape_due_ = now + GuardTime();
  } else {
    pluses_ = 0;
    escape_due_ = kForever;
    last_data_ = now;
  }
  double time = std::max(now, last_to_far_) + ByteTime();
  to_far_.push_back({byte, time});
  last_to_far_ = time;
}

bool HayesModem::Execute(const std::string& line, double now, Result& result) {
  if (line.size() > kMaxLine) {
    result = Result::Error;
    return true;
  }
  size_t i = 0;
  auto number = [&](int fallback) {
    if (i >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i]))) return fallback;
    int value = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) && value < 1000)
      value = value * 10 + (line[i++] - '0');
    return value;
  };
  auto flag = [&](bool& setting) {
    int value = number(0);
    setting = value == 1;
    return value <= 1;
  };
  bool ok = true;
  while (ok && i < line.size()) {
    int c = std::toupper(static_cast<unsigned char>(line[i++]));
    switch (c) {
      case ' ':
        break;
      case 'D': {
        std::string rest = line.substr(i);
        rest.erase(0, rest.find_first_not_of(' '));
        if (!rest.empty() && (std::toupper(rest[0]) == 'T' || std::toupper(rest[0]) == 'P'))
          rest.erase(0, 1);
        rest.erase(0, rest.find_first_not_of(' '));
        if (rest.empty() || mode_ != Mode::Command) {
          result = Result::Error;
          return true;
        }
        StartDial(rest, now);
        return false;
      }
      case 'E':
        ok = flag(echo_);
        break;
      case 'V':
        ok = flag(verbose_);
        break;
      case 'Q':
        ok = flag(quiet_);
        break;
      case 'H': {
        int value = number(0);
        if (value == 0) EndCall();
        ok = value <= 1;
        break;
      }
      case 'O':
        number(0);
        result = far_ && mode_ == Mode::OnlineCommand ? Result::Connect : Result::NoCarrier;
        if (result == Result::Connect) {
          mode_ = Mode::Online;
          last_data_ = now;
        }
        return true;
      case 'Z':
        EndCall();
        Reset();
        return true;
      case '&': {
        int setting = i < line.size() ? std::toupper(static_cast<unsigned char>(line[i++])) : 0;
        number(0);
        if (setting == 'F') Reset();
        ok = setting != 0 &&
             std::string_view("FCDKQSW").find(static_cast<char>(setting)) != std::string_view::npos;
        break;
      }
      case 'S': {
        int index = number(-1);
        ok = index >= 0 && index < static_cast<int>(registers_.size()) && i < line.size();
        if (!ok) break;
        if (line[i] == '=') {
          ++i;
          int value = number(-1);
          ok = value >= 0 && value <= 255;
          if (ok) registers_[index] = value;
        } else if (line[i] == '?') {
          ++i;
          char text[8];
          std::snprintf(text, sizeof text, "%03d", registers_[index]);
          std::string crlf{static_cast<char>(registers_[kCr]), static_cast<char>(registers_[kLf])};
          EmitText(crlf + text + crlf, now);
        } else {
          ok = false;
        }
        break;
      }
      // Settings of a real modem's loudspeaker, dial method and result sets: accepted.
      case 'B':
      case 'L':
      case 'M':
      case 'P':
      case 'T':
      case 'X':
        number(0);
        break;
      default:
        ok = false;
        break;
    }
  }
  if (!ok) result = Result::Error;
  return true;
}

void HayesModem::StartDial(const std::string& number, double now) {
  DialFailure failure = DialFailure::None;
  far_ = Dial(number, now, failure);
  if (!far_) {
    EmitResult(failure == DialFailure::NoDialtone ? Result::NoDialtone : Result::NoCarrier, now);
    return;
  }
  mode_ = Mode::Dialling;
  dial_deadline_ = now + registers_[kCarrierWait];
  Service(now);
}

void HayesModem::EndCall() {
  if (far_) {
    far_->HangUp();
    far_.reset();
  }
  to_far_.clear();
  mode_ = Mode::Command;
  dial_deadline_ = kForever;
  call_end_ = kForever;
  pluses_ = 0;
  escape_due_ = kForever;
}

void HayesModem::Emit(uint8_t byte, double time) {
  double due = std::max(time, last_to_program_) + ByteTime();
  to_program_.push_back({byte, due});
  last_to_program_ = due;
}

void HayesModem::EmitText(const std::string& text, double now) {
  for (char c : text) Emit(static_cast<uint8_t>(c), now);
}

void HayesModem::EmitResult(Result result, double now) {
  if (quiet_) return;
  static constexpr const char* kWords[] = {"OK",    "CONNECT",     "NO CARRIER",
                                           "ERROR", "NO DIALTONE", "BUSY"};
  static constexpr int kCodes[] = {0, 1, 3, 4, 6, 7};
  int index = static_cast<int>(result);
  std::string cr(1, static_cast<char>(registers_[kCr]));
  std::string lf(1, static_cast<char>(registers_[kLf]));
  if (verbose_) {
    std::string word = kWords[index];
    if (result == Result::Connect) {
      // Appended in two steps: GCC 12 at -O3 takes " " + a temporary for an overlapping copy
      // and fails the Release build with -Wrestrict.
      word += ' ';
      word += std::to_string(speed_);
    }
    EmitText(cr + lf + word + cr + lf, now);
  } else {
    int code = result == Result::Connect ? ConnectCode(speed_) : kCodes[index];
    EmitText(std::to_string(code) + cr, now);
  }
}

bool HayesModem::Receive(uint8_t& byte, double now) {
  if (to_program_.empty() || to_program_.front().time > now) return false;
  byte = to_program_.front().byte;
  to_program_.pop_front();
  return true;
}

double HayesModem::NextReceiveTime() const {
  if (to_program_.empty()) return kForever;
  // Received bytes reach the program in batches, as a UART's FIFO hands them on: the program is
  // woken when a batch has arrived, or the last byte queued, not once for every byte. A wait
  // that ends earlier still takes every byte that has arrived by then.
  size_t last = std::min(to_program_.size(), kReceiveBatch) - 1;
  return to_program_[last].time;
}

short HayesModem::PollEvents() const {
  return far_ ? far_->PollEvents() : POLLIN;
}

double HayesModem::NextEventTime() const {
  double next = std::min({escape_due_, call_end_, dial_deadline_});
  if (!to_far_.empty()) next = std::min(next, to_far_.front().time);
  // With its buffer full the modem waits for the program, not for the far end. While dialling,
  // what the far end has already sent waits for the connection; only its future events count.
  if (far_ && to_program_.size() < kBufferSize) {
    double far_next = far_->NextEventTime();
    if (mode_ != Mode::Dialling || far_next > last_service_) next = std::min(next, far_next);
  }
  return next;
}

void HayesModem::TakeFromFarEnd(double now) {
  uint8_t byte = 0;
  double due = 0;
  while (far_ && to_program_.size() < kBufferSize && far_->Peek(byte, due) && due <= now) {
    far_->Pop();
    // In command state the far end's data is not passed on.
    if (mode_ == Mode::Online) Emit(byte, due);
  }
}

void HayesModem::Service(double now) {
  last_service_ = now;
  if (!far_) return;
  far_->Service(now);
  while (!to_far_.empty() && to_far_.front().time <= now) {
    far_->Send(to_far_.front().byte, to_far_.front().time);
    to_far_.pop_front();
  }
  if (mode_ == Mode::Dialling) {
    FarEnd::Status status = far_->State();
    if (status == FarEnd::Status::Connected) {
      mode_ = Mode::Online;
      dial_deadline_ = kForever;
      last_data_ = now;
      EmitResult(Result::Connect, now);
    } else if (status == FarEnd::Status::HungUp || now >= dial_deadline_) {
      bool busy = status == FarEnd::Status::HungUp && far_->Busy();
      EndCall();
      EmitResult(busy ? Result::Busy : Result::NoCarrier, now);
      return;
    }
  }
  if (mode_ == Mode::Dialling) return;
  TakeFromFarEnd(now);
  if (pluses_ == 3 && now >= escape_due_) {
    pluses_ = 0;
    escape_due_ = kForever;
    mode_ = Mode::OnlineCommand;
    EmitResult(Result::Ok, now);
  }
  if (call_end_ == kForever && far_->State() == FarEnd::Status::HungUp) {
    call_end_ = std::max(now, last_to_program_);
  }
  if (now >= call_end_) {
    EndCall();
    EmitResult(Result::NoCarrier, now);
  }
}

}  // namespace quillon::platform
