#include "core/xmodem.h"

#include "core/call.h"
#include "core/crc16.h"

namespace quillon::orviad {
namespace {

constexpr int kMaxErrors = 10;
constexpr double kStartWait = 60;      // sender: for the receiver's first "C"
constexpr double kAckWait = 10;        // sender: for the answer to a block
constexpr double kStartInterval = 3;   // receiver: between "C" requests
constexpr int kMaxStartRequests = 20;  // receiver: "C" requests before it gives up
constexpr double kBlockSilence = 5;    // receiver: silence inside a block
constexpr double kBlockWait = 10;      // receiver: for the next block
constexpr double kPurgeQuiet = 1;      // receiver: quiet line before a NAK
constexpr double kCanGap = 3;          // between the two CANs of a cancel
// The slowest caller's line allowed for when the service's output is not paced: 300 bits a
// second, in bytes.
constexpr double kSlowestLine = 30;

// When the caller can have had everything queued so far. A paced line has sent it at
// OutputDoneTime. An unpaced one hands it over at once, and the caller's modem passes it on
// at the caller's speed, which the service cannot see: a 1K block takes nine seconds at 1200
// bits a second. An answer to a block is due only after that, or a block resent on the time-out
// would pile up behind the one still on its way and keep the receiver's line from ever going
// quiet, so the time the packet takes on the slowest line is allowed.
double ArrivalTime(const Call& call, std::size_t bytes) {
  double done = call.OutputDoneTime();
  if (call.options().bytesPerSecond > 0) return done;
  return done + static_cast<double>(bytes) / kSlowestLine;
}

}  // namespace

// ---- Shared ----

bool XmodemDialogue::CountError(Call& call) {
  if (++errors_ < kMaxErrors) return false;
  Cancel(call);
  return true;
}

void XmodemDialogue::Cancel(Call& call) {
  call.SendRaw(std::string(1, xmodem::kCan));
  cancel_ = CancelStage::kSecondCan;
  deadline_ = call.OutputDoneTime() + kCanGap;
}

bool XmodemDialogue::SecondCan(char c) {
  bool second = c == xmodem::kCan && lastWasCan_;
  lastWasCan_ = c == xmodem::kCan;
  return second;
}

bool XmodemDialogue::AdvanceCancel(Call& call) {
  if (cancel_ == CancelStage::kNone) return false;
  if (call.Now() < deadline_) return true;
  if (cancel_ == CancelStage::kSecondCan) {
    call.SendRaw(std::string(1, xmodem::kCan));
    cancel_ = CancelStage::kClosing;
    deadline_ = call.OutputDoneTime() + kCanGap;
  } else {
    deadline_ = kNever;
    Done(call, false);
  }
  return true;
}

// ---- Sending ----

XmodemSend::XmodemSend(std::string data, std::size_t blockSize, DoneFn done)
    : data_(std::move(data)), blockSize_(blockSize), done_(std::move(done)) {}

void XmodemSend::Start(Call& call) {
  deadline_ = call.Now() + kStartWait;
}

void XmodemSend::SendCurrent(Call& call) {
  std::string packet;
  if (atEnd_) {
    packet.push_back(xmodem::kEot);
  } else {
    std::string block = data_.substr(block_ * blockSize_, blockSize_);
    block.resize(blockSize_, xmodem::kFill);
    unsigned char number = static_cast<unsigned char>((block_ + 1) & 0xFF);
    std::uint16_t crc = Crc16(block);
    packet.push_back(blockSize_ == 1024 ? xmodem::kStx : xmodem::kSoh);
    packet.push_back(static_cast<char>(number));
    packet.push_back(static_cast<char>(number ^ 0xFF));
    packet += block;
    packet.push_back(static_cast<char>(crc >> 8));
    packet.push_back(static_cast<char>(crc & 0xFF));
  }
  call.SendRaw(packet);
  deadline_ = ArrivalTime(call, packet.size()) + kAckWait;
}

void XmodemSend::Bytes(Call& call, std::string_view bytes) {
  for (char c : bytes) {
    if (AdvanceCancel(call)) return;
    if (SecondCan(c)) {
      Done(call, false);
      return;
    }
    if (!started_) {
      if (c == 'C') {
        started_ = true;
        atEnd_ = data_.empty();
        SendCurrent(call);
      }
    } else if (c == xmodem::kAck) {
      errors_ = 0;
      if (atEnd_) {
        Done(call, true);
        return;
      }
      if (block_ == 0 && call.DropAt(drop::kDownload)) return;
      ++block_;
      atEnd_ = block_ * blockSize_ >= data_.size();
      SendCurrent(call);
    } else if (c == xmodem::kNak || (c == 'C' && block_ == 0 && !atEnd_)) {
      if (!CountError(call)) SendCurrent(call);
    }
  }
}

void XmodemSend::Advance(Call& call) {
  if (AdvanceCancel(call) || call.Now() < deadline_) return;
  if (!started_) {
    Cancel(call);
  } else if (!CountError(call)) {
    SendCurrent(call);
  }
}

void XmodemSend::Done(Call& call, bool ok) {
  deadline_ = kNever;
  done_(call, ok);
  call.Finish(this);
}

// ---- Receiving ----

XmodemReceive::XmodemReceive(std::size_t maxBytes, DoneFn done)
    : maxBytes_(maxBytes), done_(std::move(done)) {}

void XmodemReceive::Start(Call& call) {
  call.SendRaw("C");
  startRequests_ = 1;
  deadline_ = call.Now() + kStartInterval;
}

void XmodemReceive::Nak(Call& call) {
  state_ = State::kBetweenBlocks;
  if (CountError(call)) return;
  call.SendRaw(std::string(1, xmodem::kNak));
  deadline_ = call.OutputDoneTime() + kBlockWait;
}

void XmodemReceive::CheckBlock(Call& call) {
  unsigned number = static_cast<unsigned char>(block_[0]);
  unsigned complement = static_cast<unsigned char>(block_[1]);
  std::string_view payload = std::string_view(block_).substr(2, blockSize_);
  std::uint16_t crc =
      static_cast<std::uint16_t>((static_cast<unsigned char>(block_[blockSize_ + 2]) << 8) |
                                 static_cast<unsigned char>(block_[blockSize_ + 3]));
  if ((number ^ complement) != 0xFF || Crc16(payload) != crc) {
    // A damaged block: wait for the line to go quiet, then ask for it again.
    state_ = State::kPurging;
    deadline_ = call.Now() + kPurgeQuiet;
    return;
  }
  state_ = State::kBetweenBlocks;
  if (number == (expected_ & 0xFF)) {
    if (data_.size() + payload.size() > maxBytes_) {
      Cancel(call);
      return;
    }
    data_ += payload;
    ++expected_;
    errors_ = 0;
    if (expected_ == 2 && call.DropAt(drop::kUpload)) return;
  } else if (number != ((expected_ - 1) & 0xFF)) {
    // Neither the next block nor a repeat of the last: the two sides are out of step.
    Cancel(call);
    return;
  }
  call.SendRaw(std::string(1, xmodem::kAck));
  deadline_ = call.OutputDoneTime() + kBlockWait;
}

void XmodemReceive::Bytes(Call& call, std::string_view bytes) {
  for (char c : bytes) {
    if (AdvanceCancel(call)) return;
    switch (state_) {
      case State::kInBlock:
        block_.push_back(c);
        deadline_ = call.Now() + kBlockSilence;
        if (block_.size() == blockSize_ + 4) CheckBlock(call);
        break;
      case State::kPurging:
        deadline_ = call.Now() + kPurgeQuiet;
        break;
      case State::kBetweenBlocks:
        if (SecondCan(c)) {
          Done(call, false);
          return;
        }
        if (c == xmodem::kSoh || c == xmodem::kStx) {
          blockSize_ = c == xmodem::kStx ? 1024 : 128;
          block_.clear();
          state_ = State::kInBlock;
          deadline_ = call.Now() + kBlockSilence;
        } else if (c == xmodem::kEot) {
          call.SendRaw(std::string(1, xmodem::kAck));
          Done(call, true);
          return;
        }
        break;
    }
  }
}

void XmodemReceive::Advance(Call& call) {
  if (AdvanceCancel(call) || call.Now() < deadline_) return;
  if (state_ == State::kBetweenBlocks && expected_ == 1 && errors_ == 0) {
    if (startRequests_ >= kMaxStartRequests) {
      Cancel(call);
      return;
    }
    ++startRequests_;
    call.SendRaw("C");
    deadline_ = call.Now() + kStartInterval;
    return;
  }
  Nak(call);
}

void XmodemReceive::Done(Call& call, bool ok) {
  deadline_ = kNever;
  done_(call, ok, data_);
  call.Finish(this);
}

}  // namespace quillon::orviad
