// The session engine on the fake platform: screen, menus, serial port, session and call meter
// initialised, the current drive in a fresh directory.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>

#include "comm/call_meter.h"
#include "comm/incoming.h"
#include "comm/online_screen.h"
#include "comm/serial_port.h"
#include "comm/session_hooks.h"
#include "comm/session_state.h"
#include "platform/dos_files.h"
#include "platform/fake/fake_platform.h"
#include "platform/modem_far_end.h"
#include "platform/serial_bus.h"
#include "settings/config_record.h"
#include "support/temp_drive.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::comm {

// Puts bytes into the receive ring at chosen times, as the receive interrupt would.
class TimedBytes : public platform::EventSource {
 public:
  void At(double time, const std::string& text) {
    for (char c : text) bytes_.emplace_back(time, static_cast<uint8_t>(c));
  }
  double NextEventTime() const override {
    return bytes_.empty() ? platform::kForever : bytes_.front().first;
  }
  void Service(double now) override {
    while (!bytes_.empty() && bytes_.front().first <= now) {
      RxInject(bytes_.front().second);
      bytes_.pop_front();
    }
  }

 private:
  std::deque<std::pair<double, uint8_t>> bytes_;
};

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetCurrent(&fake);
    platform::ResetSerialHardware();
    ui::InitialiseScreen();
    ui::Initialise();
    settings::Config = settings::ConfigRecord{};
    InitialiseSerialPort();
    InitialiseSession();
    InitialiseCallMeter();
    hooks = SessionHooks{};
    DrawFreshOnlineScreen();
    fake.AddSource(&line);
  }
  void TearDown() override {
    fake.RemoveSource(&line);
    InitialiseSession();
    RemoveClock();
    platform::ResetSerialHardware();
    platform::SetInProcessDialer(nullptr);
    platform::SetCurrent(nullptr);
  }

  // Puts bytes into the receive ring as if the service had sent them.
  void Receive(const std::string& text) {
    for (char c : text) RxInject(static_cast<uint8_t>(c));
  }
  void ProcessAll() {
    while (RxAvailable()) ProcessIncomingChar();
  }
  std::string Row(int row) { return fake.ScreenRow(row - 1); }
  std::string FileText(const std::string& name) {
    std::string bytes;
    platform::dos::ReadWholeFile(name, bytes);
    return bytes;
  }
  // Switches the ASCII capture on into CAPTURE.TXT.
  void StartCapture() {
    ASSERT_EQ(captures.CaptureFile.Create("CAPTURE.TXT"), platform::dos::kOk);
    session.CaptureOn = true;
  }

  platform::FakePlatform fake;
  quillon::testing::TempDrive drive{fake, "quillon-session"};
  TimedBytes line;
  std::string root = drive.Root();
};

}  // namespace quillon::comm
