// The state of one XMODEM transfer: the block being moved, the counters the progress window
// shows, and the flags of the transfer loop.
#pragma once

#include <array>
#include <cstdint>

#include "platform/dos_files.h"
#include "ui/windows.h"

namespace quillon::comm {

inline constexpr uint8_t kSoh = 0x01;
inline constexpr uint8_t kStx = 0x02;
inline constexpr uint8_t kEot = 0x04;
inline constexpr uint8_t kAck = 0x06;
inline constexpr uint8_t kNak = 0x15;
inline constexpr uint8_t kCan = 0x18;
inline constexpr uint8_t kCrcRequest = 'C';
inline constexpr uint8_t kFill = 0x1A;

inline constexpr int kSmallBlock = 128;
inline constexpr int kLargeBlock = 1024;
// A download's blocks reach the disk in batches of this size; everything is written before the
// sender's end is acknowledged.
inline constexpr size_t kDownloadWriteBatch = 64 * 1024;

struct XmodemState {
  uint16_t BlockSize = kSmallBlock;
  std::array<uint8_t, kLargeBlock> BlockBuffer{};
  uint16_t Crc = 0;
  int32_t BlockCount = 0;
  uint16_t ErrorCount = 0;
  uint16_t ResentCount = 0;
  double TransferStart = -1;  // seconds since midnight; -1 until a download's first block
  bool TransferDone = false;
  bool CancelSeen = false;
  bool EotSeen = false;
  bool AtEnd = false;
  uint8_t CrcHigh = 0;
  uint8_t CrcLow = 0;

  bool Download = true;  // which labels the progress window shows
  platform::dos::DosFile File{kDownloadWriteBatch};
  ui::WindowRecord Window;
};

extern XmodemState xmodem;

// Resets the transfer state; the file and window of a transfer are closed.
void InitialiseXmodem();

}  // namespace quillon::comm
