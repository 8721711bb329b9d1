// XMODEM peers that answer the built-in modem on the virtual clock: a sender and a receiver,
// each able to misbehave the way a noisy line or a difficult service does.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "comm/xmodem_crc.h"
#include "platform/modem_far_end.h"

namespace quillon::comm::testing {

// Bytes queued for the modem with the time each is due.
class Outbox {
 public:
  void Put(uint8_t byte, double due) { bytes_.emplace_back(byte, due); }
  void Put(const std::string& bytes, double due) {
    for (char c : bytes) Put(static_cast<uint8_t>(c), due);
  }
  bool Peek(uint8_t& byte, double& due) const {
    if (bytes_.empty()) return false;
    byte = bytes_.front().first;
    due = bytes_.front().second;
    return true;
  }
  void Pop() { bytes_.pop_front(); }
  bool Empty() const { return bytes_.empty(); }
  double NextDue() const { return bytes_.empty() ? platform::kForever : bytes_.front().second; }

 private:
  std::deque<std::pair<uint8_t, double>> bytes_;
};

// Garbles a share of the bytes that pass, with a fixed seed.
class Noise {
 public:
  explicit Noise(double rate, unsigned seed = 1) : rate_(rate), random_(seed) {}
  uint8_t Pass(uint8_t byte) {
    if (rate_ <= 0 || std::uniform_real_distribution<double>(0, 1)(random_) >= rate_) return byte;
    return static_cast<uint8_t>(byte ^ (1 + random_() % 255));
  }

 private:
  double rate_;
  std::mt19937 random_;
};

inline std::string MakeBlock(const std::string& data, size_t offset, int size, uint8_t number) {
  std::string block(1, size == 1024 ? '\x02' : '\x01');
  block += static_cast<char>(number);
  block += static_cast<char>(number ^ 0xFF);
  std::string body = data.substr(std::min(offset, data.size()), static_cast<size_t>(size));
  body.resize(static_cast<size_t>(size), '\x1A');
  block += body;
  uint16_t crc =
      CrcBlock(0, reinterpret_cast<const uint8_t*>(body.data()), static_cast<size_t>(size));
  block += static_cast<char>(crc >> 8);
  block += static_cast<char>(crc & 0xFF);
  return block;
}

// A sender: waits for "C", sends the blocks, resends on NAK or after ten seconds without an
// answer, ends with EOT. The plan says how it misbehaves.
class SenderFarEnd : public platform::FarEnd {
 public:
  struct Plan {
    int blockSize = 1024;
    std::set<int> ackLostAfter;     // blocks whose ACK it pretends not to have seen once
    std::set<int> badCrcOnce;       // blocks first sent with a damaged byte
    std::set<int> wrongNumberOnce;  // blocks first sent with a number two ahead
    std::set<int> eotHeaderOnce;    // blocks first sent with their header damaged into an EOT
    int singleCanBefore = 0;        // block before which it sends one CAN
    int doubleCanBefore = 0;        // block before which it cancels with CAN, NAK, CAN
    int burstBefore = 0;            // block before which it sends `burst` and stops
    std::string burst;
    int hangUpAfter = 0;                   // hangs up once this block is acknowledged
    double noise = 0;                      // share of bytes garbled, both ways
    std::function<void(int block)> onAck;  // told of each block acknowledged
  };
  struct Result {
    int acked = 0;
    bool finished = false;  // its EOT was acknowledged
    bool cancelled = false;
    std::string receivedFromUs;
  };

  SenderFarEnd(std::string data, Plan plan, Result& result, unsigned seed = 1)
      : data_(std::move(data)), plan_(std::move(plan)), result_(result), noise_(plan_.noise, seed) {
    blocks_ = static_cast<int>((data_.size() + plan_.blockSize - 1) / plan_.blockSize);
  }

  Status State() const override { return hungUp_ ? Status::HungUp : Status::Connected; }
  void Send(uint8_t byte, double time) override {
    byte = noise_.Pass(byte);
    result_.receivedFromUs += static_cast<char>(byte);
    now_ = time;
    if (hungUp_ || done_) return;
    if (!started_) {
      if (byte == 'C') {
        started_ = true;
        SendCurrent();
      }
      return;
    }
    if (byte == 0x15) {
      if (cancelStep_ == 1) {
        cancelStep_ = 2;
        out_.Put(0x18, now_ + 0.1);  // the second CAN, then silence
        done_ = true;
        result_.cancelled = true;
        return;
      }
      SendCurrent();
    } else if (byte == 0x06) {
      Acknowledged();
    } else if (byte == 0x18) {
      result_.cancelled = true;
      done_ = true;
    }
  }
  bool Peek(uint8_t& byte, double& due) override { return out_.Peek(byte, due); }
  void Pop() override { out_.Pop(); }
  void HangUp() override { hungUp_ = true; }
  double NextEventTime() const override {
    double resend = started_ && !done_ && !hungUp_ ? lastSend_ + 10 : platform::kForever;
    return std::min(out_.NextDue(), resend);
  }
  void Service(double now) override {
    if (started_ && !done_ && !hungUp_ && out_.Empty() && now >= lastSend_ + 10) {
      now_ = now;
      SendCurrent();
    }
  }

