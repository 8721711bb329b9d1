#include "comm/xmodem_send.h"

#include "comm/serial_port.h"
#include "comm/session_state.h"
#include "comm/xmodem_crc.h"
#include "comm/xmodem_link.h"
#include "comm/xmodem_state.h"
#include "comm/xmodem_window.h"

namespace quillon::comm {
namespace {

constexpr double kAnswerWait = 15;

// Fills BlockBuffer from the file, padded with Ctrl-Z, and computes its CRC. False when the
// file cannot be read.
bool PrepareBlock() {
  xmodem.BlockBuffer.fill(kFill);
  size_t got = 0;
  if (xmodem.File.Read(xmodem.BlockBuffer.data(), xmodem.BlockSize, got) != 0) return false;
  // A short read is not yet the end of the file: read on until the block is full or the end.
  while (got > 0 && got < xmodem.BlockSize) {
    size_t more = 0;
    if (xmodem.File.Read(xmodem.BlockBuffer.data() + got, xmodem.BlockSize - got, more) != 0) {
      return false;
    }
    if (more == 0) break;
    got += more;
  }
  xmodem.AtEnd = got == 0;
  xmodem.Crc = CrcBlock(0, xmodem.BlockBuffer.data(), xmodem.BlockSize);
  xmodem.CrcHigh = static_cast<uint8_t>(xmodem.Crc >> 8);
  xmodem.CrcLow = static_cast<uint8_t>(xmodem.Crc & 0xFF);
  ++xmodem.BlockCount;
  xmodem.ErrorCount = 0;
  return true;
}

void SendBlock() {
  ShowTransferStatus("SENDING BLOCK");
  TxRawChar(xmodem.BlockSize == kLargeBlock ? kStx : kSoh);
  uint8_t number = static_cast<uint8_t>((xmodem.BlockCount + 1) % 256);
  TxRawChar(number);
  TxRawChar(number ^ 0xFF);
  for (int i = 0; i < xmodem.BlockSize; ++i) TxRawChar(xmodem.BlockBuffer[i]);
  TxRawChar(xmodem.CrcHigh);
  TxRawChar(xmodem.CrcLow);
  // What came during the block is no answer to it; a cancel in it still counts.
  if (DiscardWaiting(0) >= 2) EndCancelledByPeer();
}

// What the receiver answered; returns true when the transfer ended well.
bool TakeAnswer() {
  ShowTransferStatus("AWAITING ACKNOWLEDGEMENT");
  uint8_t byte = 0;
  if (!ReadByteTimed(kAnswerWait, byte)) {
    CountError();
  } else if (byte == kNak || byte == kCrcRequest) {
    // Sent again; ten refusals in a row end the transfer like ten time-outs, so a receiver
    // that never takes the block cannot hold the upload forever.
    if (byte == kNak) ++xmodem.ResentCount;
    CountError();
  } else if (byte == kAck) {
    if (xmodem.AtEnd) {
      xmodem.TransferDone = true;
      return true;
    }
    if (!PrepareBlock()) EndOnFileError("DISK READ ERROR");
  } else if (byte == kCan) {
    if (xmodem.CancelSeen) {
      EndCancelledByPeer();
    } else {
      NakBlock(byte);
      xmodem.CancelSeen = true;
      if (!xmodem.TransferDone) ShowTransferStatus("TERMINATION REQUESTED");
    }
  } else {
    if (xmodem.AtEnd) {
      xmodem.TransferDone = true;
      return true;
    }
    ShowTransferStatus("EXTRANEOUS CHARACTER");
    NakBlock(byte);
    CountError();
  }
  return false;
}

bool Send(const std::string& fileName) {
  xmodem.File.Close();
  int64_t size = -1;
  if (xmodem.File.Open(fileName, platform::dos::DosFile::Access::Read) == 0) {
    size = xmodem.File.Size();
  }
  if (size < 0) {
    xmodem.File.Close();
    CancelTransfer();
    session.Aborted = true;
    return false;
  }
  session.ExpectedBlocks = static_cast<int32_t>((size - 1) / xmodem.BlockSize + 1);
  xmodem.TransferDone = false;
  xmodem.CancelSeen = false;
  xmodem.BlockCount = -1;
  xmodem.ErrorCount = xmodem.ResentCount = 0;
  OpenTransferWindow(false, fileName);

  bool complete = false;
  bool readable = PrepareBlock();
  xmodem.TransferStart = SecondsOfDay();
  session.Aborted = false;
  if (!readable) EndOnFileError("DISK READ ERROR");
  while (!xmodem.TransferDone) {
    ShowTransferProgress();
    if (xmodem.AtEnd) {
      ShowTransferStatus("UPLOAD COMPLETE");
      TxRawChar(kEot);
    } else {
      SendBlock();
      if (xmodem.TransferDone) break;
    }
    complete = TakeAnswer();
    if (!xmodem.TransferDone) CheckEscape();
  }
  xmodem.File.Close();
  CloseTransferWindow();
  return complete;
}

}  // namespace

bool XmodemSend128(const std::string& fileName) {
  xmodem.BlockSize = kSmallBlock;
  return Send(fileName);
}

bool XmodemSend1K(const std::string& fileName) {
  xmodem.BlockSize = kLargeBlock;
  return Send(fileName);
}

}  // namespace quillon::comm
