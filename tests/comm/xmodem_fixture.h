// What every XMODEM test starts from: the screen layer on the platform under test, the
// session, frame and transfer state reset, a drive C: in a fresh temporary directory, and the
// serial port opened on COM1.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/xmodem_state.h"
#include "platform/fake/fake_platform.h"
#include "platform/serial_bus.h"
#include "settings/config_record.h"
#include "settings/program_state.h"
#include "support/temp_drive.h"
#include "ui/menu_state.h"
#include "ui/screen.h"

namespace quillon::comm::testing {

// A file of `size` bytes that differ from block to block.
inline std::string Pattern(size_t size, unsigned seed = 1) {
  std::string bytes(size, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (char& c : bytes) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 23);
  }
  return bytes;
}

// The file as a receiver keeps it: padded with Ctrl-Z to a multiple of `block`.
inline std::string Padded(std::string bytes, size_t block) {
  if (bytes.size() % block != 0) bytes.append(block - bytes.size() % block, '\x1A');
  return bytes;
}

inline std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteHostFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

using TempDirectory = quillon::testing::TempDirectory;

// Resets the state the transfers read and write; the platform must be current.
inline void ResetTransferState(uint16_t speed) {
  ui::InitialiseScreen();
  ui::Initialise();
  InitialiseSession();
  InitialiseXmodem();
  settings::state = settings::State{};
  settings::Config = settings::ConfigRecord{};
  settings::Config.Speed = speed;
  serial.Settings = SerialSettings{1, speed};
  serial.ShowProblem = nullptr;
  InitialiseSerialPort();
  serial.ReceiveRing.fill(' ');
}

// Dials the in-process peer through the built-in modem, waiting on the virtual clock for the
// carrier and for the modem's CONNECT line after it; the line is then clear for a transfer.
// False when no carrier came.
inline bool DialPeer(platform::FakePlatform& fake) {
  SendLine("ATDT5551212");
  for (int i = 0; i < 100 && !CarrierDetect(); ++i) fake.Advance(0.1);
  fake.Advance(1);
  serial.RxTail = serial.RxHead;
  return CarrierDetect();
}

}  // namespace quillon::comm::testing
