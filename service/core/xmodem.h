// XMODEM with CRC-16, the service's side, in 128-byte (SOH) and 1024-byte (STX) blocks.
//
// XmodemSend sends a file: it waits for the receiver's "C", sends the blocks (the last one
// filled with Ctrl-Z), resends on NAK or time-out, and ends with EOT until it is acknowledged.
// XmodemReceive takes a file: it asks with "C", takes SOH and STX blocks alike, answers ACK or
// NAK, acknowledges a repeated block without storing it again, and ends at EOT. The received
// data keeps the sender's fill bytes, as XMODEM carries no file length.
//
// Either side cancels after ten errors in a row with two CANs three seconds apart (so that a
// receiver that flushes the line between them still sees both); two CANs from the other side
// end the transfer. Both report the outcome through their callback and then give the line back.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/dialogue.h"

namespace quillon::orviad {

namespace xmodem {
inline constexpr char kSoh = 0x01;
inline constexpr char kStx = 0x02;
inline constexpr char kEot = 0x04;
inline constexpr char kAck = 0x06;
inline constexpr char kNak = 0x15;
inline constexpr char kCan = 0x18;
inline constexpr char kFill = 0x1A;
}  // namespace xmodem

// Shared by both directions: the error count and the two-CAN cancel.
class XmodemDialogue : public Dialogue {
 public:
  bool Binary() const override { return true; }
  void Resume(Call&) override {}
  void Line(Call&, const std::string&) override {}
  double NextTimer() const override { return deadline_; }

 protected:
  // Counts an error; true when the transfer was cancelled because of it.
  bool CountError(Call& call);
  void Cancel(Call& call);
  // True when this CAN is the second in a row from the other side.
  bool SecondCan(char c);
  // Runs the cancel's timers; true when the dialogue is cancelling.
  bool AdvanceCancel(Call& call);
  virtual void Done(Call& call, bool ok) = 0;

  double deadline_ = kNever;
  int errors_ = 0;

 private:
  enum class CancelStage { kNone, kSecondCan, kClosing };
  CancelStage cancel_ = CancelStage::kNone;
  bool lastWasCan_ = false;
};

class XmodemSend : public XmodemDialogue {
 public:
  using DoneFn = std::function<void(Call&, bool ok)>;
  XmodemSend(std::string data, std::size_t blockSize, DoneFn done);

  void Start(Call& call) override;
  void Bytes(Call& call, std::string_view bytes) override;
  void Advance(Call& call) override;

 private:
  void SendCurrent(Call& call);
  void Done(Call& call, bool ok) override;

  std::string data_;
  std::size_t blockSize_;
  DoneFn done_;
  std::size_t block_ = 0;  // 0-based index of the block being sent
  bool started_ = false;
  bool atEnd_ = false;  // EOT is being sent
};

class XmodemReceive : public XmodemDialogue {
 public:
  using DoneFn = std::function<void(Call&, bool ok, const std::string& data)>;
  XmodemReceive(std::size_t maxBytes, DoneFn done);

  void Start(Call& call) override;
  void Bytes(Call& call, std::string_view bytes) override;
  void Advance(Call& call) override;

 private:
  enum class State { kBetweenBlocks, kInBlock, kPurging };
  void CheckBlock(Call& call);
  void Nak(Call& call);
  void Done(Call& call, bool ok) override;

  std::size_t maxBytes_;
  DoneFn done_;
  State state_ = State::kBetweenBlocks;
  std::string block_;
  std::size_t blockSize_ = 0;
  std::string data_;
  unsigned expected_ = 1;
  int startRequests_ = 0;
};

}  // namespace quillon::orviad
