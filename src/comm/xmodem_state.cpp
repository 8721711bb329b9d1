/*
 * Holds the single XMODEM transfer state shared by the send and receive code and the progress
 * window, and returns every field of it to its starting value.
 */
#include "comm/xmodem_state.h"

namespace quillon::comm {

XmodemState xmodem;

void InitialiseXmodem() {
  xmodem.File.Close();
  xmodem.BlockSize = kSmallBlock;
  xmodem.BlockBuffer.fill(0);
  xmodem.Crc = 0;
  xmodem.BlockCount = 0;
  xmodem.ErrorCount = 0;
  xmodem.ResentCount = 0;
  // A start of -1 keeps ShowTransferProgress from drawing speed, efficiency and times.
  xmodem.TransferStart = -1;
  xmodem.TransferDone = false;
  xmodem.CancelSeen = false;
  xmodem.EotSeen = false;
  xmodem.AtEnd = false;
  xmodem.CrcHigh = 0;
  xmodem.CrcLow = 0;
  xmodem.Download = true;
  xmodem.Window = ui::WindowRecord{};
}

}  // namespace quillon::comm