 private:
  void Acknowledged() {
    if (next_ > blocks_) {  // the EOT
      result_.finished = true;
      done_ = true;
      return;
    }
    if (plan_.ackLostAfter.erase(next_) > 0) {
      SendCurrent();  // as if the ACK had been garbled: the same block again
      return;
    }
    result_.acked = next_;
    if (plan_.onAck) plan_.onAck(next_);
    if (plan_.hangUpAfter == next_) {
      hungUp_ = true;
      return;
    }
    ++next_;
    SendCurrent();
  }

  void SendCurrent() {
    lastSend_ = now_;
    double due = now_ + 0.01;
    if (next_ > blocks_) {
      Put(std::string(1, '\x04'), due);
      return;
    }
    if (plan_.doubleCanBefore == next_ && cancelStep_ == 0) {
      cancelStep_ = 1;
      Put(std::string(1, '\x18'), due);
      return;
    }
    if (plan_.burstBefore == next_) {
      Put(plan_.burst, due);
      done_ = true;
      result_.cancelled = true;
      return;
    }
    if (plan_.singleCanBefore == next_) {
      plan_.singleCanBefore = 0;
      Put(std::string(1, '\x18'), due);
      return;
    }
    std::string block = MakeBlock(data_, static_cast<size_t>(next_ - 1) * plan_.blockSize,
                                  plan_.blockSize, static_cast<uint8_t>(next_));
    if (plan_.badCrcOnce.erase(next_) > 0) block[10] = static_cast<char>(block[10] ^ 0x40);
    if (plan_.eotHeaderOnce.erase(next_) > 0) block[0] = '\x04';
    if (plan_.wrongNumberOnce.erase(next_) > 0) {
      block[1] = static_cast<char>(next_ + 2);
      block[2] = static_cast<char>(block[1] ^ 0xFF);
    }
    Put(block, due);
  }

  void Put(const std::string& bytes, double due) {
    for (char c : bytes) out_.Put(noise_.Pass(static_cast<uint8_t>(c)), due);
  }

  std::string data_;
  Plan plan_;
  Result& result_;
  Noise noise_;
  Outbox out_;
  int blocks_ = 0;
  int next_ = 1;
  int cancelStep_ = 0;
  bool started_ = false;
  bool done_ = false;
  bool hungUp_ = false;
  double now_ = 0;
  double lastSend_ = 0;
};

// A receiver: sends "C", takes blocks of either size, ACKs good ones and NAKs bad ones, ACKs
// EOT. It can cancel once a block has come: by default with two CANs, or with other bytes.
class ReceiverFarEnd : public platform::FarEnd {
 public:
  struct Result {
    std::string data;
    int blocks = 0;
    bool eot = false;
    bool eotFirst = false;  // EOT came before any block
  };
  ReceiverFarEnd(Result& result, double startAt, int cancelAfter = 0,
                 std::function<void(int block)> onBlock = nullptr)
      : result_(result), cancelAfter_(cancelAfter), onBlock_(std::move(onBlock)) {
    out_.Put('C', startAt);
  }

  // The cancel sends these bytes at once instead of the two CANs.
  void CancelWith(std::string burst) { cancelBurst_ = std::move(burst); }

  Status State() const override { return Status::Connected; }
  void Send(uint8_t byte, double time) override {
    pending_ += static_cast<char>(byte);
    Parse(time);
  }
  bool Peek(uint8_t& byte, double& due) override { return out_.Peek(byte, due); }
  void Pop() override { out_.Pop(); }
  void HangUp() override {}
  double NextEventTime() const override { return out_.NextDue(); }
  void Service(double) override {}

 private:
  void Parse(double now) {
    if (pending_[0] == '\x04') {
      if (result_.blocks == 0) result_.eotFirst = true;
      result_.eot = true;
      pending_.clear();
      out_.Put(0x06, now + 0.01);
      return;
    }
    if (pending_[0] != '\x01' && pending_[0] != '\x02') {
      pending_.erase(0, 1);
      return;
    }
    size_t size = pending_[0] == '\x02' ? 1024 : 128;
    if (pending_.size() < size + 5) return;
    std::string body = pending_.substr(3, size);
    uint16_t crc = CrcBlock(0, reinterpret_cast<const uint8_t*>(pending_.data() + 3), size + 2);
    bool good =
        crc == 0 && static_cast<uint8_t>(pending_[1]) == static_cast<uint8_t>(result_.blocks + 1);
    bool repeat =
        crc == 0 && static_cast<uint8_t>(pending_[1]) == static_cast<uint8_t>(result_.blocks);
    pending_.clear();
    if (repeat) {  // the last block again: its ACK was lost
      out_.Put(0x06, now + 0.01);
      return;
    }
    if (!good) {
      out_.Put(0x15, now + 0.01);
      return;
    }
    result_.data += body;
    ++result_.blocks;
    if (onBlock_) onBlock_(result_.blocks);
    if (cancelAfter_ == result_.blocks) {
      if (cancelBurst_.empty()) {
        out_.Put(0x18, now + 0.01);
        out_.Put(0x18, now + 2.5);
      }
      for (char c : cancelBurst_) out_.Put(static_cast<uint8_t>(c), now + 0.01);
      return;
    }
    out_.Put(0x06, now + 0.01);
  }

  Result& result_;
  int cancelAfter_;
  std::string cancelBurst_;
  std::function<void(int block)> onBlock_;
  Outbox out_;
  std::string pending_;
};

}  // namespace quillon::comm::testing
