#include "comm/serial_port.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/fake/fake_platform.h"
#include "platform/serial_test_support.h"
#include "platform/serial_uart.h"

namespace quillon::comm {
namespace {

namespace uart = platform::uart;
using platform::testing::AnswerNumber;
using platform::testing::SerialFixture;
using platform::testing::TestFarEnd;

class SerialPortTest : public ::testing::Test {
 protected:
  SerialPortTest() {
    serial.Settings = SerialSettings{};
    serial.ShowProblem = nullptr;
    InitialiseSerialPort();
    serial.ReceiveRing.fill(' ');
  }

  // Everything waiting in the ring, read with RxGetChar.
  std::string ReadAll() {
    std::string text;
    while (RxAvailable()) {
      uint8_t byte = 0;
      RxGetChar(byte);
      text += static_cast<char>(byte);
    }
    return text;
  }

  // Opens the port on the built-in modem and dials the in-process far end.
  void Call() {
    SerialOpen();
    AnswerNumber("5551212", far);
    SendLine("ATDT5551212");
    fake().Advance(4);  // dialling and the modems' handshake
    ASSERT_TRUE(CarrierDetect());
    ReadAll();
  }

  platform::FakePlatform& fake() { return fixture.platform; }
  uint16_t Divisor() {
    platform::PortOut(serial.PortBase + uart::kLineControl, uart::kDivisorLatch);
    uint16_t divisor = static_cast<uint16_t>(platform::PortIn(serial.PortBase) |
                                             platform::PortIn(serial.PortBase + 1) << 8);
    platform::PortOut(serial.PortBase + uart::kLineControl, 0x03);
    return divisor;
  }

