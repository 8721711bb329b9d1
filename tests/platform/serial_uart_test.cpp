/*
 * Drives the emulated UARTs through their I/O ports while the fake platform supplies the clock.
 * The tests check that an absent UART reads back 0xFF, that registers and the divisor latch read
 * back what was written, and that bytes from the built-in modem wait in the receive buffer or
 * raise an interrupt. An interrupt is raised only when the UART enables it, OUT2 is set and the
 * controller mask at port 0x21 lets it through. Settings that cannot be used are reported once
 * each through TakeSerialNotice.
 */
#include "platform/serial_uart.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "platform/serial_bus.h"
#include "platform/serial_test_support.h"

namespace quillon::platform {
namespace {

using testing::SerialFixture;

// These are the base ports that Terminal uses for COM1 and COM2.
constexpr uint16_t kCom1 = 0x3F8;
constexpr uint16_t kCom2 = 0x2F8;

class UartTest : public ::testing::Test {
 protected:
  // The fixture makes the fake platform current and resets the serial wiring before and after each
  // test.
  SerialFixture<FakePlatform> fixture;
};

TEST_F(UartTest, AbsentUartFailsTheReadBackAndHasNoCarrier) {
  // "none" removes the UART from COM1; COM2 has no setting, so it has none either.
  fixture.platform.SetEnv("QUILLON_COM1", "none");
  for (uint16_t base : {kCom1, kCom2}) {  // COM2 has no UART unless one is named
    PortOut(base + uart::kModemControl, 0x0B);
    // Neither the register just written nor the data port hold a value; both read 0xFF.
    EXPECT_EQ(PortIn(base + uart::kModemControl), 0xFF);
    EXPECT_EQ(PortIn(base + uart::kData), 0xFF);
    EXPECT_EQ(PortIn(base + uart::kModemStatus) & uart::kCarrierDetect, 0);
  }
}

TEST_F(UartTest, RegistersReadBackAndTheDivisorSetsTheModemSpeed) {
  // While the divisor latch bit is set, the data and interrupt-enable ports hold the low and high
  // bytes of the divisor, so reading them back returns 48 and 0.
  PortOut(kCom1 + uart::kLineControl, uart::kDivisorLatch);
  PortOut(kCom1 + uart::kData, 48);
  PortOut(kCom1 + uart::kInterruptEnable, 0);
  EXPECT_EQ(PortIn(kCom1 + uart::kData), 48);
  EXPECT_EQ(PortIn(kCom1 + uart::kInterruptEnable), 0);
  EXPECT_EQ(PortIn(kCom1 + uart::kLineControl), uart::kDivisorLatch);
  // Writing 0x03 clears the latch bit, which gives the data and interrupt-enable ports back their
  // usual roles.
  PortOut(kCom1 + uart::kLineControl, 0x03);
  EXPECT_EQ(PortIn(kCom1 + uart::kLineControl), 0x03);
  PortOut(kCom1 + uart::kModemControl, 0x0B);
  EXPECT_EQ(PortIn(kCom1 + uart::kModemControl), 0x0B);
  EXPECT_TRUE(PortIn(kCom1 + uart::kLineStatus) & uart::kTransmitEmpty);

  // Without the receive interrupt the byte waits in the receive buffer.
  auto far = std::make_shared<testing::TestFarEnd::Shared>();
  // Dialling 1 reaches an in-process far end, so the call can connect without a network.
  testing::AnswerNumber("1", far);
  for (char c : std::string("ATD1\r")) PortOut(kCom1, static_cast<uint8_t>(c));
  fixture.platform.Advance(4);  // dialling and the handshake take a few seconds
  std::string received;
  // Reads one byte each time the line status shows data ready. The 0.01 seconds between reads
  // gives the modem time to deliver the next byte at the line speed.
  while (PortIn(kCom1 + uart::kLineStatus) & uart::kDataReady) {
    received += static_cast<char>(PortIn(kCom1));
    fixture.platform.Advance(0.01);
  }
  // The modem echoes the command, and the CONNECT line shows the 2400 speed that the divisor of 48
  // chose.
  EXPECT_EQ(received, "ATD1\r\r\nCONNECT 2400\r\n");
  EXPECT_TRUE(PortIn(kCom1 + uart::kModemStatus) & uart::kCarrierDetect);
}

TEST_F(UartTest, ReceiveInterruptNeedsEnableOut2AndTheControllerMask) {
  int interrupts = 0;
  // 0x0C is the vector for IRQ4, the same one Terminal picks for COM1. The handler reads the data
  // port to take the byte.
  SetInterruptVector(0x0C, [&interrupts] {
    ++interrupts;
    PortIn(kCom1);
  });
  // Enables the receive interrupt in the UART, so each case varies only OUT2 and the controller
  // mask.
  PortOut(kCom1 + uart::kInterruptEnable, 0x01);
  struct Case {
    uint8_t modemControl;
    uint8_t picMask;
    bool delivered;
  } cases[] = {
      {uart::kDtr | uart::kRts | uart::kOut2, 0x00, true},
      {uart::kDtr | uart::kRts, 0x00, false},                // OUT2 gates the line
      {uart::kDtr | uart::kRts | uart::kOut2, 0x10, false},  // IRQ4 masked
  };
  for (const Case& c : cases) {
    while (PortIn(kCom1 + uart::kLineStatus) & uart::kDataReady) PortIn(kCom1);
    PortOut(kCom1 + uart::kModemControl, c.modemControl);
    PortOut(0x21, c.picMask);
    interrupts = 0;
    // The modem's echo puts one received byte into the UART, which should raise an interrupt only
    // when all three gates are open.
    PortOut(kCom1, 'A');  // echoed by the modem
    fixture.platform.Advance(0.1);
    EXPECT_EQ(interrupts > 0, c.delivered) << int(c.modemControl) << " " << int(c.picMask);
  }
}

TEST_F(UartTest, UnusableSettingsAreReportedOnceAndLeaveNoUart) {
  // Three different failures: a setting that cannot be parsed, a device path that does not exist,
  // and a TCP setting with no port.
  fixture.platform.SetEnv("QUILLON_COM2", "bogus");
  fixture.platform.SetEnv("QUILLON_COM3", "/nonexistent/ttyS9");
  fixture.platform.SetEnv("QUILLON_COM4", "tcp:nohost");
  // Writing to modem control makes each port act on its setting, and a failure leaves a notice.
  PortOut(kCom2 + uart::kModemControl, 1);
  PortOut(0x3E8 + uart::kModemControl, 1);
  PortOut(0x2E8 + uart::kModemControl, 1);
  std::vector<std::string> notices;
  std::string text;
  while (TakeSerialNotice(text)) notices.push_back(text);
  // Exactly one notice for each bad port; the checks expect COM2 and COM4 to be reported before
  // COM3.
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_NE(notices[0].find("QUILLON_COM2=bogus"), std::string::npos) << notices[0];
  EXPECT_NE(notices[1].find("QUILLON_COM4=tcp:nohost"), std::string::npos) << notices[1];
  // The open failure names the port and the path, followed by the system's error text.
  EXPECT_EQ(notices[2], "COM3: cannot open /nonexistent/ttyS9: No such file or directory");
  PortOut(0x3E8 + uart::kModemControl, 0);
  PortOut(0x3E8 + uart::kModemControl, 1);  // tries the device again, silently
  EXPECT_FALSE(TakeSerialNotice(text));
  EXPECT_EQ(PortIn(0x3E8 + uart::kModemStatus) & uart::kCarrierDetect, 0);
}

}  // namespace
}  // namespace quillon::platform
