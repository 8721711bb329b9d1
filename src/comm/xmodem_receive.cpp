#include "comm/xmodem_receive.h"

#include <cmath>
#include <string>

#include "comm/incoming.h"
#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/xmodem_crc.h"
#include "comm/xmodem_link.h"
#include "comm/xmodem_state.h"
#include "comm/xmodem_window.h"
#include "platform/dos_files.h"
#include "platform/platform.h"
#include "settings/config_record.h"
#include "settings/program_state.h"

namespace quillon::comm {
namespace {

constexpr double kBlockWait = 15;
constexpr double kByteWait = 10;
constexpr double kDuplicatePause = 1;
constexpr int64_t kStatsLimit = 1073741824;
// The file a download goes into, beside the file named: it takes that file's place only once
// the transfer is complete, so a failed or cancelled download leaves nothing under the name and
// an older file of the name stays as it was.
constexpr const char* kReceivingFile = "_XMODEM_.$$$";

std::string ReceivingName(const std::string& fileName) {
  size_t cut = fileName.find_last_of(":\\/");
  return (cut == std::string::npos ? std::string() : fileName.substr(0, cut + 1)) + kReceivingFile;
}

// A complete download replaces the file named; anything else is removed. True when the file
// named holds the download.
bool KeepDownload(bool complete, const std::string& receiving, const std::string& fileName) {
  if (!complete) {
    platform::dos::DeleteFile(receiving);
    return false;
  }
  bool placed = platform::dos::ReplaceFile(receiving, fileName) == platform::dos::kOk;
  // When the name cannot take it, the data stays where it was received, and the reminder at
  // exit says where.
  settings::state.DownloadedFiles.Push(placed ? fileName : receiving);
  return placed;
}

// Writes what is still buffered; false, and the transfer cancelled, when the disk refuses it.
bool WrittenToDisk() {
  if (xmodem.File.Flush() == 0) return true;
  EndOnFileError("DISK WRITE ERROR");
  return false;
}

// Takes `size` bytes from the receive ring into BlockBuffer, waiting at most 10 seconds for
// each stretch of silence.
bool ReadBlockData(int size) {
  for (int got = 0; got < size;) {
    if (!ReadByteTimed(kByteWait, xmodem.BlockBuffer[got++])) return false;
    while (got < size && RxAvailable()) RxGetChar(xmodem.BlockBuffer[got++]);
  }
  return true;
}

// The rest of a block whose number is the next one: data and CRC; appended when good. False
// for a bad block; a block that cannot be written ends the transfer.
bool TakeNextBlock(int size) {
  if (!ReadBlockData(size)) return false;
  xmodem.Crc = CrcBlock(0, xmodem.BlockBuffer.data(), static_cast<size_t>(size));
  uint8_t high = 0, low = 0;
  if (!ReadByteTimed(kByteWait, high) || !ReadByteTimed(kByteWait, low)) return false;
  xmodem.Crc = CrcUpdate(CrcUpdate(xmodem.Crc, high), low);
  if (xmodem.Crc != 0) return false;
  // Blocks reach the disk in batches; a batch that cannot be written cancels the transfer, and
  // the sender's end is acknowledged only once everything is on the disk (WrittenToDisk), so a
  // full disk never loses data that the sender then believes delivered. The first block goes
  // to the disk at once: a file that cannot be written at all ends the transfer there, not
  // after the whole file has crossed the line.
  if (xmodem.File.Write(xmodem.BlockBuffer.data(), static_cast<size_t>(size)) != 0) {
    EndOnFileError("DISK WRITE ERROR");
    return true;
  }
  if (xmodem.BlockCount == 0 && !WrittenToDisk()) return true;
  TxRawChar(kAck);
  ++xmodem.BlockCount;
  xmodem.ErrorCount = 0;
  return true;
}

// A block received again (its ACK was lost): once the line has stayed quiet for the purge and
// a second more, ACK.
void SkipDuplicate() {
  ShowTransferStatus("SKIPPING DUPLICATE BLOCK");
  double until = platform::Current().Now() + PurgeLimit();
  Purge purge = Purge::Quiet;
  do {
    purge = PurgeLine(0, until);
    if (purge == Purge::Quiet) PauseSeconds(kDuplicatePause);
  } while (purge == Purge::Quiet && !xmodem.TransferDone && RxAvailable());
  AnswerAfterPurge(purge, kAck);
}

// After the SOH or STX of a block of `size` bytes.
void ReceiveBlock(int size) {
  bool good = false;
  ShowTransferStatus("RECEIVING BLOCK");
  if (xmodem.BlockCount == 0) xmodem.TransferStart = SecondsOfDay();
  uint8_t number = 0, complement = 0;
  if (ReadByteTimed(kByteWait, number) && ReadByteTimed(kByteWait, complement) &&
      (complement ^ 0xFF) == number) {
    if (number == static_cast<uint8_t>(xmodem.BlockCount % 256)) {
      good = true;
      SkipDuplicate();
    } else if (number == static_cast<uint8_t>((xmodem.BlockCount + 1) % 256)) {
      good = TakeNextBlock(size);
    }
    // Any other number is out of sequence: the block is refused like a damaged one.
  }
  if (xmodem.TransferDone) return;
  if (good) {
    ShowTransferStatus("ACKNOWLEDGING RECEIPT");
  } else {
    ShowTransferStatus("BAD BLOCK RECEIVED");
    NakBlock();
    if (xmodem.TransferDone) return;
    CountError();
    ++xmodem.ResentCount;
  }
}

void CompleteDownload() {
  ShowTransferStatus("DOWNLOAD COMPLETE");
  TxRawChar(kAck);
  xmodem.TransferDone = true;
  session.DownloadEnded = true;
  double elapsed = xmodem.TransferStart < 0 ? 0 : SecondsSince(xmodem.TransferStart);
  int64_t bytes = settings::Config.StatsBytes + int64_t{xmodem.BlockSize} * xmodem.BlockCount;
  int64_t seconds = settings::Config.StatsSeconds + std::lround(elapsed);
  // Halved until the history fits again; one halving is enough unless this transfer alone
  // was larger than the limit.
  while (bytes > kStatsLimit) {
    bytes /= 2;
    seconds /= 2;
  }
  settings::Config.StatsBytes = static_cast<int32_t>(bytes);
  settings::Config.StatsSeconds = static_cast<int32_t>(seconds);
}

// Answers one CAN or EOT byte; the second of a pair followed by silence ends the transfer.
// Returns true when the download is complete. An EOT needs only a few character times of
// silence after it to be the sender's end (EndQuietSeconds); one followed by data was a damaged
// block, whose rest is purged with the full two seconds of quiet before the NAK. A CAN keeps the
// two seconds throughout.
bool AnswerCanOrEot(uint8_t byte) {
  const bool eot = byte == kEot;
  bool& seen = eot ? xmodem.EotSeen : xmodem.CancelSeen;
  if (!seen) {
    ShowTransferStatus(eot ? "TERMINATION REQUESTED" : "CANCEL REQUESTED");
    seen = true;
    if (eot && LineStaysQuiet(EndQuietSeconds())) {
      AnswerAfterPurge(Purge::Quiet, kNak);
    } else {
      NakBlock(byte);
    }
    return false;
  }
  if (!(eot ? LineStaysQuiet(EndQuietSeconds()) : WaitLineQuiet())) {
    if (xmodem.TransferDone) return false;
    ShowTransferStatus(eot ? "ERRONEOUS EOT" : "ERRONEOUS CAN");
    seen = false;
    NakBlock(byte);
    return false;
  }
  if (eot) return true;
  EndCancelledByPeer();
  return false;
}

bool Receive(const std::string& fileName) {
  std::string drive =
      fileName.size() >= 2 && fileName[1] == ':' && fileName[0] >= 'A' && fileName[0] <= 'Z'
          ? fileName.substr(0, 2)
          : std::string();
  if (session.ExpectedBlocks > 0) {
    int64_t free = platform::dos::FreeDiskSpace(drive);
    if (free >= 0 && free < int64_t{xmodem.BlockSize} * session.ExpectedBlocks) {
      CancelTransfer();
      return false;
    }
  }
  xmodem.File.Close();
  const std::string receiving = ReceivingName(fileName);
  if (xmodem.File.Create(receiving) != 0) {
    CancelTransfer();
    return false;
  }

  // What the service sent before the transfer (the rest of its text) is read as text first:
  // taken for a stray byte of the transfer it would cost a purge and a NAK before the first
  // block.
  platform::Current().WaitWithoutKeys(platform::Current().Now());
  while (RxAvailable()) ProcessIncomingChar();
  SaveRxRing();
  TxRawChar(kCrcRequest);
  xmodem.CancelSeen = xmodem.EotSeen = xmodem.TransferDone = false;
  xmodem.BlockCount = 0;
  xmodem.ErrorCount = xmodem.ResentCount = 0;
  xmodem.TransferStart = -1;
  OpenTransferWindow(true, fileName);

  bool complete = false;
  const uint8_t header = xmodem.BlockSize == kLargeBlock ? kStx : kSoh;
  while (!xmodem.TransferDone) {
    ShowTransferProgress();
    uint8_t byte = 0;
    if (!ReadByteTimed(kBlockWait, byte)) {
      if (xmodem.TransferDone) break;  // Esc
      if (xmodem.BlockCount == 0) {
        TxRawChar(kCrcRequest);
      } else {
        NakBlock();
      }
      if (!xmodem.TransferDone) {
        CountError();
        ShowTransferStatus("TIME-OUT WAITING FOR BLOCK");
      }
    } else if (byte == header || (byte == kSoh && xmodem.BlockSize == kLargeBlock)) {
      // A 1K sender may end its file in 128-byte blocks; those are taken as they come.
      xmodem.CancelSeen = xmodem.EotSeen = false;
      ReceiveBlock(byte == kStx ? kLargeBlock : kSmallBlock);
    } else if (byte == kCan || byte == kEot) {
      complete = AnswerCanOrEot(byte);
    } else if (xmodem.EotSeen) {
      complete = true;
    } else {
      // A stray byte counts as an error, so that a line that only echoes cannot hold the
      // transfer forever.
      ShowTransferStatus("EXTRANEOUS CHARACTER");
      NakBlock(byte);
      CountError();
    }
    if (complete) complete = WrittenToDisk();
    if (complete) CompleteDownload();
    if (!xmodem.TransferDone) CheckEscape();
  }
  RestoreRxRing();
  xmodem.File.Close();
  complete = KeepDownload(complete, receiving, fileName);
  CloseTransferWindow();
  return complete;
}

}  // namespace

bool XmodemReceive128(const std::string& fileName) {
  xmodem.BlockSize = kSmallBlock;
  return Receive(fileName);
}

bool XmodemReceive1K(const std::string& fileName) {
  xmodem.BlockSize = kLargeBlock;
  return Receive(fileName);
}

}  // namespace quillon::comm