  SerialFixture<platform::FakePlatform> fixture;
  std::shared_ptr<TestFarEnd::Shared> far = std::make_shared<TestFarEnd::Shared>();
};

TEST_F(SerialPortTest, PortTableAndInterruptHandler) {
  struct Case {
    int16_t port;
    uint16_t base;
    uint8_t vector, enable, disable;
  } cases[] = {{1, 0x3F8, 0x0C, 0xEF, 0x10},
               {2, 0x2F8, 0x0B, 0xF7, 0x08},
               {3, 0x3E8, 0x0C, 0xEF, 0x10},
               {4, 0x2E8, 0x0B, 0xF7, 0x08},
               {9, 0x2E8, 0x0B, 0xF7, 0x08}};  // any other value keeps the last choice
  for (const Case& c : cases) {
    serial.Settings.ComPort = c.port;
    SerialOpen();
    EXPECT_EQ(serial.PortBase, c.base) << c.port;
    EXPECT_EQ(serial.InterruptVector, c.vector);
    EXPECT_EQ(serial.EnableMask, c.enable);
    EXPECT_EQ(serial.DisableMask, c.disable);
    EXPECT_TRUE(platform::GetInterruptVector(c.vector));
    EXPECT_EQ(platform::PortIn(0x21) & c.disable, 0);
    SerialClose();
    EXPECT_FALSE(platform::GetInterruptVector(c.vector));
    EXPECT_EQ(platform::PortIn(0x21) & c.disable, c.disable);
  }
}

TEST_F(SerialPortTest, DivisorAndLineControl) {
  for (auto [speed, divisor] : {std::pair{1200, 96}, {2400, 48}, {9600, 12}, {2, 57600}}) {
    serial.Settings.Speed = static_cast<uint16_t>(speed);
    SerialOpen();
    EXPECT_EQ(Divisor(), divisor) << speed;
    EXPECT_EQ(platform::PortIn(serial.PortBase + uart::kLineControl), 0x03);
  }
  serial.Settings.Speed = 0;  // from a damaged configuration: the slowest valid speed
  SerialOpen();
  EXPECT_EQ(Divisor(), 57600);
}

TEST_F(SerialPortTest, ReadBackTestEnablesTheInterruptOnlyWhereAUartAnswers) {
  SerialOpen();
  EXPECT_EQ(platform::PortIn(serial.PortBase + uart::kInterruptEnable), 0x01);
  EXPECT_EQ(platform::PortIn(serial.PortBase + uart::kModemControl), 0x0A);  // DTR still low

  serial.Settings.ComPort = 2;  // no UART there
  SerialOpen();
  SendLine("ATZ");
  fake().Advance(1);
  EXPECT_FALSE(RxAvailable());
  EXPECT_FALSE(CarrierDetect());
}

TEST_F(SerialPortTest, ModemAnswersThroughTheRingAndDtrRisesBeforeTheFirstByte) {
  SerialOpen();
  EXPECT_FALSE(DtrIsOn());
  double start = fake().Now();
  SendChar('A');
  EXPECT_TRUE(DtrIsOn());
  EXPECT_GE(fake().Now() - start, 0.1);
  SendText("TZ\r");
  fake().Advance(1);
  EXPECT_EQ(ReadAll(), "ATZ\r\r\nOK\r\n");
}

TEST_F(SerialPortTest, LocalEchoRules) {
  struct Case {
    bool carrier, localEcho, suppress;
    const char* ring;
    const char* sent;
  } cases[] = {
      {true, true, false, "x", "x"},
      {true, true, true, "x", ""},
      {true, false, false, "", "x"},
      {false, true, false, "", ""},  // without carrier the modem echoes, not the driver
  };
  for (const Case& c : cases) {
    platform::ResetSerialHardware();
    InitialiseSerialPort();
    far->received.clear();
    far->hungUpByCaller = false;
    if (c.carrier) {
      Call();
    } else {
      SerialOpen();
      SendLine("ATE0");
      fake().Advance(1);
      ReadAll();
    }
    serial.LocalEcho = c.localEcho;
    serial.SuppressTransmit = c.suppress;
    SendChar('x');
    EXPECT_EQ(ReadAll(), c.ring) << c.carrier << c.localEcho << c.suppress;
    fake().Advance(0.1);
    ReadAll();
    EXPECT_EQ(far->received, c.sent) << c.carrier << c.localEcho << c.suppress;
  }
}

TEST_F(SerialPortTest, SendTextSendsFFAsADash) {
  serial.LocalEcho = false;
  Call();
  SendText(
      "a\xff"
      "b");
  fake().Advance(0.1);
  EXPECT_EQ(far->received, "a-b");
}

TEST_F(SerialPortTest, HangUpDropsDtrKeepsTheRingsTextAndRaisesDtrOnTheNextByte) {
  Call();
  far->Say("pending", fake().Now());
  fake().Advance(0.1);
  uint16_t head = serial.RxHead;
  HangUp();
  EXPECT_FALSE(DtrIsOn());
  EXPECT_FALSE(CarrierDetect());
  EXPECT_TRUE(far->hungUpByCaller);
  EXPECT_FALSE(RxAvailable());                                // pending input discarded
  EXPECT_EQ(serial.RxHead, static_cast<uint16_t>(head + 1));  // the CR's local echo stays
  EXPECT_TRUE(serial.FlowOn);
  double start = fake().Now();
  SendChar('A');
  EXPECT_TRUE(DtrIsOn());
  EXPECT_GE(fake().Now() - start, 0.1 - 1e-9);
}

TEST_F(SerialPortTest, AFullRingHoldsTheLineBackAndLosesNothing) {
  serial.Settings.Speed = 57600;
  Call();
  serial.RxHead = serial.RxTail = 0;
  std::string burst;
  for (int i = 0; i < 3 * kRingSize; ++i) burst += static_cast<char>('a' + i % 23);
  far->Say(burst, fake().Now());
  fake().Advance(10);
  EXPECT_EQ(serial.RxHead, kRingSize - 1);  // full: 8191 unread bytes
  EXPECT_EQ(serial.RxTail, 0);
  EXPECT_TRUE(serial.RxHeld);
  // An echo into a full ring is dropped rather than emptying it.
  RxInject('!');
  EXPECT_EQ(serial.RxHead, kRingSize - 1);

  std::string got;
  for (int round = 0; round < 20 && got.size() < burst.size(); ++round) {
    got += ReadAll();
    fake().Advance(1);
  }
  EXPECT_TRUE(got == burst) << got.size();
}

TEST_F(SerialPortTest, RxLineBack) {
  for (char c : std::string("\r\nfirst\r\nsecond \x01\r\nprompt?"))
    RxInject(static_cast<uint8_t>(c));
  EXPECT_EQ(RxLineBack(1), "second ");
  EXPECT_EQ(RxLineBack(2), "first");
  EXPECT_EQ(RxLineBack(3), "");  // too few line feeds in the ring: one pass, then give up
  EXPECT_EQ(serial.RxHead, 26);

  // Lines that wrap from the end of the ring to its start.
  serial.RxHead = serial.RxTail = kRingSize - 4;
  for (char c : std::string("\nacross\r\nnext")) RxInject(static_cast<uint8_t>(c));
  EXPECT_EQ(RxLineBack(1), "across");
}

TEST_F(SerialPortTest, SaveAndRestoreTheRing) {
  for (char c : std::string("\ntext\r\n")) RxInject(static_cast<uint8_t>(c));
  SaveRxRing();
  for (int i = 0; i < 100; ++i) RxInject(0x01);
  RestoreRxRing();
  EXPECT_EQ(serial.RxHead, 7);
  EXPECT_EQ(RxLineBack(1), "text");
}

TEST_F(SerialPortTest, ALineThatCannotBeOpenedIsShownOnce) {
  std::vector<std::string> shown;
  serial.ShowProblem = [&shown](const std::string& text) { shown.push_back(text); };
  fake().SetEnv("QUILLON_COM1", "/nonexistent/ttyS0");
  SerialOpen();
  HangUp();
  SendChar('A');
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "COM1: cannot open /nonexistent/ttyS0: No such file or directory");
  EXPECT_FALSE(CarrierDetect());
}

// The port opened on a tcp: cable to a listener of the test's, on the real clock.
class SerialPortLine : public ::testing::Test {
 protected:
  SerialPortLine() {
    live.platform.env["QUILLON_COM1"] = "tcp:127.0.0.1:" + listener.Port();
    serial.Settings = SerialSettings{};
    InitialiseSerialPort();
    serial.LocalEcho = false;
    SerialOpen();
  }
  SerialFixture<platform::testing::LivePlatform> live;
  platform::testing::Listener listener;
};

TEST_F(SerialPortLine, EveryByteCrossesATcpCableBothWays) {
  std::string all_bytes;
  for (int b = 0; b < 256; ++b) all_bytes += static_cast<char>(b);
  SendChar(0);  // raises DTR: the cable connects
  ASSERT_TRUE(listener.Accept());
  for (int b = 1; b < 256; ++b) SendChar(static_cast<uint8_t>(b));
  EXPECT_EQ(platform::testing::ReadFrom(listener.Peer(), 256), all_bytes);
  platform::testing::WriteTo(listener.Peer(), all_bytes);
  std::string received;
  for (int i = 0; i < 500 && received.size() < 256; ++i) {
    platform::Current().Wait(platform::Current().Now() + 0.05);
    while (RxAvailable()) {
      uint8_t byte = 0;
      RxGetChar(byte);
      received += static_cast<char>(byte);
    }
  }
  EXPECT_EQ(received, all_bytes);
  EXPECT_TRUE(CarrierDetect());
  HangUp();
  EXPECT_FALSE(CarrierDetect());
}

// A peer that floods a tcp: cable: the program reads only as far as the ring can take, so the
// peer is held back by TCP while the program does not read, the waits still return, and
// everything arrives in order once the program reads.
TEST_F(SerialPortLine, AFloodOverATcpCableIsHeldBackAndArrivesWhole) {
  SendChar('A');
  ASSERT_TRUE(listener.Accept());
  int peer = listener.Peer();
  int small = 16384;
  setsockopt(peer, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);

  constexpr size_t kTotal = 1 << 19;
  std::string flood(kTotal, '\0');
  for (size_t i = 0; i < kTotal; ++i) flood[i] = static_cast<char>(i * 7 + i / 251);
  std::atomic<size_t> written{0};
  std::thread writer([&] {
    while (written < kTotal) {
      size_t piece = std::min<size_t>(4096, kTotal - written);
      ssize_t n = send(peer, flood.data() + written, piece, MSG_NOSIGNAL);
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    shutdown(peer, SHUT_WR);
  });

  platform::Platform& p = platform::Current();
  for (int i = 0; i < 30; ++i) p.Wait(p.Now() + 0.01);  // each poll point returns
  size_t heldAt = written;
  EXPECT_LT(heldAt, kTotal / 2);  // TCP holds the peer: the program took only what fits
  EXPECT_TRUE(serial.RxHeld);

  std::string received;
  for (int idle = 0; received.size() < kTotal && idle < 200;) {
    if (!RxAvailable()) {
      p.Wait(p.Now() + 0.01);
      ++idle;
      continue;
    }
    uint8_t byte = 0;
    RxGetChar(byte);
    received += static_cast<char>(byte);
    idle = 0;
  }
  shutdown(peer, SHUT_RDWR);  // a writer still blocked gives up
  writer.join();
  EXPECT_EQ(received.size(), kTotal);
  EXPECT_TRUE(received == flood);
  HangUp();
}

}  // namespace
}  // namespace quillon::comm
